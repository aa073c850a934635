/*
 * Checks which UI graphics a pointer position hits and in what order. The tests place images on
 * the fixture's 200 by 200 canvas, where one unit is one pixel and (0, 0) is the bottom-left, then
 * cast a pointer through the whole scene. Results run from front to back, so comparing a list of
 * names checks both who was hit and who lies on top. The later tests add canvases, a camera and
 * masks to see how they change that list, and the last one ties the list of raycasters to what a
 * cast can find.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

using GraphicRaycast = UiFixture;

// Keeps the order of the hits, so a comparison fails on a wrong order as well as on a wrong set.
// Each hit must still point to a live object, as its name is read here.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.gameObject->name());
  return out;
}

TEST_F(GraphicRaycast, HitsAreTopmostFirstAndMissRectanglesElsewhere) {
  AddImage("back", {0, 0, 100, 100}, Color::Red());
  // The two squares share only the part from (50, 50) to (100, 100). So (75, 75) is in both and
  // (25, 25) only in "back", while (175, 25) is right of both.
  AddImage("front", {50, 50, 100, 100}, Color::Blue());
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({75, 75}))), (V{"front", "back"}));
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({25, 25}))), (V{"back"}));
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({175, 25}))), (V{}));
}

TEST_F(GraphicRaycast, NonTargetsAndBlockingGroupsLetThePointerThrough) {
  AddImage("back", {0, 0, 100, 100}, Color::Red());
  Image& overlay = AddImage("overlay", {0, 0, 100, 100}, Color::Blue());
  overlay.raycastTarget = false;
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50}))), (std::vector<std::string>{"back"}));

  // Made a target again so that the group alone can account for the next result.
  overlay.raycastTarget = true;
  auto& group = overlay.gameObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50}))), (std::vector<std::string>{"back"}));
  group.blocksRaycasts = true;
  group.alpha = 0;  // invisible still blocks
  EXPECT_EQ(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50})).front().gameObject->name(), "overlay");
  // The group still blocks at this point, so only the inactive object can explain why "back" is
  // hit again.
  overlay.gameObject().SetActive(false);
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50}))), (std::vector<std::string>{"back"}));
}

TEST_F(GraphicRaycast, ClippedPartsOfGraphicsCannotBeHit) {
  RectTransform& view = AddRect("viewport", {0, 0, 100, 100});
  view.gameObject().AddComponent<RectMask2D>();
  AddImage("item", {50, 50, 100, 100}, Color::Red(), &view);  // half outside the viewport
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({75, 75}))), (std::vector<std::string>{"item"}));
  // The point is inside the item, which spans 50 to 150 both ways, but outside the mask, which
  // ends at 100. Only clipping can make this list empty.
  EXPECT_TRUE(GraphicRaycaster::RaycastAll(scene, PointerAt({125, 125})).empty());
}

TEST_F(GraphicRaycast, HigherSortingOrderWinsOverDepthAndOverlaysBeatCameraCanvases) {
  // A second overlay canvas with a higher order, created before content of the first.
  GameObject& topRoot = scene.CreateGameObject("Top");
  topRoot.AddComponent<RectTransform>();
  Canvas& top = topRoot.AddComponent<Canvas>();
  top.sortingOrder = 10;
  topRoot.AddComponent<GraphicRaycaster>();
  ui->UpdateCanvases(kWidth, kHeight);
  Image& onTop = AddImage("on top", {0, 0, 100, 100}, Color::Red(), topRoot.GetComponent<RectTransform>());
  // Created last, yet expected second: the sorting order of the canvas counts before the age of
  // the graphic.
  AddImage("below", {0, 0, 100, 100}, Color::Blue());
  auto hits = GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50}));
  // Fatal on purpose, because the next lines index into the hits.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.Get(), &onTop.gameObject());
  EXPECT_EQ(hits[0].sortingOrder, 10);

  // Turn the first canvas into a camera canvas: it draws under every overlay, whatever its order.
  GameObject& camObject = scene.CreateGameObject("camera");
  camObject.transform().SetLocalPosition({0, 0, -10});
  Camera& camera = camObject.AddComponent<Camera>();
  camera.SetPixelSize(kWidth, kHeight);
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = &camera;
  // Higher than the 10 of the other canvas. If the order alone decided, "below" would now come
  // first.
  canvas->sortingOrder = 50;
  ui->UpdateCanvases(kWidth, kHeight);
  hits = GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "on top");
  EXPECT_EQ(hits[1].gameObject->name(), "below");
  EXPECT_GT(raycaster->sortOrderPriority(), 0) << "UI raycasters come before physics ones";
  // The first canvas takes pointer hits through this camera, so they go away with it. The overlay
  // canvas needs no camera and keeps its hit.
  camera.SetEnabled(false);
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50}))), (std::vector<std::string>{"on top"}));
}

TEST_F(GraphicRaycast, RotatedAndScaledRectanglesAreHitWhereTheyAreDrawn) {
  Image& image = AddImage("diamond", {50, 50, 100, 100}, Color::Red());
  RectTransform& rt = image.rectTransform();
  // The checks below need this to leave the rectangle in place: it covers 50 to 150 both ways, and
  // the turn must go around its centre.
  rt.SetPivot({0.5f, 0.5f});
  rt.transform().SetLocalEulerAngles({0, 0, 45});
  // The rotated square's centre is at (100, 100); its corners now point up, down, left and right.
  EXPECT_EQ(GraphicRaycaster::RaycastAll(scene, PointerAt({100, 165})).size(), 1u);
  // Half the diagonal is about 70.7, so the top corner is near y = 170.7 and (100, 165) was
  // inside. This point is 45 away from the centre on both axes; 45 + 45 = 90 exceeds 70.7, so it
  // is outside.
  EXPECT_TRUE(GraphicRaycaster::RaycastAll(scene, PointerAt({55, 55})).empty()) << "an old corner, now empty";
  // At half size the corners reach only about 35.4 from the centre. The top one is then near y =
  // 135.4, which leaves 165 outside and 125 inside.
  rt.transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(GraphicRaycaster::RaycastAll(scene, PointerAt({100, 165})).empty());
  EXPECT_EQ(GraphicRaycaster::RaycastAll(scene, PointerAt({100, 125})).size(), 1u);
}

TEST_F(GraphicRaycast, ANestedCanvasDrawnLaterIsHitBeforeEarlierGraphicsOfItsRoot) {
  // Several graphics of the root first, the last of them under the pointer; then a pop-up: a nested
  // canvas with its own raycaster, drawn over them.
  for (int i = 0; i < 5; ++i) AddImage("menu " + std::to_string(i), {0, 0, 100, 100}, Color::Blue());
  RectTransform& popUp = AddRect("pop-up", {0, 0, 200, 200});
  popUp.gameObject().AddComponent<Canvas>();
  popUp.gameObject().AddComponent<GraphicRaycaster>();
  // The first graphic of its own canvas. Ranked by its place within that canvas alone, it would
  // fall behind "menu 4", the fifth graphic of the root.
  AddImage("cell", {0, 0, 100, 100}, Color::Red(), &popUp);
  const std::vector<std::string> names = Names(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50})));
  ASSERT_EQ(names.size(), 6u) << "each graphic is reported once, by the raycaster of its own canvas";
  EXPECT_EQ(names.front(), "cell");
  EXPECT_EQ(names[1], "menu 4");
}

TEST_F(GraphicRaycast, RegistryListsOnlyEnabledRaycasters) {
  EXPECT_EQ(GraphicRaycaster::All(scene), (std::vector<GraphicRaycaster*>{raycaster}));
  raycaster->SetEnabled(false);
  EXPECT_TRUE(GraphicRaycaster::All(scene).empty());
  // Puts a graphic under the pointer, so that the empty result comes from the disabled raycaster
  // and not from an empty canvas.
  AddImage("any", {0, 0, 100, 100}, Color::Red());
  EXPECT_TRUE(GraphicRaycaster::RaycastAll(scene, PointerAt({50, 50})).empty());
}

}  // namespace
}  // namespace engine
