#pragma once
// The privacy-related state other parts ask for: the player's age group as answered in the age
// question (ChildAgreement), and the start-up's wait for the device's tracking-authorisation status
// (ATTManager; this platform has no such question, so the status is always known).

#include "app/records/AgeStatus.h"
#include "app/root/StartupServices.h"
#include "engine/async/Task.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/PopUpServices.h"

namespace game {

class GameDataManager;
class IPopUpManager;

/// Keeps the age answer and stores it under "age_confirmation"; joins the bus while enabled.
class ChildAgreement final : public engine::ComponentT<ChildAgreement, EntityBehaviour>,
                             public IChildAgreement {
 public:
  ChildAgreement() = default;
  ChildAgreement(const ChildAgreement& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<ChildAgreement, EntityBehaviour>(other),
        IChildAgreement(other),
        popUpManager(other.popUpManager),
        gameData(other.gameData) {}

  AgeStatus ageStatus() const { return ageStatus_; }
  void OnSetAge(AgeStatus status) override;
  /// Reads the stored answer; opens the age question when there is none. A stored number that is no
  /// age group throws the reader's error.
  void IfRequiredCheckAge();

  void OnEnable() override;
  void OnDisable() override;

  IPopUpManager* popUpManager = nullptr;
  GameDataManager* gameData = nullptr;

 private:
  AgeStatus ageStatus_ = AgeStatus::None;
};

/// The tracking-authorisation status; known at once on this platform.
class ATTManager final : public engine::ComponentT<ATTManager, EntityBehaviour>, public IATTManager {
 public:
  ATTManager() = default;
  ATTManager(const ATTManager& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<ATTManager, EntityBehaviour>(other),
        IATTManager(other) {}

  bool StatusReceived() const { return true; }
  engine::Task<void> CheckTrackingStatus() override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
