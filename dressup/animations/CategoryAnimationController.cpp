/*
 * Gives the doll its chosen animation, keeping one copy for each loaded item and hiding or showing
 * it as the choice changes. SetItem shows a copy at hand or starts a load that shows it on
 * arrival, and the choice is written to the doll's data either way. Loads hold the shared state
 * themselves, so one that finishes after the controller is gone finds it disposed and discards its
 * result.
 */
#include "dressup/animations/CategoryAnimationController.h"

#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/doll/DollHolder.h"
#include "engine/core/Scene.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

namespace {

void Show(CategoryAnimationSpine* animation, bool shown) {
  if (animation != nullptr) animation->gameObject().SetActive(shown);
}

}  // namespace

// The saved animation is only remembered here; PreloadAvailableItems applies it once the copies
// exist.
CategoryAnimationController::CategoryAnimationController(DollHolder& holder, DollData& data,
                                                         ICategoryAnimationManager& manager)
    : animationManager(manager), dollData(data), dollHolder(&holder) {
  const auto& settings = dollData.CatogorySettings();
  if (auto it = settings.find(Category::animation); it != settings.end()) startupEnableItem = it->second;
}

CategoryAnimationController::~CategoryAnimationController() {
  if (!shared_->isDisposed) Dispose();
}

bool CategoryAnimationController::CheckDisposed() const {
  if (shared_->isDisposed) DebugLog::LogError("CatAnim: Using disposed object");
  return shared_->isDisposed;
}

CategoryAnimationSpine* CategoryAnimationController::ActiveItem() const {
  if (CheckDisposed()) return nullptr;
  return shared_->activeItem.Get();
}

// Loads the available items one after another, all hidden, then shows the saved one.
engine::Task<void> CategoryAnimationController::PreloadAvailableItems(IProgressWithCount* progress) {
  if (CheckDisposed()) co_return;
  // A local hold on the state, because the controller may be destroyed during a load and its
  // members could not be read afterwards.
  std::shared_ptr<Shared> shared = shared_;
  const std::vector<int> ids = animationManager.GetAvaliableItemIds();
  if (progress != nullptr) progress->SetCount(static_cast<int>(ids.size()));
  ProgressReport report;
  if (progress != nullptr) report = [progress](float value) { progress->Report(value); };
  for (int id : ids) {
    co_await LoadItem(id, false, report);
    if (shared->isDisposed) co_return;
  }
  if (startupEnableItem) SetItem(*startupEnableItem);
}

engine::Task<void> CategoryAnimationController::LoadItem(int itemId, bool activateOnLoad,
                                                         ProgressReport progress) {
  co_await Load(shared_, dollHolder, &animationManager, itemId, activateOnLoad, std::move(progress));
}

// Static and fed by its parameters, so nothing after the wait depends on the controller still
// existing.
engine::Task<void> CategoryAnimationController::Load(std::shared_ptr<Shared> shared,
                                                     engine::Ref<DollHolder> holder,
                                                     ICategoryAnimationManager* manager, int itemId,
                                                     bool activateOnLoad, ProgressReport progress) {
  CategoryAnimationSpine* loaded = co_await manager->GetItem(itemId, std::move(progress));
  // Nothing is recorded for a failed item, so choosing it later tries the load again.
  if (loaded == nullptr) co_return;
  engine::GameObject& templateObject = loaded->gameObject();
  // The template is ours once handed over: it goes whether or not a copy is made of it.
  if (shared->isDisposed || shared->spawnedItems.count(itemId) != 0 || !holder) {
    templateObject.scene().DestroyImmediate(templateObject);
    co_return;
  }
  // The choice may have changed during the wait: with item 3 chosen and then item 5, a late copy
  // of 3 is stored hidden.
  const bool show = activateOnLoad && itemId == shared->currentItemId;
  // Hidden before copying, so that the copy is made from an inactive template.
  if (!show) templateObject.SetActive(false);
  CategoryAnimationSpine& copy = holder->AddAnimation(*loaded);
  templateObject.scene().DestroyImmediate(templateObject);
  copy.gameObject().SetActive(show);
  if (show) {
    shared->activeItem = &copy;
    holder->SetAnimation(&copy);
  }
  shared->spawnedItems[itemId] = &copy;
}

// The old animation is taken off at once, even if the new one still has to load.
void CategoryAnimationController::SetItem(int itemId) {
  if (CheckDisposed()) return;
  currentItemId = itemId;
  Show(shared_->activeItem.Get(), false);
  shared_->activeItem = nullptr;
  if (auto it = shared_->spawnedItems.find(itemId); it != shared_->spawnedItems.end() && it->second) {
    Show(it->second.Get(), true);
    shared_->activeItem = it->second;
    if (dollHolder) dollHolder->SetAnimation(it->second.Get());
  } else {
    if (dollHolder) dollHolder->SetAnimation(nullptr);
    Load(shared_, dollHolder, &animationManager, itemId, true, nullptr).Forget();
  }
  dollData.SetCatogorySettings(Category::animation, itemId);
}

// Hides the copy but keeps it in spawnedItems, so choosing the item again needs no load. The value
// -1 stands for no choice.
void CategoryAnimationController::RemoveItem(int itemId) {
  if (CheckDisposed()) return;
  auto it = shared_->spawnedItems.find(itemId);
  if (it == shared_->spawnedItems.end()) {
    // A locked animation tried on whose copy has not arrived yet is still the choice: taking it off must
    // clear the choice and the stored entry, or its copy would show (and be saved) when it arrives.
    if (itemId == currentItemId) {
      currentItemId = -1;
      dollData.SetCatogorySettings(Category::animation, -1);
    }
    return;
  }
  Show(it->second.Get(), false);
  if (shared_->activeItem == it->second) {
    shared_->activeItem = nullptr;
    if (dollHolder) dollHolder->SetAnimation(nullptr);
  }
  dollData.SetCatogorySettings(Category::animation, -1);
  currentItemId = -1;
}

// A copy may already have been destroyed with the doll, so each is looked up first. The saved
// choice is left as it is, and the flag tells loads still waiting to discard what they receive.
void CategoryAnimationController::Dispose() {
  for (auto& [id, copy] : shared_->spawnedItems) {
    if (CategoryAnimationSpine* live = copy.Get()) live->gameObject().scene().Destroy(live->gameObject());
  }
  shared_->spawnedItems.clear();
  shared_->activeItem = nullptr;
  shared_->isDisposed = true;
}

}  // namespace game
