#pragma once
// The item strip under the doll: one frame per item of the chosen category, the worn one marked, lock
// and new marks, try-on of a locked category animation while its help pop-up is open, and the palette
// asked for whenever the worn item has colour parts. It never touches the doll: its events tell the
// dress-up screen what to put on, take off and recolour.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/parsers/AtlasToSpritesListsParser.h"
#include "dressup/panel/PreviewFrame.h"
#include "dressup/screen/DressUpPanelParts.h"
#include "engine/async/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class GameDataManager;

/// Scene references of the strip (designer data).
struct PreviewControllerData {
  engine::Ref<PreviewFrame> previewFramePrefab;
  engine::Ref<engine::RectTransform> contentInScrollRect;
  engine::Ref<engine::ScrollRect> scrollRect;
};

/// What the strip asks of the player's unlocked and new items.
class IPanelItemMarks {
 public:
  virtual ~IPanelItemMarks() = default;
  virtual bool IsUnlockItem(Category category, int id) = 0;
  /// Whether the item is new for `owner` ("" for every doll); `key` receives its stored key.
  virtual bool IsNewItem(Category category, int id, std::string& key, const std::string& owner) = 0;
  virtual void RemoveNewItem(const std::string& key) = 0;
};

/// The marks of the preference store: pets and animations unlocked under "global".
class GameDataItemMarks final : public IPanelItemMarks {
 public:
  explicit GameDataItemMarks(GameDataManager& store) : store_(store) {}
  bool IsUnlockItem(Category category, int id) override;
  bool IsNewItem(Category category, int id, std::string& key, const std::string& owner) override;
  void RemoveNewItem(const std::string& key) override;

 private:
  GameDataManager& store_;
};

/// Fills the strip from the frame template, reusing the frames already there.
class PreviewItemsCountController {
 public:
  PreviewItemsCountController(PreviewControllerData data, const std::map<Category, std::vector<int>>& colorableItems)
      : data(std::move(data)), colorableItems(colorableItems) {}
  std::vector<PreviewFrame*> CreatePreviewItems(const std::vector<PreviewItem>& items);
  void UpdateFrame(const PreviewItem& item, PreviewFrame& frame);
  GameEvent<bool> PaletteButtonClicked;

 private:
  PreviewControllerData data;
  const std::map<Category, std::vector<int>>& colorableItems;
  /// The handler each frame's palette button holds (by frame), so a reused frame holds it once.
  std::map<const PreviewFrame*, int> paletteHandlers_;
};

class LockBtnCountController {
 public:
  LockBtnCountController(std::string dollName, IPanelItemMarks& marks) : dollName(std::move(dollName)), marks_(marks) {}
  void UpdateLockStatus(const std::vector<PreviewFrame*>& frames, Category category);
  void UpdateGlobalItemStatus(const std::vector<PreviewFrame*>& frames);
  void UnlockAll(const std::vector<PreviewFrame*>& frames);

 private:
  std::string dollName;
  IPanelItemMarks& marks_;
};

class NewItemsController {
 public:
  NewItemsController(std::string dollName, IPanelItemMarks& marks) : dollName(std::move(dollName)), marks_(marks) {}
  void UpdatePreviewsStatus(const std::vector<PreviewFrame*>& frames);
  /// Refreshes the frame's mark and clears the stored flag of a new item (the mark stays until the strip
  /// is built again).
  void UpdatePreviewStatus(PreviewFrame& frame);

 private:
  bool IsNew(const PreviewFrame& frame, std::string& key);
  std::string dollName;
  IPanelItemMarks& marks_;
};

class PreviewItemController final : public IPreviewItemPanel {
 public:
  /// The maps are this set-up's, kept as given; `marks` is borrowed.
  PreviewItemController(std::string dollName, std::map<Category, int> activeItems,
                        std::map<Category, std::vector<int>> colorableItems, PreviewItemsByCategory items,
                        PreviewControllerData data, IPanelItemMarks& marks);
  ~PreviewItemController() override;

  // IPreviewItemPanel
  void SetStartSettings(const std::optional<std::map<Category, int>>& activeItems) override;
  void OnConflictedItemRemoved(Category category) override;
  void OnMainMenuClick() override;
  void DestroyPreviewSprites() override;
  // IPreviewItemController
  void OnChooseCategory(Category category) override;
  void OnRemoveLastItemPreview() override;
  void OnClickPreviewFrame(int id) override;

  void OnRemoveItem(int id);
  Category CurrentCategory() const { return currentCategory; }
  const std::map<Category, int>& ChoosenItems() const { return choosenItems; }
  const std::vector<PreviewFrame*>& Frames() const { return previewFrameList; }
  /// The scroll animation of the last scroll into view (inactive when there was none or it ended).
  const engine::TweenHandle& MoveAnimation() const { return *moveAnimationTween; }

 private:
  void InitCategory(Category category);
  void CreatePreviewItems(Category category);
  void UpdateLockStatus(Category category);
  void UpdateNewStatus();
  void OnChooseItem(int id, bool moveScrollToItem, bool isRecoveryMode);
  void OnChooseItemPreview(int id);
  bool IsColorableItem(int id, Category category) const;
  PreviewFrame* FrameOf(int id) const;
  static engine::Task<void> MoveToActiveItem(PreviewControllerData data, engine::Ref<PreviewFrame> frame,
                                             std::shared_ptr<engine::TweenHandle> tween);

  PreviewItemsByCategory itemsPreviewByCategories;
  std::map<Category, std::vector<int>> itemWithColors;
  std::map<Category, int> choosenItems;
  std::vector<PreviewFrame*> previewFrameList;
  PreviewControllerData data;
  PreviewItemsCountController previewItemsCountController;
  LockBtnCountController lockBtnCountController;
  NewItemsController newItemsController;
  std::optional<std::map<Category, int>> backupChoosenItems;
  int previewItemId = -1;
  Category currentCategory = Category::None;
  std::shared_ptr<engine::TweenHandle> moveAnimationTween = std::make_shared<engine::TweenHandle>();
  int paletteHandler_ = 0;
  IPanelItemMarks& marks_;
};

}  // namespace game
