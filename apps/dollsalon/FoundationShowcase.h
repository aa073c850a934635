#pragma once
// A small screen of the game's UI kit, for the demonstration scene and its headless check: a button
// that opens a confirmation pop-up by name, a button that switches the language of a localized
// label, and the loading spinner, all on one overlay canvas laid out for 1080 x 1920.

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/buttons/LoadingCircleRotationUI.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"

namespace game {

struct FoundationShowcaseOptions {
  /// The TrueType font of every label.
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Draws the canvas through this render system (none: nothing is drawn, input still works).
  engine::RenderSystem* renderSystem = nullptr;
  /// Plays the button sound on this audio system (none: the showcase makes no audio manager and the
  /// buttons' sound goes to whichever audio service is on the bus).
  engine::AudioSystem* audio = nullptr;
};

/// What the showcase made; the UI renderer must be kept alive as long as the canvas is drawn.
struct FoundationShowcase {
  engine::Canvas* canvas = nullptr;
  DefaultAnimatedButton* openPopUpButton = nullptr;
  DefaultAnimatedButton* languageButton = nullptr;
  TMPProWithTextAndFont* label = nullptr;
  LoadingCircleRotationUI* spinner = nullptr;
  PopUpManager* popUpManager = nullptr;
  LocalizationManager* localization = nullptr;
  AudioManager* audioManager = nullptr;
  std::unique_ptr<engine::UiRenderer> uiRenderer;
  /// Empty when everything was built; otherwise what is missing (the font, for example).
  std::string error;
};

/// The pop-up the showcase's button opens by name.
inline constexpr PopUpName kShowcasePopUp = PopUpName::ConfirmationExitGame;

FoundationShowcase BuildFoundationShowcase(engine::Scene& scene, const FoundationShowcaseOptions& options = {});

}  // namespace game
