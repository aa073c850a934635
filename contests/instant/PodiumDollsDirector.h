#pragma once
// The podium show: for each contestant, the doll is loaded with her saved look and her animated
// category item, walks in from the back of the podium growing to full size, holds her photo pose while
// she is rated, walks out to one side and is removed before the next one loads. Online the show repeats
// until it is stopped; offline it runs once and the player's rating cuts each turn short.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/root/InstaContestTypes.h"
#include "app/state/DollData.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/UiEvent.h"

namespace game {

class ICategoryAnimationManager;

enum class PodiumWalkDollState : int {
  Off = 0,
  LoadingDollAsset = 1,
  Walk = 2,
  EvaluateBegin = 3,
  EvaluateEnd = 4,
  End = 5,
  AllDollsWalkedOut = 6,
};

const char* ToString(PodiumWalkDollState state);

/// The walk's values, set with the podium screen.
struct PodiumWalkSettings {
  /// The dolls are placed under it; hidden between walks.
  engine::Ref<engine::GameObject> DollParent;
  engine::Ref<engine::GameObject> PetParent;
  /// Where the walking doll's animated category item goes.
  engine::Ref<engine::GameObject> CategoryItemsParent;
  /// Moves and scales during a walk.
  engine::Ref<engine::GameObject> Root;
  /// Start and end height of a walk, as multiples of half the camera's size.
  float YScaleStart = 1;
  float YScaleFinish = 1;
  /// Seconds of the walk in, and of the stay in the online show.
  float WalkTime = 0;
  float StayTime = 0;
  /// The easing of the walk in and of a sped-up exit's growth: progress = value at elapsed / duration.
  engine::AnimationCurve ScaleWalk = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Ref<engine::GameObject> Preloader;
};

/// Where the director takes the dolls and their items from.
struct PodiumDollsDirectorServices {
  /// Places the dress-up doll of that name under parent; none when she cannot be had. Empty: the
  /// download manager's doll loader.
  std::function<engine::Task<engine::Ref<engine::GameObject>>(std::string, engine::Transform*,
                                                              ProgressReport)>
      spawnDoll;
  /// The category-animation catalogue; null: the dolls walk without their animated item.
  ICategoryAnimationManager* categoryAnimations = nullptr;
};

class PodiumDollsDirector : public std::enable_shared_from_this<PodiumDollsDirector> {
 public:
  /// The longest sped-up exit, in seconds.
  static constexpr float SPEED_RUN_DURATION = 0.7f;
  /// The online show's pause between two passes, in seconds.
  static constexpr double kPassPauseSeconds = 5.0;

  /// `cameraSize` is the podium camera's orthographic size; half of it is the unit of the walk.
  PodiumDollsDirector(PodiumWalkSettings podiumSettings, float cameraSize,
                      PodiumDollsDirectorServices services = {});

  /// Drops a show that runs and starts this one (not awaited).
  void BeginShow(InstaContestMode mode, std::vector<DollData> dolls);
  /// Ends the show.
  void StopAll();
  /// Ends the current doll's walk in or stay early.
  void RunSpeedCurrentDoll();

  const DollData& CurrentDoll() const { return CurrentDoll_; }
  engine::UiEvent<PodiumWalkDollState> ChangedState;
  engine::UiEvent<float> LoadingAssetProgressCallback;
  /// The doll loader's progress.
  void Report(float value) { LoadingAssetProgressCallback.Invoke(value); }

  /// The walk's easing: ScaleWalk at time / duration.
  float EasyWalk(float time, float duration, float overshootOrAmplitude, float period) const;
  static void DestroyLoadedObjects(const engine::Ref<engine::GameObject>& dollDressUp,
                                   const engine::Ref<engine::GameObject>& catAnim);

  InstaContestMode Mode() const { return _mode; }

 private:
  void Emit(PodiumWalkDollState state) { ChangedState.Invoke(state); }
  engine::Task<engine::Ref<engine::GameObject>> Spawn(const std::string& dollName, engine::Transform* parent);
  static engine::Task<void> PlayAllDolls(std::weak_ptr<PodiumDollsDirector> weak, std::vector<DollData> dolls,
                                         engine::CancellationToken token);
  static engine::Task<void> PlayAnimationsAsync(std::weak_ptr<PodiumDollsDirector> weak,
                                                engine::Ref<engine::GameObject> doll, bool outLeft,
                                                engine::CancellationToken token);

  PodiumWalkSettings _podiumSettings;
  float _cameraHalfSize;
  PodiumDollsDirectorServices services_;
  std::unique_ptr<engine::CancellationTokenSource> ctsShowAll;
  std::unique_ptr<engine::CancellationTokenSource> ctsShowCurrent;
  InstaContestMode _mode = InstaContestMode::Nothing;
  engine::Vec3 _startDollPosition{};
  DollData CurrentDoll_;
};

}  // namespace game
