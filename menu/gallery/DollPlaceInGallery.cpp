#include "menu/gallery/DollPlaceInGallery.h"

#include "app/saves/SaveManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventBus.h"
#include "foundation/IAudioManger.h"

namespace game {

void DollPlaceInGallery::Awake() {
  animatedButtons.clear();
  if (DefaultAnimatedButton* edit = editButton.Get()) {
    edit->onClick().AddListener([this] { OpenDollRequested.Invoke(id); });
    animatedButtons.emplace_back(&edit->gameObject());
  }
  if (DefaultAnimatedButton* remove = deleteButton.Get()) {
    remove->onClick().AddListener([this] { DeleteDollRequested.Invoke(id); });
    animatedButtons.emplace_back(&remove->gameObject());
  }
}

void DollPlaceInGallery::SetDollData(int dollId, std::string filename) {
  id = dollId;
  previewFilename = std::move(filename);
  LoadPreview();
}

void DollPlaceInGallery::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* a) { a->PlaySound(SoundName::button); });
  Clicked.Invoke(id);
}

void DollPlaceInGallery::LoadPreview() {
  FreePreview();
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  // The previews folder answers only for the names the game writes itself: a record's own path, or a
  // name like "../x", never reaches the file system.
  const std::string path =
      saves != nullptr && saves->IsInitialized() ? saves->GetPreviewPath(previewFilename) : "";
  if (path.empty()) {
    engine::PlatformLog::Warning("Gallery: doll " + std::to_string(id) +
                                 " has no preview the game can read ('" + previewFilename + "')");
    return;
  }
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(path);
  if (!bytes) {
    engine::PlatformLog::Warning("Gallery: the preview of doll " + std::to_string(id) +
                                 " is missing: " + path);
    return;
  }
  std::string error;
  std::shared_ptr<engine::Texture> texture = engine::Texture::Create(2, 2);
  if (!texture->LoadImage(*bytes, &error)) {
    engine::PlatformLog::Warning("Gallery: the preview of doll " + std::to_string(id) + " does not decode (" +
                                 error + "): " + path);
    return;
  }
  texture->SetName(previewFilename);
  dollPreviewTexture = std::move(texture);
  dollPreviewSprite = engine::Sprite::Create(dollPreviewTexture, {}, {0.5f, 0.5f}, 100.0f, previewFilename);
  if (engine::Image* image = dollImage.Get()) {
    image->sprite = dollPreviewSprite;
    image->SetEnabled(true);
  }
}

void DollPlaceInGallery::ActivateButtons() {
  buttonSequence.Kill();
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  for (const engine::Ref<engine::GameObject>& ref : animatedButtons) {
    engine::GameObject* button = ref.Get();
    if (button == nullptr) continue;
    button->SetActive(true);
    button->transform().SetLocalScale(initialScale);
    sequence.Append(engine::UiTweens::Scale(button->transform(), defaultScale, animDuration)
                        .SetEase(engine::Ease::OutBack));
    sequence.AppendInterval(delayBetween);
  }
  sequence.SetLink(gameObject().LifetimeToken());
  sequence.OnComplete([this] { buttonSequence = {}; });
  buttonSequence = sequence;
}

void DollPlaceInGallery::HideButtons() {
  buttonSequence.Kill();
  buttonSequence = {};
  for (const engine::Ref<engine::GameObject>& ref : animatedButtons) {
    if (engine::GameObject* button = ref.Get()) button->SetActive(false);
  }
}

void DollPlaceInGallery::FreePreview() {
  if (engine::Image* image = dollImage.Get()) image->sprite = nullptr;
  dollPreviewSprite.reset();
  if (dollPreviewTexture) dollPreviewTexture->Destroy();
  dollPreviewTexture.reset();
}

void DollPlaceInGallery::OnDestroy() {
  buttonSequence.Kill();
  FreePreview();
}

}  // namespace game
