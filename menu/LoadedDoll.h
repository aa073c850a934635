#pragma once
// The carousel's loading placeholder: a spinning picture standing in for a doll whose content is still
// downloading, replaced by the real doll when she arrives. It is never picked.

#include <string>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/IDollInMainMenu.h"
#include "menu/Spinner.h"

namespace game {

class LoadedDoll : public engine::ComponentT<LoadedDoll, EntityBehaviour>, public IDollInMainMenu {
 public:
  static constexpr float kTurnSeconds = 1.0f;

  LoadedDoll() = default;
  LoadedDoll(const LoadedDoll& other);

  const std::string& uniqueName() const override { return uniqueName_; }
  void SetUniqueName(std::string name) override { uniqueName_ = std::move(name); }
  int InstanceId() const override { return gameObject().GetInstanceID(); }
  int LocalId() const override { return LocalId_; }
  void SetLocalId(int id) override { LocalId_ = id; }
  /// A placeholder has no name of its own: the title says the doll is loading ("key.loading" in the
  /// current language), or "-" when the game has no such text.
  std::string GetLocalizationName() override;
  /// Spinner on near the centre, off away from it.
  void EnableDisableAnim() override;

  /// Shows the spinner and spins it (nothing when it already spins).
  void StartRotate();
  void StopRotateAndHide();
  bool activeNow() const { return spinner_.activeNow(); }
  float screenWight() const { return _screenWight; }

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::BoxCollider2D> boxCollider2D;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override { StopRotateAndHide(); }

 private:
  std::string uniqueName_;
  int LocalId_ = 0;
  float _screenWight = 0;
  Spinner spinner_{*this, kTurnSeconds};
};

/// Whether a carousel entry is a loading placeholder.
inline bool IsLoadingPlaceholder(const IDollInMainMenu* doll) { return dynamic_cast<const LoadedDoll*>(doll) != nullptr; }

}  // namespace game
