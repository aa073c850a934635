#pragma once
// The records the game controller fills for the screens of one play. The screens own what they are
// handed; the copy-look parts are shared by the dress-up screen, the photo screen and the top buttons.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/root/GameMode.h"
#include "app/root/ICopyLookDataManager.h"
#include "app/state/Category.h"
#include "app/state/DollData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class DollStateComparer;

/// The copy-look parts of one play; both empty outside copy-look games.
struct ScreenDependenciesCopyLook {
  std::shared_ptr<ICopyLookDataManager> CopyLookManager;
  std::shared_ptr<::game::DollStateComparer> DollStateComparer;
};

struct DressUpScreenDependencies {
  std::shared_ptr<ScreenDependenciesCopyLook> CopyLookDependencies;
};

struct DressUpScreenParams {
  ::game::GameMode GameMode = ::game::GameMode::Unknown;
  std::shared_ptr<::game::DollData> DollData;
  Category StartCategory = Category::pet;
  std::optional<std::map<Category, int>> ActiveItems;
  std::optional<std::vector<Category>> DisabledCategories;
};

struct ScreenShotScreenDependencies {
  /// The holder of the dressed doll that the dress-up screen made; empty when it did not run.
  engine::Ref<engine::Component> DollHolder;
  std::shared_ptr<ScreenDependenciesCopyLook> CopyLookDependencies;
};

struct ScreenShotScreenParams {
  ::game::GameMode GameMode = ::game::GameMode::Unknown;
};

}  // namespace game
