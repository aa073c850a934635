/*
 * Keeps at most one panel of a list open and colours the matching one of two tabs. The two
 * controllers share no state; each remembers its current choice and ignores a repeated request for
 * it.
 */
#include "contests/weekly/ContestPanels.h"

#include "engine/core/GameObject.h"

namespace game {

Panel* PanelsController::GetPanel(ContestPanel contestPanel) const {
  for (const auto& panel : panels) {
    if (Panel* p = panel.Get(); p != nullptr && p->contestPanel == contestPanel) return p;
  }
  return nullptr;
}

void PanelsController::SwitchPanel(ContestPanel contestPanel, bool force) {
  Panel* target = GetPanel(contestPanel);
  // With `force` and a missing panel the loop closes the whole list and the active panel becomes
  // null.
  if (!force && (target == nullptr || target == activePanel_.Get())) return;
  for (const auto& panel : panels) {
    Panel* p = panel.Get();
    if (p == nullptr) continue;
    if (p == target) {
      p->Show();
    } else {
      p->Close();
    }
  }
  activePanel_ = target;
}

void UpPanelController::SetGroup(ContestPanelGroup group, bool invokeCallback) {
  // The stored group starts as FashionWeekend, so a first call for that tab returns here and
  // leaves the images' colours as they were.
  if (group == activeGroup_) return;
  activeGroup_ = group;
  if (engine::Image* back = fashionWeekendBack.Get()) {
    back->color = group == ContestPanelGroup::FashionWeekend ? activeColor : inactiveColor;
  }
  if (engine::Image* back = leaderBoardBack.Get()) {
    back->color = group == ContestPanelGroup::Leaderboard ? activeColor : inactiveColor;
  }
  if (!invokeCallback) return;
  const std::function<void()>& callback =
      group == ContestPanelGroup::FashionWeekend ? _onFashionWeekendClick : _onLeaderBoardButton;
  if (callback) callback();
}

}  // namespace game
