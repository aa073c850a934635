#pragma once
// The carousel's glide: step by step on the physics tick the dolls move until the target doll stands
// exactly in the centre, slowing down as it approaches. Also the fast roll when the menu opens.

#include <functional>
#include <memory>
#include <string>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/MoveCoroutineControllerData.h"

namespace game {

class MoveMoveCoroutineController : public engine::ComponentT<MoveMoveCoroutineController, EntityBehaviour>,
                                    public IMoveCoroutineController {
 public:
  /// The glide ends once the target is this close to x = 0.
  static constexpr float kArrivedDistance = 0.1f;
  /// Full speed beyond this many doll spacings from the centre.
  static constexpr float kToleranceInSpacings = 2.5f;

  MoveMoveCoroutineController() = default;
  MoveMoveCoroutineController(const MoveMoveCoroutineController& other)
      : ComponentT(other), _rollDoll(other._rollDoll), _data(other._data) {}

  /// Takes the glide settings and the layout's doll spacing.
  void Init(const MoveCoroutineControllerData& data, const MainMenuSettings& layout);
  void SetRollDollName(std::string dollName) { _rollDoll = std::move(dollName); }
  /// A uniform whole number in [min, max).
  using RandomRange = std::function<int(int min, int max)>;
  /// Replaces the start roll's draw (the default is the engine's shared random value).
  void SetRandom(RandomRange random) { random_ = std::move(random); }

  bool OnClickOnDoll(IDollInMainMenu* doll) override;
  void StartMoveCoroutine(IDollInMainMenu* doll, SidesEnum side) override;
  void StartMoveOnStartGame() override;
  void StopMoveCoroutine() override;

  bool isStartNow() const { return _isStartNow; }
  const MoveCoroutineControllerData& data() const { return _data; }
  /// The glide speed at distance |x| from the centre.
  static float SpeedAt(float distance, float tolerance, float maxSpeed, float minSpeed);

 protected:
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }
  void OnDestroy() override { StopMoveCoroutine(); }

 private:
  void StartGlide(IDollInMainMenu* doll, SidesEnum side, float maxSpeed, float minSpeed);
  static engine::Task<void> MoveCoroutine(MoveMoveCoroutineController* self, engine::Ref<IDollInMainMenu> target,
                                          SidesEnum side, float maxSpeed, float minSpeed,
                                          engine::CancellationToken token);

  std::string _rollDoll;
  bool _isStartNow = false;
  std::unique_ptr<engine::CancellationTokenSource> _moveCoroutine;
  MoveCoroutineControllerData _data;
  RandomRange random_;
};

}  // namespace game
