#pragma once
// The title above the carousel: the front doll's name in the current language.

#include "engine/core/Math.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/TMPProText.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {

class MainMenuDollName : public engine::ComponentT<MainMenuDollName, EntityBehaviour>,
                         public IDollNameTitle,
                         public IGettingEventThenLanguageChanged {
 public:
  MainMenuDollName() = default;
  MainMenuDollName(const MainMenuDollName& other) : ComponentT(other), nameText(other.nameText), glowColor(other.glowColor) {}

  void OnMainDollSwap(const std::string& name) override;
  /// Re-reads the front doll's name (no front doll clears the title) and applies the glow colour.
  void OnChangeLanguage() override;

  engine::Ref<TMPProWithFont> nameText;
  /// The title's glow colour (designer data), applied with every language's text.
  engine::Color glowColor{1, 1, 1, 1};

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("nameText", nameText);
    v.Field("glowColor", glowColor);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
