/*
 * Runs the weekly contest vote from tap to next pair. A tap on one side reaches the panel, which
 * sends the vote while a heart plays, then adds one to the round's count and either fetches a new
 * pair or, on the last vote, opens the continue panel and awards a star. The waiting work runs in
 * coroutines that hold a weak-style reference to their component and look it up again after a
 * wait, because it may be destroyed meanwhile. Cancellation tokens let a newer picture swap or
 * leaderboard refresh make an older one drop its result.
 */
#include "contests/weekly/VotePanel.h"

#include <algorithm>

#include "app/root/IInterstitialAds.h"
#include "app/root/IProgressAwards.h"
#include "contests/weekly/ContestPopUp.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
// Starts showing another doll. The contestant is replaced at once but the picture arrives later,
// so the loaded flag goes down first and taps are ignored until SetImage raises it again.
void VoteVariant::Init(const ContestContestantData& contestant,
                       std::function<void(const ContestContestantData&)> onClick) {
  if (engine::Image* h = heart.Get()) h->gameObject().SetActive(false);
  contestantInfo_ = contestant;
  onClick_ = std::move(onClick);
  isContestantLoaded_ = false;
  // Each swap gets its own token, so cancelling the old one stops that swap without touching the
  // one started below.
  if (ctsAnimation_) ctsAnimation_->Cancel();
  ctsAnimation_ = std::make_shared<engine::CancellationTokenSource>();
  SetImage(this, contestant.pictureUrl, ctsAnimation_).Forget();
}

// Registers the new picture first and lets it load behind the animation. With the default duration
// of 0.5 it waits 0.1 s, folds shut in 0.25 s and reopens with the loading circle in 0.25 s; once
// the picture is there it waits another 0.25 s and shows it, so a swap takes at least 0.85 s.
engine::Task<void> VoteVariant::SetImage(engine::Ref<VoteVariant> self, std::string url,
                                         std::shared_ptr<engine::CancellationTokenSource> token) {
  VoteVariant* v = self.Get();
  if (v == nullptr) co_return;
  // The old picture is given back at the fold, once the new one's registration is on its way; a swap
  // cancelled before the fold gives it back at its end, so neither registration leaks.
  const std::string previous = v->RequaredImageName();
  // Taken while the component is alive, because releasePrevious may have to name the holder after
  // the component has gone.
  IHaveContestDollImage* holder = v;
  v->SetRequaredImageName({});
  auto registration = v->Register(url);
  const double d = std::max(0.0f, v->appearingAnimationDuration);
  bool previousReleased = false;
  // Called at the fold and again after the registration lands; the flag makes the second call do
  // nothing. If the component is gone, the picture is given back to the image cache directly.
  auto releasePrevious = [&] {
    if (previousReleased || previous.empty()) return;
    previousReleased = true;
    if (VoteVariant* live = self.Get()) {
      live->Unregister(previous);
    } else if (IContestImageController* cache = FindContestImageController()) {
      cache->RemoveUseImage(previous, holder);
    }
  };
  // The reference is tested as well as the token, and every later use of the component is preceded
  // by this test or by its own lookup.
  auto cancelled = [&] { return self.Get() == nullptr || token->IsCancellationRequested(); };

  co_await engine::Delay(d / 5);
  if (!cancelled()) {
    auto fold = self.Get()->FoldTo(0, static_cast<float>(d * 0.5), engine::Ease::InCubic);
    co_await fold;
  }
  // The panel is folded to zero width here, so the change from the old doll to the loading circle
  // happens out of sight.
  if (!cancelled()) {
    v = self.Get();
    releasePrevious();
    if (engine::Image* image = v->dollImage.Get()) {
      image->sprite.reset();
      image->SetEnabled(false);
    }
    if (engine::GameObject* circle = v->loadingCircle.Get()) circle->SetActive(true);
    auto open = v->FoldTo(1, static_cast<float>(d * 0.5), engine::Ease::OutCubic);
    co_await open;
  }
  // Awaited even when the swap was cancelled, since the old picture may still have to be given
  // back below.
  std::optional<Data::DollPreviewWithDollData> picture = co_await registration;
  releasePrevious();
  if (cancelled()) {
    if (VoteVariant* live = self.Get()) live->ResetFold();
    co_return;
  }
  co_await engine::Delay(d * 0.5);
  if (cancelled()) co_return;
  v = self.Get();
  if (engine::Image* image = v->dollImage.Get()) {
    // A failed load gets a plain red 4x4 texture and continues like a success, so the contestant
    // can still be voted for and the round is not stuck.
    std::shared_ptr<engine::Texture> texture =
        picture ? picture->Texture : engine::Texture::Create(4, 4, {255, 0, 0, 255}, "failed");
    image->sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, texture->Name());
    image->preserveAspect = true;
    image->SetEnabled(true);
  }
  if (engine::GameObject* circle = v->loadingCircle.Get()) circle->SetActive(false);
  // Raised last, once the picture is in place. VotePanel accepts a vote only when both sides have
  // reached this point.
  v->isContestantLoaded_ = true;
}

// Starts from the part's present x scale, so a fold that follows an interrupted one continues from
// where that stopped. The earlier tween is killed first, or two would write the same scale.
engine::Task<void> VoteVariant::FoldTo(float scaleX, float seconds, engine::Ease ease) {
  engine::GameObject* part = panelToAnimate.Get();
  foldTween_.Kill();
  auto setX = [](engine::GameObject& go, float x) {
    const engine::Vec3 s = go.transform().localScale();
    go.transform().SetLocalScale({x, s.y, s.z});
  };
  // Without a duration the end value is set directly and the task completes at once.
  if (part == nullptr || seconds <= 0) {
    if (part != nullptr) setX(*part, scaleX);
    co_return;
  }
  engine::Ref<engine::GameObject> target = part;
  foldTween_ =
      engine::Tweens::To(
          [target] { return target.Get() != nullptr ? target.Get()->transform().localScale().x : 1.0f; },
          [target, setX](float x) {
            if (engine::GameObject* go = target.Get()) setX(*go, x);
          },
          scaleX, seconds)
          .SetEase(ease);
  co_await foldTween_.AwaitCompletion();
}

// Returns the part to full size, so a swap broken off halfway does not leave the panel folded
// shut.
void VoteVariant::ResetFold() {
  foldTween_.Kill();
  if (engine::GameObject* part = panelToAnimate.Get()) part->transform().SetLocalScale({1, 1, 1});
}

void VoteVariant::OnPointerClick() {
  if (!isContestantLoaded_ || !contestantInfo_) return;
  if (onClick_) onClick_(*contestantInfo_);
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) {
    float length = 0;
    audio->PlayDollLiked(length);
  });
}

// The burst lasts 0.6 s: 0.15 growing, 0.1 settling, 0.15 holding and 0.2 shrinking, with the
// fades joined to the first and last scale steps. VoteChain waits for it, so this is also the
// shortest time between a vote and the next pair.
engine::Task<void> VoteVariant::ShowHeart() {
  engine::Ref<VoteVariant> self = this;
  engine::Image* h = heart.Get();
  showHeartSequence_.Kill();
  if (h == nullptr) co_return;
  // Pops out past its size while it fades in, settles, holds, then shrinks away as it fades out.
  engine::Ref<engine::Image> image = h;
  auto scale = [image](float s) {
    if (engine::Image* i = image.Get()) i->transform().SetLocalScale({s, s, s});
  };
  auto alpha = [image](float a) {
    if (engine::Image* i = image.Get()) i->color.a = a;
  };
  // Set before the heart is activated, so it does not flash at the size and opacity it had before.
  scale(0);
  alpha(0);
  h->gameObject().SetActive(true);
  showHeartSequence_ = engine::Tweens::Sequence();
  showHeartSequence_.Append(engine::Tweens::FromTo(scale, 0.0f, 1.2f, 0.15f).SetEase(engine::Ease::OutBack))
      .Join(engine::Tweens::FromTo(alpha, 0.0f, 1.0f, 0.15f))
      .Append(engine::Tweens::FromTo(scale, 1.2f, 1.0f, 0.1f))
      .AppendInterval(0.15f)
      .Append(engine::Tweens::FromTo(scale, 1.0f, 0.0f, 0.2f).SetEase(engine::Ease::InBack))
      .Join(engine::Tweens::FromTo(alpha, 1.0f, 0.0f, 0.2f));
  co_await showHeartSequence_.AwaitCompletion();
  if (VoteVariant* v = self.Get()) {
    if (engine::Image* i = v->heart.Get()) i->gameObject().SetActive(false);
  }
}

void VoteVariant::Release() {
  if (ctsAnimation_) ctsAnimation_->Cancel();
  ctsAnimation_.reset();
  ResetFold();
  // A swap still waiting keeps its own registration in the name until it lands; giving back the name
  // here releases it, and the swap then finds itself cancelled.
  Unregister();
  isContestantLoaded_ = false;
  contestantInfo_.reset();
  if (engine::Image* image = dollImage.Get()) image->sprite.reset();
}

void ContinueVotePanel::Init(contests::IContestManager* manager, std::function<void()> onContinueClicked,
                             std::function<void()> onResultsClicked) {
  contestManager_ = manager;
  onContinueClicked_ = std::move(onContinueClicked);
  onResultsClicked_ = std::move(onResultsClicked);
}

// Cancels a refresh still running before starting another, so that the older result cannot fill
// the list.
void ContinueVotePanel::Show() {
  gameObject().SetActive(true);
  CancelUpdate();
  updateTokenSource_ = std::make_shared<engine::CancellationTokenSource>();
  UpdateLeaderboard(this, updateTokenSource_).Forget();
}

// Shows the preloader in place of the list until the contestants have been updated.
engine::Task<void> ContinueVotePanel::UpdateLeaderboard(
    engine::Ref<ContinueVotePanel> self, std::shared_ptr<engine::CancellationTokenSource> token) {
  ContinueVotePanel* panel = self.Get();
  if (panel == nullptr || panel->contestManager_ == nullptr) co_return;
  if (engine::GameObject* p = panel->preloader.Get()) p->SetActive(true);
  if (ContestansListView* list = panel->contestantListView.Get()) list->gameObject().SetActive(false);
  auto update = panel->contestManager_->UpdateContestantsData();
  co_await update;
  panel = self.Get();
  // A cancelled refresh leaves preloader and list as they are, because a newer refresh may already
  // be using them.
  if (panel == nullptr || token->IsCancellationRequested()) co_return;
  if (engine::GameObject* p = panel->preloader.Get()) p->SetActive(false);
  if (ContestansListView* list = panel->contestantListView.Get()) {
    list->gameObject().SetActive(true);
    // The contest data is read after the wait, so the list is built from the updated contestants.
    list->Setup(panel->contestManager_->ContestData().MyId,
                panel->contestManager_->ContestData().contestants);
  }
}

// Does not stop the request itself; UpdateLeaderboard sees the token when the request returns and
// drops the result.
void ContinueVotePanel::CancelUpdate() {
  if (updateTokenSource_) updateTokenSource_->Cancel();
  updateTokenSource_.reset();
}

void ContinueVotePanel::Release() {
  CancelUpdate();
  if (ContestansListView* list = contestantListView.Get()) list->Release();
}

// The callbacks given to the continue panel hold a bare this, so they must not be called after
// this panel is destroyed.
void VotePanel::Init(contests::IContestManager* manager, ContestPopUp* popUp) {
  contestManager_ = manager;
  contestPopUp_ = popUp;
  if (ContinueVotePanel* cont = continuePanel.Get()) {
    cont->Init(
        manager, [this] { OnContinueClicked(); }, [this] { OnResultsClicked(); });
  }
  // The bar is placed on the current count without a tween, so a round already begun appears at
  // its real progress.
  barValue_ = static_cast<float>(currentVoteCount_);
  if (engine::Slider* bar = progressBar.Get()) {
    bar->SetMaxValue(votesToContinueThreshold);
    bar->SetValueWithoutNotify(barValue_);
  }
  SetProgressText();
}

void VotePanel::Show() {
  Panel::Show();
  if (ContinueVotePanel* cont = continuePanel.Get()) {
    // A full round stays at the threshold until Continue is pressed, so reopening the panel brings
    // the continue panel back.
    if (currentVoteCount_ == votesToContinueThreshold) {
      cont->Show();
    } else {
      cont->Close();
    }
  }
  // An existing pair is kept; a new one is fetched only at first or after Release has cleared it.
  if (!leftContestant_ || !rightContestant_) GetNewContestantPair();
}

// The pair is stored only after the manager has returned one. If it throws, a warning is logged
// and the former pair stays.
void VotePanel::GetNewContestantPair() {
  if (contestManager_ == nullptr) return;
  try {
    ContestantVotePair pair = contestManager_->GetContestantPair();
    leftContestant_ = pair.Left;
    rightContestant_ = pair.Right;
    auto onClick = [this](const ContestContestantData& c) { OnClickContestant(c); };
    if (VoteVariant* left = leftImage.Get()) left->Init(pair.Left, onClick);
    if (VoteVariant* right = rightImage.Get()) right->Init(pair.Right, onClick);
  } catch (const std::exception&) {
    DebugLog::LogWarning("not enough contestantpair: has=" +
                         std::to_string(contestManager_->ContestData().contestants.size()));
  }
}

// Both pictures must be loaded, not just the tapped one, and alreadyVoted_ drops further taps
// while a vote is being sent.
void VotePanel::OnClickContestant(const ContestContestantData& contestant) {
  VoteVariant* left = leftImage.Get();
  VoteVariant* right = rightImage.Get();
  if (left == nullptr || right == nullptr || !left->IsContestantLoaded() || !right->IsContestantLoaded())
    return;
  if (alreadyVoted_) return;
  alreadyVoted_ = true;
  VoteChain(this, contestant).Forget();
}

// Takes the contestant by value, because the side it came from may be given another one during the
// waits.
engine::Task<void> VotePanel::VoteChain(engine::Ref<VotePanel> self, ContestContestantData contestant) {
  VotePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  const bool leftSide =
      panel->leftContestant_ && panel->leftContestant_->participantId == contestant.participantId;
  VoteVariant* side = leftSide ? panel->leftImage.Get() : panel->rightImage.Get();
  // The vote and the heart are both started before either is awaited, so the slower one sets the
  // pace: a 1 s request delays the next pair by 1 s, not 1.6 s.
  auto vote = panel->contestManager_->Vote(contestant.participantId);
  engine::Task<void> heart = side != nullptr ? side->ShowHeart() : engine::Task<void>::Completed();
  co_await vote;
  co_await heart;
  panel = self.Get();
  if (panel == nullptr) co_return;
  // Must come before the flag is cleared: fetching the next pair marks both sides as not loaded,
  // which then blocks taps in its place. It is not awaited, so the star award does not hold the
  // flag.
  UpdateProgress(self).Forget();
  panel->alreadyVoted_ = false;
}

engine::Task<void> VotePanel::UpdateProgress(engine::Ref<VotePanel> self) {
  VotePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->currentVoteCount_ += 1;
  panel->UpdateProgressBar();
  // Votes 1 to 6 bring the next pair; the 7th goes on to the continue panel and the award.
  if (panel->currentVoteCount_ != votesToContinueThreshold) {
    panel->GetNewContestantPair();
    co_return;
  }
  if (ContinueVotePanel* cont = panel->continuePanel.Get()) cont->Show();
  co_await engine::WaitForEndOfFrame();
  auto award = AwardOneStar();
  co_await award;
  // The count is read anew, so if Continue was pressed during the award the bar heads for 0, not
  // 7.
  if (VotePanel* p = self.Get()) p->UpdateProgressBar();
}

// Tweens from barValue_, the value last drawn, so a bar interrupted on its way moves on without a
// jump.
void VotePanel::UpdateProgressBar() {
  progressTween_.Kill();
  engine::Ref<VotePanel> self = this;
  const float target = static_cast<float>(currentVoteCount_);
  progressTween_ = engine::Tweens::To([self] { return self.Get() != nullptr ? self.Get()->barValue_ : 0.0f; },
                                      [self](float value) {
                                        VotePanel* panel = self.Get();
                                        if (panel == nullptr) return;
                                        panel->barValue_ = value;
                                        if (engine::Slider* bar = panel->progressBar.Get())
                                          bar->SetValueWithoutNotify(value);
                                      },
                                      target, 0.5f)
                       .SetEase(engine::Ease::OutCubic)
                       .OnComplete([self] {
                         if (VotePanel* panel = self.Get()) panel->SetProgressText();
                       });
}

void VotePanel::SetProgressText() {
  if (TMPProWithFont* text = progressBarText.Get()) {
    text->SetText(std::to_string(currentVoteCount_) + "/" + std::to_string(votesToContinueThreshold));
  }
}

void VotePanel::OnContinueClicked() {
  // The one forced advertisement request of the game; the new round starts without waiting for it.
  TryShowInterstitialAd(true).Forget();
  // Reset before UpdateProgressBar, which takes its target from the count.
  currentVoteCount_ = 0;
  if (ContinueVotePanel* cont = continuePanel.Get()) cont->Close();
  UpdateProgressBar();
  GetNewContestantPair();
}

void VotePanel::OnResultsClicked() {
  if (contestPopUp_ != nullptr) contestPopUp_->SetPanelGroup(ContestPanelGroup::Leaderboard);
}

// Clearing the pair makes the next Show fetch a new one. The vote count is kept, so a round left
// at 4 of 7 goes on from 4.
void VotePanel::Release() {
  leftContestant_.reset();
  rightContestant_.reset();
  if (VoteVariant* left = leftImage.Get()) left->Release();
  if (VoteVariant* right = rightImage.Get()) right->Release();
  if (ContinueVotePanel* cont = continuePanel.Get()) cont->Release();
}

}  // namespace game
