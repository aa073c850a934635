#pragma once
// Small components the pop-up templates are made of: a label that follows the language (with its own
// wording for keys the translations do not have yet), the hiding of a pop-up parked beside the
// screen, and the bindings of the settings links and of the start-over pop-up's surrounding area. They
// hold references, not callbacks, so every copy made from a template binds its own controls.

#include <optional>
#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/TMPProText.h"
#include "menu/SettingsPopUp.h"
#include "menu/StartOverPopUp.h"

namespace game {

/// A label with the font of its text type and, with a key, the key's text in the current language.
/// Without a key only the font follows the language (the owner writes the text).
class PopUpText final : public engine::ComponentT<PopUpText, TMPProWithFont>,
                        public IGettingEventThenLanguageChanged {
 public:
  PopUpText() = default;
  PopUpText(const PopUpText& other)
      : ILocalizationElement(other),
        ComponentT(other),
        IGettingEventThenLanguageChanged(other),
        key(other.key),
        fallback(other.fallback) {}

  std::string key;
  /// Shown while the translation has no text for the key.
  std::string fallback;

  void OnChangeLanguage() override;
  /// Registers with the localization service, unless the current language has no font of this text's
  /// type (content without fonts): the label then keeps its own wording and font, with a log line,
  /// instead of the service failing the pop-up that holds it.
  void SubscribeOnLanguageChange() override;
};

/// Hides a pop-up while it is parked beside the screen (moved off its centre along x): the parking
/// place of the pop-ups that are moved rather than hidden is only a little way to the side on our
/// canvas, so the parked pop-up is made see-through and lets taps pass.
class PopUpParking final : public engine::ComponentT<PopUpParking, EntityBehaviour> {
 public:
  engine::Ref<engine::CanvasGroup> group;
  void Reflect(engine::FieldVisitor& v) override { v.Reference("group", group); }
  bool Parked() const;

 protected:
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  std::optional<bool> shownParked_;
};

/// The settings pop-up's privacy, terms and consent buttons.
class SettingsLinks final : public engine::ComponentT<SettingsLinks, EntityBehaviour> {
 public:
  engine::Ref<SettingsPopUp> settings;
  engine::Ref<engine::Button> privacy;
  engine::Ref<engine::Button> terms;
  engine::Ref<engine::Button> consent;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

/// The dimmed area around the start-over question: a tap there declines.
class StartOverSquare final : public engine::ComponentT<StartOverSquare, EntityBehaviour>,
                              public engine::IPointerClickHandler {
 public:
  StartOverSquare() = default;
  StartOverSquare(const StartOverSquare& other)
      : ComponentT(other), engine::IPointerClickHandler(other), popUp(other.popUp) {}

  engine::Ref<StartOverPopUp> popUp;
  void Reflect(engine::FieldVisitor& v) override { v.Reference("popUp", popUp); }
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace game
