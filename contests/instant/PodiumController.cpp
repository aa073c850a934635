/*
 * Runs the podium screen: it hands the contest's dolls to a director and answers the director's
 * state changes by showing name and rank, opening and closing the rating pop-up and sending the
 * vote. InitializeScreen has to make the director before a show can begin. A show starts on the
 * Voting status, or on entering the screen while that status is remembered in icStatus. Leaving
 * the screen cancels the loader and stops the director. Callbacks and the loader's coroutine hold
 * a Ref to the controller, since they may run after it is gone.
 */
#include "contests/instant/PodiumController.h"

#include <exception>

#include "contests/instant/EvaluateDollPopUp.h"
#include "contests/instant/InstaContestSceneCalls.h"
#include "contests/instant/ResultTablePopUp.h"
#include "engine/async/FrameWait.h"
#include "engine/render/Camera.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/RandomUtility.h"
#include "menu/LoadingProgressPopUp.h"
#include "progression/ProgressBars.h"

namespace game {
namespace {

// Pop-up managers are asked until one returns a pop-up. Unlike insta_contest::CallPopUp this hands
// the pop-up back, so that the caller can cast it to the type it needs and set it up; null means
// that none opened.
PopUp* OpenPopUp(PopUpName name) {
  PopUp* opened = nullptr;
  EventBus::RaiseEvent<IPopUpManager>([&](IPopUpManager* m) {
    if (opened == nullptr) opened = m->OnCallPopUp(name);
  });
  return opened;
}

}  // namespace

void PodiumController::OnEnable() {
  if (!subscribed_) EventBus::Subscribe(this);
  subscribed_ = true;
}

void PodiumController::OnDisable() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void PodiumController::OnDestroy() {
  if (ctsLoader) ctsLoader->Cancel();
  if (podiumDollsDirector) podiumDollsDirector->StopAll();
  // OnDisable may have run already; subscribed_ then makes this second call do nothing.
  OnDisable();
  GameScreenController::OnDestroy();
}

InstaContestMode PodiumController::Mode() const {
  IInstaContestManager* manager = insta_contest::CurrentManager();
  return manager != nullptr ? manager->Mode() : InstaContestMode::Nothing;
}

void PodiumController::InitializeScreen() {
  if (IInstaContestManager* manager = insta_contest::CurrentManager()) {
    manager->OnDressupInit();
  } else {
    engine::PlatformLog::Warning("PodiumController: no instant contest is current; the podium waits");
  }
  // Made once and kept, so initialising the screen again adds no second listener.
  if (!podiumDollsDirector) {
    // Stays at 10 only when the screen settings lead to no camera.
    float cameraSize = 10;
    if (GameScreen* screen = screenSettings.Get()) {
      if (engine::Camera* camera = screen->cameraRender.Get()) cameraSize = camera->orthographicSize;
    }
    podiumDollsDirector = std::make_shared<PodiumDollsDirector>(podiumSettings, cameraSize, directorServices);
    engine::Ref<PodiumController> self(this);
    podiumDollsDirector->ChangedState.AddListener([self](PodiumWalkDollState state) {
      if (PodiumController* podium = self.Get()) podium->OnPodiumDirectorChangedStateHandler(state);
    });
  }
  if (engine::GameObject* info = dollInfoCanvas.Get()) info->SetActive(false);
}

void PodiumController::OnEnterScreen() {
  if (engine::GameObject* canvas = podiumCanvas.Get()) canvas->SetActive(true);
  if (IInstaContestManager* manager = insta_contest::CurrentManager()) manager->OnDressupEnter();
  // Catches up with a status that came earlier. It is read after the manager's call, so a status
  // raised during that call already counts.
  if (icStatus == InstaContestStatus::Resulting) {
    insta_contest::CallPopUp(PopUpName::ICServerRequest);
  } else if (icStatus == InstaContestStatus::Voting) {
    ShuffleAndBeginShow();
  }
}

void PodiumController::OnLeftScreen() {
  // The loading pop-up of a doll still loading is the podium's: it closes now, not when her load ends
  // and the same pop-up may be another screen's.
  if (ctsLoader) {
    ctsLoader->Cancel();
    ctsLoader.reset();
  }
  if (podiumDollsDirector) podiumDollsDirector->StopAll();
  if (engine::GameObject* canvas = podiumCanvas.Get()) canvas->SetActive(false);
}

void PodiumController::OnCloseScreen() {
  // Forgotten on closing, so that the next entry does not start the old show again.
  icStatus = InstaContestStatus::Off;
}

void PodiumController::OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) {
  if (newStatus == InstaContestStatus::Resulting) {
    if (auto* table = dynamic_cast<ResultTablePopUp*>(OpenPopUp(PopUpName::ICResultTable))) {
      table->Setup(mode, true);
    } else {
      engine::PlatformLog::Warning("PodiumController: no result table in the scene; the result is not shown");
    }
  } else if (newStatus == InstaContestStatus::RequestingResult) {
    // Voting has ended, so the walk stops and a rating still open is closed before the result
    // comes.
    if (podiumDollsDirector) podiumDollsDirector->StopAll();
    insta_contest::ClosePopUp(PopUpName::ICEvaluateDoll);
  } else if (newStatus == InstaContestStatus::Voting) {
    // Stored before the show begins, so whatever the show sets off already finds Voting here; the
    // assignment at the end serves the other statuses.
    icStatus = newStatus;
    ShuffleAndBeginShow();
  }
  icStatus = newStatus;
}

void PodiumController::ShuffleAndBeginShow() {
  IInstaContestManager* manager = insta_contest::CurrentManager();
  if (manager == nullptr || !podiumDollsDirector) return;
  if (!manager->CurrentPerformDolls()) {
    engine::PlatformLog::Warning("PodiumController: the contest has no dolls to show");
    return;
  }
  // A copy, because the shuffle must not disturb the manager's list, where each entry's Position
  // equals its index.
  std::vector<InstaContestantsDoll> dolls = manager->CurrentPerformDolls()->ContestantsDolls;
  // Offline the player's doll walks first; online the order is new for every show.
  if (manager->Mode() == InstaContestMode::Online) RandomUtility::ShuffleList(dolls);
  std::string names;
  std::vector<DollData> walking;
  for (const InstaContestantsDoll& d : dolls) {
    if (!names.empty()) names += " | ";
    names += d.DollData.DollName();
    walking.push_back(d.DollData);
  }
  DebugLog::LogFormat("Start show: {0}, [{1}]", static_cast<int>(dolls.size()), names);
  podiumDollsDirector->BeginShow(manager->Mode(), std::move(walking));
}

void PodiumController::OnPodiumDirectorChangedStateHandler(PodiumWalkDollState newState) {
  // Any new state ends the loading phase. The cancelled token makes DelayAndShowLoader either give
  // up during its delay or close the pop-up it has opened.
  if (ctsLoader) {
    ctsLoader->Cancel();
    ctsLoader.reset();
  }
  switch (newState) {
    case PodiumWalkDollState::LoadingDollAsset:
      ctsLoader = std::make_unique<engine::CancellationTokenSource>();
      DelayAndShowLoader(this, ctsLoader->Token()).Forget();
      break;
    case PodiumWalkDollState::Walk: {
      if (engine::GameObject* info = dollInfoCanvas.Get()) info->SetActive(true);
      const DollData& current = podiumDollsDirector->CurrentDoll();
      if (IInstaContestManager* manager = insta_contest::CurrentManager();
          manager && manager->CurrentPerformDolls()) {
        // The director knows only the doll data, so the star points are looked up again by id.
        // This works because a doll's id is kept equal to its ParticipantId.
        for (const InstaContestantsDoll& entry : manager->CurrentPerformDolls()->ContestantsDolls) {
          if (entry.ParticipantId == current.Id())
            insta_contest::ShowRank(progressStatus.Get(), entry.ProgressPoints);
        }
      }
      if (engine::Text* name = dollName.Get())
        name->text = insta_contest::CarouselDollName(current.DollName());
      break;
    }
    case PodiumWalkDollState::EvaluateBegin: {
      const bool online = Mode() == InstaContestMode::Online;
      auto* popUp = dynamic_cast<EvaluateDollPopUp*>(OpenPopUp(PopUpName::ICEvaluateDoll));
      if (popUp == nullptr) {
        engine::PlatformLog::Warning("PodiumController: no rating pop-up in the scene");
        break;
      }
      // The pop-up is made on its first opening, so the preset is applied once it is there.
      popUp->DefaultStars = online ? 1 : 0;
      popUp->SelectedStars = popUp->DefaultStars;
      popUp->SetSelectedStars(popUp->DefaultStars);
      evaluateDollPopUp = popUp;
      engine::Ref<PodiumController> self(this);
      // Added after the preset, so that setting the default is not taken for the player's choice,
      // which offline would speed the doll up.
      selectedHandler_ = popUp->OnSelectedStars.AddListener([self](int votes) {
        if (PodiumController* podium = self.Get()) podium->OnEvaluateDollSelected(votes);
      });
      break;
    }
    case PodiumWalkDollState::EvaluateEnd: {
      if (engine::GameObject* info = dollInfoCanvas.Get()) info->SetActive(false);
      int stars = 0;
      if (EvaluateDollPopUp* popUp = evaluateDollPopUp.Get()) {
        // The same pop-up can serve the next doll, so this listener has to go or one choice would
        // be reported twice. The value -1 marks that none is attached.
        if (selectedHandler_ >= 0) popUp->OnSelectedStars.RemoveListener(selectedHandler_);
        stars = popUp->SelectedStars;
      }
      selectedHandler_ = -1;
      insta_contest::ClosePopUp(PopUpName::ICEvaluateDoll);
      // The vote goes out even with 0 stars, which is also the value when the pop-up is gone.
      GiveVodeAsync(podiumDollsDirector->CurrentDoll().Id(), stars).Forget();
      break;
    }
    case PodiumWalkDollState::End:
      if (engine::GameObject* info = dollInfoCanvas.Get()) info->SetActive(false);
      break;
    case PodiumWalkDollState::AllDollsWalkedOut:
      // Offline the end of the walk is the end of the voting, so the manager is told. Online this
      // state does nothing, and the show is stopped by the RequestingResult status.
      if (Mode() == InstaContestMode::Offline) {
        if (IInstaContestManager* manager = insta_contest::CurrentManager()) manager->OnCastAllVotes();
      }
      break;
    case PodiumWalkDollState::Off:
      break;
  }
}

void PodiumController::OnEvaluateDollSelected(int /*votes*/) {
  // Offline a choice lets the doll hurry on; online it leaves her pace alone.
  if (Mode() == InstaContestMode::Offline && podiumDollsDirector) podiumDollsDirector->RunSpeedCurrentDoll();
}

// The id and the stars are taken by value, so the director can move on to the next doll while the
// request is still running. No member of the controller is touched after the wait.
engine::Task<void> PodiumController::GiveVodeAsync(int participantId, int stars) {
  IInstaContestManager* manager = insta_contest::CurrentManager();
  if (manager == nullptr) co_return;
  auto vote = manager->RequestGiveVote(participantId, stars);
  const bool counted = co_await vote;
  (void)counted;  // a lost vote is not told to the player
}

// Waits first, so that a doll that loads quickly shows no pop-up at all. If the delay runs out,
// the pop-up opens, follows the director's progress and stays until the token is cancelled, which
// happens on the next state change or on leaving the screen.
engine::Task<void> PodiumController::DelayAndShowLoader(engine::Ref<PodiumController> self,
                                                        engine::CancellationToken token) {
  // True when the token was cancelled during the delay, meaning that the loading phase ended
  // before the pop-up was due.
  const bool quick = co_await engine::SuppressCancellationThrow(engine::Delay(kLoaderDelaySeconds, token));
  PodiumController* podium = self.Get();
  if (quick || podium == nullptr || !podium->podiumDollsDirector) co_return;
  auto* popUp = dynamic_cast<LoadingProgressPopUp*>(OpenPopUp(PopUpName::LoadingProgress));
  if (popUp == nullptr) co_return;
  podium->progressPopUp = popUp;
  engine::Ref<LoadingProgressPopUp> shown(popUp);
  const int handler =
      podium->podiumDollsDirector->LoadingAssetProgressCallback.AddListener([shown](float value) {
        if (LoadingProgressPopUp* p = shown.Get()) p->Report(value);
      });
  auto next = [token] { return token.IsCancellationRequested(); };
  // Here cancellation is the awaited event, not an abort: the listener and the pop-up still have
  // to be cleared away below. The controller is looked up again afterwards because the wait has no
  // fixed length.
  co_await engine::WaitUntil(next);
  podium = self.Get();
  if (podium == nullptr) co_return;
  if (podium->podiumDollsDirector)
    podium->podiumDollsDirector->LoadingAssetProgressCallback.RemoveListener(handler);
  insta_contest::ClosePopUp(PopUpName::LoadingProgress);
  podium->progressPopUp = nullptr;
}

}  // namespace game
