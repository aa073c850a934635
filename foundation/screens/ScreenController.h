#pragma once
// Switches the scene's screens: exactly the screen asked for is made live, the others dead, the top
// buttons move onto it, and after the frame has been drawn every listener hears the switch.

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/IScreenBus.h"
#include "foundation/screens/ShaderAnimator.h"

namespace game {

class ScreenController : public engine::ComponentT<ScreenController, EntityBehaviour>, public IScreenController {
 public:
  ScreenController() = default;
  ScreenController(const ScreenController& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<ScreenController, EntityBehaviour>(other),
        IScreenController(other),
        screens(other.screens),
        shaderAnimator(other.shaderAnimator),
        releaseUnusedAssets(other.releaseUnusedAssets),
        dragRouter(other.dragRouter) {}

  std::vector<engine::Ref<GameScreen>> screens;
  engine::Ref<ShaderAnimator> shaderAnimator;
  /// Frees the loaded assets nothing refers to any more; run after returning to the main menu.
  std::function<void()> releaseUnusedAssets;
  /// The game's one drag router; on the bus while the switcher is enabled.
  std::shared_ptr<IGlobalSubscriber> dragRouter;

  GameScreen* CurrentScreen() const override { return currentScreen_.Get(); }
  engine::Camera* GetCamera(ScreenNames screenName) const override;
  engine::Task<void> OpenScreen(ScreenNames screenName, SreenSwitchAllowAction allowActions) override;
  engine::Task<void> SwitchScreen(ScreenNames screenName, SreenSwitchAllowAction allowAction);

 protected:
  void OnEnable() override {
    EventBus::Subscribe(this);
    if (dragRouter) EventBus::Subscribe(dragRouter.get());
  }
  void OnDisable() override {
    EventBus::Unsubscribe(this);
    if (dragRouter) EventBus::Unsubscribe(dragRouter.get());
  }
  void Start() override;

 private:
  engine::Ref<GameScreen> currentScreen_;
};

}  // namespace game
