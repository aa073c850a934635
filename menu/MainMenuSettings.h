#pragma once
// The main menu's designer data, a scene component.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/layout/PositionsSetting.h"
#include "menu/LoadedDoll.h"
#include "menu/LoadingCircle.h"
#include "menu/MainMenuViewRoot.h"
#include "menu/MoveCoroutineControllerData.h"

namespace game {

/// The three groups of menu buttons.
struct UISettingsMainMenu {
  engine::Ref<MainMenuViewRoot> defaultMainMenuViewRoot;
  engine::Ref<MainMenuViewRoot> datingMainMenuViewRoot;
  engine::Ref<MainMenuViewRoot> instaContestMainMenuViewRoot;
  /// The doll-name label and its backing (placed by the designers; the code does not read them).
  engine::Ref<engine::GameObject> nameText;
  engine::Ref<engine::GameObject> nameBackground;
};

namespace Settings {

class MainMenuSettings : public engine::ComponentT<MainMenuSettings, EntityBehaviour> {
 public:
  /// Dolls spawned from the built-in bundles when the menu is built; the first is the first front doll.
  std::vector<std::string> dollsLoadedOnStart;
  /// Template of the loading placeholder.
  engine::Ref<LoadedDoll> loadedDoll;
  /// The longest drag, in seconds, that still counts as a swipe.
  float countSecondForSwipe = 0.3f;
  /// Where every carousel doll is placed.
  engine::Ref<engine::GameObject> parentDollsInInspector;
  UISettingsMainMenu uiSettingsMainMenu;
  /// The layout of each screen shape (designer data); the carousel reads the main-menu part.
  PositionsSettings positionsSettings;
  MoveCoroutineControllerData moveCoroutineControllerData;
  engine::Ref<LoadingCircle> loadingCircle;

  /// The main-menu layout of the current screen's shape, chosen as for every component laid out per ratio.
  const ::game::MainMenuSettings& Layout() const;

  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Settings
}  // namespace game
