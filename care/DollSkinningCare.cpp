/*
 * Turns events from tools, pages and blockers into which of the doll's picture objects are active.
 * The eyes follow two inputs, a tool flag and a set of blockers, and a change to either goes
 * through SetEyesState. The mouth follows isOpenForTreatment_, which also decides whether a shine
 * may show on it. Awake brings the pictures in line with these fields and starts loading the shine
 * particle. The load, the blush and the shine outlast the call that starts them, so they hold a
 * Ref and test it before touching the doll or its renderer again.
 */
#include "care/DollSkinningCare.h"

#include <exception>

#include "content/loaders/DefaultAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

// Copies the configured fields but not the running state. The tool flag, the eye blockers, the
// open-mouth flag and the made particle keep their defaults, so a copy starts with no blockers and
// loads its own particle in Awake.
DollSkinningCare::DollSkinningCare(const DollSkinningCare& other)
    : IGlobalSubscriber(other),
      ComponentT(other),
      IDollSkinningCare(other),
      eyesOpen(other.eyesOpen),
      eyesClosed(other.eyesClosed),
      mouth(other.mouth),
      mouthOpen(other.mouthOpen),
      cheeks(other.cheeks),
      glasses(other.glasses),
      mouthShine(other.mouthShine),
      blush(other.blush),
      timeToShow(other.timeToShow),
      skinCareKit(other.skinCareKit),
      pixelsPerUnit(other.pixelsPerUnit),
      parentForShineParticle(other.parentForShineParticle),
      darkCirclesSprite(other.darkCirclesSprite),
      eyebrowHairsCreatorData(other.eyebrowHairsCreatorData) {}

void DollSkinningCare::Reflect(engine::FieldVisitor& v) {
  v.Reference("eyesOpen", eyesOpen);
  v.Reference("eyesClosed", eyesClosed);
  v.Reference("mouth", mouth);
  v.Reference("mouthOpen", mouthOpen);
  v.Reference("mouthShine", mouthShine);
  v.Reference("cheeks", cheeks);
  v.Reference("glasses", glasses);
  v.Reference("blush", blush);
  v.Field("timeToShow", timeToShow);
  v.Field("pixelsPerUnit", pixelsPerUnit);
  v.Reference("parentForShineParticle", parentForShineParticle);
  v.AssetField("darkCirclesSprite", darkCirclesSprite);
  v.Nested("eyebrowHairsCreatorData", [this](engine::FieldVisitor& h) { eyebrowHairsCreatorData.Reflect(h); });
  bool hasKit = skinCareKit != nullptr;
  // The flag is visited before the kit so that a visitor may change it: true creates a missing kit
  // for the nested visit to fill, false drops the present one.
  v.Field("hasSkinCareKit", hasKit);
  if (hasKit && !skinCareKit) skinCareKit = std::make_shared<SkinCareKit>();
  if (!hasKit) skinCareKit.reset();
  if (skinCareKit) v.Nested("skinCareKit", [this](engine::FieldVisitor& k) { skinCareKit->Reflect(k); });
}

void DollSkinningCare::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void DollSkinningCare::Awake() {
  // Applies the current flags to the pictures, so the active states saved in the scene do not
  // matter.
  SetEyesState();
  OnActiveSlotsChanged(false);
  Show(mouthShine, false);
  Show(glasses, false);
  if (engine::SpriteRenderer* b = blush.Get()) b->color.a = 0;
  if (const DefaultAssetLoader* loader = DownloadManager::DefaultAssetLoader()) LoadShine(this, loader).Forget();
}

engine::Task<void> DollSkinningCare::LoadShine(engine::Ref<DollSkinningCare> self, const DefaultAssetLoader* loader) {
  engine::ParticleSystem* shine = nullptr;
  try {
    shine = co_await loader->GetDollShineParticle();
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("DollSkinningCare: no shine particle (") + e.what() + ")");
    co_return;
  }
  // The doll may have been destroyed during the load, so she is looked up again only now.
  DollSkinningCare* doll = self.Get();
  if (doll == nullptr || shine == nullptr) co_return;
  engine::Transform* parent =
      doll->parentForShineParticle ? &doll->parentForShineParticle->transform() : &doll->transform();
  engine::GameObject& made = doll->gameObject().scene().Instantiate(shine->gameObject(), parent);
  made.SetActive(true);
  made.transform().SetLocalPosition({0, 0, 0});
  doll->shine_ = made.GetComponent<engine::ParticleSystem>();
}

bool DollSkinningCare::EyesOpen() const {
  // Both causes must be gone: putting a tool down while one blocker remains leaves the eyes
  // closed.
  return !isToolsClosingEyesUse_ && eyesOpeningBlockers_.empty();
}

void DollSkinningCare::SetEyesState() {
  const bool open = EyesOpen();
  Show(eyesOpen, open);
  Show(eyesClosed, !open);
}

void DollSkinningCare::OnToolsClosingEyes(bool isActiveNow) {
  isToolsClosingEyesUse_ = isActiveNow;
  SetEyesState();
}

void DollSkinningCare::OnBlockingObjectEyes(IEyesOpeningBlocker* blocker, bool isActive) {
  if (isActive) {
    // Repeated reports from one blocker make a single entry, so one inactive report releases it.
    // Erasing a blocker that was not entered does nothing.
    eyesOpeningBlockers_.insert(blocker);
  } else {
    eyesOpeningBlockers_.erase(blocker);
  }
  SetEyesState();
}

void DollSkinningCare::OnActiveSlotsChanged(bool open) {
  isOpenForTreatment_ = open;
  Show(cheeks, open);
  Show(mouthOpen, open);
  Show(mouth, !open);
  // A shine does not change an open mouth.
  if (open) Show(mouthShine, false);
}

bool DollSkinningCare::MouthShining() const {
  const engine::GameObject* shining = mouthShine.Get();
  return shining != nullptr && shining->activeSelf();
}

void DollSkinningCare::OnToolRequiresGlasses(bool isActiveNow) {
  Show(glasses, isActiveNow);
}

void DollSkinningCare::ShowBlush() {
  engine::SpriteRenderer* b = blush.Get();
  if (b == nullptr) return;
  engine::Ref<engine::SpriteRenderer> ref(b);
  // If the renderer is gone, the getter answers with the target value and the setter does nothing.
  engine::Tweens::To([ref] { return ref ? ref->color.a : 1.0f; },
                     [ref](float a) {
                       if (engine::SpriteRenderer* r = ref.Get()) r->color.a = a;
                     },
                     1.0f, timeToShow)
      .SetLink(b->LifetimeToken());
}

engine::Task<void> DollSkinningCare::Shine() {
  engine::Ref<DollSkinningCare> self(this);
  float length = 0;
  EventBus::RaiseEvent<IAudioManger>(
      [&length](IAudioManger* audio) { audio->PlayDollVoiceInSkinningCare(length); });
  if (engine::ParticleSystem* particle = shine_.Get()) particle->Play();
  // If the mouth opens during the wait, OnActiveSlotsChanged hides the shine, and the test after
  // the wait then leaves the mouth alone.
  if (!isOpenForTreatment_) Show(mouthShine, true);
  co_await engine::Delay(1.5);
  // The first of two overlapping shines to end brings the normal mouth back.
  if (DollSkinningCare* doll = self.Get(); doll != nullptr && !doll->isOpenForTreatment_) {
    Show(doll->mouthShine, false);
  }
}

}  // namespace game
