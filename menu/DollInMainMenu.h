#pragma once
// A real doll of the carousel: her skeleton plays "idle" only near the centre of the screen, and she
// knows her display name in every language.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/LocalizationTypes.h"
#include "menu/IDollInMainMenu.h"

namespace game {

/// A doll's name in one language (designer data).
struct NameWithLanguage {
  SystemLanguage language = SystemLanguage::English;
  std::string name;
};

class DollInMainMenu : public engine::ComponentT<DollInMainMenu, EntityBehaviour>, public IDollInMainMenu {
 public:
  static constexpr const char* idleAnim = "idle";

  const std::string& uniqueName() const override { return uniqueName_; }
  void SetUniqueName(std::string name) override { uniqueName_ = std::move(name); }
  int InstanceId() const override { return gameObject().GetInstanceID(); }
  int LocalId() const override { return LocalId_; }
  void SetLocalId(int id) override { LocalId_ = id; }
  /// The translation of "key.dollname_<uniqueName>", else the name for the current language; throws
  /// std::invalid_argument "SetLocalizationName <language>" when there is neither.
  std::string GetLocalizationName() override;
  void EnableDisableAnim() override;

  bool isAnimateNow() const { return _isAnimateNow; }
  float screenWight() const { return _screenWight; }

  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  std::vector<NameWithLanguage> nameOnOtherLanguages;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// Takes the carousel width from the menu settings in the scene.
  void Start() override;

 private:
  int LocalId_ = 0;
  std::string uniqueName_;
  float _screenWight = 0;
  bool _isAnimateNow = false;
};

}  // namespace game
