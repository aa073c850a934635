#pragma once
// How the game screens open for one play.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/root/GameMode.h"
#include "app/root/ICopyLookDataManager.h"
#include "app/root/ScreenNames.h"
#include "app/state/Category.h"

namespace game {

/// Made by whoever opens a game; the application root hands it to the game controller.
struct AdditionalGameSceneSettings {
  ::game::GameMode GameMode = ::game::GameMode::Unknown;
  ScreenNames StartScreen = ScreenNames::SkinCare;
  Category StartCategory = Category::pet;
  /// Category to item id: the item panel's start settings; none by default.
  std::optional<std::map<Category, int>> ActiveItems;
  /// Categories whose buttons are disabled; none by default.
  std::optional<std::vector<Category>> DisabledCategories;
  /// Source of the example doll in copy-look games; none by default.
  std::shared_ptr<ICopyLookDataManager> CopyLookDataManager;

  AdditionalGameSceneSettings() = default;
  /// The defaults for a mode: care screen first, pet category selected.
  explicit AdditionalGameSceneSettings(::game::GameMode mode) : GameMode(mode) {}
};

}  // namespace game
