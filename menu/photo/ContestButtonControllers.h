#pragma once
// The photo screen's contest buttons follow the weekly contest: send while it prepares, play while it
// runs, and neither in the modes that do not offer them or before the first status arrives.

#include "app/records/ContestRecords.h"
#include "engine/core/GameObject.h"
#include "foundation/bus/IContestStatusListener.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class ContestButtonController : public EntityBehaviour, public IContestStatusListener {
 public:
  /// Whether the mode offers the button; refreshes.
  void MarkAsEnabled(bool enabled);
  void UpdateButtonActivity();
  void OnContestStatusChanged(bool contestEnable, ContestStatus status) override;
  ContestStatus Status() const { return contestStatus; }
  bool MarkEnabled() const { return markEnabled; }

 protected:
  ContestButtonController() = default;
  ContestButtonController(const ContestButtonController& other)
      : IGlobalSubscriber(other), EntityBehaviour(other), IContestStatusListener(other) {}
  virtual engine::GameObject* Button() const = 0;
  virtual ContestStatus ShownWhile() const = 0;
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

  ContestStatus contestStatus = ContestStatus::None;
  bool markEnabled = false;
};

/// The send button, shown while the contest prepares.
class SendDollButtonController
    : public engine::ComponentT<SendDollButtonController, ContestButtonController> {
 public:
  SendDollButtonController() = default;
  SendDollButtonController(const SendDollButtonController& other)
      : IGlobalSubscriber(other), ComponentT(other), sendDollButton(other.sendDollButton) {}
  engine::Ref<engine::GameObject> sendDollButton;
  void Reflect(engine::FieldVisitor& v) override { v.Reference("sendDollButton", sendDollButton); }

 protected:
  engine::GameObject* Button() const override { return sendDollButton.Get(); }
  ContestStatus ShownWhile() const override { return ContestStatus::Preparation; }
};

/// The play button, shown while the contest runs.
class PlayICOnlineButtonController
    : public engine::ComponentT<PlayICOnlineButtonController, ContestButtonController> {
 public:
  PlayICOnlineButtonController() = default;
  PlayICOnlineButtonController(const PlayICOnlineButtonController& other)
      : IGlobalSubscriber(other), ComponentT(other), playButton(other.playButton) {}
  engine::Ref<engine::GameObject> playButton;
  void Reflect(engine::FieldVisitor& v) override { v.Reference("playButton", playButton); }

 protected:
  void Awake() override { markEnabled = gameObject().activeSelf(); }
  engine::GameObject* Button() const override { return playButton.Get(); }
  ContestStatus ShownWhile() const override { return ContestStatus::Active; }
};

}  // namespace game
