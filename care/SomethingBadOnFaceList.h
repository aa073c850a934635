#pragma once
// The live list of every bad thing of the care game by kind, and the holder of the bad thing the
// dragged tool met last. The list tells the hit finder what a tool can meet and tells its listeners
// when a kind, the current page or the whole game has been cleared.

#include "care/CareContracts.h"

namespace game {

class SomethingBadOnFaceList final : public ISomethingBadOnFaceList {
 public:
  bool IsReleaseMemoryPhase() const override { return isReleaseMemoryPhase_; }
  void SetIsReleaseMemoryPhase(bool value) override { isReleaseMemoryPhase_ = value; }
  void AddSomethingBad(IBadOnFace* bad) override;
  void AddSomethingBadType(BadType type) override;
  void RemoveSomethingBad(IBadOnFace* bad, bool destroyed) override;
  void SetAgainst(BadType type) override;
  bool IsAllBadOnFaceDestroyedOnThisScreen() override;
  BadListPtr GetBadByType(BadType type) const override;
  /// No bad thing is left in any list.
  bool IsAllBadOnFaceDestroyed() const;
  const BadMap& ActiveBadOnFace() const { return _activeBadOnFace; }

 private:
  bool isReleaseMemoryPhase_ = false;
  BadMap _activeBadOnFace;
};

class CurrentSomethingBadOnFace final : public ICurrentSomethingBadOnFace {
 public:
  BadRef CurrentBadOnFace() const override { return current_; }
  void SetCurrentBadOnFace(BadRef bad) override { current_ = std::move(bad); }
  void OnFightAgainstBadOnFace() override;

 private:
  BadRef current_;
};

}  // namespace game
