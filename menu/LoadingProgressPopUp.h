#pragma once
// The progress bar the game screens show while they load: a counted series of loads, each reporting
// its own fraction; a report of exactly 1 completes that step. It stays in the scene, hidden between
// uses, and forgets its count at every showing.

#include <optional>

#include "engine/ui/Slider.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/helpers/IProgressWithCount.h"
#include "foundation/popups/PopUp.h"

namespace game {

/// The loading-progress pop-up on the bus.
class ILoadingProgressPopUp : public virtual IGlobalSubscriber, public IProgressWithCount {};
GAME_BUS_INTERFACE(ILoadingProgressPopUp);

class LoadingProgressPopUp : public engine::ComponentT<LoadingProgressPopUp, PopUp>, public ILoadingProgressPopUp {
 public:
  LoadingProgressPopUp() { popUpName = PopUpName::LoadingProgress; }
  LoadingProgressPopUp(const LoadingProgressPopUp& other)
      : IGlobalSubscriber(other), ComponentT(other), ILoadingProgressPopUp(other), progressBar(other.progressBar) {}

  /// Its range is expected to be 0..1, which also clamps a series that reports more full steps.
  engine::Ref<engine::Slider> progressBar;

  bool IsDestroyOnClose() const override { return false; }
  /// Centres the pop-up, forgets the count and shows 0.
  void Show() override;
  /// Reports the closing, then hides the pop-up for the next showing.
  void Close() override;
  void SetCount(std::optional<int> count) override;
  void Report(float value) override;

  std::optional<int> countMax() const { return countMax_; }
  int countCompleted() const { return countCompleted_; }

  void Reflect(engine::FieldVisitor& v) override { v.Reference("progressBar", progressBar); }

 protected:
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

 private:
  std::optional<int> countMax_;
  int countCompleted_ = 0;
};

}  // namespace game
