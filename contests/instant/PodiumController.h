#pragma once
// The podium screen: it tells the current instant-contest manager that the screen is set up and
// entered, starts the walk show when the manager reaches the voting, shows the walking doll's name and
// rank, a loading pop-up for a slow doll and the star rating, sends each rating through the manager,
// and opens the result table when the results are in.

#include <memory>

#include "app/root/GameScreenServices.h"
#include "contests/instant/EvaluateDollPopUp.h"
#include "contests/instant/IInstaContestManager.h"
#include "contests/instant/PodiumDollsDirector.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/ui/Text.h"
#include "foundation/screens/GameScreenController.h"
#include "menu/LoadingProgressPopUp.h"
#include "progression/ProgressBars.h"

namespace game {

class EvaluateDollPopUp;

class PodiumController final : public engine::ComponentT<PodiumController, GameScreenController>,
                               public IInstaContestStatusUpdateListener,
                               public IPodiumScreen {
 public:
  /// A load that takes longer than this shows the loading pop-up.
  static constexpr double kLoaderDelaySeconds = 0.6;

  PodiumController() = default;
  PodiumController(const PodiumController& other)
      : ComponentT(other),
        podiumSettings(other.podiumSettings),
        podiumCanvas(other.podiumCanvas),
        dollInfoCanvas(other.dollInfoCanvas),
        progressStatus(other.progressStatus),
        dollName(other.dollName),
        directorServices(other.directorServices) {}

  PodiumWalkSettings podiumSettings;
  /// The podium's interface, shown while the screen is entered.
  engine::Ref<engine::GameObject> podiumCanvas;
  /// Name and rank of the walking doll, shown during her walk.
  engine::Ref<engine::GameObject> dollInfoCanvas;
  engine::Ref<ProgressStatusText> progressStatus;
  engine::Ref<engine::Text> dollName;
  /// Where the director takes the dolls from (defaults: the scene's loaders).
  PodiumDollsDirectorServices directorServices;

  void InitializeScreen() override;
  void OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) override;

  PodiumDollsDirector* Director() const { return podiumDollsDirector.get(); }
  InstaContestStatus LastStatus() const { return icStatus; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnEnterScreen() override;
  void OnLeftScreen() override;
  void OnCloseScreen() override;

 private:
  void ShuffleAndBeginShow();
  void OnPodiumDirectorChangedStateHandler(PodiumWalkDollState newState);
  void OnEvaluateDollSelected(int votes);
  static engine::Task<void> DelayAndShowLoader(engine::Ref<PodiumController> self,
                                               engine::CancellationToken token);
  static engine::Task<void> GiveVodeAsync(int participantId, int stars);
  InstaContestMode Mode() const;

  std::shared_ptr<PodiumDollsDirector> podiumDollsDirector;
  engine::Ref<EvaluateDollPopUp> evaluateDollPopUp;
  int selectedHandler_ = -1;
  std::unique_ptr<engine::CancellationTokenSource> ctsLoader;
  InstaContestStatus icStatus = InstaContestStatus::Off;
  engine::Ref<LoadingProgressPopUp> progressPopUp;
  bool subscribed_ = false;
};

}  // namespace game
