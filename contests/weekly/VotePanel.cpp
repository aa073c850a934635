#include "contests/weekly/VotePanel.h"

#include "app/root/IProgressAwards.h"
#include "contests/weekly/ContestPopUp.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "foundation/DebugLog.h"
#include "foundation/EventBus.h"
#include "foundation/IAudioManger.h"

namespace game {
namespace {

constexpr double kHeartSeconds = 0.6;

}  // namespace

void VoteVariant::Init(const ContestContestantData& contestant,
                       std::function<void(const ContestContestantData&)> onClick) {
  if (engine::Image* h = heart.Get()) h->gameObject().SetActive(false);
  contestantInfo_ = contestant;
  onClick_ = std::move(onClick);
  isContestantLoaded_ = false;
  if (ctsAnimation_) ctsAnimation_->Cancel();
  ctsAnimation_ = std::make_shared<engine::CancellationTokenSource>();
  SetImage(this, contestant.pictureUrl, ctsAnimation_).Forget();
}

engine::Task<void> VoteVariant::SetImage(engine::Ref<VoteVariant> self, std::string url,
                                         std::shared_ptr<engine::CancellationTokenSource> token) {
  VoteVariant* v = self.Get();
  if (v == nullptr) co_return;
  // The old picture stays on show until the new one is in; both registrations are given back if the
  // swap is cancelled meanwhile.
  const std::string previous = v->RequaredImageName();
  IHaveContestDollImage* holder = v;
  v->SetRequaredImageName({});
  if (engine::GameObject* circle = v->loadingCircle.Get()) circle->SetActive(true);
  auto registration = v->Register(url);
  std::optional<Data::DollPreviewWithDollData> picture = co_await registration;
  v = self.Get();
  if (v == nullptr) {
    if (IContestImageController* cache = FindContestImageController();
        cache != nullptr && !previous.empty()) {
      cache->RemoveUseImage(previous, holder);
    }
    co_return;
  }
  v->Unregister(previous);
  if (token->IsCancellationRequested()) co_return;
  if (engine::Image* image = v->dollImage.Get()) {
    std::shared_ptr<engine::Texture> texture =
        picture ? picture->Texture : engine::Texture::Create(4, 4, {255, 0, 0, 255}, "failed");
    image->sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, texture->Name());
    image->preserveAspect = true;
    image->SetEnabled(true);
  }
  if (engine::GameObject* circle = v->loadingCircle.Get()) circle->SetActive(false);
  v->isContestantLoaded_ = true;
}

void VoteVariant::OnPointerClick() {
  if (!isContestantLoaded_ || !contestantInfo_) return;
  if (onClick_) onClick_(*contestantInfo_);
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) {
    float length = 0;
    audio->PlayDollLiked(length);
  });
}

engine::Task<void> VoteVariant::ShowHeart() {
  engine::Ref<VoteVariant> self = this;
  if (engine::Image* h = heart.Get()) h->gameObject().SetActive(true);
  co_await engine::Delay(kHeartSeconds);
  if (VoteVariant* v = self.Get()) {
    if (engine::Image* h = v->heart.Get()) h->gameObject().SetActive(false);
  }
}

void VoteVariant::Release() {
  if (ctsAnimation_) ctsAnimation_->Cancel();
  ctsAnimation_.reset();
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

void ContinueVotePanel::Show() {
  gameObject().SetActive(true);
  CancelUpdate();
  updateTokenSource_ = std::make_shared<engine::CancellationTokenSource>();
  UpdateLeaderboard(this, updateTokenSource_).Forget();
}

engine::Task<void> ContinueVotePanel::UpdateLeaderboard(
    engine::Ref<ContinueVotePanel> self, std::shared_ptr<engine::CancellationTokenSource> token) {
  ContinueVotePanel* panel = self.Get();
  if (panel == nullptr || panel->contestManager_ == nullptr) co_return;
  if (engine::GameObject* p = panel->preloader.Get()) p->SetActive(true);
  if (ContestansListView* list = panel->contestantListView.Get()) list->gameObject().SetActive(false);
  auto update = panel->contestManager_->UpdateContestantsData();
  co_await update;
  panel = self.Get();
  if (panel == nullptr || token->IsCancellationRequested()) co_return;
  if (engine::GameObject* p = panel->preloader.Get()) p->SetActive(false);
  if (ContestansListView* list = panel->contestantListView.Get()) {
    list->gameObject().SetActive(true);
    list->Setup(panel->contestManager_->ContestData().MyId,
                panel->contestManager_->ContestData().contestants);
  }
}

void ContinueVotePanel::CancelUpdate() {
  if (updateTokenSource_) updateTokenSource_->Cancel();
  updateTokenSource_.reset();
}

void ContinueVotePanel::Release() {
  CancelUpdate();
  if (ContestansListView* list = contestantListView.Get()) list->Release();
}

void VotePanel::Init(contests::IContestManager* manager, ContestPopUp* popUp) {
  contestManager_ = manager;
  contestPopUp_ = popUp;
  if (ContinueVotePanel* cont = continuePanel.Get()) {
    cont->Init(
        manager, [this] { OnContinueClicked(); }, [this] { OnResultsClicked(); });
  }
  if (engine::Slider* bar = progressBar.Get()) {
    bar->SetMaxValue(votesToContinueThreshold);
    bar->SetValueWithoutNotify(static_cast<float>(currentVoteCount_));
  }
  UpdateProgressBar();
}

void VotePanel::Show() {
  Panel::Show();
  if (ContinueVotePanel* cont = continuePanel.Get()) {
    if (currentVoteCount_ == votesToContinueThreshold) {
      cont->Show();
    } else {
      cont->Close();
    }
  }
  if (!leftContestant_ || !rightContestant_) GetNewContestantPair();
}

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

void VotePanel::OnClickContestant(const ContestContestantData& contestant) {
  VoteVariant* left = leftImage.Get();
  VoteVariant* right = rightImage.Get();
  if (left == nullptr || right == nullptr || !left->IsContestantLoaded() || !right->IsContestantLoaded())
    return;
  if (alreadyVoted_) return;
  alreadyVoted_ = true;
  VoteChain(this, contestant).Forget();
}

engine::Task<void> VotePanel::VoteChain(engine::Ref<VotePanel> self, ContestContestantData contestant) {
  VotePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  const bool leftSide =
      panel->leftContestant_ && panel->leftContestant_->participantId == contestant.participantId;
  VoteVariant* side = leftSide ? panel->leftImage.Get() : panel->rightImage.Get();
  auto vote = panel->contestManager_->Vote(contestant.participantId);
  engine::Task<void> heart = side != nullptr ? side->ShowHeart() : engine::Task<void>::Completed();
  co_await vote;
  co_await heart;
  panel = self.Get();
  if (panel == nullptr) co_return;
  UpdateProgress(self).Forget();
  panel->alreadyVoted_ = false;
}

engine::Task<void> VotePanel::UpdateProgress(engine::Ref<VotePanel> self) {
  VotePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->currentVoteCount_ += 1;
  panel->UpdateProgressBar();
  if (panel->currentVoteCount_ != votesToContinueThreshold) {
    panel->GetNewContestantPair();
    co_return;
  }
  if (ContinueVotePanel* cont = panel->continuePanel.Get()) cont->Show();
  co_await engine::WaitForEndOfFrame();
  auto award = AwardOneStar();
  co_await award;
  if (VotePanel* p = self.Get()) p->UpdateProgressBar();
}

void VotePanel::UpdateProgressBar() {
  if (engine::Slider* bar = progressBar.Get())
    bar->SetValueWithoutNotify(static_cast<float>(currentVoteCount_));
  if (TMPProWithFont* text = progressBarText.Get()) {
    text->SetText(std::to_string(currentVoteCount_) + "/" + std::to_string(votesToContinueThreshold));
  }
}

void VotePanel::OnContinueClicked() {
  engine::PlatformLog::Warning("contest: the forced advertisement after a vote round is not in the game yet");
  currentVoteCount_ = 0;
  if (ContinueVotePanel* cont = continuePanel.Get()) cont->Close();
  UpdateProgressBar();
  GetNewContestantPair();
}

void VotePanel::OnResultsClicked() {
  if (contestPopUp_ != nullptr) contestPopUp_->SetPanelGroup(ContestPanelGroup::Leaderboard);
}

void VotePanel::Release() {
  leftContestant_.reset();
  rightContestant_.reset();
  if (VoteVariant* left = leftImage.Get()) left->Release();
  if (VoteVariant* right = rightImage.Get()) right->Release();
  if (ContinueVotePanel* cont = continuePanel.Get()) cont->Release();
}

}  // namespace game
