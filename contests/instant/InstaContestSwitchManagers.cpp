/*
 * Routes the contest's calls to one manager picked by mode. Awake collects the managers, OnEnter
 * chooses one and remembers it, and the exit and the queries follow that choice until the exit
 * clears it. Awake has to come before OnEnter, which otherwise finds no manager and throws.
 */
#include "contests/instant/InstaContestSwitchManagers.h"

#include <stdexcept>

#include "foundation/bus/EventBus.h"

namespace game {

void InstaContestSwitchManagers::Awake() {
  // Clearing first keeps a second Awake from listing a manager twice.
  icManagers_.clear();
  for (const engine::Ref<engine::Component>& component : icMonoManagers) {
    if (auto* manager = dynamic_cast<IInstaContestManager*>(component.Get())) icManagers_.push_back(manager);
  }
}

void InstaContestSwitchManagers::OnEnable() {
  EventBus::Subscribe(this);
}

void InstaContestSwitchManagers::OnDisable() {
  EventBus::Unsubscribe(this);
}

IInstaContestManager& InstaContestSwitchManagers::GetICManager(InstaContestMode mode) {
  for (IInstaContestManager* manager : icManagers_) {
    if (manager->Mode() == mode) return *manager;
  }
  throw std::invalid_argument(std::string("InstaContestSwitchManagers: no manager of mode ") +
                              ToString(mode));
}

void InstaContestSwitchManagers::OnEnter(InstaContestMode mode) {
  // An unknown mode throws before the assignment, so the previous manager stays current.
  currentManager_ = &GetICManager(mode);
  currentManager_->OnEnter();
}

void InstaContestSwitchManagers::OnExitToMainMenu() {
  if (currentManager_ == nullptr) return;
  IInstaContestManager* leaving = currentManager_;
  leaving->OnExitToMainMenu();
  // Cleared only after the manager has left, so code it calls while leaving still finds it as
  // current.
  currentManager_ = nullptr;
}

InstaContestMode InstaContestSwitchManagers::CurrentMode() const {
  return currentManager_ != nullptr ? currentManager_->Mode() : InstaContestMode::Nothing;
}

std::optional<InstaContestStatus> InstaContestSwitchManagers::CurrentStatus() const {
  if (currentManager_ == nullptr) return std::nullopt;
  return currentManager_->CurrentStatus();
}

}  // namespace game
