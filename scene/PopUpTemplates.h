#pragma once
// The game's pop-ups as templates made in code, registered with the pop-up manager under their names:
// the first-run privacy pop-up with the age slider, the over/under-16 question, the settings pop-up
// with its switches and language drop-down, the loading bar, the connection notice and the start-over
// question. The manager copies a template under the current screen's holder the first time it opens
// that name.

#include <string>

#include "menu/PopUpServices.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class AgeConfirmation;
class FailConnectionPopUp;
class LoadingProgressPopUp;
class PopUpHolder;
class PopUpKit;
class PopUpManager;
class PrivacyPolicyPopUp;
class SettingsPopUp;
class StartOverPopUp;

/// The templates (objects outside the scene's tree; the live copies are the manager's).
struct PopUpTemplateSet {
  PrivacyPolicyPopUp* privacy = nullptr;
  AgeConfirmation* ageConfirmation = nullptr;
  SettingsPopUp* settings = nullptr;
  LoadingProgressPopUp* loadingProgress = nullptr;
  FailConnectionPopUp* failConnection = nullptr;
  StartOverPopUp* startOver = nullptr;
};

/// Makes every template in `scene` with `services` filled in (copied into each) and registers them with
/// `manager`.
PopUpTemplateSet PlacePopUpTemplates(engine::Scene& scene, PopUpManager& manager,
                                     const MenuPopUpServices& services);

/// The game scene's part: the templates wired to the scene's preference store, store platform, address
/// opener and remote id, the build's version text for the settings pop-up, and the holder moved to the
/// front of its canvas so pop-ups cover the rest of the screen.
PopUpTemplateSet PlaceGamePopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                                 const MenuPopUpServices& services, const std::string& version);

namespace popup_templates {
// One maker per template, for the file that makes the rest.
FailConnectionPopUp& MakeFailConnection(PopUpKit& kit);
LoadingProgressPopUp& MakeLoadingProgress(PopUpKit& kit);
StartOverPopUp& MakeStartOver(PopUpKit& kit);
}  // namespace popup_templates

}  // namespace game
