#pragma once
// The category buttons of the dress-up screen: up to three per page in a row, with a page arrow on each
// side. A page change slides the row out, refills it with the new page's categories, chooses again the
// category that was active on that page (or the start category, or the first) and slides the row back in.

#include <map>
#include <memory>
#include <vector>

#include "app/settings/DressUpSettingsAssets.h"
#include "dressup/screen/IMiddleButtonsController.h"
#include "dressup/screen/MiddleButton.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/tween/SequenceHandle.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"

namespace game {

/// A menu entry with the sprites of its button.
struct CategoryEntry {
  CategoryWithButtons entry;
  std::shared_ptr<engine::Sprite> DefaultBtnSprite;
  std::shared_ptr<engine::Sprite> ChoosenBtnSprite;
};

struct LeftRightButtonHandlerData : IEntityDependedOnResolution {
  float Scale = 1;
  float OffsetForNextPrevBtn = 1.5f;
  bool buttonsIsActive = true;
  engine::Ref<LeftBtn> leftBtn;
  engine::Ref<RightBtn> rightBtn;
  void GetRequiredPosSettings() override;
};

struct MiddleButtonsControllerData : IEntityDependedOnResolution {
  float Scale = 1;
  float posXOne = 0;
  float PosXThree = -2.4f;
  float PosXTwo = -1.2f;
  float Offset = 2.4f;
  LeftRightButtonHandlerData leftRightButtonHandlerData;
  engine::Ref<engine::GameObject> parent;
  engine::Ref<MiddleButton> middleButton;
  int countMiddleButtons = 3;
  float timeSwitchingCategories = 2;
  void GetRequiredPosSettings() override;
};

class LeftRightButtonHandler {
 public:
  LeftRightButtonHandler(LeftRightButtonHandlerData& data, engine::GameObject* parent)
      : _data(data), _parent(parent) {}
  void CreateLeftRightButtons(float leftPos, float rightPos);
  void SetPositionsToNextPrevButtons(float leftPos, float rightPos);
  void SetInvisibleState(bool invisible);
  void DestroyButtons();
  void DisableEnableButtons(int currentIndex, int maxIndex);
  LeftBtn* leftBtn() const { return left_.Get(); }
  RightBtn* rightBtn() const { return right_.Get(); }

 private:
  static void SetPositionsToNextPrevButton(LeftRightButton& arrow, float posX);
  LeftRightButtonHandlerData& _data;
  engine::Ref<engine::GameObject> _parent;
  engine::Ref<LeftBtn> left_;
  engine::Ref<RightBtn> right_;
};

class MiddleButtonsController final : public IMiddleButtonsController,
                                      public std::enable_shared_from_this<MiddleButtonsController> {
 public:
  MiddleButtonsController(std::vector<CategoryEntry> categories, int screenCount,
                          MiddleButtonsControllerData data);

  void OnSwapScreen(int index) override;
  void OnClickSomeButton(int instanceId, Category category) override;
  void OnMainMenuClick() override;
  void OnMoveOnOtherScreen() override { _lastInstanceId = 0; }
  void SetStartSettings(Category startCategory) override;

  /// The running page swap (empty when none ran).
  engine::Task<void>& CurrentSwap() { return swap_; }
  int CurrentIndex() const { return _currentIndex; }
  const std::vector<engine::Ref<MiddleButton>>& Buttons() const { return _middleButtons; }
  const std::map<int, Category>& ActiveCategories() const { return activeCategories; }
  LeftRightButtonHandler& Arrows() { return *_leftRightButtonHandler; }
  const MiddleButtonsControllerData& Data() const { return _data; }

 private:
  static engine::Task<void> Swap(std::weak_ptr<MiddleButtonsController> weak, int index, int generation);
  engine::Task<void> StartNewMoveSequence(float offset, float time);
  void SetPosButtons(int count, float offset);
  void RightButtonCheck(int count);
  /// Chooses again the category last active on the page (the start category on the first show, the
  /// first button on a page never shown), without sound.
  void ChoosePageCategory(int index, size_t shown);
  bool Alive(int generation) const { return swapGeneration_ == generation; }

  MiddleButtonsControllerData _data;
  std::unique_ptr<LeftRightButtonHandler> _leftRightButtonHandler;
  std::vector<CategoryEntry> _categories;
  std::vector<engine::Ref<MiddleButton>> _middleButtons;
  std::map<int, Category> activeCategories;
  int _maxIndex = 0;
  int _lastInstanceId = 0;
  Category _lastCategory = Category::None;
  int _currentIndex = 0;
  engine::SequenceHandle _moveSequence;
  Category _startCategory = Category::None;
  int swapGeneration_ = 0;
  engine::Task<void> swap_;
};

}  // namespace game
