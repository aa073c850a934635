#pragma once
// The contest pop-up's panels and the two controllers that switch them: the panels list in its order,
// and the tab bar that marks the fashion-weekend or the leaderboard tab.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

enum class ContestPanelGroup : int32_t { FashionWeekend = 0, Leaderboard = 1 };
enum class ContestPanel : int32_t { Leaderboard = 0, Vote = 1, ChooseDoll = 2 };

/// Base of the vote, entry and leaderboard panels.
class Panel : public EntityBehaviour {
 public:
  ContestPanel contestPanel = ContestPanel::Leaderboard;
  ContestPanelGroup contestPanelGroup = ContestPanelGroup::FashionWeekend;

  virtual void Show() { gameObject().SetActive(true); }
  virtual void Close() { gameObject().SetActive(false); }
};

class PanelsController : public engine::ComponentT<PanelsController, EntityBehaviour> {
 public:
  std::vector<engine::Ref<Panel>> panels;

  Panel* GetPanel(ContestPanel contestPanel) const;
  /// Shows the panel and closes the others in list order; without `force` nothing happens when it is
  /// missing or already shown.
  void SwitchPanel(ContestPanel contestPanel, bool force);
  void Release() { activePanel_ = nullptr; }
  Panel* ActivePanel() const { return activePanel_.Get(); }

 private:
  engine::Ref<Panel> activePanel_;
};

class UpPanelController : public engine::ComponentT<UpPanelController, EntityBehaviour> {
 public:
  engine::Ref<engine::Image> fashionWeekendBack;
  engine::Ref<engine::Image> leaderBoardBack;
  engine::Color activeColor{0.93f, 0.42f, 0.66f, 1};
  engine::Color inactiveColor{0.97f, 0.86f, 0.93f, 1};
  std::function<void()> _onFashionWeekendClick;
  std::function<void()> _onLeaderBoardButton;

  /// Marks the tab (colours) and, with `invokeCallback`, runs its callback; the marked tab again does
  /// nothing.
  void SetGroup(ContestPanelGroup group, bool invokeCallback);
  void ChangeState(ContestPanelGroup group) { SetGroup(group, false); }
  ContestPanelGroup ActiveGroup() const { return activeGroup_; }

 private:
  ContestPanelGroup activeGroup_ = ContestPanelGroup::FashionWeekend;
};

}  // namespace game
