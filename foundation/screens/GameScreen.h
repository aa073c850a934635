#pragma once
// One screen of the scene: its camera, its pointer raycasters, the anchor of the top buttons and its
// background effect. A live screen draws and takes input; a dead one does neither.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/BackGroundAnim.h"
#include "foundation/screens/ScreenTypes.h"

namespace game {

class GameScreen : public engine::ComponentT<GameScreen, EntityBehaviour> {
 public:
  ScreenNames screenName = ScreenNames::MainMenu;
  engine::Ref<engine::Camera> cameraRender;
  UpButtonsAllow buttonsAllow = UpButtonsAllow::AllAllow;
  /// The shader sweep's range (x: start, y: end) while this screen shows.
  engine::Vec2 posForShaderAnimation{};
  engine::Ref<engine::Physics2DRaycaster> physicsRaycaster;
  /// The UI pointer raycaster of the screen's canvas.
  engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
  engine::Ref<engine::GameObject> nextPrevButtonTransform;
  /// May be none.
  engine::Ref<BackGroundAnim> backgroundAnim;

  ScreenNames ScreenName() const { return screenName; }
  engine::Camera* Camera() const { return cameraRender.Get(); }
  UpButtonsAllow DefaultButtonsAllow() const { return buttonsAllow; }

  void EnableDisableScreen(bool isEnable);
  /// Camera and raycasters on at once; the background effect after the next physics step.
  engine::Task<void> EnableScreen();
  void DisableScreen();
  void StartBackGroundAnim();

 private:
  void SetLive(bool live);
};

}  // namespace game
