#pragma once
// What the start-up downloads tell the parts of the game that own pets, category animations, the weekly
// contest, the dating challenge, sticker sets and notifications. Each is found on the bus; a part that
// is not in the scene is simply not told (and its feature counts as switched off).

#include <memory>
#include <string>
#include <vector>

#include "content/records/ContestConfig.h"
#include "content/records/DailyChallengesResources.h"
#include "content/records/DollSetConfig.h"
#include "content/records/NotificationsConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/async/Task.h"
#include "engine/render/Sprite.h"
#include "foundation/IGlobalSubscriber.h"

namespace game {

/// The pet catalogue of the dress-up screens.
class IPetsManager : public virtual IGlobalSubscriber {
 public:
  /// Every pet the server offers, in config order, before any of them is downloaded.
  virtual void OnPetsListLoaded(const std::vector<std::string>& petNames) = 0;
  /// One pet's bundle is in the download cache (or failed to get there: the catalogue loads it later).
  virtual engine::Task<void> OnPetLoad(std::string petName) = 0;
};
GAME_BUS_INTERFACE(IPetsManager);

/// The category-animation catalogue of the dress-up screens.
class ICategoryAnimationManager : public virtual IGlobalSubscriber {
 public:
  virtual void OnCategoryAnimationLoaded(const std::string& animationName) = 0;
  /// Waits until the animation list exists, then a uniformly random id among the animations not yet
  /// unlocked for every doll (unlock key global_animation_<id> absent); -1 when none is left.
  virtual engine::Task<int> GetRandomLockedAnimation() = 0;
  /// The preview icon of that animation; null for an id not in the catalogue.
  virtual std::shared_ptr<engine::Sprite> GetPreviewIcon(int id) = 0;
};
GAME_BUS_INTERFACE(ICategoryAnimationManager);

/// The weekly contest manager of the scene.
class IContestManager : public virtual IGlobalSubscriber {
 public:
  /// Whether the weekly contest runs: its config and the pets are loaded only then.
  virtual bool enableContest() const = 0;
  virtual void SetContestConfig(const ContestConfig& config) = 0;
};
GAME_BUS_INTERFACE(IContestManager);

/// The daily dating challenge manager of the scene.
class IDailyChallengeManager : public virtual IGlobalSubscriber {
 public:
  virtual bool isEnabled() const = 0;
  virtual engine::Task<void> Init(const DailyChallengesResources& resources) = 0;
};
GAME_BUS_INTERFACE(IDailyChallengeManager);

/// The sticker-set service: lists each pre-downloaded doll set under its order.
class IStickersDollSetsManager : public virtual IGlobalSubscriber {
 public:
  virtual void OnStickerDollSetPreloaded(const DollSetInfo& info) = 0;
};
GAME_BUS_INTERFACE(IStickersDollSetsManager);

/// The notifications service's side of the notification config and pictures.
class INotificationsContentListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnDownloadNotificationConfig(const NotificationsConfig& config) = 0;
  virtual void OnDownloadImages() = 0;
};
GAME_BUS_INTERFACE(INotificationsContentListener);

/// One daily date: the settings of its asset and the bundle that holds its pictures and skeleton (the
/// bundle stays loaded for the rest of the run).
struct DatingChallengeInfo {
  std::shared_ptr<const engine::SettingsAsset> settings;
  std::shared_ptr<engine::AssetBundle> bundle;
};

/// A sticker doll set's asset; it lives inside the set's bundle, which is held until the set is released.
using StickerDollSetAsset = engine::SettingsAsset;

}  // namespace game
