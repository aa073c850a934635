#pragma once
// The scene's one switch between the online and the offline instant contest: it knows both managers,
// makes the one of the entered mode current and forwards the exit to it.

#include <vector>

#include "app/root/InstaContestTypes.h"
#include "contests/instant/IInstaContestManager.h"
#include "engine/core/Object.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class InstaContestSwitchManagers final
    : public AbstractMonoSingleton<InstaContestSwitchManagers, EntityBehaviour>,
      public IInstaContestSwitchManagers {
 public:
  InstaContestSwitchManagers() = default;
  InstaContestSwitchManagers(const InstaContestSwitchManagers& other)
      : AbstractMonoSingleton(other), icMonoManagers(other.icMonoManagers) {}

  /// The online and the offline manager, set in the scene.
  std::vector<engine::Ref<engine::Component>> icMonoManagers;

  /// The first manager of that mode; throws std::invalid_argument when none is.
  IInstaContestManager& GetICManager(InstaContestMode mode);
  IInstaContestManager* CurrentManager() const { return currentManager_; }

  void OnEnter(InstaContestMode mode) override;
  void OnExitToMainMenu() override;
  InstaContestMode CurrentMode() const override;
  std::optional<InstaContestStatus> CurrentStatus() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<IInstaContestManager*> icManagers_;
  IInstaContestManager* currentManager_ = nullptr;
};

}  // namespace game
