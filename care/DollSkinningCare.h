#pragma once
// The care doll of the skin and teeth games: she closes her eyes while certain tools are used or
// objects cover them, opens her mouth on pages whose tools treat teeth, and shines with a voice line
// when a kind of bad thing has been cleared. She may bring her own skin kit.

#include <memory>
#include <set>

#include "care/BadGeneration.h"
#include "care/CareContracts.h"
#include "care/CareKits.h"
#include "engine/async/Task.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class DefaultAssetLoader;

class DollSkinningCare final : public engine::ComponentT<DollSkinningCare, EntityBehaviour>,
                               public IDollSkinningCare {
 public:
  DollSkinningCare() = default;
  DollSkinningCare(const DollSkinningCare& other);

  /// The open and closed eyes, the normal and open mouth (with its cheeks), the glasses and the blush.
  engine::Ref<engine::GameObject> eyesOpen, eyesClosed, mouth, mouthOpen, cheeks, glasses;
  /// The shining mouth shown over the normal one while she shines (not while her mouth is open).
  engine::Ref<engine::GameObject> mouthShine;
  engine::Ref<engine::SpriteRenderer> blush;
  float timeToShow = 1.0f;
  /// This doll's own skin kit (none: the common kits only).
  std::shared_ptr<SkinCareKit> skinCareKit;
  float pixelsPerUnit = 70.0f;
  engine::Ref<engine::GameObject> parentForShineParticle;
  /// This doll's own dark-circle picture and stray-hair templates (empty: the scene's).
  std::shared_ptr<engine::Sprite> darkCirclesSprite;
  EyebrowHairsCreatorData eyebrowHairsCreatorData;

  void OnToolsClosingEyes(bool isActiveNow) override;
  void OnActiveSlotsChanged(bool isHaveSlotRequiringOpenMouth) override;
  void OnToolRequiresGlasses(bool isActiveNow) override;
  void OnBlockingObjectEyes(IEyesOpeningBlocker* blocker, bool isActive) override;
  void ShowBlush() override;
  void StartShine() override { Shine().Forget(); }
  /// A voice line and the shine particle; the mouth shines for 1.5 s.
  engine::Task<void> Shine();

  bool EyesOpen() const;
  /// The shine particle made under parentForShineParticle once its template has loaded (null before).
  engine::ParticleSystem* ShineParticle() const { return shine_.Get(); }
  bool MouthOpen() const { return isOpenForTreatment_; }
  /// The shining mouth shows.
  bool MouthShining() const;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override { EventBus::Subscribe(this); }
  void OnDisable() override { EventBus::Unsubscribe(this); }

 private:
  void SetEyesState();
  static engine::Task<void> LoadShine(engine::Ref<DollSkinningCare> self, const DefaultAssetLoader* loader);
  static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
  bool isToolsClosingEyesUse_ = false;
  std::set<IEyesOpeningBlocker*> eyesOpeningBlockers_;
  bool isOpenForTreatment_ = false;
  engine::Ref<engine::ParticleSystem> shine_;
};

}  // namespace game
