#pragma once
// What the start-up downloads tell the parts of the game that own pets, category animations, the weekly
// contest, the dating challenge, sticker sets and notifications. Each is found on the bus; a part that
// is not in the scene is simply not told (and its feature counts as switched off).

#include <memory>
#include <string>
#include <vector>

#include "content/bundles/AssetLoaderHelper.h"
#include "content/parsers/PreviewItem.h"
#include "content/records/ContestConfig.h"
#include "content/records/DailyChallengesResources.h"
#include "content/records/DollSetConfig.h"
#include "content/records/NotificationsConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SkeletonAsset.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class Pet;
class PetInUI;
class CategoryAnimationSpine;

/// The pet catalogue of the dress-up screens: the start-up downloads announce the pets to it, and the
/// dress-up screen, the doll previews and the contest rewards ask it for pets.
class IPetsManager : public virtual IGlobalSubscriber {
 public:
  /// One pet's bundle is in the download cache (or failed to get there: the catalogue loads it later).
  virtual engine::Task<void> OnPetLoad(std::string petName) = 0;
  /// Every pet the server offers, in config order, before any of them is downloaded.
  virtual void OnPetsListLoaded(const std::vector<std::string>& petNames) = 0;
  /// A pet the player has not won yet, drawn among the catalogued pets; -1 when every one is won. Waits
  /// until the server's pet list has been announced.
  virtual engine::Task<int> GetRandomLockedPet() = 0;
  /// The catalogued pets the player has won, ascending id.
  virtual std::vector<int> GetAvailablePets() = 0;
  /// The catalogued pets that have colour parts, ascending id.
  virtual std::vector<int> GetColorablItems() = 0;
  /// The preview of every catalogued pet, ascending id.
  virtual std::vector<PreviewItem> GetPetsPreviews() = 0;
  /// The pet's template (not a copy; the caller copies it and may destroy it). Fails when the pet's
  /// bundle or template cannot be had.
  virtual engine::Task<Pet*> GetPet(int id, ProgressReport progress) = 0;
  /// The pet's picture template for pop-ups (not a copy). Waits while the pet is not catalogued yet but
  /// its bundle may still come; fails when it cannot be had.
  virtual engine::Task<PetInUI*> GetPetUI(int id) = 0;
  /// The pet's default colour per part (entry i is part i + 1); empty when it has none.
  virtual std::vector<engine::Color> GetPetColors(int id) = 0;
  /// The skeleton of the pet's template with the atlas it draws from; fails when its bundle cannot be had.
  virtual engine::Task<engine::SkeletonParts> GetPetSkeletonData(int id) = 0;
};
GAME_BUS_INTERFACE(IPetsManager);

/// The category-animation catalogue of the dress-up screens.
class ICategoryAnimationManager : public virtual IGlobalSubscriber {
 public:
  /// The preview picture of a catalogued animation; null when it has none or is not catalogued.
  virtual std::shared_ptr<engine::Sprite> GetPreviewIcon(int id) = 0;
  /// The preview of every catalogued animation, in catalogue order.
  virtual std::vector<PreviewItem> GetPreviewIcons() = 0;
  /// The catalogued animations the player has earned, in catalogue order.
  virtual std::vector<int> GetAvaliableItemIds() = 0;
  /// An animation not earned yet, drawn among the catalogued ones; -1 when every one is earned. Waits
  /// until the server's animation list has been announced.
  virtual engine::Task<int> GetRandomLockedAnimation() = 0;
  /// Catalogues the animation of the bundle `categoryAnimationName` ("catanim_NN").
  virtual engine::Task<void> OnCategoryAnimationLoaded(std::string categoryAnimationName) = 0;
  /// Every animation the server offers, in config order, before any of them is downloaded.
  virtual void OnCategoryAnimationsListLoaded(const std::vector<std::string>& names) = 0;
  /// The animation's template (not a copy: the caller owns and destroys it); null when the animation is
  /// not catalogued or its bundle cannot be had.
  virtual engine::Task<CategoryAnimationSpine*> GetItem(int id, ProgressReport progress) = 0;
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
