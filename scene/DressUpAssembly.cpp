#include "scene/DressUpAssembly.h"

#include "dressup/doll/DollDressUpReader.h"
#include "dressup/pets/PetParent.h"
#include "dressup/screen/MiddleButton.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUp.h"
#include "foundation/screens/BackGroundAnim.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "scene/DressUpPanelAssembly.h"
#include "scene/PhotoScreen.h"
#include "scene/PopUpKit.h"
#include "scene/PopUpSprites.h"

namespace game {
namespace {

// The dress-up world stands far from the main menu's, so neither camera ever sees the other's objects.
constexpr engine::Vec3 kWorld{1000, 0, 0};
// Her feet stand just above the item strip and her head below the top buttons on a 9:16 phone, the
// tightest shape: the screen's camera always shows ten units of height.
constexpr float kDollY = -2.35f;
constexpr float kDollScale = 0.94f;
// Where her face comes to when zoomed three times: the middle of the screen.
constexpr float kZoomedFaceY = -0.1f;
constexpr float kFaceHeight = 5.0f;
constexpr float kButtonsY = -4.35f;
constexpr float kButtonSize = 160;
constexpr engine::Color kRim{1.0f, 0.80f, 0.90f, 1};
constexpr engine::Color kPink{0.93f, 0.36f, 0.62f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

std::shared_ptr<engine::Sprite> RoundButton(const std::string& name, int size, engine::Color colour,
                                            int glyph) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, name);
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  const engine::Vec2 c{s / 2, s / 2};
  paint.Circle({c.x, c.y - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
  paint.Circle(c, s * 0.46f, kRim);
  paint.Circle(c, s * 0.40f, colour);
  switch (glyph) {
    case 0:  // home: a roof over a square
      paint.Triangle({c.x - s * 0.24f, c.y + s * 0.02f}, {c.x + s * 0.24f, c.y + s * 0.02f},
                     {c.x, c.y + s * 0.24f}, kWhite);
      paint.RoundedRect({c.x - s * 0.15f, c.y - s * 0.2f, s * 0.3f, s * 0.24f}, s * 0.02f, kWhite);
      break;
    case 1:  // complete: a tick
      paint.Line({c.x - s * 0.2f, c.y}, {c.x - s * 0.05f, c.y - s * 0.15f}, s * 0.09f, kWhite);
      paint.Line({c.x - s * 0.05f, c.y - s * 0.15f}, {c.x + s * 0.22f, c.y + s * 0.17f}, s * 0.09f, kWhite);
      break;
    case 2:  // previous
      paint.Triangle({c.x - s * 0.2f, c.y}, {c.x + s * 0.12f, c.y + s * 0.2f},
                     {c.x + s * 0.12f, c.y - s * 0.2f}, kWhite);
      break;
    default:  // next
      paint.Triangle({c.x + s * 0.2f, c.y}, {c.x - s * 0.12f, c.y - s * 0.2f},
                     {c.x - s * 0.12f, c.y + s * 0.2f}, kWhite);
      break;
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
}

engine::RectTransform& UiObject(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = scene.CreateGameObject(name, &parent.transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

template <class TButton>
TButton& TopButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                   engine::Vec2 anchor, engine::Vec2 position, std::shared_ptr<engine::Sprite> sprite) {
  engine::RectTransform& rect = UiObject(scene, name, parent, anchor, position, {kButtonSize, kButtonSize});
  rect.gameObject().AddComponent<engine::Image>().sprite = std::move(sprite);
  rect.gameObject().AddComponent<engine::Button>();
  return rect.gameObject().AddComponent<TButton>();
}

template <class TArrow>
TArrow& ArrowTemplate(engine::Scene& scene, const std::string& name, int glyph) {
  engine::GameObject& object = scene.CreateTemplate(name);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = RoundButton(name, 120, {0.64f, 0.45f, 0.9f, 1}, glyph);
  sprite.sortingOrder = 20;
  object.AddComponent<engine::BoxCollider2D>().SetSize({1.2f, 1.2f});
  auto& arrow = object.AddComponent<TArrow>();
  arrow.SpriteRenderer = &sprite;
  return arrow;
}

// Home asks before it drops the game: the player loses the look she has not completed.
ConfirmPopUp& MakeExitConfirmation(engine::Scene& scene) {
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  engine::GameObject& root = kit.Root("ConfirmationExitGame");
  engine::GameObject& panel = kit.Panel(root, {900, 680});
  kit.TitleBand(panel, "key.exit_title", "Home");
  kit.Label(panel, "Question", {{0.5f, 0.5f}, {0, 50}, {800, 200}}, "key.start_over",
            "Go back to the main menu?", 58, PopUpPalette::kInk, engine::TextAnchor::MiddleCenter,
            TextType::Header);
  engine::Button& yes = kit.PillButton(panel, "ConfirmButton", {{0.5f, 0.5f}, {-205, -190}, {360, 140}},
                                       "key.yes", "Yes", PopUpPalette::kPink);
  engine::Button& no = kit.PillButton(panel, "CancelButton", {{0.5f, 0.5f}, {205, -190}, {360, 140}},
                                      "key.no", "No", PopUpPalette::kViolet);
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close = kit.IconButton(rim, "Close", {{1, 1}, {-30, -30}, {120, 120}}, kit.Sprites().cross,
                                         PopUpPalette::kViolet);
  auto& popUp = root.AddComponent<ConfirmPopUp>();
  popUp.popUpName = PopUpName::ConfirmationExitGame;
  popUp.confirmButton = &yes.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.cancelButton = &no.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.closeButton = &close.gameObject().AddComponent<DefaultAnimatedButton>();
  return popUp;
}

}  // namespace

void FillDressUpLayouts(PositionsSettings& layouts) {
  // The row and its arrows fill the screen's width less a margin: the narrower the screen (the camera's
  // view is ten units high), the closer and smaller the buttons. The pet sits by her right foot, clear of
  // her and of the screen's edge, on the dress-up screen as on the photo screen.
  struct Shape {
    PositionsSetting* shape;
    float offset, arrowOffset, scale, petX, petScale;
  };
  for (const Shape& s : {Shape{&layouts.ratio3X4, 1.25f, 1.15f, 0.8f, 2.05f, 0.8f},
                         Shape{&layouts.ratio10X16, 1.25f, 1.15f, 0.8f, 1.9f, 0.7f},
                         Shape{&layouts.ratio9X16, 1.15f, 1.05f, 0.75f, 1.8f, 0.6f},
                         Shape{&layouts.ratio9X18, 1.05f, 0.98f, 0.7f, 1.72f, 0.5f},
                         Shape{&layouts.ratio9X20, 0.95f, 0.88f, 0.62f, 1.65f, 0.45f}}) {
    MiddleButtonsSettings& row = s.shape->dressUpSettings.middleButtonsSettings;
    row.startPosWhenThree = -s.offset;
    row.startPosWhenTwo = -s.offset / 2;
    row.startPosWhenOne = 0;
    row.offset = s.offset;
    row.offsetForNextPrevBtn = s.arrowOffset;
    row.scale = s.scale;
    s.shape->dressUpSettings.petParentPos = {s.petX, 0};
    s.shape->dressUpSettings.petParentScale = s.petScale;
    // On a date the boy stands at her right on the photo: the pet sits in front of her, smaller.
    s.shape->dressUpSettings.petParentPosOnDate = {s.petX * 0.6f, -0.2f};
    s.shape->dressUpSettings.petParentScaleOnDate = s.petScale * 0.8f;
  }
  for (PositionsSetting* shape :
       {&layouts.ratio3X4, &layouts.ratio9X16, &layouts.ratio9X18, &layouts.ratio9X20, &layouts.ratio10X16}) {
    // Zoomed in three times on her face: the tap area is the face, in the doll's own units.
    shape->dressUpSettings.dollColliderSize = {1.4f, 2.0f};
    shape->dressUpSettings.dollColliderOffset = {0, 5.0f};
  }
}

DressUpScreenParts BuildDressUpScreen(engine::Scene& scene, ScreenController& screens, PopUpManager& popUps,
                                      GameController& gameController) {
  RegisterDollDressUpReader();
  DressUpScreenParts parts;

  engine::GameObject& root = scene.CreateGameObject("DressUp");
  root.SetActive(false);
  root.transform().SetLocalPosition(kWorld);

  engine::GameObject& cameraObject = scene.CreateGameObject("DressUpCamera", &root.transform());
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color{0.97f, 0.90f, 0.95f, 1};
  auto& physics = cameraObject.AddComponent<engine::Physics2DRaycaster>();

  // The background and its effect, under one parent the zoom takes along with the doll.
  engine::GameObject& backgroundParent = scene.CreateGameObject("BackgroundParent", &root.transform());
  backgroundParent.transform().SetLocalPosition({0, 0, 20});
  engine::GameObject& backgroundObject = scene.CreateGameObject("Background", &backgroundParent.transform());
  auto& background = backgroundObject.AddComponent<engine::SpriteRenderer>();
  background.sortingOrder = -100;
  // The doll's background covers the whole view, whatever the screen's shape.
  backgroundObject.AddComponent<BackdropCover>().view = &camera;
  engine::GameObject& effectObject = scene.CreateGameObject("BackgroundEffect", &root.transform());
  effectObject.transform().SetLocalPosition({0, 0, 10});
  auto& effect = effectObject.AddComponent<BackGroundAnim>();

  engine::GameObject& zoomObject = scene.CreateGameObject("Zoom", &root.transform());
  auto& zoom = zoomObject.AddComponent<ZoomController>();
  zoom.zoomedObjectOffset = kZoomedFaceY - zoom.zoomedScale * (kDollY + kDollScale * kFaceHeight);

  engine::GameObject& dollPlace = scene.CreateGameObject("ParentForDoll", &root.transform());
  dollPlace.transform().SetLocalPosition({0, kDollY, 0});
  dollPlace.transform().SetLocalScale({kDollScale, kDollScale, 1});
  engine::GameObject& holderObject = scene.CreateGameObject("DollHolder", &dollPlace.transform());
  auto& holder = holderObject.AddComponent<DollHolder>();
  engine::GameObject& petPlace = scene.CreateGameObject("PetPlace", &holderObject.transform());
  // Beside her feet, where the layout of the screen's shape puts the pet.
  petPlace.AddComponent<PetParent>();
  holder.petTransform = &petPlace;
  engine::GameObject& animationPlace = scene.CreateGameObject("AnimationPlace", &holderObject.transform());
  animationPlace.transform().SetLocalPosition({0, 3, -1});
  holder.animationTransform = &animationPlace;
  zoom.Pet = &petPlace;

  // The category row and its arrows.
  engine::GameObject& row = scene.CreateGameObject("CategoryButtons", &root.transform());
  row.transform().SetLocalPosition({0, kButtonsY, -2});
  engine::GameObject& buttonTemplate = scene.CreateTemplate("MiddleButton");
  auto& buttonSprite = buttonTemplate.AddComponent<engine::SpriteRenderer>();
  buttonSprite.sortingOrder = 20;
  buttonTemplate.AddComponent<engine::BoxCollider2D>().SetSize({1.4f, 1.4f});
  auto& middleButton = buttonTemplate.AddComponent<MiddleButton>();
  middleButton.SpriteRenderer = &buttonSprite;

  // The canvas of the top buttons and of the screen's pop-ups.
  engine::GameObject& canvasObject = scene.CreateGameObject("DressUpCanvas", &root.transform());
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &camera;
  canvas.planeDistance = 5;
  // The whole 1080 x 1920 design fits on every shape: a tablet or a landscape window widens the canvas
  // and a tall phone lengthens it, so the buttons keep their size beside the doll.
  canvasObject.AddComponent<engine::CanvasScaler>().screenMatchMode = engine::ScreenMatchMode::Expand;
  auto& raycaster = canvasObject.AddComponent<engine::GraphicRaycaster>();
  engine::GameObject& anchor = scene.CreateGameObject("TopButtonsAnchor", &canvasObject.transform());
  auto& anchorRect = anchor.AddComponent<engine::RectTransform>();
  anchorRect.SetAnchors({0, 0}, {1, 1});
  anchorRect.SetSizeDelta({0, 0});
  engine::GameObject& popUpsObject = scene.CreateGameObject("DressUpPopUps", &canvasObject.transform());
  auto& popUpsRect = popUpsObject.AddComponent<engine::RectTransform>();
  popUpsRect.SetAnchors({0, 0}, {1, 1});
  popUpsRect.SetSizeDelta({0, 0});
  auto& popUpHolder = popUpsObject.AddComponent<PopUpHolder>();
  popUpHolder.sceneName = ScreenNames::DressUp;
  popUps.AddHolder(popUpHolder);
  popUps.AddPopUp(MakeExitConfirmation(scene));

  auto& screen = root.AddComponent<GameScreen>();
  screen.screenName = ScreenNames::DressUp;
  screen.cameraRender = &camera;
  screen.physicsRaycaster = &physics;
  screen.graphicRaycaster = &raycaster;
  screen.nextPrevButtonTransform = &anchor;
  screen.backgroundAnim = &effect;
  screens.screens.push_back(&screen);
  parts.screen = &screen;

  auto& controller = root.AddComponent<DressUpController>();
  BuildDressUpPanel(scene, controller, root, canvasObject, camera);
  controller.screenSettings = &screen;
  controller.zoomController = &zoom;
  controller.dollHolder = &holder;
  controller.dressUpSettings.backgroundImage = &background;
  controller.dressUpSettings.backGroundAnim = &effect;
  controller.dressUpSettings.parentForDoll = &dollPlace;
  MiddleButtonsControllerData& data = controller.dressUpSettings.middleButtonsControllerData;
  data.parent = &row;
  data.Scale = 0.8f;
  // A page turn reads as a quick flick of the row: out and in well within half a second.
  data.timeSwitchingCategories = 0.2f;
  data.leftRightButtonHandlerData.Scale = 0.6f;
  data.middleButton = &middleButton;
  data.leftRightButtonHandlerData.leftBtn = &ArrowTemplate<LeftBtn>(scene, "LeftBtn", 2);
  data.leftRightButtonHandlerData.rightBtn = &ArrowTemplate<RightBtn>(scene, "RightBtn", 3);
  parts.controller = &controller;

  // The top buttons live on their own object: they move from screen to screen.
  engine::GameObject& topObject = scene.CreateGameObject("UpButtons", &canvasObject.transform());
  topObject.AddComponent<engine::RectTransform>();
  topObject.SetActive(false);
  auto& up = topObject.AddComponent<UpButtonsController>();
  up.homeButton = &TopButton<DefaultAnimatedButton>(scene, anchor, "HomeButton", {0, 1}, {130, -130},
                                                    RoundButton("button_home", 160, kPink, 0));
  up.completeButton =
      &TopButton<DefaultAnimatedButton>(scene, anchor, "CompleteButton", {1, 1}, {-130, -130},
                                        RoundButton("button_complete", 160, {0.35f, 0.75f, 0.45f, 1}, 1));
  up.prevButton = &TopButton<PrevButton>(scene, anchor, "PrevButton", {0.5f, 1}, {-120, -130},
                                         RoundButton("button_prev", 160, {0.64f, 0.45f, 0.9f, 1}, 2));
  up.nextButton = &TopButton<NextButton>(scene, anchor, "NextButton", {0.5f, 1}, {120, -130},
                                         RoundButton("button_next", 160, {0.64f, 0.45f, 0.9f, 1}, 3));
  up.takeDollScreenShot = []() -> std::shared_ptr<engine::Texture> {
    ScreenShotRenderController* pictures = ScreenShotRenderController::Instance();
    return pictures != nullptr ? pictures->TakeDollScreenShot() : nullptr;
  };
  parts.upButtons = &up;
  parts.canvas = &canvasObject.transform();

  auto sequence = std::make_shared<GameScreensController>();
  parts.sequence = sequence;
  gameController.dressUpController = &controller;
  gameController.upButtonsController = &up;
  gameController.SetGameScreensController(sequence);

  topObject.SetActive(true);
  root.SetActive(true);
  screen.DisableScreen();
  return parts;
}

}  // namespace game
