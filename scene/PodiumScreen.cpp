/*
 * Builds the podium screen of the instant contest in code: a painted stage seen by its own camera,
 * a canvas over it, and the pop-ups shown there. The helpers in the unnamed namespace paint
 * sprites and assemble small pieces of UI, and BuildPodiumScreen joins them under one root object.
 * Components are wired by pointer, so an object has to exist before the controller, the screen or
 * a pop-up can refer to it. The controller is switched on only after its fields are filled, and
 * the pop-ups are registered last, once their holder exists. The result is a set of plain pointers
 * to objects that live in the scene.
 */
#include "scene/PodiumScreen.h"

#include <cmath>
#include <functional>

#include "app/root/GameController.h"
#include "contests/instant/EvaluateDollPopUp.h"
#include "contests/instant/InstaContestViews.h"
#include "contests/instant/PodiumController.h"
#include "contests/instant/ResultTablePopUp.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/photo/PhotoButtons.h"
#include "progression/ProgressBars.h"
#include "scene/InstantContestClouds.h"
#include "scene/PhotoPreviewWidget.h"
#include "scene/PopUpKit.h"
#include "scene/PopUpParts.h"
#include "scene/PopUpSprites.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using Palette = PopUpPalette;

constexpr float kPi = 3.14159265f;
// The podium stands apart from the other screens in the world, so no camera sees another's set.
constexpr engine::Vec3 kPodiumPlace{600, 0, 0};
// Half the height the camera sees, in world units, so the view is 8.4 units tall. StageSprite
// derives its pixels per unit from the same number; changing it resizes the view and the stage
// together.
constexpr float kViewHalfHeight = 4.2f;
// MakeEvaluate centres the row with (i - 2), which is right for five stars only; another count
// needs a new offset there.
constexpr int kStars = 5;
// The places array in MakeResultTable has one entry for each pedestal, and the stand's height and
// colour are also chosen by index.
constexpr int kPedestals = 3;
constexpr Color kGold{1, 0.84f, 0.3f, 1};

// Starts from a fully transparent texture, so whatever draw leaves untouched stays see-through.
// The callback runs once, before this returns, and gets the size as floats so shapes can be given
// as fractions of it. Apply follows the drawing because the pixels have to be complete by then.
// The pivot is the centre.
std::shared_ptr<engine::Sprite> Painted(const char* name, int width, int height,
                                        const std::function<void(engine::PixelPainter&, float, float)>& draw,
                                        float pixelsPerUnit = 100) {
  auto texture = engine::Texture::Create(width, height, {0, 0, 0, 0}, name);
  engine::PixelPainter paint(*texture);
  draw(paint, static_cast<float>(width), static_cast<float>(height));
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, pixelsPerUnit, name);
}

// Draws five points, each as two triangles that share the centre and the outer tip and end at a
// notch 36 degrees to either side. For i = 0 the tip is at 90 degrees with notches at 126 and 54;
// the next tip, at 162, has its own notch at 126 too, so neighbouring points meet without a gap.
void StarShape(engine::PixelPainter& p, Vec2 c, float outer, Color colour) {
  const float inner = outer * 0.45f;
  for (int i = 0; i < 5; ++i) {
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
    for (const float side : {kPi / 5, -kPi / 5}) {
      p.Triangle(c, {c.x + std::cos(a) * outer, c.y + std::sin(a) * outer},
                 {c.x + std::cos(a + side) * inner, c.y + std::sin(a + side) * inner}, colour);
    }
  }
}

// The first star is a translucent shadow, slightly larger and 3 pixels lower; it has to be painted
// first so that the coloured star covers all but its edge. At 128 pixels the coloured star's outer
// radius is about 59, which keeps its tips inside the texture.
std::shared_ptr<engine::Sprite> StarSprite(const char* name, Color colour) {
  return Painted(name, 128, 128, [colour](engine::PixelPainter& p, float w, float h) {
    StarShape(p, {w / 2, h / 2 - 3}, w * 0.47f, {0.45f, 0.1f, 0.3f, 0.25f});
    StarShape(p, {w / 2, h / 2}, w * 0.46f, colour);
  });
}

// The stage: a violet gradient behind, spotlights, and the podium's floor the dolls walk out on.
std::shared_ptr<engine::Sprite> StageSprite() {
  // At 960 / 8.4, about 114 pixels per unit, the picture is exactly as tall as the camera's view
  // and about 4.7 units wide. A view wider than 9:16 therefore shows the camera's background
  // colour at the sides.
  return Painted(
      "podium_stage", 540, 960,
      [](engine::PixelPainter& p, float w, float h) {
        // The layers go from back to front: gradient, beams, floor, then the pale strip. Changing
        // the order would let the gradient wipe out the rest or the beams tint the floor.
        p.VerticalGradient({0.55f, 0.32f, 0.62f, 1}, {0.28f, 0.14f, 0.4f, 1});
        for (const float x : {0.2f, 0.5f, 0.8f}) {
          // Each beam has its tip on the top edge and widens downwards. Neighbouring beams
          // overlap, for example between 0.28 and 0.42 of the width, and look brighter there
          // because their low alphas add up.
          p.Triangle({w * x, h}, {w * x - w * 0.22f, h * 0.3f}, {w * x + w * 0.22f, h * 0.3f},
                     {1, 0.95f, 0.8f, 0.08f});
        }
        p.Ellipse({w / 2, h * 0.2f}, {w * 0.62f, h * 0.13f}, {0.93f, 0.55f, 0.75f, 1});
        p.Ellipse({w / 2, h * 0.215f}, {w * 0.55f, h * 0.1f}, {1, 0.78f, 0.88f, 1});
        p.RoundedRect({w * 0.44f, h * 0.3f, w * 0.12f, h * 0.34f}, w * 0.02f, {0.93f, 0.55f, 0.75f, 0.35f});
      },
      960 / (kViewHalfHeight * 2));
}

// Both anchors are the same point, so size is the real size whatever the parent measures, and at
// runs from that point to the centre of the new rect. Unlike PopUpKit::Place, this does not snap
// the numbers.
engine::GameObject& Ui(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 anchor,
                       Vec2 at, Vec2 size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return go;
}

// Anchors on opposite corners with a zero size delta make the rect follow its parent's size.
engine::GameObject& Stretched(engine::Scene& scene, const std::string& name, engine::Transform& parent) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return go;
}

// Makes a text whose words are filled in later: no key or fallback is set, unlike in
// PopUpKit::Label. It ignores raycasts, so it cannot take a tap meant for something under it.
engine::Text& Label(engine::GameObject& go, int size, Color colour, bool header = false) {
  auto& text = go.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = colour;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& localized = go.AddComponent<PopUpText>();
  localized.Text = &text;
  if (header) localized.textType = TextType::Header;
  return text;
}

// Styled like a header label, but returns the ProgressStatusText that drives the text, since that
// is what the views and the controller store.
ProgressStatusText& Rank(engine::GameObject& go, int size) {
  auto& text = go.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = Palette::kInk;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& status = go.AddComponent<ProgressStatusText>();
  status.Text = &text;
  status.textType = TextType::Header;
  return status;
}

EvaluateDollPopUp& MakeEvaluate(PopUpKit& kit, engine::Scene& scene) {
  engine::GameObject& root = kit.Root("ICEvaluateDoll");
  // The rating sits under the walking doll: nothing dims her.
  if (engine::Transform* backdrop = root.transform().Find("Backdrop"))
    backdrop->gameObject().SetActive(false);
  // The panel sits 760 units below the centre. What comes back is its inside, 900 - 2 * 10 = 880
  // wide, and the stars are placed relative to that.
  engine::GameObject& panel = kit.Panel(root, {900, 230}, -760);
  auto lit = StarSprite("podium_star_lit", kGold);
  auto unlit = StarSprite("podium_star", {0.86f, 0.8f, 0.9f, 1});
  std::vector<engine::Ref<DefaultAnimatedButton>> stars;
  for (int i = 0; i < kStars; ++i) {
    // The centres fall at -330, -165, 0, 165 and 330. With stars 150 wide that leaves gaps of 15
    // and a row of 810, which fits the 880 inside.
    engine::GameObject& star = Ui(scene, "Star" + std::to_string(i + 1), panel.transform(), {0.5f, 0.5f},
                                  {(i - 2) * 165.0f, 0}, {150, 150});
    // Every star starts unlit; the lit picture goes only to the pop-up, as selectedStarSprite.
    star.AddComponent<engine::Image>().sprite = unlit;
    star.AddComponent<engine::Button>();
    stars.emplace_back(&star.AddComponent<DefaultAnimatedButton>());
  }
  auto& popUp = root.AddComponent<EvaluateDollPopUp>();
  // The buttons are in order from left to right, so index 0 is the one-star end of the row. The
  // vector is moved, so stars must not be used after this.
  popUp.starButtons = std::move(stars);
  popUp.selectedStarSprite = lit;
  return popUp;
}

// Builds one line of the results table. Place, name and rank are anchored to the left edge, votes
// and stars to the right, so a change of width only alters the gap in the middle. At 820 wide the
// name ends at 380 and the votes begin at 500.
InstaContestantInTable& MakeRow(PopUpKit& kit, engine::Scene& scene, engine::GameObject& parent) {
  engine::GameObject& row = Ui(scene, "Row", parent.transform(), {0.5f, 1}, {0, -60}, {820, 104});
  auto& bg = row.AddComponent<engine::Image>();
  bg.sprite = kit.Sprites().rounded;
  bg.type = engine::ImageType::Sliced;
  bg.raycastTarget = false;
  auto& view = row.AddComponent<InstaContestantInTable>();
  view.bg = &bg;
  view.defaultColor = Palette::kSoft;
  view.myItemColor = {1, 0.8f, 0.9f, 1};
  view.placementText =
      &Label(Ui(scene, "Place", row.transform(), {0, 0.5f}, {60, 0}, {90, 90}), 48, Palette::kInk, true);
  // The badge has the same centre as the place number, so the two overlap whenever both are shown.
  engine::GameObject& badge = Ui(scene, "Badge", row.transform(), {0, 0.5f}, {60, 0}, {86, 86});
  view.placementImage = &badge.AddComponent<engine::Image>();
  view.dollName =
      &Label(Ui(scene, "Name", row.transform(), {0, 0.5f}, {250, 18}, {260, 56}), 40, Palette::kInk, true);
  view.progressStatusText = &Rank(Ui(scene, "Rank", row.transform(), {0, 0.5f}, {250, -26}, {260, 40}), 28);
  view.likesText =
      &Label(Ui(scene, "Votes", row.transform(), {1, 0.5f}, {-250, 0}, {140, 70}), 44, Palette::kLink);
  view.starsText =
      &Label(Ui(scene, "Stars", row.transform(), {1, 0.5f}, {-90, 0}, {140, 70}), 48, Palette::kPink, true);
  return view;
}

// Lays out the pedestals in the upper part of the panel and the full table below them, then hands
// the pieces to the pop-up. Vertical places are measured from the panel's centre, so moving one
// block means checking it against the others.
ResultTablePopUp& MakeResultTable(PopUpKit& kit, engine::Scene& scene) {
  engine::GameObject& root = kit.Root("ICResultTable");
  engine::GameObject& panel = kit.Panel(root, {960, 1500}, 0);
  kit.TitleBand(panel, "key.IC_Results", "Results");
  std::vector<engine::Ref<InstaContestantInPedestal>> pedestals;
  // The winner's stand low enough that her hair stays under the title band.
  const Vec2 places[kPedestals] = {{0, 410}, {-300, 370}, {300, 330}};
  for (int i = 0; i < kPedestals; ++i) {
    engine::GameObject& place =
        Ui(scene, "Pedestal" + std::to_string(i + 1), panel.transform(), {0.5f, 0.5f}, places[i], {280, 440});
    // The stands are 80, 64 and 48 high for indexes 0, 1 and 2, and index 0 is the middle one.
    auto& stand = Ui(scene, "Stand", place.transform(), {0.5f, 0}, {0, 40}, {260, 80 - i * 16.0f})
                      .AddComponent<engine::Image>();
    stand.sprite = kit.Sprites().rounded;
    stand.type = engine::ImageType::Sliced;
    stand.color = i == 0 ? kGold : i == 1 ? Color{0.85f, 0.85f, 0.92f, 1} : Color{0.92f, 0.7f, 0.55f, 1};
    stand.raycastTarget = false;
    auto& pedestal = place.AddComponent<InstaContestantInPedestal>();
    pedestal.dollPreviewAndSpine = &MakeDollPreviewWidget(place, {0, 40}, {240, 340});
    // Name and rank hang below the place's bottom edge. The lowest rank, on the third pedestal,
    // ends at 330 - 220 - 62 - 20 = 28, above the table's top at -330 + 280 = -50.
    pedestal.dollName =
        &Label(Ui(scene, "Name", place.transform(), {0.5f, 0}, {0, -20}, {280, 56}), 40, Palette::kInk, true);
    pedestal.progressStatusText =
        &Rank(Ui(scene, "Rank", place.transform(), {0.5f, 0}, {0, -62}, {280, 40}), 28);
    pedestals.emplace_back(&pedestal);
  }
  // The table of all results ends above the panel's buttons: five rows of 104 with their spacing.
  engine::GameObject& all = Ui(scene, "AllResults", panel.transform(), {0.5f, 0.5f}, {0, -330}, {880, 560});
  auto& allBack = all.AddComponent<engine::Image>();
  allBack.color = {1, 1, 1, 0.01f};
  allBack.raycastTarget = false;
  // The anchor is the parent's top edge and the centre is 280 below it, half the height of 560, so
  // the rows fill the sheet exactly. Five rows with four gaps take 5 * 104 + 4 * 8 = 552.
  engine::GameObject& rows = Ui(scene, "Rows", all.transform(), {0.5f, 1}, {0, -280}, {860, 560});
  auto& layout = rows.AddComponent<engine::VerticalLayoutGroup>();
  layout.spacing = 8;
  // With expansion off, a short list is not spread out over the spare space.
  layout.childForceExpandHeight = false;
  layout.childForceExpandWidth = false;
  // One row is built under the layout and its reference is dropped; the pop-up is given the parent
  // of the rows instead.
  MakeRow(kit, scene, rows);
  engine::Button& showAll = kit.PillButton(panel, "ShowAllResults", {{0.5f, 0}, {-220, 80}, {380, 110}},
                                           "key.IC_AllResults", "All results", Palette::kViolet);
  // A child of the sheet, not of the panel, so it disappears together with the sheet.
  engine::Button& closeAll = kit.IconButton(all, "CloseAllResults", {{1, 1}, {-10, 30}, {90, 90}},
                                            kit.Sprites().chevronDown, Palette::kViolet);
  engine::Button& next = kit.PillButton(panel, "NextContest", {{0.5f, 0}, {220, 80}, {380, 110}}, "key.next",
                                        "Next", Palette::kPink);
  // Sits on the same object as the button; the pop-up stores this component where the other two
  // controls are stored as plain buttons.
  auto& nextButton = next.gameObject().AddComponent<NextICOnlineButton>();
  auto& popUp = root.AddComponent<ResultTablePopUp>();
  popUp.parentForContestantRecord = &rows;
  popUp.pedestals = std::move(pedestals);
  popUp.showAllResults = &showAll;
  popUp.allResultsPanel = &all;
  popUp.closeAllResults = &closeAll;
  popUp.nextContestButton = &nextButton;
  return popUp;
}

// Only a message is built here, with no button.
ServerRequesrInfoPopUp& MakeServerRequest(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("ICServerRequest");
  engine::GameObject& panel = kit.Panel(root, {820, 360});
  kit.Label(panel, "Message", {{0.5f, 0.5f}, {0, 0}, {760, 200}}, "key.IC_WaitingOthers",
            "Waiting for the other players", 54, Palette::kInk, engine::TextAnchor::MiddleCenter,
            TextType::Header);
  return root.AddComponent<ServerRequesrInfoPopUp>();
}

}  // namespace

PodiumScreenParts BuildPodiumScreen(engine::Scene& scene, ScreenController& screens, PopUpManager& popUps,
                                    GameController& gameController, const engine::IClock& clock) {
  PodiumScreenParts parts;
  engine::GameObject& root = scene.CreateGameObject("Podium");
  root.transform().SetPosition(kPodiumPlace);
  engine::GameObject& cameraObject = scene.CreateGameObject("PodiumCamera", &root.transform());
  // Along the view the camera is at -10, the canvas plane 5 in front of it at -5, the walkers at 0
  // and the stage at 5. The interface therefore lies before the dolls and the stage behind them.
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = kViewHalfHeight;
  // The same colour as the second one in the stage's gradient, so the strips beside the picture
  // blend with it.
  camera.backgroundColor = {0.28f, 0.14f, 0.4f, 1};

  engine::GameObject& stage = scene.CreateGameObject("Stage", &root.transform());
  stage.transform().SetLocalPosition({0, 0, 5});
  auto& stageRenderer = stage.AddComponent<engine::SpriteRenderer>();
  stageRenderer.sprite = StageSprite();
  stageRenderer.sortingOrder = -100;

  // The walk: the root moves and scales, the doll and her animated item stand under it.
  engine::GameObject& walkRoot = scene.CreateGameObject("PodiumWalkRoot", &root.transform());
  engine::GameObject& dollParent = scene.CreateGameObject("PodiumDollParent", &walkRoot.transform());
  engine::GameObject& petParent = scene.CreateGameObject("PodiumPetParent", &walkRoot.transform());
  // The items hang under the doll's parent and go on and off with her, while the pet's parent is
  // beside it and has to be switched separately.
  engine::GameObject& itemsParent = scene.CreateGameObject("PodiumCategoryItems", &dollParent.transform());
  dollParent.SetActive(false);

  engine::GameObject& canvasObject = scene.CreateGameObject("PodiumCanvas", &root.transform());
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &camera;
  canvas.planeDistance = 5;
  canvasObject.AddComponent<engine::CanvasScaler>();
  auto& raycaster = canvasObject.AddComponent<engine::GraphicRaycaster>();
  engine::Transform& ui = canvasObject.transform();

  engine::GameObject& podiumUi = Stretched(scene, "PodiumUi", ui);
  parts.cloud = &MakeInstaContestCloud(scene, podiumUi.transform(), clock, MessageCloudTextsPalce::Podium,
                                       {0.5f, 1}, {0, -420}, {820, 230}, true);
  parts.timeline = &MakeInstaContestTimeline(scene, podiumUi.transform(), clock, {0.5f, 1}, {0, -580});
  // Switched off as one object after the cloud and the timeline are in it; the controller gets it
  // as podiumCanvas.
  podiumUi.SetActive(false);

  engine::GameObject& info = Ui(scene, "DollInfo", ui, {0.5f, 0}, {0, 560}, {700, 170});
  engine::Text& name = Label(Ui(scene, "DollName", info.transform(), {0.5f, 0.5f}, {0, 36}, {700, 90}), 66,
                             Palette::kWhite, true);
  ProgressStatusText& rank =
      Rank(Ui(scene, "DollRank", info.transform(), {0.5f, 0.5f}, {0, -40}, {700, 60}), 42);
  info.SetActive(false);

  engine::GameObject& anchor = Stretched(scene, "PodiumTopButtons", ui);
  // Made last among the canvas's children, so pop-ups opened under it are drawn over the other
  // widgets.
  engine::GameObject& holderObject = Stretched(scene, "PodiumPopUps", ui);
  parts.popUpHolder = &holderObject.AddComponent<PopUpHolder>();
  parts.popUpHolder->sceneName = ScreenNames::Podium;

  parts.screen = &root.AddComponent<GameScreen>();
  parts.screen->screenName = ScreenNames::Podium;
  parts.screen->cameraRender = &camera;
  parts.screen->graphicRaycaster = &raycaster;
  parts.screen->nextPrevButtonTransform = &anchor;
  // The podium is one page with nothing to complete: the player may only leave the contest.
  parts.screen->buttonsAllow = UpButtonsAllow::Home;
  screens.screens.push_back(parts.screen);

  engine::GameObject& controllerObject = scene.CreateGameObject("PodiumController", &root.transform());
  // Off while the component is added and wired, so its start-up code does not run on empty fields;
  // it is switched on again below. New fields should be set before that point.
  controllerObject.SetActive(false);
  parts.controller = &controllerObject.AddComponent<PodiumController>();
  PodiumController& podium = *parts.controller;
  podium.screenSettings = parts.screen;
  podium.podiumCanvas = &podiumUi;
  podium.dollInfoCanvas = &info;
  podium.progressStatus = &rank;
  podium.dollName = &name;
  // A reference into the controller's own settings, so the lines below change the controller
  // directly.
  PodiumWalkSettings& walk = podium.podiumSettings;
  walk.DollParent = &dollParent;
  walk.PetParent = &petParent;
  walk.CategoryItemsParent = &itemsParent;
  walk.Root = &walkRoot;
  // From the back of the stage (a third of the way up) to its front edge, where the photo's floor is.
  walk.YScaleStart = -0.45f;
  walk.YScaleFinish = -1.7f;
  walk.WalkTime = 1.6f;
  walk.StayTime = 2.5f;
  // The curve goes from 0 at time 0 to 1 at time 1, slow at both ends.
  walk.ScaleWalk = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  controllerObject.SetActive(true);
  gameController.podiumController = parts.controller;

  // Both the sprites and the kit are gone when this function returns; the images keep their
  // sprites alive through shared pointers.
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  parts.evaluate = &MakeEvaluate(kit, scene);
  parts.resultTable = &MakeResultTable(kit, scene);
  parts.serverRequest = &MakeServerRequest(kit);
  // PopUpKit::Root makes each pop-up as a template outside this screen's canvas, so the manager
  // needs both the templates and the holder to open them under.
  popUps.AddHolder(*parts.popUpHolder);
  popUps.AddPopUp(*parts.evaluate);
  popUps.AddPopUp(*parts.resultTable);
  popUps.AddPopUp(*parts.serverRequest);
  return parts;
}

}  // namespace game
