#pragma once
// The active contest's vote: two dolls side by side, a tap votes for one, seven votes make a round that
// earns a star point and opens the continue panel with a small leaderboard.

#include <functional>
#include <memory>
#include <optional>

#include "contests/weekly/ContestPanels.h"
#include "contests/weekly/Leaderboard.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

class ContestPopUp;

/// One side of the vote.
class VoteVariant final : public engine::ComponentT<VoteVariant, ContestDollHandler> {
 public:
  engine::Ref<engine::Image> dollImage;
  engine::Ref<engine::Image> heart;
  engine::Ref<engine::GameObject> loadingCircle;
  /// The part that folds shut and opens again while the picture is swapped; none: nothing moves.
  engine::Ref<engine::GameObject> panelToAnimate;
  /// The swap's length in seconds (0: it still runs every step, without visible movement).
  float appearingAnimationDuration = 0.5f;

  void Init(const ContestContestantData& contestant,
            std::function<void(const ContestContestantData&)> onClick);
  /// The tap: ignored until the picture is shown.
  void OnPointerClick();
  /// The heart burst over the doll; completes when it has faded.
  engine::Task<void> ShowHeart();
  void Release();
  bool IsContestantLoaded() const { return isContestantLoaded_; }
  const std::optional<ContestContestantData>& Contestant() const { return contestantInfo_; }

 protected:
  void OnDestroy() override { Release(); }

 private:
  static engine::Task<void> SetImage(engine::Ref<VoteVariant> self, std::string url,
                                     std::shared_ptr<engine::CancellationTokenSource> token);
  std::optional<ContestContestantData> contestantInfo_;
  std::function<void(const ContestContestantData&)> onClick_;
  /// Tweens panelToAnimate's x scale; completes when it is there (at once without the part).
  engine::Task<void> FoldTo(float scaleX, float seconds, engine::Ease ease);
  void ResetFold();
  std::shared_ptr<engine::CancellationTokenSource> ctsAnimation_;
  engine::TweenHandle foldTween_;
  engine::SequenceHandle showHeartSequence_;
  bool isContestantLoaded_ = false;
};

class ContinueVotePanel final : public engine::ComponentT<ContinueVotePanel, EntityBehaviour> {
 public:
  engine::Ref<ContestansListView> contestantListView;
  engine::Ref<engine::GameObject> preloader;

  void Init(contests::IContestManager* manager, std::function<void()> onContinueClicked,
            std::function<void()> onResultsClicked);
  void Show();
  void Close() { gameObject().SetActive(false); }
  void OnContinueClick() {
    if (onContinueClicked_) onContinueClicked_();
  }
  void OnResultsClick() {
    if (onResultsClicked_) onResultsClicked_();
  }
  void CancelUpdate();
  void Release();

 private:
  static engine::Task<void> UpdateLeaderboard(engine::Ref<ContinueVotePanel> self,
                                              std::shared_ptr<engine::CancellationTokenSource> token);
  contests::IContestManager* contestManager_ = nullptr;
  std::function<void()> onContinueClicked_;
  std::function<void()> onResultsClicked_;
  std::shared_ptr<engine::CancellationTokenSource> updateTokenSource_;
};

class VotePanel final : public engine::ComponentT<VotePanel, Panel> {
 public:
  static constexpr int votesToContinueThreshold = 7;

  engine::Ref<VoteVariant> leftImage;
  engine::Ref<VoteVariant> rightImage;
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<TMPProWithFont> progressBarText;
  engine::Ref<ContinueVotePanel> continuePanel;

  void Init(contests::IContestManager* manager, ContestPopUp* popUp);
  void Show() override;
  void Release();
  void GetNewContestantPair();
  void OnClickContestant(const ContestContestantData& contestant);
  void OnContinueClicked();
  void OnResultsClicked();
  int CurrentVoteCount() const { return currentVoteCount_; }
  /// Where the bar's tween has got to.
  float BarValue() const { return barValue_; }
  bool AlreadyVoted() const { return alreadyVoted_; }

 private:
  static engine::Task<void> VoteChain(engine::Ref<VotePanel> self, ContestContestantData contestant);
  static engine::Task<void> UpdateProgress(engine::Ref<VotePanel> self);
  /// Moves the bar to the count in 0.5 s; the text follows when it gets there.
  void UpdateProgressBar();
  void SetProgressText();

  contests::IContestManager* contestManager_ = nullptr;
  ContestPopUp* contestPopUp_ = nullptr;
  std::optional<ContestContestantData> leftContestant_;
  std::optional<ContestContestantData> rightContestant_;
  int currentVoteCount_ = 0;
  bool alreadyVoted_ = false;
  float barValue_ = 0;
  engine::TweenHandle progressTween_;
};

}  // namespace game
