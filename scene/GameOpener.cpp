/*
 * Turns the menu's plain integers into the root's enumerations and passes a picked doll on to the
 * application root as a coroutine. The settings are converted before the doll record is made, so a
 * number that fails its check throws before the root is asked to open anything.
 */
#include "scene/GameOpener.h"

#include <memory>
#include <stdexcept>

#include "app/root/GManager.h"
#include "app/state/DollData.h"
#include "engine/platform/Log.h"

namespace game {
namespace {

// Both bounds are inclusive. This tests a range, so it fits enumerations whose values run without
// gaps from first to last.
int Checked(int value, int first, int last, const char* field) {
  if (value < first || value > last) {
    throw std::invalid_argument(std::string("RootGameOpener: ") + field + " " + std::to_string(value) +
                                " is not one of the game's");
  }
  return value;
}

}  // namespace

AdditionalGameSceneSettings RootGameOpener::ToRootSettings(const MenuGameSceneSettings& settings) {
  AdditionalGameSceneSettings root(
      static_cast<GameMode>(Checked(settings.GameMode, static_cast<int>(GameMode::Unknown),
                                    static_cast<int>(GameMode::Dating), "game mode")));
  root.StartScreen = static_cast<ScreenNames>(Checked(settings.StartScreen, static_cast<int>(ScreenNames::MainMenu),
                                                      static_cast<int>(ScreenNames::Podium), "start screen"));
  root.StartCategory = static_cast<Category>(settings.StartCategory);
  // An empty list leaves the root's field at its default instead of assigning an empty list.
  if (!settings.DisabledCategories.empty()) {
    std::vector<Category> disabled;
    for (int c : settings.DisabledCategories) disabled.push_back(static_cast<Category>(c));
    root.DisabledCategories = std::move(disabled);
  }
  return root;
}

// The parameters are taken by value because a coroutine can outlive the caller's arguments while
// it is suspended.
engine::Task<void> RootGameOpener::OpenGame(std::string dollName, std::optional<MenuGameSceneSettings> settings) {
  GManager* root = GManager::Instance();
  if (root == nullptr) {
    engine::PlatformLog::Error("RootGameOpener: no application root in the scene; " + dollName + " is not opened");
    co_return;
  }
  std::optional<AdditionalGameSceneSettings> rootSettings;
  if (settings) rootSettings = ToRootSettings(*settings);
  auto doll = std::make_shared<DollData>(dollName);
  engine::Task<void> opening = root->OpenGame(std::move(doll), std::move(rootSettings));
  co_await opening;
}

}  // namespace game
