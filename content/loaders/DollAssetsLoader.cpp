/*
 * Turns doll names into bundle addresses, pre-downloads those bundles and places dolls from them
 * into the scene. FillDollUrls writes the addresses into the shared doll list, and both the
 * pre-download and LoadBundle read them there, so it has to run first for a doll to come from the
 * server by a computed address. The spawn methods follow one path: load the bundle, take the
 * template, instantiate it and give the handle back, also on failure. The only state the class
 * changes itself is the set of extra names it has already taken.
 */
#include "content/loaders/DollAssetsLoader.h"

#include "content/bundles/TemplateComponents.h"

#include <algorithm>

#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/LocalPathStorage.h"
#include "menu/DollInMainMenu.h"

namespace game {

namespace {

std::string BundleFile(const std::string& name) { return name + std::string(AssetLoaderHelper::kBundleExtension); }

/// The template's object; a missing bundle or template is an error the caller sees.
engine::GameObject& TakeTemplate(const AssetBundleHandle& handle, const std::string& assetName) {
  // An empty handle is reported apart from a bundle that lacks the asset, so the error text tells
  // which of the two happened.
  if (!handle.Bundle) throw MissingReferenceError("no bundle for '" + assetName + "'");
  engine::Ref<engine::GameObject> asset = handle.Bundle->TryLoadAsset<engine::GameObject>(assetName);
  if (!asset) throw MissingReferenceError("'" + assetName + "' is not in its bundle");
  // Apply runs before the template is handed out, because callers look up components on it and
  // instantiate it straight away.
  TemplateComponents::Apply(*handle.Bundle, *asset.Get(), assetName);
  return *asset.Get();
}

// Throws where Scene::Current() gives null. The spawn methods that hold a bundle handle call this
// inside their try block, so the handle is still given back.
engine::Scene& CurrentScene() {
  engine::Scene* scene = engine::Scene::Current();
  if (scene == nullptr) throw std::logic_error("dolls are placed into a running scene");
  return *scene;
}
}  // namespace

std::string DollAssetsLoader::ScreenKey(const std::string& dollName, const std::string& bundleName) {
  if (dollName.empty()) throw std::invalid_argument("a doll needs a name");
  // For doll "anna", "annadressup" gives "dressup", and so does a bare "dressup". A bundle name
  // equal to the doll's name gives an empty key.
  if (bundleName.size() >= dollName.size() && bundleName.compare(0, dollName.size(), dollName) == 0) {
    return bundleName.substr(dollName.size());
  }
  return bundleName;
}

std::string DollAssetsLoader::DollBundleUrl(const std::string& dollName, const std::string& bundleName) const {
  const std::string key = ScreenKey(dollName, bundleName);
  // The file name is rebuilt from doll and key, so "annadressup" and "dressup" lead to the same
  // address for "anna": base, folder "dollsdressup", file "annadressup" plus the extension.
  return JoinPath({bundleBaseUrl_, "dolls" + key, BundleFile(dollName + key)});
}

void DollAssetsLoader::FillDollUrls() {
  // Held by reference because the addresses must land in the loader's own list; a copy would leave
  // LoadBundle and the pre-download without them.
  auto& resources = _dollListLoader.DollsResources();
  if (!resources) return;
  for (DollResources& doll : resources->dolls) {
    // Names become parts of an address, so one that is not plain costs this doll all her
    // addresses, while the loop goes on with the next doll.
    if (!IsPlainContentName(doll.dollName)) {
      engine::PlatformLog::Error("doll '" + doll.dollName + "' skipped: a doll name must be a plain name");
      continue;
    }
    for (BundleInfo& info : doll.dollNamesWithVersion) {
      // Invalid or unnamed entries are passed over without a log line and keep the url they had.
      if (!info.IsValid() || info.name.empty()) continue;
      if (!IsPlainContentName(info.name)) {
        engine::PlatformLog::Error("bundle '" + info.name + "' of doll '" + doll.dollName + "' skipped: not a plain name");
        continue;
      }
      info.url = DollBundleUrl(doll.dollName, info.name);
    }
  }
}

bool DollAssetsLoader::ExistsOrAddItem(const std::string& name) {
  // insert reports false in second when the name was already in the set, so a single lookup both
  // tests and marks it.
  return !_alreadyCheckedDollResources.insert(name).second;
}

std::optional<BundleInfo> DollAssetsLoader::GenerateItemInAdditionalBundleInfo(
    const std::string& itemName, const std::optional<AdditionalBundlesDoll>& group, const char* builtInFolder) {
  if (group && group->bundlesInfo) {
    for (const BundleInfo& listed : *group->bundlesInfo) {
      if (listed.name != itemName) continue;
      // The first entry with the name decides: if it is not a plain name, the search ends and the
      // extra is treated as unlisted.
      if (!IsPlainContentName(listed.name)) break;
      // The listed version goes along, so the download cache can tell it already has it.
      BundleInfo info = listed;
      // The path is cleared and the url set, so the copy describes a server bundle only. The entry
      // in the config stays as it was.
      info.path.clear();
      info.url = JoinPath({bundleBaseUrl_, group->folderName, BundleFile(listed.name)});
      return info;
    }
  }
  DebugLog::LogWarning("extra bundle '" + itemName + "' is not listed on the server; the built-in one in '" +
                       builtInFolder + "' is used");
  return std::nullopt;
}

std::vector<BundleInfo> DollAssetsLoader::GenerateAdditionalBundleDolls(const DollResources& doll,
                                                                       const std::optional<AdditionalItemsConfig>& config) {
  // A named empty optional that lives as long as the function, so textures and particles can be
  // references whether or not there is a config.
  const std::optional<AdditionalBundlesDoll> none;
  const auto& textures = config ? config->additionalTextures : none;
  const auto& particles = config ? config->additionalParticles : none;
  // The flag picks the group that is searched: only dressUpParticleName goes to the particles,
  // while backgrounds and categories go to the textures.
  std::vector<std::pair<std::string, bool>> names;  // name, from the particles group
  if (!doll.dressUpBackgroundName.empty()) names.emplace_back(doll.dressUpBackgroundName, false);
  if (!doll.dressUpParticleName.empty()) names.emplace_back(doll.dressUpParticleName, true);
  for (const auto& name : doll.backgrounds) names.emplace_back(name, false);
  for (const auto& name : doll.additionalCategoriesList) names.emplace_back(name, false);

  std::vector<BundleInfo> extras;
  for (const auto& [name, isParticle] : names) {
    // Names are marked across dolls and across both groups. If two dolls share a background, only
    // the first one brings it along, and an unlisted extra is warned about once.
    if (name.empty() || ExistsOrAddItem(name)) continue;
    auto info = isParticle ? GenerateItemInAdditionalBundleInfo(name, particles, "particle")
                           : GenerateItemInAdditionalBundleInfo(name, textures, "textures");
    if (info) extras.push_back(std::move(*info));
  }
  return extras;
}

// Makes up to kAttempts tries with a growing pause between them. With three attempts the pauses
// are 5 s and 10 s, so the 30 s cap is not reached. Only a false result is retried; an exception
// goes straight to the caller.
engine::Task<bool> DollAssetsLoader::PreloadWithRetries(BundleInfo info) {
  double wait = kFirstWaitSeconds;
  int attemptsLeft = kAttempts;
  while (true) {
    bool loaded = co_await AssetLoaderHelper::PreloadAssetBundleFromServer(info);
    if (loaded) co_return true;
    --attemptsLeft;
    engine::PlatformLog::Info(Format("Predownloading '{0}' failed. Try again after {1} seconds. Attempts left: {2}",
                                     info.name, static_cast<int>(wait), attemptsLeft));
    // Checked before the delay, so the last failure returns at once and does not wait for a try
    // that will not come.
    if (attemptsLeft <= 0) co_return false;
    co_await engine::Delay(wait);
    wait = std::min(wait + kWaitStepSeconds, kMaxWaitSeconds);
  }
}

engine::Task<bool> DollAssetsLoader::PreDownloadDollAndAdditionalItemsFromServer(
    DollResources dollResource, std::optional<AdditionalItemsConfig> additionalItemsConfig) {
  // FillDollUrls skips such a doll too; the check is repeated because her extras would otherwise
  // still be fetched.
  if (!IsPlainContentName(dollResource.dollName)) {
    engine::PlatformLog::Error("doll '" + dollResource.dollName + "' is not pre-downloaded: not a plain name");
    co_return false;
  }
  std::vector<BundleInfo> work;
  for (const BundleInfo& info : dollResource.dollNamesWithVersion) {
    // Bundles without an address are left out and do not count as failures. A doll with nothing to
    // fetch therefore ends as a success.
    if (info.IsValid() && !info.url.empty()) work.push_back(info);
  }
  std::vector<BundleInfo> extras = GenerateAdditionalBundleDolls(dollResource, additionalItemsConfig);
  work.insert(work.end(), extras.begin(), extras.end());
  // Bundles are fetched one after another, the doll's own before the extras. The first one that
  // fails all its attempts ends the run, and those behind it are not tried.
  for (BundleInfo& info : work) {
    bool loaded = co_await PreloadWithRetries(info);
    if (!loaded) co_return false;
  }
  co_return true;
}

engine::Task<AssetBundleHandle> DollAssetsLoader::LoadBundle(std::string dollName, std::string streamingSuffix,
                                                             std::string streamingFolder, std::string bundleType,
                                                             ProgressReport progress) {
  if (!IsPlainContentName(dollName)) throw std::invalid_argument("doll name '" + dollName + "' is not a plain name");
  const BundleInfo* remote = nullptr;
  // Looks for the first doll with this name and, in her list, the first bundle whose name ends
  // with bundleType: "dressup" matches "annadressup". The search stops at that doll even when none
  // of her bundles fits, which leaves remote null and leads to the built-in bundle.
  if (auto& resources = _dollListLoader.DollsResources()) {
    for (const DollResources& doll : resources->dolls) {
      if (doll.dollName != dollName) continue;
      for (const BundleInfo& info : doll.dollNamesWithVersion) {
        if (!info.name.empty() && info.name.ends_with(bundleType)) {
          remote = &info;
          break;
        }
      }
      break;
    }
  }
  if (remote != nullptr && remote->IsValid() && !remote->url.empty()) {
    AssetBundleHandle handle = co_await AssetLoaderHelper::LoadBundleFromServer(*remote, false, std::move(progress));
    co_return handle;
  }
  // The built-in file is doll name plus suffix, such as "annadressup" plus the extension in
  // "dollsdressup". This path passes an empty report, so the caller's progress gets no updates
  // from it.
  BundleInfo local(LocalPathStorage::GetStreamingAssetFolderLocation(BundleFile(dollName + streamingSuffix), streamingFolder));
  AssetBundleHandle handle = co_await AssetLoaderHelper::LoadBundleFromSteamingAssets(local, false, ProgressReport());
  co_return handle;
}

engine::Task<std::vector<engine::Ref<DollInMainMenu>>> DollAssetsLoader::SpawnLocalDollsInMainMenu(
    std::vector<std::string> dollNames, engine::Transform* parent, engine::CancellationToken token) {
  std::vector<engine::Ref<DollInMainMenu>> dolls;
  // dollNames is taken by value, so the list lives in the coroutine's frame and can be walked
  // across the waits below.
  for (const std::string& name : dollNames) {
    if (!IsPlainContentName(name)) throw std::invalid_argument("doll name '" + name + "' is not a plain name");
    BundleInfo local(LocalPathStorage::GetStreamingAssetFolderLocation(BundleFile(name + "mainmenu"), "dollsmainmenu"));
    AssetBundleHandle handle = co_await AssetLoaderHelper::LoadBundleFromSteamingAssets(local, false, ProgressReport());
    // Cancellation is looked at once per doll, after her bundle has arrived. The handle is given
    // back before leaving, and the dolls already placed are returned, not removed.
    if (token.IsCancellationRequested()) {
      co_await handle.DisposeAsync();
      co_return dolls;
    }
    // C++ does not allow co_await inside a catch block. The error is kept here, the handle is
    // released after the block, and only then is the error thrown again. The other methods that
    // load a bundle below use the same pattern.
    std::exception_ptr failure;
    try {
      engine::GameObject& prototype = TakeTemplate(handle, name + "MainMenu");
      auto* doll = prototype.GetComponent<DollInMainMenu>();
      if (doll == nullptr) throw MissingReferenceError("'" + name + "MainMenu' has no main-menu doll");
      dolls.emplace_back(&CurrentScene().Instantiate(*doll, parent));
    } catch (...) {
      failure = std::current_exception();
    }
    co_await handle.DisposeAsync();
    if (failure) std::rethrow_exception(failure);
  }
  co_return dolls;
}

engine::Task<engine::Ref<DollInMainMenu>> DollAssetsLoader::SpawnDollToMainMenu(std::string dollName,
                                                                               engine::Transform* parent) {
  // Unlike SpawnLocalDollsInMainMenu, this goes through LoadBundle, so a server copy is preferred
  // over the built-in one.
  AssetBundleHandle handle = co_await LoadBundle(dollName, "mainmenu", "dollsmainmenu", "mainmenu", ProgressReport());
  engine::Ref<DollInMainMenu> spawned;
  std::exception_ptr failure;
  try {
    engine::GameObject& prototype = TakeTemplate(handle, dollName + "MainMenu");
    auto* doll = prototype.GetComponent<DollInMainMenu>();
    // A template without this component cannot be returned as a DollInMainMenu, so it is an error
    // and nothing is instantiated.
    if (doll == nullptr) throw MissingReferenceError("'" + dollName + "MainMenu' has no main-menu doll");
    spawned = &CurrentScene().Instantiate(*doll, parent);
  } catch (...) {
    failure = std::current_exception();
  }
  co_await handle.DisposeAsync();
  if (failure) std::rethrow_exception(failure);
  co_return spawned;
}

engine::Task<engine::Ref<engine::GameObject>> DollAssetsLoader::SpawnSkinningCareDoll(std::string dollName,
                                                                                     engine::Transform* parent,
                                                                                     ProgressReport progress) {
  AssetBundleHandle handle =
      co_await LoadBundle(dollName, "skinningcare", "dollsskinningcare", "skinningcare", std::move(progress));
  engine::Ref<engine::GameObject> spawned;
  std::exception_ptr failure;
  try {
    // TakeTemplate runs before Instantiate, so a bundle without the template throws before
    // anything is added under parent.
    spawned = &CurrentScene().Instantiate(TakeTemplate(handle, dollName + "SkinningCare"), parent);
  } catch (...) {
    failure = std::current_exception();
  }
  co_await handle.DisposeAsync();
  if (failure) std::rethrow_exception(failure);
  co_return spawned;
}

engine::Task<engine::Ref<engine::GameObject>> DollAssetsLoader::GetDressUpDoll(std::string dollName,
                                                                              ProgressReport progress) {
  AssetBundleHandle handle = co_await LoadBundle(dollName, "dressup", "dollsdressup", "dressup", std::move(progress));
  // A load without a bundle is an empty result here and not an error, unlike in the spawn methods
  // above, where TakeTemplate throws for it.
  if (!handle.Bundle) co_return engine::Ref<engine::GameObject>();
  engine::Ref<engine::GameObject> prototype;
  std::exception_ptr failure;
  try {
    prototype = &TakeTemplate(handle, dollName + "DressUp");
  } catch (...) {
    failure = std::current_exception();
  }
  co_await handle.DisposeAsync();
  if (failure) std::rethrow_exception(failure);
  co_return prototype;
}

engine::Task<engine::Ref<engine::GameObject>> DollAssetsLoader::SpawnDressUpDoll(std::string dollName,
                                                                                engine::Transform* parent,
                                                                                ProgressReport progress) {
  engine::Ref<engine::GameObject> prototype = co_await GetDressUpDoll(std::move(dollName), std::move(progress));
  // Passes the empty result on, so callers must check the reference. A bundle that arrives without
  // its template still throws from GetDressUpDoll.
  if (!prototype) co_return engine::Ref<engine::GameObject>();
  co_return engine::Ref<engine::GameObject>(&CurrentScene().Instantiate(*prototype.Get(), parent));
}

}  // namespace game
