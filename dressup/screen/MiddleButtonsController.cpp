/*
 * Runs one set of category buttons as a row that is filled anew for each page, with an arrow on
 * either side. SetStartSettings makes the objects and must come before the first OnSwapScreen. A
 * swap slides the row out, gives the buttons the new page's categories and places, then chooses
 * one by a silent click, which comes back over the bus to OnClickSomeButton and goes on to the
 * item panel. Swaps run as coroutines, and a generation counter makes outdated ones stop. The last
 * choice of a page is remembered until OnMainMenuClick takes the row apart.
 */
#include "dressup/screen/MiddleButtonsController.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IPreviewItemController.h"

namespace game {
namespace {

// Without the layout assets the records keep the values the screen was built with.
template <class F>
void FromLayout(IEntityDependedOnResolution& record, F read) {
  try {
    read(record.GetPosSettings().dressUpSettings.middleButtonsSettings);
  } catch (const std::exception&) {
  }
}

void SetLocalX(engine::Transform& t, float x) {
  engine::Vec3 p = t.localPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

bool Shown(const MiddleButton& button) {
  return button.enabled() && button.gameObject().activeSelf();
}

void Show(MiddleButton& button, bool shown) {
  if (Shown(button) == shown) return;
  button.SetEnabled(shown);
  button.gameObject().SetActive(shown);
}

}  // namespace

void MiddleButtonsControllerData::GetRequiredPosSettings() {
  FromLayout(*this, [this](const MiddleButtonsSettings& s) {
    // A layout scale of 0 or less is ignored, since it would make the buttons vanish or flip; the
    // positions are taken as they come, 0 included.
    if (s.scale > 0) Scale = s.scale;
    posXOne = s.startPosWhenOne;
    PosXTwo = s.startPosWhenTwo;
    PosXThree = s.startPosWhenThree;
    Offset = s.offset;
  });
}

void LeftRightButtonHandlerData::GetRequiredPosSettings() {
  FromLayout(*this, [this](const MiddleButtonsSettings& s) {
    if (s.scale > 0) Scale = s.scale;
    OffsetForNextPrevBtn = s.offsetForNextPrevBtn;
  });
}

void LeftRightButtonHandler::CreateLeftRightButtons(float leftPos, float rightPos) {
  if (!_data.buttonsIsActive) return;
  engine::GameObject* parent = _parent.Get();
  engine::Transform* anchor = parent != nullptr ? &parent->transform() : nullptr;
  engine::Scene& scene = *engine::Scene::Current();
  if (LeftBtn* t = _data.leftBtn.Get()) left_ = &scene.Instantiate(*t, anchor);
  if (RightBtn* t = _data.rightBtn.Get()) right_ = &scene.Instantiate(*t, anchor);
  for (LeftRightButton* arrow :
       {static_cast<LeftRightButton*>(left_.Get()), static_cast<LeftRightButton*>(right_.Get())}) {
    if (arrow != nullptr) arrow->transform().SetLocalScale({_data.Scale, _data.Scale, 1});
  }
  SetPositionsToNextPrevButtons(leftPos, rightPos);
}

void LeftRightButtonHandler::SetPositionsToNextPrevButton(LeftRightButton& arrow, float posX) {
  SetLocalX(arrow.transform(), posX);
  arrow.LocalPosX = posX;
}

void LeftRightButtonHandler::SetPositionsToNextPrevButtons(float leftPos, float rightPos) {
  // The arrows stand outside the row: with end buttons at -4 and 4 and an offset of 3 they land at
  // -7 and 7.
  if (LeftBtn* l = left_.Get()) SetPositionsToNextPrevButton(*l, leftPos - _data.OffsetForNextPrevBtn);
  if (RightBtn* r = right_.Get()) SetPositionsToNextPrevButton(*r, rightPos + _data.OffsetForNextPrevBtn);
}

void LeftRightButtonHandler::SetInvisibleState(bool invisible) {
  if (!_data.buttonsIsActive) return;
  if (LeftBtn* l = left_.Get()) l->SetInvisibleState(invisible);
  if (RightBtn* r = right_.Get()) r->SetInvisibleState(invisible);
}

void LeftRightButtonHandler::DestroyButtons() {
  if (!_data.buttonsIsActive) return;
  if (LeftBtn* l = left_.Get()) l->gameObject().scene().Destroy(l->gameObject());
  if (RightBtn* r = right_.Get()) r->gameObject().scene().Destroy(r->gameObject());
  left_ = nullptr;
  right_ = nullptr;
}

void LeftRightButtonHandler::DisableEnableButtons(int currentIndex, int maxIndex) {
  if (!_data.buttonsIsActive) return;
  // Pages count from 0: with 4 pages the left arrow goes on page 0 and the right one on page 3;
  // with a single page both go.
  if (LeftBtn* l = left_.Get()) l->gameObject().SetActive(currentIndex != 0);
  if (RightBtn* r = right_.Get()) r->gameObject().SetActive(currentIndex + 1 != maxIndex);
}

MiddleButtonsController::MiddleButtonsController(std::vector<CategoryEntry> categories, int screenCount,
                                                 MiddleButtonsControllerData data)
    : _data(std::move(data)), _categories(std::move(categories)), _maxIndex(screenCount) {
  _data.GetRequiredPosSettings();
  _leftRightButtonHandler =
      std::make_unique<LeftRightButtonHandler>(_data.leftRightButtonHandlerData, _data.parent.Get());
}

void MiddleButtonsController::SetStartSettings(Category startCategory) {
  // Checked before anything is instantiated, because the code below reads button 2 and
  // RightButtonCheck works with three.
  if (_data.countMiddleButtons < 3)
    throw std::invalid_argument("Middle buttons controller needs three buttons");
  _startCategory = startCategory;
  _data.leftRightButtonHandlerData.GetRequiredPosSettings();
  MiddleButton* prototype = _data.middleButton.Get();
  if (prototype == nullptr) throw std::invalid_argument("Middle buttons controller has no button template");
  engine::GameObject* parent = _data.parent.Get();
  engine::Scene& scene = *engine::Scene::Current();
  for (int i = 0; i < _data.countMiddleButtons; ++i) {
    MiddleButton& button = scene.Instantiate(*prototype, parent != nullptr ? &parent->transform() : nullptr);
    button.transform().SetLocalScale({_data.Scale, _data.Scale, 1});
    // Buttons are only appended, so OnMainMenuClick must have emptied the list before a second
    // call.
    _middleButtons.emplace_back(&button);
  }
  SetPosButtons(_data.countMiddleButtons, 0);
  _leftRightButtonHandler->CreateLeftRightButtons(_middleButtons[0]->LocalPosX, _middleButtons[2]->LocalPosX);
}

// LocalPosX keeps the resting place, and offset only shifts where the button stands now, so a
// later slide knows its way home. With PosXThree -4, Offset 4 and an offset of 20, three buttons
// rest at -4, 0 and 4 but stand at 16, 20 and 24.
void MiddleButtonsController::SetPosButtons(int count, float offset) {
  float x = count == 3 ? _data.PosXThree : count == 2 ? _data.PosXTwo : count == 1 ? _data.posXOne : 0;
  for (const auto& ref : _middleButtons) {
    MiddleButton* button = ref.Get();
    if (button == nullptr) continue;
    SetLocalX(button->transform(), x + offset);
    button->LocalPosX = x;
    x += _data.Offset;
  }
}

// Button 0 is left alone because a page accepted here has at least one category. A page with none,
// or with more than three, ends in the exception.
void MiddleButtonsController::RightButtonCheck(int count) {
  if (_middleButtons.size() < 3) return;
  switch (count) {
    case 3:
      Show(*_middleButtons[1], true);
      Show(*_middleButtons[2], true);
      break;
    case 2:
      Show(*_middleButtons[1], true);
      Show(*_middleButtons[2], false);
      break;
    case 1:
      Show(*_middleButtons[1], false);
      Show(*_middleButtons[2], false);
      break;
    default:
      throw std::invalid_argument("Middle buttons controller ON NEXT SCREEN");
  }
}

void MiddleButtonsController::OnSwapScreen(int index) {
  // A new swap takes over: the one still sliding stops at its next step, so only this one records
  // the page and chooses its category.
  const int generation = ++swapGeneration_;
  swap_ = Swap(weak_from_this(), index, generation);
  if (swap_.IsCompleted()) swap_.GetResult();
}

engine::Task<void> MiddleButtonsController::StartNewMoveSequence(float offset, float time) {
  _moveSequence.Kill();
  _moveSequence = engine::Tweens::Sequence();
  bool any = false;
  for (const auto& ref : _middleButtons) {
    engine::Ref<MiddleButton> button = ref;
    if (button.Get() == nullptr) continue;
    const float target = button->LocalPosX + offset;
    auto tween =
        engine::Tweens::To([button] { return button.Get() ? button->transform().localPosition().x : 0.0f; },
                           [button](float x) {
                             if (MiddleButton* b = button.Get()) SetLocalX(b->transform(), x);
                           },
                           target, time);
    if (any) {
      _moveSequence.Join(tween);
    } else {
      _moveSequence.Append(tween);
    }
    any = true;
  }
  _leftRightButtonHandler->SetInvisibleState(true);
  // The wait holds its own copy of the handle: it touches no member after suspending, when the
  // controller may be gone, and it still watches this slide after a newer one has replaced
  // _moveSequence.
  engine::SequenceHandle sequence = _moveSequence;
  auto running = [sequence] { return sequence.IsActive(); };
  co_await engine::WaitWhile(running);
}

engine::Task<void> MiddleButtonsController::Swap(std::weak_ptr<MiddleButtonsController> weak, int index,
                                                 int generation) {
  {
    auto self = weak.lock();
    if (!self) co_return;
    // Page 0 gets no slide out. Going from page 0 to 1 moves the row out to -20 and in from 20;
    // coming back places it at -20 at once and only slides it in.
    if (index != 0) {
      engine::Task<void> out = self->StartNewMoveSequence(index < self->_currentIndex ? 20.0f : -20.0f,
                                                          self->_data.timeSwitchingCategories);
      // Only the weak pointer is kept across the wait, so a running slide doesn't keep a closed
      // controller alive.
      self.reset();
      co_await out;
    }
  }
  auto self = weak.lock();
  if (!self || !self->Alive(generation)) co_return;
  std::vector<const CategoryEntry*> slots;
  for (const CategoryEntry& c : self->_categories) {
    if (c.entry.onWhichScreen == index) slots.push_back(&c);
  }
  self->RightButtonCheck(static_cast<int>(slots.size()));
  // The side is judged against the page being left, so this has to run before _currentIndex
  // changes.
  self->SetPosButtons(static_cast<int>(slots.size()), index < self->_currentIndex ? -20.0f : 20.0f);
  MiddleButton* last = self->_middleButtons[slots.size() - 1].Get();
  self->_leftRightButtonHandler->SetPositionsToNextPrevButtons(self->_middleButtons[0]->LocalPosX,
                                                               last != nullptr ? last->LocalPosX : 0);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (MiddleButton* b = self->_middleButtons[i].Get()) {
      b->SetImagesAndSlot(slots[i]->ChoosenBtnSprite, slots[i]->DefaultBtnSprite, slots[i]->entry.category,
                          slots[i]->entry.isZoomed);
    }
  }
  self->_leftRightButtonHandler->DisableEnableButtons(index, self->_maxIndex);
  // The page is shown from here on: its category goes to the item strip now, while the row slides in,
  // so the strip never lags behind the row.
  self->_currentIndex = index;
  // The click records its category under _currentIndex, so the new index must be set by now.
  self->ChoosePageCategory(index, slots.size());
  engine::Task<void> in = self->StartNewMoveSequence(0, self->_data.timeSwitchingCategories);
  self.reset();
  co_await in;
  self = weak.lock();
  if (!self || !self->Alive(generation)) co_return;
  // Only the swap that is still current brings the arrows back; an outdated one leaves them to its
  // successor.
  self->_leftRightButtonHandler->SetInvisibleState(false);
}

// A start category is used once, for the first page shown; after that a page gets its remembered
// category, or its first button if it has none. If the wanted category has no button on this page,
// nothing is clicked.
void MiddleButtonsController::ChoosePageCategory(int index, size_t shown) {
  auto first = [&](Category category) -> MiddleButton* {
    // Buttons beyond shown are hidden but still carry an earlier page's categories: after going
    // from three categories to one, buttons 1 and 2 could still match the old ones.
    for (size_t i = 0; i < shown && i < _middleButtons.size(); ++i) {
      MiddleButton* b = _middleButtons[i].Get();
      if (b != nullptr && b->Category() == category) return b;
    }
    return nullptr;
  };
  MiddleButton* chosen = nullptr;
  if (_startCategory != Category::None) {
    chosen = first(_startCategory);
    activeCategories[index] = _startCategory;
    _startCategory = Category::None;
  } else if (auto it = activeCategories.find(index); it != activeCategories.end()) {
    chosen = first(it->second);
  } else {
    chosen = _middleButtons[0].Get();
  }
  if (chosen != nullptr) chosen->ClickWithoutSound();
}

void MiddleButtonsController::OnClickSomeButton(int instanceId, Category category) {
  // Both values are compared because a button object serves several pages: the same id with a new
  // category is a real change. A repeated tap ends here, though MiddleButton still sends its zoom
  // request.
  if (instanceId == _lastInstanceId && category == _lastCategory) return;
  _lastInstanceId = instanceId;
  _lastCategory = category;
  for (const auto& ref : _middleButtons) {
    MiddleButton* b = ref.Get();
    if (b != nullptr && static_cast<int>(b->gameObject().GetInstanceID()) != instanceId)
      b->OnClickAnotherButton();
  }
  activeCategories[_currentIndex] = category;
  EventBus::RaiseEvent<IPreviewItemController>(
      [category](IPreviewItemController* p) { p->OnChooseCategory(category); });
}

void MiddleButtonsController::OnMainMenuClick() {
  // Outdates a swap that is still waiting, so it stops before it reaches for the buttons destroyed
  // below.
  ++swapGeneration_;
  _moveSequence.Kill();
  for (const auto& ref : _middleButtons) {
    if (MiddleButton* b = ref.Get()) b->gameObject().scene().Destroy(b->gameObject());
  }
  _middleButtons.clear();
  _leftRightButtonHandler->DestroyButtons();
  activeCategories.clear();
}

}  // namespace game
