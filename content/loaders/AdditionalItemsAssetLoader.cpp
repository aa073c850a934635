/*
 * Finds the bundle for an additional item by name, takes it from the server or from the built-in
 * folder, and extracts sprites, atlases and particle templates. FillUrls has to run once the
 * config is there and before any download, because a listed entry with an empty address yields no
 * bundle. The load operations copy their config group through Group and leave the choice of source
 * to GetAssetBundle. The two start-up passes filter the names, set the progress count, announce
 * the names to a catalogue and then pre-download the bundles in order.
 */
#include "content/loaders/AdditionalItemsAssetLoader.h"

#include <set>

#include "content/services/ContentServices.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"

namespace game {

AdditionalItemsAssetLoader::AdditionalItemsAssetLoader(IAdditionalItemsListLoader& listLoader, IGroupProgress& progress,
                                                       std::string bundleBaseUrl)
    : _additionalItemsListLoader(listLoader), _progress(progress), bundleBaseUrl_(std::move(bundleBaseUrl)) {
  // These keys must match the strings the two download passes use when they set counts and report
  // progress.
  _progress.AddGroup("pets", 10);
  _progress.AddGroup("categoryanimations", 10);
}

// Checks what follows the last '_'. "cat_12" passes; "cat12" has no underscore, "cat_" has nothing
// after it and "cat_1a" stops at the letter, so all three fail. The part before the underscore may
// be empty: "_7" passes.
bool AdditionalItemsAssetLoader::HasNumberedName(const std::string& name) {
  const size_t underscore = name.rfind('_');
  if (underscore == std::string::npos || underscore + 1 >= name.size()) return false;
  for (size_t i = underscore + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// The member pointer lets one function serve all four groups. The result is a copy, so a coroutine
// can keep it across a wait even if the loader replaces its config. Nothing is returned both
// without a config and when the config lacks the group.
std::optional<AdditionalBundlesDoll> AdditionalItemsAssetLoader::Group(
    std::optional<AdditionalBundlesDoll> AdditionalItemsConfig::*member) const {
  const auto& config = _additionalItemsListLoader.AdditionalItemsConfig();
  if (!config) return std::nullopt;
  return (*config).*member;
}

// Dereferences bundlesInfo without a check, so the caller must have made sure that the group has a
// list.
void AdditionalItemsAssetLoader::FillUrlsOnConfig(AdditionalBundlesDoll& group) const {
  for (BundleInfo& info : *group.bundlesInfo) {
    info.url = JoinPath({bundleBaseUrl_, group.folderName, info.name + std::string(AssetLoaderHelper::kBundleExtension)});
  }
}

// Writes through the loader's own record, which is where Group later copies the addresses from. A
// newly parsed config replaces that record, so the addresses must be filled again after it.
void AdditionalItemsAssetLoader::FillUrls() {
  auto& config = _additionalItemsListLoader.AdditionalItemsConfig();
  if (!config) return;
  for (auto* group : {&config->additionalTextures, &config->additionalParticles, &config->pets, &config->animations}) {
    if (*group && (*group)->bundlesInfo) FillUrlsOnConfig(**group);
  }
}

std::vector<BundleInfo> AdditionalItemsAssetLoader::UsableEntries(const std::vector<BundleInfo>& entries,
                                                                  const char* what) {
  std::vector<BundleInfo> usable;
  std::set<std::string> seen;
  for (const BundleInfo& info : entries) {
    if (!HasNumberedName(info.name) || !IsPlainContentName(info.name)) {
      engine::PlatformLog::Error(std::string(what) + " '" + info.name + "' skipped: its name does not end in a number");
      continue;
    }
    // insert reports false for a name already accepted, so the first listing wins and the order is
    // kept: "cat_1", "dog", "cat_1", "cat_2" gives "cat_1", "cat_2".
    if (!seen.insert(info.name).second) {
      engine::PlatformLog::Error(std::string(what) + " '" + info.name + "' skipped: listed twice");
      continue;
    }
    usable.push_back(info);
  }
  return usable;
}

engine::Task<void> AdditionalItemsAssetLoader::DownloadMissingPetsFromServer() {
  const auto pets = Group(&AdditionalItemsConfig::pets);
  const bool listed = pets && pets->bundlesInfo;
  const std::vector<BundleInfo> entries = listed ? UsableEntries(*pets->bundlesInfo, "pet") : std::vector<BundleInfo>{};
  // Set before the early return, so a config without pets gives the group a count of 0. Skipped
  // names are not counted, which lets one step per entry reach the total exactly.
  _progress.SetSubgroupCount("pets", static_cast<int>(entries.size()));
  if (!listed) co_return;
  IPetsManager* catalogue = EventBus::GetSubscribers<IPetsManager>().FirstOrDefault();
  if (catalogue == nullptr) engine::PlatformLog::Warning("no pet catalogue on the bus: pets are only pre-downloaded");
  std::vector<std::string> names;
  for (const BundleInfo& info : entries) names.push_back(info.name);
  // The whole list is announced before the first download, so the catalogue knows the names by the
  // time OnPetLoad comes for one of them.
  if (catalogue != nullptr) catalogue->OnPetsListLoaded(names);
  for (const BundleInfo& info : entries) {
    co_await AssetLoaderHelper::PreDownloadAssetBundle(info);
    // Counted as soon as the pre-download is over, so a pet that the catalogue then fails to load
    // still moves the progress on.
    _progress.IncrementCompletedSubGroupProgress("pets");
    // One pet whose bundle cannot be had is left out; the pets after it, and the downloads after the
    // pets, still come.
    try {
      if (catalogue != nullptr) co_await catalogue->OnPetLoad(info.name);
    } catch (const engine::OperationCanceledException&) {
      // Cancellation has its own handler ahead of the general one; otherwise it could be taken for
      // one broken pet and the loop would go on.
      throw;
    } catch (const std::exception& e) {
      engine::PlatformLog::Error("pet '" + info.name + "' is left out: " + e.what());
    }
    // Leaves a frame between two pets, so that the work is spread out instead of running in one
    // stretch.
    co_await engine::NextFrame();
  }
}

engine::Task<void> AdditionalItemsAssetLoader::DownloadMissingCategoryAnimationFromServer() {
  const auto animations = Group(&AdditionalItemsConfig::animations);
  const bool listed = animations && animations->bundlesInfo;
  const std::vector<BundleInfo> entries =
      listed ? UsableEntries(*animations->bundlesInfo, "category animation") : std::vector<BundleInfo>{};
  _progress.SetSubgroupCount("categoryanimations", static_cast<int>(entries.size()));
  ICategoryAnimationManager* catalogue = EventBus::GetSubscribers<ICategoryAnimationManager>().FirstOrDefault();
  if (catalogue == nullptr) {
    engine::PlatformLog::Warning("no category-animation catalogue on the bus: animations are only pre-downloaded");
  }
  // The list is told also when the config offers none, so a draw among locked animations stops waiting.
  std::vector<std::string> names;
  for (const BundleInfo& info : entries) names.push_back(info.name);
  if (catalogue != nullptr) catalogue->OnCategoryAnimationsListLoaded(names);
  // Comes after the announcement, unlike in the pet pass, where an unlisted group returns before
  // the catalogue is told.
  if (!listed) co_return;
  for (const BundleInfo& info : entries) {
    co_await AssetLoaderHelper::PreDownloadAssetBundle(info);
    _progress.IncrementCompletedSubGroupProgress("categoryanimations");
    try {
      if (catalogue != nullptr) co_await catalogue->OnCategoryAnimationLoaded(info.name);
    } catch (const engine::OperationCanceledException&) {
      // As with the pets, cancellation ends the whole pass, while another error costs only this
      // animation.
      throw;
    } catch (const std::exception& e) {
      engine::PlatformLog::Error("category animation '" + info.name + "' is left out: " + e.what());
    }
    co_await engine::NextFrame();
  }
}

// The arguments are taken by value because the coroutine outlives the call expression. `entry`
// points into this function's own copy of the group, so it stays valid while the download is
// awaited.
engine::Task<AssetLoaderHelper::BundlePtr> AdditionalItemsAssetLoader::GetAssetBundle(
    std::optional<AdditionalBundlesDoll> group, std::string assetName, std::string builtInFolder,
    ProgressReport progress) {
  const BundleInfo* entry = nullptr;
  if (group && group->bundlesInfo) {
    for (const BundleInfo& info : *group->bundlesInfo) {
      if (info.name == assetName) {
        entry = &info;
        break;
      }
    }
  }
  // Being listed decides the source. If the config lists only "bg_2", then "bg_2" is downloaded
  // and "bg_9" is looked up in builtInFolder. The built-in path does not use the progress
  // callback.
  if (entry == nullptr) {
    AssetLoaderHelper::BundlePtr local = co_await AssetLoaderHelper::GetAssetBundleFromStreamingAssets(assetName, builtInFolder);
    co_return local;
  }
  // A listed name without an address does not fall back to the built-in folder; the caller gets
  // null.
  if (entry->url.empty()) {
    engine::PlatformLog::Error("Url for '" + assetName + "' is empty.");
    co_return nullptr;
  }
  AssetLoaderHelper::BundlePtr remote = co_await AssetLoaderHelper::DownloadAssetBundle(*entry, std::move(progress));
  co_return remote;
}

engine::Task<AssetLoaderHelper::BundlePtr> AdditionalItemsAssetLoader::GetPetAssetBundle(std::string petName,
                                                                                        ProgressReport progress) {
  auto bundle = co_await GetAssetBundle(Group(&AdditionalItemsConfig::pets), petName, PetsFolderInStreamingAsset,
                                        std::move(progress));
  co_return bundle;
}

engine::Task<AssetLoaderHelper::BundlePtr> AdditionalItemsAssetLoader::GetCategoryAnimationAssetBundle(
    std::string animationName, ProgressReport progress) {
  auto bundle = co_await GetAssetBundle(Group(&AdditionalItemsConfig::animations), animationName,
                                        CategoryAnimationFolderInStreamingAsset, std::move(progress));
  co_return bundle;
}

engine::Task<std::shared_ptr<engine::Sprite>> AdditionalItemsAssetLoader::LoadBackgroundDoll(std::string backName,
                                                                                             ProgressReport progress) {
  auto bundle = co_await GetAssetBundle(Group(&AdditionalItemsConfig::additionalTextures), backName, TexturesFolder,
                                        std::move(progress));
  if (!bundle) co_return nullptr;
  auto sprite = bundle->TryLoadAsset<engine::Sprite>(backName);
  // The sprite has to be taken out before this call. The bundle is unloaded even when the sprite
  // was not found, so a null result leaves no bundle open.
  bundle->Unload(false);
  co_return sprite;
}

engine::Task<std::vector<std::shared_ptr<engine::Sprite>>> AdditionalItemsAssetLoader::LoadBackgroundsDoll(
    std::vector<std::string> backNames, IProgressWithCount* progress) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  sprites.reserve(backNames.size());
  if (progress != nullptr) progress->SetCount(static_cast<int>(backNames.size()));
  ProgressReport report;
  // Without a progress object the report stays an empty function. The lambda keeps the bare
  // pointer, so the progress object must live until the task has ended. Each background reports
  // its own fraction through it.
  if (progress != nullptr) report = [progress](float fraction) { progress->Report(fraction); };
  for (const std::string& name : backNames) {
    std::shared_ptr<engine::Sprite> sprite;
    try {
      sprite = co_await LoadBackgroundDoll(name, report);
    } catch (const std::exception& e) {
      // One missing background leaves its place empty; the photo screen shows the others.
      engine::PlatformLog::Error(std::string("background '") + name + "': " + e.what());
    }
    // Stands outside the try so that places match names: if the second of three backgrounds
    // throws, the result is sprite, null, sprite.
    sprites.push_back(std::move(sprite));
  }
  co_return sprites;
}

engine::Task<engine::ParticleSystem*> AdditionalItemsAssetLoader::GetParticle(std::string particleName,
                                                                             ProgressReport progress) {
  auto bundle = co_await GetAssetBundle(Group(&AdditionalItemsConfig::additionalParticles), particleName,
                                        ParticlesFolder, std::move(progress));
  if (!bundle) co_return nullptr;
  engine::Ref<engine::GameObject> prototype = bundle->TryLoadAsset<engine::GameObject>(particleName);
  bundle->Unload(false);
  engine::GameObject* object = prototype.Get();
  // Null has two more causes here besides a missing bundle: the bundle holds no template of that
  // name, or the template has no particle system on it.
  co_return object != nullptr ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

engine::Task<std::shared_ptr<engine::SpriteAtlas>> AdditionalItemsAssetLoader::GetAdditionalCategories(
    std::string categoryName) {
  // Atlases share the texture group and folder with the backgrounds, so the names of both are
  // looked up in one list.
  auto bundle = co_await GetAssetBundle(Group(&AdditionalItemsConfig::additionalTextures), categoryName,
                                        TexturesFolder, ProgressReport());
  if (!bundle) co_return nullptr;
  auto atlas = bundle->TryLoadAsset<engine::SpriteAtlas>(categoryName);
  bundle->Unload(false);
  co_return atlas;
}

}  // namespace game
