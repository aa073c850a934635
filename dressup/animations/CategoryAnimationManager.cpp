/*
 * Keeps a list of numbered animations that grows as bundle names are announced, and loads a
 * template when one is asked for. An announced name is cut down to its trailing number, and the
 * bundle, picture and template names are built again from that number. The preview picture stays
 * in the list after its bundle is unloaded, so GetItem opens the bundle a second time for the
 * template. Whether an animation is unlocked is asked at each query and not stored. Coroutines
 * that use the manager after a wait hold a Ref and test it first, because the manager may be gone
 * by then.
 */
#include "dressup/animations/CategoryAnimationManager.h"

#include <stdexcept>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "engine/async/FrameWait.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/RandomUtility.h"

namespace game {

// The number is padded to two digits: id 7 gives "catanim_07" and id 12 gives "catanim_12".
std::string CategoryAnimationManager::CAInfo::BundleName() const {
  return Format("catanim_{0:00}", Id);
}
std::string CategoryAnimationManager::CAInfo::SpritePath() const {
  return Format("prev_animation_{0:00}.png", Id);
}
// Templates are stored under their object's own name in our bundles: the name is the whole asset name.
std::string CategoryAnimationManager::CAInfo::AssetName() const {
  return Format("Animation_{0:00}", Id);
}

void CategoryAnimationManager::Start() {
  AnnounceBuiltIn(this).Forget();
}

// Adds the shipped names one after another. An exception ends the loop, so the names after the
// failing one are not added. The list of names is copied first because the loop waits between
// names.
engine::Task<void> CategoryAnimationManager::AnnounceBuiltIn(engine::Ref<CategoryAnimationManager> self) {
  const std::vector<std::string> names = self->buildInCategoryAnimations;
  std::exception_ptr failure;
  try {
    for (const std::string& name : names) {
      co_await self->OnCategoryAnimationLoaded(name);
      if (!self) co_return;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  // Set on failure too, and before the exception goes on: GetRandomLockedAnimation waits for this
  // flag and would otherwise not finish while the manager lives.
  self->builtInDone_ = true;
  if (failure) std::rethrow_exception(failure);
}

// An injected bundleSource wins over the loaders. The caller must unload a bundle it gets and must
// expect null, as both callers here do.
engine::Task<AssetLoaderHelper::BundlePtr> CategoryAnimationManager::Bundle(std::string name,
                                                                            ProgressReport progress) {
  if (bundleSource) {
    auto bundle = co_await bundleSource(std::move(name), std::move(progress));
    co_return bundle;
  }
  AdditionalItemsAssetLoader* loader = DownloadManager::AdditionalItemsLoader();
  if (loader == nullptr) {
    // Before the downloads have made their loaders only the application's own bundles can be had; a
    // shipped name is never one the server lists.
    auto builtIn = co_await AssetLoaderHelper::GetAssetBundleFromStreamingAssets(
        std::move(name), AdditionalItemsAssetLoader::CategoryAnimationFolderInStreamingAsset);
    co_return builtIn;
  }
  auto bundle = co_await loader->GetCategoryAnimationAssetBundle(std::move(name), std::move(progress));
  co_return bundle;
}

// The id is the text after the last underscore, or the whole name if there is none: "catanim_07"
// gives "07" and so 7.
engine::Task<void> CategoryAnimationManager::OnCategoryAnimationLoaded(std::string categoryAnimationName) {
  const size_t underscore = categoryAnimationName.rfind('_');
  const std::string last =
      underscore == std::string::npos ? categoryAnimationName : categoryAnimationName.substr(underscore + 1);
  size_t used = 0;
  int id = 0;
  try {
    id = std::stoi(last, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // `used` is how many characters were read as a number. "07" gives 2 of 2 and passes, "7b" gives
  // 1 of 2 and is refused, and text that is no number at all leaves 0.
  if (last.empty() || used != last.size()) {
    throw std::invalid_argument("CatAnim: '" + categoryAnimationName +
                                "' does not end in an animation number");
  }
  engine::Ref<CategoryAnimationManager> self(this);
  CAInfo info(id);
  AssetLoaderHelper::BundlePtr bundle = co_await Bundle(info.BundleName(), nullptr);
  if (!self) co_return;
  // Without a bundle the entry is still added, with a null picture, so the id stays known and
  // GetItem can ask for its bundle later.
  if (bundle) {
    info.Sprite = bundle->TryLoadAsset<engine::Sprite>(info.SpritePath());
    bundle->Unload(false);
  }
  categoryAnimations.push_back(std::move(info));
}

// Here the list matters by being present: it releases the wait in GetRandomLockedAnimation, even
// when it is empty. Entries are added by OnCategoryAnimationLoaded.
void CategoryAnimationManager::OnCategoryAnimationsListLoaded(const std::vector<std::string>& names) {
  announced_ = names;
}

// With neither a check of its own nor a game data manager to ask, an animation counts as locked.
bool CategoryAnimationManager::IsUnlocked(int id) const {
  if (unlockCheck) return unlockCheck(id);
  GManager* root = GManager::Instance();
  if (root == nullptr || root->gameDataManager == nullptr) return false;
  return root->gameDataManager->IsUnlockItem(Category::animation, id, GameDataManager::GLOBAL_ITEMS_NAME);
}

// The pointer leads into the vector, and an added entry may move the elements, so it must not be
// kept across a wait.
const CategoryAnimationManager::CAInfo* CategoryAnimationManager::Find(int id) const {
  for (const CAInfo& info : categoryAnimations)
    if (info.Id == id) return &info;
  return nullptr;
}

std::shared_ptr<engine::Sprite> CategoryAnimationManager::GetPreviewIcon(int id) {
  const CAInfo* info = Find(id);
  return info != nullptr ? info->Sprite : nullptr;
}

std::vector<PreviewItem> CategoryAnimationManager::GetPreviewIcons() {
  std::vector<PreviewItem> items;
  for (const CAInfo& info : categoryAnimations) items.push_back(info.GetPreviewItem());
  return items;
}

std::vector<int> CategoryAnimationManager::GetAvaliableItemIds() {
  std::vector<int> ids;
  for (const CAInfo& info : categoryAnimations)
    if (IsUnlocked(info.Id)) ids.push_back(info.Id);
  return ids;
}

engine::Task<int> CategoryAnimationManager::GetRandomLockedAnimation() {
  // The draw waits for the server's list and for the shipped ones, so an animation on its way is not
  // left out only because the reward came early.
  engine::Ref<CategoryAnimationManager> self(this);
  // A destroyed manager also ends the wait; the test after it then answers -1, the same value as
  // when nothing is locked.
  auto ready = [self] { return !self || (self->announced_.has_value() && self->builtInDone_); };
  co_await engine::WaitUntil(ready);
  if (!self) co_return -1;
  std::vector<int> locked;
  for (const CAInfo& info : categoryAnimations)
    if (!IsUnlocked(info.Id)) locked.push_back(info.Id);
  if (locked.empty()) co_return -1;
  co_return locked[RandomUtility::rnd().Index(locked.size())];
}

engine::Task<CategoryAnimationSpine*> CategoryAnimationManager::GetItem(int id, ProgressReport progress) {
  const CAInfo* found = Find(id);
  if (found == nullptr) {
    DebugLog::LogWarning(Format("CatAnim {0} not yet loaded.", id));
    co_return nullptr;
  }
  // Copied, because the catalogue may grow while the bundle loads and leave `found` dangling.
  const CAInfo info = *found;
  AssetLoaderHelper::BundlePtr bundle = co_await Bundle(info.BundleName(), std::move(progress));
  if (!bundle) co_return nullptr;
  CategoryAnimationSpine* animation = nullptr;
  // The exception is held back so that the bundle is unloaded on the failing path as well, and
  // then thrown on to the caller.
  std::exception_ptr failure;
  try {
    animation = &bundle->LoadComponent<CategoryAnimationSpine>(info.AssetName());
  } catch (...) {
    failure = std::current_exception();
  }
  bundle->Unload(false);
  if (failure) std::rethrow_exception(failure);
  co_return animation;
}

}  // namespace game
