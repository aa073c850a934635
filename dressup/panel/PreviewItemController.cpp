/*
 * Runs the item strip: it fills the frames for a category, marks them as locked, new or worn, and
 * turns taps into choices, previews or removals. The helper controllers build and mark the frames,
 * while PreviewItemController keeps the worn id per category in choosenItems and reports changes
 * through its events. Choosing and removing work on currentCategory, so OnChooseCategory has to
 * come first. A tap on a progress-locked item wears it as a preview, and OnRemoveLastItemPreview
 * later restores the saved choices unless the item has been unlocked. OnMainMenuClick takes the
 * strip down.
 */
#include "dressup/panel/PreviewItemController.h"

#include <algorithm>
#include <stdexcept>

#include "app/prefs/GameDataManager.h"
#include "app/root/IProgressRewardHelpPopUp.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiTweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IContestRewardPopUp.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/ListContentUpdater.h"
#include "foundation/popups/PopUp.h"

namespace game {

namespace {

/// Pets and category animations are won for every doll; the doll's own items are marked per doll.
bool IsGlobal(Category category) { return category == Category::pet || category == Category::animation; }

}  // namespace

// The lookup uses the global owner name whatever the category, which fits its caller here:
// LockBtnCountController asks only about global categories.
bool GameDataItemMarks::IsUnlockItem(Category category, int id) {
  return store_.IsUnlockItem(category, id, GameDataManager::GLOBAL_ITEMS_NAME);
}
bool GameDataItemMarks::IsNewItem(Category category, int id, std::string& key, const std::string& owner) {
  return store_.IsNewItem(category, id, key, owner);
}
void GameDataItemMarks::RemoveNewItem(const std::string& key) { store_.RemoveNewItem(key); }

std::vector<PreviewFrame*> PreviewItemsCountController::CreatePreviewItems(const std::vector<PreviewItem>& items) {
  engine::RectTransform* content = data.contentInScrollRect.Get();
  PreviewFrame* prefab = data.previewFramePrefab.Get();
  // Both are needed to build any frame, so a badly set up scene stops here instead of showing an
  // empty strip.
  if (content == nullptr || prefab == nullptr) throw std::logic_error("PreviewItemController: the strip has no container or frame template");
  ListContentUpdater::Apply<PreviewFrame, std::vector<PreviewItem>> apply = [this](const PreviewItem& item, PreviewFrame* frame) {
    UpdateFrame(item, *frame);
  };
  std::vector<PreviewFrame*> frames = ListContentUpdater::UpdateContent<PreviewFrame>(content->transform(), *prefab, items, apply);
  // A new category starts at the left end, wherever the previous one was scrolled to.
  if (engine::ScrollRect* scroll = data.scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  return frames;
}

void PreviewItemsCountController::UpdateFrame(const PreviewItem& item, PreviewFrame& frame) {
  // Init does not touch the active look, so a frame reused from another category would otherwise
  // keep the worn border.
  frame.ToDefaultState();
  bool colorable = false;
  if (auto it = colorableItems.find(item.Category); it != colorableItems.end()) {
    colorable = std::find(it->second.begin(), it->second.end(), item.ID()) != it->second.end();
  }
  frame.Init(item, colorable);
  if (game::PaletteButton* palette = frame.PaletteButton()) {
    // The old handler goes first; otherwise a frame filled twice would pass one palette tap on
    // twice.
    if (auto old = paletteHandlers_.find(&frame); old != paletteHandlers_.end()) palette->ButtonClicked.Remove(old->second);
    paletteHandlers_[&frame] = palette->ButtonClicked.Add([this](bool isOn) { PaletteButtonClicked.Invoke(isOn); });
  }
}

void LockBtnCountController::UpdateLockStatus(const std::vector<PreviewFrame*>& frames, Category category) {
  if (IsGlobal(category)) {
    UpdateGlobalItemStatus(frames);
  } else {
    // A doll's own items are never locked in the strip, so the marks are not asked about them.
    UnlockAll(frames);
  }
}

void LockBtnCountController::UpdateGlobalItemStatus(const std::vector<PreviewFrame*>& frames) {
  for (PreviewFrame* frame : frames) {
    // The item is read straight through the pointer, so the frames must have been through Init
    // before this.
    const PreviewItem& item = *frame->Item();
    if (marks_.IsUnlockItem(item.Category, item.ID())) {
      frame->SetLockType(LockType::Unlock);
    } else {
      // Of the two global categories, pets are won in a contest and animations through progress.
      // OnClickPreviewFrame opens a different pop-up for each.
      frame->SetLockType(item.Category == Category::pet ? LockType::Contest : LockType::Progress);
    }
  }
}

void LockBtnCountController::UnlockAll(const std::vector<PreviewFrame*>& frames) {
  for (PreviewFrame* frame : frames) frame->SetLockType(LockType::Unlock);
}

// Fills `key` with the name of the stored mark, which RemoveNewItem needs. Items of global
// categories are looked up without the doll's name.
bool NewItemsController::IsNew(const PreviewFrame& frame, std::string& key) {
  const PreviewItem& item = *frame.Item();
  return marks_.IsNewItem(item.Category, item.ID(), key, IsGlobal(item.Category) ? std::string() : dollName);
}

void NewItemsController::UpdatePreviewsStatus(const std::vector<PreviewFrame*>& frames) {
  for (PreviewFrame* frame : frames) {
    std::string key;
    frame->SetNewStatus(IsNew(*frame, key));
  }
}

void NewItemsController::UpdatePreviewStatus(PreviewFrame& frame) {
  std::string key;
  const bool isNew = IsNew(frame, key);
  // The frame is marked from the answer read before the stored mark is removed, so a new item
  // keeps its mark on screen after this choice, until the status is read again.
  frame.SetNewStatus(isNew);
  if (isNew) marks_.RemoveNewItem(key);
}

// The count controller is given the member itemWithColors because the parameter has been moved
// from. Members are built in the order the class declares them, so itemWithColors must stay
// declared before previewItemsCountController.
PreviewItemController::PreviewItemController(std::string dollName, std::map<Category, int> activeItems,
                                             std::map<Category, std::vector<int>> colorableItems, PreviewItemsByCategory items,
                                             PreviewControllerData controllerData, IPanelItemMarks& marks)
    : itemsPreviewByCategories(std::move(items)),
      itemWithColors(std::move(colorableItems)),
      choosenItems(std::move(activeItems)),
      data(controllerData),
      previewItemsCountController(controllerData, itemWithColors),
      lockBtnCountController(dollName, marks),
      newItemsController(dollName, marks),
      marks_(marks) {
  paletteHandler_ = previewItemsCountController.PaletteButtonClicked.Add([this](bool isOn) { TogglePaletteRequested.Invoke(isOn); });
}

PreviewItemController::~PreviewItemController() { moveAnimationTween->Kill(); }

void PreviewItemController::OnChooseCategory(Category category) {
  if (category == currentCategory) return;
  // Set before the event and the rebuild, so a listener that chooses an item at once records it
  // under the new category.
  currentCategory = category;
  CategoryChoosen.Invoke(category);
  InitCategory(category);
}

void PreviewItemController::InitCategory(Category category) {
  // The frames must exist before the lock and new marks are set, as both work on previewFrameList.
  // The worn item comes last, because filling a frame resets its active look.
  CreatePreviewItems(category);
  UpdateLockStatus(category);
  UpdateNewStatus();
  if (auto worn = choosenItems.find(category); worn != choosenItems.end()) {
    TogglePaletteRequested.Invoke(IsColorableItem(worn->second, category));
    // A worn item without a frame in the strip simply gets no border; the palette request above
    // does not depend on the frame.
    if (PreviewFrame* frame = FrameOf(worn->second)) frame->ToActiveState();
  } else {
    TogglePaletteRequested.Invoke(false);
  }
}

void PreviewItemController::CreatePreviewItems(Category category) {
  const auto* listed = itemsPreviewByCategories.Find(category);
  if (listed == nullptr) {
    throw std::out_of_range("PreviewItemController: no items for the category " + std::string(CategoryName(category)));
  }
  std::vector<PreviewItem> items;
  for (const auto& item : *listed) {
    // Empty entries are skipped, so the strip can be shorter than the list.
    if (item) items.push_back(*item);
  }
  // Pets come from their catalogue in ascending id; everything else shows the newest first.
  if (category != Category::pet) {
    // Ids 3, 7 and 5 are shown as 7, 5, 3; items with equal ids keep their listed order.
    std::stable_sort(items.begin(), items.end(), [](const PreviewItem& a, const PreviewItem& b) { return a.ID() > b.ID(); });
  }
  previewFrameList = previewItemsCountController.CreatePreviewItems(items);
}

void PreviewItemController::UpdateLockStatus(Category category) { lockBtnCountController.UpdateLockStatus(previewFrameList, category); }

void PreviewItemController::UpdateNewStatus() { newItemsController.UpdatePreviewsStatus(previewFrameList); }

PreviewFrame* PreviewItemController::FrameOf(int id) const {
  for (PreviewFrame* frame : previewFrameList)
    if (frame->ID() == id) return frame;
  return nullptr;
}

bool PreviewItemController::IsColorableItem(int id, Category category) const {
  auto it = itemWithColors.find(category);
  return it != itemWithColors.end() && std::find(it->second.begin(), it->second.end(), id) != it->second.end();
}

// Wears an item of the current category. It walks the whole strip so that the previous frame loses
// its border as the new one gains it. The id is recorded and announced even when no frame carries
// it. isRecoveryMode changes nothing here and is handed on to the listeners.
void PreviewItemController::OnChooseItem(int id, bool moveScrollToItem, bool isRecoveryMode) {
  // Choosing the worn item again sends no events, which is why OnRemoveLastItemPreview empties
  // choosenItems before it restores.
  if (auto worn = choosenItems.find(currentCategory); worn != choosenItems.end() && worn->second == id) return;
  for (PreviewFrame* frame : previewFrameList) {
    if (frame->ID() == id) {
      frame->ToActiveState();
      if (moveScrollToItem) MoveToActiveItem(data, frame, moveAnimationTween).Forget();
      newItemsController.UpdatePreviewStatus(*frame);
    } else {
      frame->ToDefaultState();
    }
  }
  choosenItems[currentCategory] = id;
  ItemChoosen.Invoke(id, currentCategory, isRecoveryMode);
  TogglePaletteRequested.Invoke(IsColorableItem(id, currentCategory));
}

// Scrolls the strip until the frame is centred, or as near as the ends allow. The scene data,
// frame and tween handle come in as parameters, so nothing is read from the controller after the
// wait. The tween handle is shared, which lets the controller stop the scroll later.
engine::Task<void> PreviewItemController::MoveToActiveItem(PreviewControllerData data, engine::Ref<PreviewFrame> frame,
                                                           std::shared_ptr<engine::TweenHandle> tween) {
  // A scroll still running towards an earlier choice would fight over the same position.
  if (tween->IsActive()) tween->Kill();
  engine::RectTransform* content = data.contentInScrollRect.Get();
  engine::ScrollRect* scroll = data.scrollRect.Get();
  if (!frame || content == nullptr || scroll == nullptr) co_return;
  auto* frameRect = frame->gameObject().GetComponent<engine::RectTransform>();
  if (frameRect == nullptr) co_return;
  engine::Canvas::ForceUpdateCanvases(frame->gameObject().scene());
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  co_await engine::WaitForEndOfFrame();
  // The strip may have been torn down during the wait, so the references are tested again.
  if (!frame || !data.contentInScrollRect || !data.scrollRect) co_return;
  engine::RectTransform* viewport = data.scrollRect->viewport.Get();
  if (viewport == nullptr) viewport = data.scrollRect->gameObject().GetComponent<engine::RectTransform>();
  if (viewport == nullptr) co_return;
  auto span = [](const engine::RectTransform& r) {
    const auto corners = r.GetWorldCorners();
    // Corner 0 gives the left edge and corner 2, diagonally opposite, the right edge.
    return std::pair<float, float>(corners[0].x, corners[2].x);
  };
  const auto [frameLeft, frameRight] = span(*frame->gameObject().GetComponent<engine::RectTransform>());
  const auto [viewLeft, viewRight] = span(*viewport);
  const auto [contentLeft, contentRight] = span(*data.contentInScrollRect);
  const float contentWidth = contentRight - contentLeft;
  const float viewWidth = viewRight - viewLeft;
  // Content that fits needs no scrolling, and this also keeps the division below from having a
  // zero or negative divisor.
  if (contentWidth <= viewWidth) {
    data.scrollRect->SetHorizontalNormalizedPosition(0);
    co_return;
  }
  const float frameCentre = (frameLeft + frameRight) / 2, viewCentre = (viewLeft + viewRight) / 2;
  // The distance between the centres is divided by the scrollable width. With content 1000 wide, a
  // view of 400 and a frame 150 to the right of the centre, position 0.5 becomes 0.5 + 150 / 600 =
  // 0.75. From 0.9 the sum would be 1.15 and is held at 1.
  const float target = std::clamp(data.scrollRect->horizontalNormalizedPosition() + (frameCentre - viewCentre) / (contentWidth - viewWidth), 0.0f, 1.0f);
  *tween = engine::UiTweens::HorizontalNormalizedPos(*data.scrollRect, target, 0.2f);
}

void PreviewItemController::OnClickPreviewFrame(int id) {
  PreviewFrame* frame = FrameOf(id);
  if (frame == nullptr) {
    DebugLog::LogWarning("PreviewItemController: no frame of item " + std::to_string(id) + " in the strip");
    return;
  }
  switch (frame->LockType()) {
    case LockType::Contest:
      // The pop-up is called before the pet id is sent, so one that starts listening when it opens
      // still receives the id. The pet itself is not worn.
      EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* popUps) { popUps->OnCallPopUp(PopUpName::ContestReward); });
      EventBus::RaiseEvent<IContestRewardPopUp>([id](IContestRewardPopUp* reward) { reward->SetPetId(id); });
      return;
    case LockType::Progress: {
      PopUp* shown = nullptr;
      EventBus::RaiseEvent<IPopUpManager>([&shown](IPopUpManager* popUps) { shown = popUps->OnCallPopUp(PopUpName::ProgressRewardHelpPopup); });
      // The cast gives null when no pop-up came back or it is of another kind; the preview goes
      // ahead either way.
      if (auto* help = dynamic_cast<IProgressRewardHelpPopUp*>(shown)) help->SetItemId(id);
      OnChooseItemPreview(id);
      return;
    }
    case LockType::Unlock:
      break;
  }
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::button); });
  if (auto worn = choosenItems.find(currentCategory); worn != choosenItems.end() && worn->second == id) {
    // Tapping the worn item takes it off if it is removable; otherwise the tap ends here with just
    // the sound.
    if (frame->Item()->IsRemovable) {
      frame->ToDefaultState();
      OnRemoveItem(id);
    }
    return;
  }
  OnChooseItem(id, true, false);
}

void PreviewItemController::OnChooseItemPreview(int id) {
  // The backup has to be taken before OnChooseItem overwrites the worn id.
  backupChoosenItems = choosenItems;
  previewItemId = id;
  OnChooseItem(id, true, false);
  // OnChooseItem may just have asked for the palette; a previewed item must not be coloured, so
  // the request is withdrawn.
  TogglePaletteRequested.Invoke(false);
}

// Ends a preview. If the item has been unlocked meanwhile, it stays worn and the backup is
// dropped. If it is still locked or has no frame in the strip, the saved choices come back: with 2
// worn before and 9 previewed, 2 is chosen again and 9 loses its border.
void PreviewItemController::OnRemoveLastItemPreview() {
  if (!backupChoosenItems) return;
  std::map<Category, int> backup = std::move(*backupChoosenItems);
  // Cleared before any event goes out, so a second call finds nothing to restore.
  backupChoosenItems.reset();
  // The help pop-up may have unlocked the item meanwhile: the marks are read again before deciding.
  UpdateLockStatus(currentCategory);
  PreviewFrame* frame = FrameOf(previewItemId);
  if (frame != nullptr && frame->LockType() == LockType::Unlock) return;
  // Nothing was worn in this category before, so the loop below will not replace the previewed
  // item and it has to be taken off here.
  if (backup.count(currentCategory) == 0) {
    if (auto worn = choosenItems.find(currentCategory); worn != choosenItems.end()) OnRemoveItem(worn->second);
    if (frame != nullptr) frame->ToDefaultState();
  }
  // Emptied so that OnChooseItem cannot return early, and so that items chosen since the backup do
  // not linger.
  choosenItems.clear();
  for (const auto& [category, id] : backup) {
    if (category == currentCategory) {
      OnChooseItem(id, false, true);
    } else {
      choosenItems[category] = id;
      // Other categories have no frames in the strip, so recording and announcing them is enough.
      // They are all sent again because the preview may have pushed some of them out as conflicts.
      ItemChoosen.Invoke(id, category, true);
    }
  }
}

// Clears the record of the current category; `id` is just passed to the listeners. The frame is
// not touched, so callers reset its look themselves.
void PreviewItemController::OnRemoveItem(int id) {
  choosenItems.erase(currentCategory);
  ItemRemoved.Invoke(id, currentCategory);
  TogglePaletteRequested.Invoke(false);
}

// Drops the record without raising ItemRemoved, unlike OnRemoveItem.
void PreviewItemController::OnConflictedItemRemoved(Category category) { choosenItems.erase(category); }

// The categories are opened one after another in map order, so the strip ends up on the last one.
// An item already recorded as worn raises no ItemChoosen. A category without a list throws out of
// here.
void PreviewItemController::SetStartSettings(const std::optional<std::map<Category, int>>& activeItems) {
  if (!activeItems) return;
  for (const auto& [category, id] : *activeItems) {
    OnChooseCategory(category);
    OnChooseItem(id, true, false);
  }
}

void PreviewItemController::OnMainMenuClick() {
  previewItemsCountController.PaletteButtonClicked.Remove(paletteHandler_);
  moveAnimationTween->Kill();
  for (PreviewFrame* frame : previewFrameList) frame->gameObject().scene().Destroy(frame->gameObject());
  // Cleared so that later lookups find no frame instead of a destroyed one.
  previewFrameList.clear();
}

void PreviewItemController::DestroyPreviewSprites() {
  for (auto& [category, items] : itemsPreviewByCategories) {
    // Items of global categories are not this doll's alone, so their sprites are kept.
    if (IsGlobal(category)) continue;
    for (auto& item : items) {
      // Init hands this same sprite to the frame's picture, so the strip should be taken down
      // before this runs.
      if (item && item->Sprite) item->Sprite->Destroy();
    }
  }
}

}  // namespace game
