#pragma once
// Base of the per-screen controllers: makes the screen's page changer when it starts and hears its six
// events through six overridable steps, until it is destroyed.

#include <memory>

#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

class GameScreenController : public EntityBehaviour {
 public:
  GameScreenController() = default;
  /// A copy shares the screen but makes its own page changer when it starts.
  GameScreenController(const GameScreenController& other) : EntityBehaviour(other), screenSettings(other.screenSettings) {}

  engine::Ref<GameScreen> screenSettings;
  IScreenPageChanger* PageChanger() const { return screenPageChanger.get(); }

 protected:
  virtual void OnEnterScreen() {}
  virtual void OnLeftScreen() {}
  virtual void OnCloseScreen() {}
  virtual void OnPage(int /*index*/) {}
  virtual void OnNextPage(int /*index*/) {}
  virtual void OnPreviousPage(int /*index*/) {}

  void Start() override;
  void OnDestroy() override;

  std::unique_ptr<ScreenPageChanger> screenPageChanger;

 private:
  int bindings_[6] = {};
};

}  // namespace game
