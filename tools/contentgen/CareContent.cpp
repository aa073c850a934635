/*
 * Generates the care game's content: extra parts for the doll, one bundle per table tool, and a
 * settings bundle with the blemishes, the hand, the jaw and the tool kits. Pictures are painted in
 * code, added to a bundle as sprites, set on the components of a template tree, and the complete
 * tree goes to FinishTemplate. Sprites must be added before they are looked up by name, and the
 * settings record comes last because it points at templates and atlases made before it.
 * AddCareDollParts extends a tree its caller started, while MakeCareBundles returns finished
 * bundles with their folders.
 */
#include "tools/contentgen/CareContent.h"

#include <cmath>
#include <functional>
#include <map>

#include "care/BadGeneration.h"
#include "care/BadOnFace.h"
#include "care/CareDesignerData.h"
#include "care/CareTable.h"
#include "care/CreamTools.h"
#include "care/DollSkinningCare.h"
#include "care/EyeCircleTools.h"
#include "care/EyebrowTools.h"
#include "care/FaceMask.h"
#include "care/MaskTools.h"
#include "care/NailParts.h"
#include "care/TeethParts.h"
#include "care/TeethTools.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "dressup/input/DragHandlerRequiredEntity.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "tools/contentgen/ArtCanvas.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/DollLook.h"
#include "tools/contentgen/ExtraArt.h"
#include "tools/contentgen/Templates.h"

namespace contentgen {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

// Care pictures are drawn four pixels to the art unit and shown at a quarter scale, so they stay sharp
// on the close-up of the face.
constexpr float kFine = 4.0f;

// A canvas box with its lower left corner at the origin, so paint coordinates run from 0 to w and
// from 0 to h, with y up.
Rect Box(float w, float h) { return {0, 0, w, h}; }

/// A child drawing `picture` (drawn at kFine), at `at` in its parent's units.
engine::SpriteRenderer& Picture(BundleContent& bundle, GameObject& parent, const std::string& name,
                                std::shared_ptr<engine::Texture> picture, Vec3 at, int sortingOrder) {
  engine::Scene& scene = parent.scene();
  GameObject& child = scene.CreateGameObject(name, &parent.transform());
  child.transform().SetLocalPosition(at);
  // The bundle name is put in front, so "brush_tool" in the bundle "brushslot" becomes
  // "brushslot_brush_tool".
  const std::string spriteName = bundle.Name() + "_" + name;
  // If the name is taken, the new picture is dropped and the first one is shown again. This lets a
  // part be repeated in one bundle, but two different pictures must not share a name.
  if (!bundle.Has(spriteName)) bundle.AddSprite(spriteName, std::move(picture));
  auto& renderer = child.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = bundle.SpriteNamed(spriteName);
  renderer.sortingOrder = sortingOrder;
  // Sprites have 100 pixels a unit, so a picture drawn 28 art units wide is 112 pixels or 1.12
  // units, and this scale brings it to 0.28. One art unit thus ends up as a hundredth of the
  // parent's unit, which is how the sizes below can be checked.
  child.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
  return renderer;
}

GameObject& Child(GameObject& parent, const std::string& name, Vec3 at) {
  GameObject& child = parent.scene().CreateGameObject(name, &parent.transform());
  child.transform().SetLocalPosition(at);
  return child;
}

// The collider gives the area its extent, centred on `at`, and the marker says which kind of
// blemish belongs there.
void Area(GameObject& root, const std::string& name, game::SpawnMarker marker, Vec2 at, Vec2 size) {
  GameObject& area = Child(root, name, {at.x, at.y, 0});
  area.AddComponent<engine::BoxCollider2D>().SetSize(size);
  area.AddComponent<game::SomethingBadOnFaceArea>().marker = marker;
}

// Unlike an area, a point has a position only. The side stays None for points that serve the whole
// face, such as the mask and the jaw.
void Point(GameObject& root, const std::string& name, game::SpawnMarker marker, Vec2 at,
           game::SidesEnum side = game::SidesEnum::None) {
  GameObject& point = Child(root, name, {at.x, at.y, 0});
  auto& p = point.AddComponent<game::SomethingBadOnFacePoint>();
  p.marker = marker;
  p.sidesEnum = side;
}

// The paint function works in art units and runs before Draw returns, so callers may capture
// locals by reference.
std::shared_ptr<engine::Texture> Draw(float w, float h, const std::function<void(ArtCanvas&)>& paint) {
  ArtCanvas a(Box(w, h), kFine);
  paint(a);
  return a.Picture();
}

}  // namespace

// The root must be a template of this bundle that is not finished yet: the parts become its
// children and DollSkinningCare keeps pointers to them. Only the skin colour is taken from the
// look; the other colours are fixed here. A root without a touch box is accepted.
void AddCareDollParts(BundleContent& bundle, const DollLook& look, GameObject& root) {
  const Color skin = look.skin;
  // The whole-body touch box of the other screens would take the table's touches here.
  if (auto* box = root.GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  const Color lash(0.15f, 0.1f, 0.1f);
  auto& doll = root.AddComponent<game::DollSkinningCare>();
  // The kits' mask pictures are 200 pixels wide: at 200 pixels a unit the mask covers her face.
  doll.pixelsPerUnit = 200.0f;
  // Doll units: the face spans x in [-0.58, 0.58] and y in [4.36, 5.66]; the eyes sit at (+-0.19, 5.04).
  GameObject& closed = Child(root, "eyesClosed", {0, 5.04f, 0});
  for (float s : {-1.0f, 1.0f}) {
    // The lids hang at x = -0.19 and 0.19 under a parent at y 5.04, which is where the eyes are. A
    // skin-coloured ellipse 0.26 units wide covers the eye and the line on it draws the lashes.
    Picture(bundle, closed, s < 0 ? "lidL" : "lidR", Draw(28, 26, [&](ArtCanvas& a) {
      a.Ellipse({14, 13}, {13, 12}, skin);
      a.Line({2, 11}, {26, 11}, 2, lash);
    }), {s * 0.19f, 0, 0}, 3);
  }
  doll.eyesClosed = &closed;
  GameObject& mouthOpen = Picture(bundle, root, "mouthOpen", Draw(30, 18, [](ArtCanvas& a) {
    a.Ellipse({15, 9}, {14, 8}, Color(0.55f, 0.12f, 0.18f));
    a.Box({15, 13}, {20, 5}, 2, Color(1, 1, 1));
  }), {0, 4.67f, 0}, 3).gameObject();
  // Picture returns the renderer, while this field wants the object that carries it. The mouth is
  // at y 4.67, the same place as the jaw point below, so the two must move together.
  doll.mouthOpen = &mouthOpen;
  // Her smile when a kind of blemish is gone: glossy lips with a sparkle, over her own mouth.
  GameObject& mouthShine = Picture(bundle, root, "mouthShine", Draw(34, 20, [](ArtCanvas& a) {
    a.Ellipse({17, 10}, {13, 6}, Color(0.93f, 0.35f, 0.5f));
    a.Ellipse({13, 8}, {5, 2}, Color(1, 1, 1, 0.85f));
    a.Line({28, 2}, {28, 10}, 1.5f, Color(1, 1, 0.8f));
    a.Line({24, 6}, {32, 6}, 1.5f, Color(1, 1, 0.8f));
  }), {0, 4.67f, 0}, 4).gameObject();
  // Order 4 puts the smile over the open mouth, which has order 3 at the same place.
  doll.mouthShine = &mouthShine;
  GameObject& cheeks = Child(root, "cheeks", {0, 4.8f, 0});
  for (float s : {-1.0f, 1.0f}) {
    Picture(bundle, cheeks, s < 0 ? "cheekL" : "cheekR", Draw(24, 16, [](ArtCanvas& a) {
      a.Ellipse({12, 8}, {11, 7}, Color(1, 0.55f, 0.6f, 0.55f));
    }), {s * 0.36f, 0, 0}, 2);
  }
  doll.cheeks = &cheeks;
  GameObject& glasses = Child(root, "glasses", {0, 5.04f, 0});
  Picture(bundle, glasses, "glassesFrame", Draw(80, 30, [](ArtCanvas& a) {
    // The lens centres lie 20 art units either side of the middle of the 80-wide picture, so they
    // land at x = -0.2 and 0.2, close to the eyes. The smaller circle painted on top leaves a rim
    // 3 art units wide.
    for (float x : {20.0f, 60.0f}) {
      a.Circle({x, 15}, 14, Color(0.15f, 0.15f, 0.2f));
      a.Circle({x, 15}, 11, Color(0.3f, 0.7f, 0.9f, 0.7f));
    }
    a.Line({34, 17}, {46, 17}, 3, Color(0.15f, 0.15f, 0.2f));
  }), {0, 0, 0}, 6);
  doll.glasses = &glasses;
  // Both cheeks are in this one picture: centres at 20 and 90 in a width of 110 come out at x =
  // -0.35 and 0.35. The separate cheek pictures above sit at 0.36, nearly the same spot and in the
  // same sorting order.
  doll.blush = &Picture(bundle, root, "blush", Draw(110, 30, [](ArtCanvas& a) {
    a.Ellipse({20, 15}, {18, 11}, Color(1, 0.45f, 0.55f, 0.7f));
    a.Ellipse({90, 15}, {18, 11}, Color(1, 0.45f, 0.55f, 0.7f));
  }), {0, 4.82f, 0}, 2);
  doll.parentForShineParticle = &Child(root, "shine", {0, 5.0f, 0});

  // Where the blemishes go.
  Area(root, "acneCheekL", game::SpawnMarker::AcneArea, {-0.33f, 4.78f}, {0.16f, 0.16f});
  // Mirrors the left cheek. A size of 0.16 around 0.33 covers x from 0.25 to 0.41, inside the face
  // edge at 0.58.
  Area(root, "acneCheekR", game::SpawnMarker::AcneArea, {0.33f, 4.78f}, {0.16f, 0.16f});
  Area(root, "acneChin", game::SpawnMarker::AcneArea, {0, 4.5f}, {0.18f, 0.06f});
  Area(root, "dirtForehead", game::SpawnMarker::DirtArea, {0, 5.42f}, {0.3f, 0.08f});
  // Left means negative x, the left of the picture, for these points and for the eyebrow hairs in
  // the settings bundle. Swapping the sides in one place only would pair the wrong parts.
  Point(root, "dirtL", game::SpawnMarker::DirtPoint, {-0.4f, 4.62f}, game::SidesEnum::LeftSide);
  Point(root, "dirtR", game::SpawnMarker::DirtPoint, {0.4f, 4.62f}, game::SidesEnum::RightSide);
  Point(root, "mask", game::SpawnMarker::MaskPoint, {0, 5.0f});
  // One centred point serves both eyes, because the dark circles are a single picture with a gap
  // in the middle. The two treatment points that follow have the same height and lie at the
  // centres of its ellipses.
  Point(root, "darkCircles", game::SpawnMarker::BadCirclePoint, {0, 4.94f});
  Point(root, "eyeL", game::SpawnMarker::PointOfTreatmentWithCucumbersOrPatches, {-0.19f, 4.94f},
        game::SidesEnum::LeftSide);
  Point(root, "eyeR", game::SpawnMarker::PointOfTreatmentWithCucumbersOrPatches, {0.19f, 4.94f},
        game::SidesEnum::RightSide);
  Point(root, "browL", game::SpawnMarker::EyebrowHairsPoint, {-0.19f, 5.2f}, game::SidesEnum::LeftSide);
  Point(root, "browR", game::SpawnMarker::EyebrowHairsPoint, {0.19f, 5.2f}, game::SidesEnum::RightSide);
  Point(root, "jaw", game::SpawnMarker::JawPoint, {0, 4.67f});
  Point(root, "smell", game::SpawnMarker::BadSmellPoint, {0.25f, 4.55f});
}

}  // namespace contentgen

namespace contentgen {
namespace {

/// Where each tool lies on its table page (x in units), so the tools of one page never overlap.
float TableX(game::Tool tool) {
  // A two-tool page takes one tool from the left place at -1.5 and one from the right place at
  // 1.5; the page with three nail tools uses -1.8, 0 and 1.8. The touch boxes are 1.28 wide, so
  // three in a row still leave gaps of 0.52. A tool without a case falls to the right place, so
  // check its page partner when adding one, or when regrouping the pages in the settings bundle.
  switch (tool) {
    case game::Tool::cream:
    case game::Tool::tweezers:
    case game::Tool::brush:
    case game::Tool::cucumber:
    case game::Tool::toothbrush:
    case game::Tool::teethwhitener:
    case game::Tool::nailscutters:
      return -1.5f;
    case game::Tool::handcream:
      return -1.8f;
    case game::Tool::nailsoil:
      return 0.0f;
    case game::Tool::nailsfile:
      return 1.8f;
    default:
      return 1.5f;
  }
}

// Borrowed pointers into the bundle's authoring scene, which owns the objects. The slot functions
// use them to hang their own parts on the tree after MakeSlot has built the common part.
struct SlotParts {
  GameObject* root = nullptr;
  GameObject* toolRoot = nullptr;
  GameObject* point = nullptr;
  engine::SpriteRenderer* picture = nullptr;
};

/// A slot template: the slot, its icon (picture, touch box, drag input), its return point and the
/// active tool under it with its picture.
template <class Slot, class Icon, class ToolT>
SlotParts MakeSlot(BundleContent& b, game::Tool tool, std::shared_ptr<engine::Texture> toolPicture) {
  // The tree is the slot root with "icon" and "point" under it, "tool" under the point, and the
  // tool's picture under the tool. The caller must still call FinishTemplate, after adding what is
  // special to its tool. The tool name also prefixes the sprite names, so a second slot for the
  // same tool in one bundle would be refused as a duplicate.
  const std::string name = game::ToolName(tool);
  SlotParts p;
  p.root = &b.NewTemplate(name + "Slot");
  p.root->transform().SetLocalPosition({TableX(tool), 0, 0});
  Slot& slot = p.root->AddComponent<Slot>();
  b.AddSprite(name + "_icon", DrawToolIcon(name));
  GameObject& iconObject = Child(*p.root, "icon", {0, 0, 0});
  auto& iconPicture = iconObject.AddComponent<engine::SpriteRenderer>();
  iconPicture.sprite = b.SpriteNamed(name + "_icon");
  // The icon has order 10 and the active tool 20, so a tool dragged across the table is drawn over
  // the icons.
  iconPicture.sortingOrder = 10;
  auto& box = iconObject.AddComponent<engine::BoxCollider2D>();
  box.SetSize({1.28f, 1.28f});
  Icon& icon = iconObject.AddComponent<Icon>();
  icon.toolOnTableRenderer = &iconPicture;
  // Only icons derived from CreamOnTable have this field filled. With a plain if, the template
  // would need the member in every icon type and would not compile for the others.
  if constexpr (std::is_base_of_v<game::CreamOnTable, Icon>) icon.boxCollider2D = &box;
  iconObject.AddComponent<game::DragHandlerRequiredEntity>().sceneName = game::ScreenNames::SkinCare;
  p.point = &Child(*p.root, "point", {0, 0, 0});
  // The tool hangs under the return point at offset zero, so local position zero is its place of
  // rest.
  p.toolRoot = &Child(*p.point, "tool", {0, 0, 0});
  ToolT& active = p.toolRoot->AddComponent<ToolT>();
  p.picture = &Picture(b, *p.toolRoot, name + "_tool", std::move(toolPicture), {0, 0, 0}, 20);
  // Undoes the quarter scale set by Picture, since most tool pictures are drawn at one pixel per
  // art unit: the jar of 90 by 110 pixels shows as 0.9 by 1.1 units. Children of this picture are
  // therefore at full scale too.
  p.picture->transform().SetLocalScale({1, 1, 1});
  active.spriteRenderer = p.picture;
  // The slot is the link between the two forms of the tool, the icon on the table and the active
  // one that works on the doll.
  slot.setOfTools.toolOnTable = &icon;
  slot.setOfTools.toolActive = &active;
  slot.pointToReturn = p.point;
  return p;
}

std::shared_ptr<engine::Texture> Jar(Color body, Color lid) {
  // The canvas has its default of one pixel per art unit, not the four that Draw uses. The tool
  // pictures below follow the same rule, and mixing the two changes a tool's size fourfold.
  ArtCanvas a(Box(90, 110));
  a.Box({45, 45}, {80, 80}, 14, body);
  a.Box({45, 95}, {86, 26}, 8, lid);
  return a.Picture();
}

std::shared_ptr<engine::Texture> Drop(Color c) {
  ArtCanvas a(Box(24, 30));
  a.Circle({12, 11}, 10, c);
  // With y up, the triangle's tip at 29 is the top of the drop; its base at 14 lies inside the
  // circle, so no gap shows.
  a.Triangle({4, 14}, {20, 14}, {12, 29}, c);
  return a.Picture();
}

std::shared_ptr<engine::Texture> Pad(Color c) {
  ArtCanvas a(Box(90, 90));
  // Integer division makes the rows: i = 0 to 2 give circles at x 25, 45 and 65 with y 30, while i
  // = 3 and 4 give x 25 and 45 with y 58. The radius of 24 makes neighbours overlap into one soft
  // shape.
  for (int i = 0; i < 5; ++i) a.Circle({25 + (i % 3) * 20.0f, 30 + (i / 3) * 28.0f}, 24, c);
  return a.Picture();
}

/// The cream, hand-cream and oil slots: the jar's drop point at its bottom and its drop template.
template <class Slot, class Icon, class ToolT>
FolderBundle DropSlot(game::Tool tool, Color body, Color lid) {
  // The bundle is named after the tool plus "slot", the same form as the names written out in the
  // other slot functions.
  BundleContent b(std::string(game::ToolName(tool)) + "slot");
  SlotParts p = MakeSlot<Slot, Icon, ToolT>(b, tool, Jar(body, lid));
  // No null check is needed, because MakeSlot has just added this component to the tool.
  auto& jar = *p.toolRoot->GetComponent<ToolT>();
  // The jar picture is 1.1 units high and centred, so its bottom is at -0.55 and drops start just
  // below it.
  GameObject& dropPoint = Child(p.picture->gameObject(), "dropPoint", {0, -0.6f, 0});
  jar.pointForDropCream = &dropPoint;
  GameObject& dropObject = Child(*p.toolRoot, "drop", {0, 0, 0});
  // The drop is a pattern for the tool to use, so it is switched off and does not show in the slot
  // itself.
  dropObject.SetActive(false);
  b.AddSprite(b.Name() + "_drop", Drop(body));
  auto& dropPicture = dropObject.AddComponent<engine::SpriteRenderer>();
  dropPicture.sprite = b.SpriteNamed(b.Name() + "_drop");
  // One below the tool's order of 20, so a drop comes out from behind the jar.
  dropPicture.sortingOrder = 19;
  auto& drop = dropObject.AddComponent<game::DropOfCream>();
  drop.spriteRenderer = &dropPicture;
  jar.dropOfCream = &drop;
  // The cup fields exist only in these two slot types, hence the compile-time test. Hand cream
  // uses CreamSlot as well, so its cup is set by the first of the two lines.
  if constexpr (std::is_same_v<Slot, game::CreamSlot>) p.root->GetComponent<game::CreamSlot>()->creamCup = p.picture;
  if constexpr (std::is_same_v<Slot, game::OilSlot>) p.root->GetComponent<game::OilSlot>()->oilCup = p.picture;
  FinishTemplate(b, *p.root, engine::Json::array());
  // Moving the bundle does not move the tree: the scene is held by a unique_ptr, so pointers
  // between its components stay good.
  return {"tools", std::move(b)};
}

std::shared_ptr<engine::Texture> Brush() {
  ArtCanvas a(Box(24, 110));
  a.Box({12, 40}, {10, 80}, 4, Color(0.75f, 0.55f, 0.35f));
  a.Box({12, 92}, {22, 30}, 8, Color(0.45f, 0.8f, 0.6f));
  return a.Picture();
}

std::shared_ptr<engine::Texture> ShowerHead() {
  ArtCanvas a(Box(110, 110));
  a.Line({30, 30}, {60, 70}, 14, Color(0.7f, 0.72f, 0.8f));
  a.Circle({72, 80}, 28, Color(0.55f, 0.75f, 0.95f));
  // The four holes run down to the right across the head: (62, 70), (69, 65), (76, 60) and (83,
  // 55).
  for (int i = 0; i < 4; ++i) a.Circle({62.0f + 7 * i, 70.0f - 5 * i}, 3, Color(0.9f, 0.95f, 1));
  return a.Picture();
}

FolderBundle BrushSlot() {
  BundleContent b("brushslot");
  SlotParts p = MakeSlot<game::SlotOnTable, game::BrushOnTable, game::BrushActive>(b, game::Tool::brush, Brush());
  auto& brush = *p.toolRoot->GetComponent<game::BrushActive>();
  // Dragged upright on its side: the bristles (its tip) half a unit beside the finger.
  brush._posSpriteOnDrag = {0, 0};
  // The brush picture is 110 pixels high and its bristles end at y 107, which is 0.52 above the
  // centre. The point at 0.5 is thus just inside the tip and has to follow any change to the
  // drawing.
  brush.pointForOffset = &Child(p.picture->gameObject(), "tip", {0, 0.5f, 0});
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle ShowerSlot() {
  BundleContent b("showerslot");
  SlotParts p = MakeSlot<game::SlotOnTable, game::ShowerOnTable, game::ShowerActive>(b, game::Tool::shower, ShowerHead());
  auto& shower = *p.toolRoot->GetComponent<game::ShowerActive>();
  shower._angle = 0;
  shower._posWhenDrag = {0, 0};
  shower._posPointWhenDrag = {0, -0.6f};
  // The nozzle hangs on the tool, not on its picture. The head is drawn around (72, 80) in a
  // 110-pixel square, which is 0.17 and 0.25 from the centre, so this point lies on it.
  shower.pointForOffset = &Child(*p.toolRoot, "nozzle", {0.2f, 0.25f, 0});
  // The area is transparent both in its pixels and in its renderer colour, so it starts out
  // invisible. What the tool gets from it is a place and a size: 40 by 20 art units make 160 by 80
  // pixels, or 1.6 by 0.8 units at full scale.
  b.AddSprite("shower_area", Draw(40, 20, [](ArtCanvas& a) { a.Fill(Color(1, 1, 1, 0)); }));
  GameObject& area = Child(p.picture->gameObject(), "area", {0.2f, 0.2f, 0});
  auto& areaRenderer = area.AddComponent<engine::SpriteRenderer>();
  areaRenderer.sprite = b.SpriteNamed("shower_area");
  areaRenderer.color.a = 0;
  shower.showerArea = &areaRenderer;
  GameObject& dropObject = Child(*p.toolRoot, "water", {0, 0, 0});
  // Switched off like the cream drop, as it is the pattern for the water drops.
  dropObject.SetActive(false);
  b.AddSprite("shower_drop", Drop(Color(0.55f, 0.8f, 1, 0.9f)));
  auto& dropPicture = dropObject.AddComponent<engine::SpriteRenderer>();
  dropPicture.sprite = b.SpriteNamed("shower_drop");
  dropPicture.sortingOrder = 19;
  auto& drop = dropObject.AddComponent<game::DropOfWater>();
  drop.spriteRenderer = &dropPicture;
  shower.dropOfWater = &drop;
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

std::shared_ptr<engine::Texture> Bottle(Color body) {
  ArtCanvas a(Box(60, 100));
  a.Box({30, 36}, {50, 64}, 12, body);
  a.Box({30, 84}, {22, 28}, 6, Color(0.35f, 0.3f, 0.35f));
  return a.Picture();
}

std::shared_ptr<engine::Texture> File() {
  ArtCanvas a(Box(24, 120));
  a.Box({12, 60}, {14, 116}, 6, Color(0.95f, 0.75f, 0.8f));
  // Ten slanted grooves, 10 apart, the first from y 14 to 18 and the last from 104 to 108, which
  // keeps them inside the body that ends at 118.
  for (int i = 0; i < 10; ++i) a.Line({7, 14.0f + 10 * i}, {17, 18.0f + 10 * i}, 1.5f, Color(0.8f, 0.55f, 0.6f));
  return a.Picture();
}

// `open` is how far each handle leans from the middle at the top, so 14 puts the ends at x 21 and
// 49. The joint at the bottom stays in place, and the frames of the closing movement line up.
std::shared_ptr<engine::Texture> Clippers(float open) {
  ArtCanvas a(Box(70, 110));
  a.Line({35, 10}, {35 - open, 100}, 9, Color(0.72f, 0.74f, 0.8f));
  a.Line({35, 10}, {35 + open, 100}, 9, Color(0.62f, 0.64f, 0.7f));
  a.Circle({35, 12}, 8, Color(0.5f, 0.5f, 0.55f));
  return a.Picture();
}

std::shared_ptr<engine::Texture> PolishBrush() {
  ArtCanvas a(Box(40, 120));
  a.Box({20, 80}, {34, 70}, 10, Color(0.9f, 0.25f, 0.45f));
  a.Line({20, 44}, {20, 6}, 6, Color(0.3f, 0.3f, 0.35f));
  return a.Picture();
}

FolderBundle NailsFileSlot() {
  BundleContent b("nailsfileslot");
  SlotParts p = MakeSlot<game::SlotOnTable, game::NailsFileOnTable, game::NailsFileActive>(b, game::Tool::nailsfile, File());
  // This tool takes its working point as a plain offset, where the brush, the clippers and the
  // polish point at a child object.
  p.toolRoot->GetComponent<game::NailsFileActive>()->OffsetForPoint = {0, 0.5f};
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle ClippersSlot() {
  BundleContent b("nailscuttersslot");
  SlotParts p = MakeSlot<game::SlotOnTable, game::NailsCuttersOnTable, game::NailsCuttersActive>(
      b, game::Tool::nailscutters, Clippers(14));
  auto& cutters = *p.toolRoot->GetComponent<game::NailsCuttersActive>();
  // The resting picture is the sprite already on the renderer, opened to 14; the frames below go
  // on from there.
  cutters.defaultSprite = p.picture->sprite;
  for (int i = 0; i < 3; ++i) {
    const std::string frame = "nailscutters_frame" + std::to_string(i + 1);
    // The openings are 10, 6 and 2, so the frames played in order close the clippers. The order of
    // the list matters, as the frames carry no other sign of their place.
    b.AddSprite(frame, Clippers(10.0f - 4.0f * static_cast<float>(i)));
    cutters.cuttersStateSprite.push_back(b.SpriteNamed(frame));
  }
  cutters.timeInOnSpriteState = 0.15f;
  cutters.pointForOffset = &Child(p.picture->gameObject(), "tip", {0, 0.5f, 0});
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle PolishSlot() {
  BundleContent b("polishslot");
  SlotParts p = MakeSlot<game::SlotOnTable, game::PolishOnTable, game::PolishActive>(b, game::Tool::polish, PolishBrush());
  // The polish brush points down: its stroke ends at y 6 of 120, which is 0.54 below the centre,
  // so the offset is negative here.
  p.toolRoot->GetComponent<game::PolishActive>()->pointForOffset = &Child(p.picture->gameObject(), "tip", {0, -0.55f, 0});
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

std::shared_ptr<engine::Texture> Toothbrush() {
  ArtCanvas a(Box(24, 110));
  a.Box({12, 40}, {10, 80}, 4, Color(0.4f, 0.7f, 0.95f));
  a.Box({12, 92}, {20, 26}, 5, Color(0.97f, 0.97f, 1));
  return a.Picture();
}

std::shared_ptr<engine::Texture> Stick(Color c) {
  ArtCanvas a(Box(20, 100));
  a.Box({10, 50}, {12, 96}, 5, Color(0.55f, 0.38f, 0.2f));
  // The inner box is 4 smaller both ways, which leaves a dark edge 2 wide all round.
  a.Box({10, 50}, {8, 92}, 3, c);
  return a.Picture();
}

std::shared_ptr<engine::Texture> Lamp(Color c) {
  ArtCanvas a(Box(90, 90));
  a.Box({45, 28}, {20, 56}, 6, Color(0.5f, 0.5f, 0.6f));
  // The shade is centred at y 64 of 90, 19 pixels above the middle. TeethWhitenerSlot places its
  // lit overlay at 0.19 for that reason.
  a.Ellipse({45, 64}, {42, 24}, c);
  return a.Picture();
}

std::shared_ptr<engine::Texture> SprayBottle(Color c) {
  ArtCanvas a(Box(50, 90));
  // Only the body is drawn; the cap is a separate object in TeethFreshenerSlot, so it can be
  // handled apart from the bottle.
  a.Box({25, 36}, {44, 70}, 10, c);
  return a.Picture();
}

// The arms meet at the top and the tips are at the bottom, `open` to either side of x 20. The tips
// at y 6 of 110 are 0.49 below the centre, matching the tip point at -0.5 in TweezersSlot.
std::shared_ptr<engine::Texture> Tweezers(float open) {
  ArtCanvas a(Box(40, 110));
  a.Line({20, 106}, {20 - open, 6}, 6, Color(0.75f, 0.76f, 0.82f));
  a.Line({20, 106}, {20 + open, 6}, 6, Color(0.62f, 0.63f, 0.7f));
  return a.Picture();
}

FolderBundle TweezersSlot() {
  BundleContent b("tweezersslot");
  SlotParts p = MakeSlot<game::SlotOnTable, game::TweezerOnTable, game::TweezerActive>(b, game::Tool::tweezers, Tweezers(9));
  auto& tweezers = *p.toolRoot->GetComponent<game::TweezerActive>();
  tweezers.defaultSprite = p.picture->sprite;
  for (int i = 0; i < 2; ++i) {
    const std::string frame = "tweezers_frame" + std::to_string(i + 1);
    // The openings go 5, then 1, from the resting 9, so the two frames close the tweezers.
    b.AddSprite(frame, Tweezers(5.0f - 4.0f * static_cast<float>(i)));
    tweezers.tweezerStateSprite.push_back(b.SpriteNamed(frame));
  }
  tweezers.timeInOnSpriteState = 0.1f;
  // The picture sits beside the finger while dragged; its tips are the working point.
  tweezers.pointForOffset = &Child(p.picture->gameObject(), "tip", {0, -0.5f, 0});
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

std::shared_ptr<engine::Texture> Patch(Color c) {
  ArtCanvas a(Box(70, 40));
  a.Ellipse({35, 20}, {33, 18}, c);
  a.Ellipse({45, 26}, {12, 6}, Color(1, 1, 1, 0.35f));
  return a.Picture();
}

std::shared_ptr<engine::Texture> CucumberSlice() {
  ArtCanvas a(Box(56, 56));
  a.Circle({28, 28}, 27, Color(0.25f, 0.55f, 0.25f));
  a.Circle({28, 28}, 23, Color(0.75f, 0.92f, 0.6f));
  for (int k = 0; k < 6; ++k) {
    // 1.047 radians is about a sixth of a turn, so the six seeds form an even ring 11 from the
    // centre.
    const float angle = 1.047f * static_cast<float>(k);
    a.Circle({28 + 11 * std::cos(angle), 28 + 11 * std::sin(angle)}, 2.5f, Color(0.9f, 0.97f, 0.8f));
  }
  return a.Picture();
}

/// The patches and cucumber slots: the active tool holds the template of the piece it lays.
template <class Icon, class ToolT, class Piece>
FolderBundle EyeSlot(game::Tool tool, std::shared_ptr<engine::Texture> picture) {
  BundleContent b(std::string(game::ToolName(tool)) + "slot");
  SlotParts p = MakeSlot<game::SlotOnTable, Icon, ToolT>(b, tool, picture);
  auto& active = *p.toolRoot->GetComponent<ToolT>();
  GameObject& pieceObject = Child(*p.toolRoot, "piece", {0, 0, 0});
  pieceObject.SetActive(false);
  auto& piecePicture = pieceObject.AddComponent<engine::SpriteRenderer>();
  // The piece left on the face shares the sprite the tool starts with. Its order of 8 is above the
  // dark circles at 5 and the glasses at 6, and below the dragged tool at 20.
  piecePicture.sprite = p.picture->sprite;
  piecePicture.sortingOrder = 8;
  auto& piece = pieceObject.AddComponent<Piece>();
  piece.spriteRenderer = &piecePicture;
  piece.distanceFall = -2;
  active.healingBadCircle = &piece;
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle ToothbrushSlot() {
  BundleContent b("toothbrushslot");
  // The four teeth tools use SlotRequiringOpenMouth in place of the plain slot type.
  SlotParts p = MakeSlot<game::SlotRequiringOpenMouth, game::ToothbrushOnTable, game::ToothbrushActive>(
      b, game::Tool::toothbrush, Toothbrush());
  auto& brush = *p.toolRoot->GetComponent<game::ToothbrushActive>();
  brush.pointForOffset = &Child(p.picture->gameObject(), "tip", {0, 0.45f, 0});
  brush.countBubles = 4;
  brush.bubblesOffset = 0.2f;
  GameObject& paste = Child(p.picture->gameObject(), "paste", {0, 0.5f, 0});
  // Drawn with Draw but shown at full scale, because the parent picture's scale is 1: 5 by 3 art
  // units become 20 by 12 pixels, or 0.2 by 0.12 units. The small sizes of the bubble, the cap and
  // the lamp's light follow from the same sum.
  b.AddSprite("toothbrush_paste", Draw(5, 3, [](ArtCanvas& a) { a.Ellipse({2.5f, 1.5f}, {2.4f, 1.4f}, Color(0.9f, 1, 0.95f)); }));
  auto& pastePicture = paste.AddComponent<engine::SpriteRenderer>();
  pastePicture.sprite = b.SpriteNamed("toothbrush_paste");
  pastePicture.sortingOrder = 21;
  brush.paste = &pastePicture;
  GameObject& bubbleObject = Child(*p.toolRoot, "bubble", {0, 0, 0});
  bubbleObject.SetActive(false);
  b.AddSprite("toothbrush_bubble", Draw(3, 3, [](ArtCanvas& a) { a.Circle({1.5f, 1.5f}, 1.4f, Color(1, 1, 1, 0.85f)); }));
  auto& bubblePicture = bubbleObject.AddComponent<engine::SpriteRenderer>();
  bubblePicture.sprite = b.SpriteNamed("toothbrush_bubble");
  // Bubbles are drawn over the paste at 21 and the brush at 20.
  bubblePicture.sortingOrder = 22;
  auto& bubble = bubbleObject.AddComponent<game::Bubble>();
  bubble.spriteRenderer = &bubblePicture;
  bubble.lifeTime = 1.5f;
  bubble.distance = 0.6f;
  brush.bubble = &bubble;
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle ToothpickSlot() {
  BundleContent b("toothpickslot");
  SlotParts p = MakeSlot<game::SlotRequiringOpenMouth, game::ToothpickOnTable, game::ToothpickActive>(
      b, game::Tool::toothpick, Stick(Color(0.85f, 0.7f, 0.45f)));
  // The stick ends at y 98 of 100, which is 0.48 above its centre.
  p.toolRoot->GetComponent<game::ToothpickActive>()->pointForOffset = &Child(p.picture->gameObject(), "tip", {0, 0.48f, 0});
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle TeethWhitenerSlot() {
  BundleContent b("teethwhitenerslot");
  SlotParts p = MakeSlot<game::SlotRequiringOpenMouth, game::TeethWhitenerOnTable, game::TeethWhitenerActive>(
      b, game::Tool::teethwhitener, Lamp(Color(0.6f, 0.55f, 0.95f)));
  auto& lamp = *p.toolRoot->GetComponent<game::TeethWhitenerActive>();
  GameObject& lit = Child(p.picture->gameObject(), "lit", {0, 0.19f, 0});
  b.AddSprite("teethwhitener_lit", Draw(22, 12, [](ArtCanvas& a) { a.Ellipse({11, 6}, {10.5f, 5.5f}, Color(0.85f, 0.95f, 1, 0.8f)); }));
  auto& litPicture = lit.AddComponent<engine::SpriteRenderer>();
  litPicture.sprite = b.SpriteNamed("teethwhitener_lit");
  litPicture.sortingOrder = 21;
  lamp.teethwhitener_on = &litPicture;
  GameObject& rays = Child(*p.toolRoot, "rays", {0, -0.55f, 0});
  // The renderer is left without a sprite; the frames ray_1 to ray_3 are in the atlas made by
  // TeethAtlas. The same object is the lamp's working point, so moving the rays also moves the
  // place where the lamp works.
  auto& raysPicture = rays.AddComponent<engine::SpriteRenderer>();
  raysPicture.sortingOrder = 19;
  lamp.raysRenderer = &raysPicture;
  lamp.pointForOffset = &rays;
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

FolderBundle TeethFreshenerSlot() {
  BundleContent b("teethfreshenerslot");
  SlotParts p = MakeSlot<game::SlotRequiringOpenMouth, game::TeethFreshenerOnTable, game::TeethFreshenerActive>(
      b, game::Tool::teethfreshener, SprayBottle(Color(0.45f, 0.8f, 0.7f)));
  auto& spray = *p.toolRoot->GetComponent<game::TeethFreshenerActive>();
  GameObject& cap = Child(p.picture->gameObject(), "cap", {0, 0.32f, 0});
  b.AddSprite("teethfreshener_cap", Draw(5, 4, [](ArtCanvas& a) { a.Box({2.5f, 2}, {5, 4}, 1, Color(0.3f, 0.3f, 0.35f)); }));
  auto& capPicture = cap.AddComponent<engine::SpriteRenderer>();
  capPicture.sprite = b.SpriteNamed("teethfreshener_cap");
  capPicture.sortingOrder = 21;
  spray.freshenerCap = &capPicture;
  // As with the lamp, one object is both the working point and the place of the effect, and its
  // frames spray_1 to spray_3 come from the kit atlas. It lies to the upper left of the bottle.
  GameObject& cloud = Child(*p.toolRoot, "cloud", {-0.45f, 0.55f, 0});
  auto& cloudPicture = cloud.AddComponent<engine::SpriteRenderer>();
  cloudPicture.sortingOrder = 19;
  spray.spraysRenderer = &cloudPicture;
  spray.pointForOffset = &cloud;
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

template <class Icon, class ToolT>
FolderBundle TouchSlot(game::Tool tool, std::shared_ptr<engine::Texture> picture) {
  // For a tool that needs nothing beyond the common slot; the cotton pad is made this way.
  BundleContent b(std::string(game::ToolName(tool)) + "slot");
  SlotParts p = MakeSlot<game::SlotOnTable, Icon, ToolT>(b, tool, std::move(picture));
  FinishTemplate(b, *p.root, engine::Json::array());
  return {"tools", std::move(b)};
}

/// A kit atlas: the sprites the kit's tools look up, in the kit's colour.
std::shared_ptr<engine::SpriteAtlas> KitAtlas(BundleContent& b, const std::string& name, float hue) {
  AtlasBuilder atlas;
  // The kit's colours come from its hue: a pale body and a stronger, darker lid. The whole set of
  // pictures is added whichever tools the kit offers, so a kit's pages can be changed without
  // touching its atlas. Names must stay equal in all kits, since the tools look the pictures up by
  // name.
  const Color body = Hsv(hue, 0.35f, 0.98f), lid = Hsv(hue, 0.6f, 0.8f);
  atlas.Add("cream", Jar(body, lid));
  atlas.Add("cream_active", Jar(body, lid));
  atlas.Add("cream_drop", Drop(Color(1, 1, 1)));
  atlas.Add("cotton", Pad(Hsv(hue, 0.08f, 1)));
  atlas.Add("cotton_active", Pad(Hsv(hue, 0.12f, 1)));
  atlas.Add("miska_maska", Draw(32, 32, [hue](ArtCanvas& a) {
    a.Box({16, 16}, {30, 30}, 8, Color(1, 0.97f, 0.98f));
    a.Ellipse({16, 16}, {10, 12}, Hsv(hue, 0.4f, 0.85f));
  }));
  atlas.Add("oil", Bottle(Hsv(hue + 0.1f, 0.5f, 0.95f)));
  atlas.Add("oil_active", Bottle(Hsv(hue + 0.1f, 0.5f, 0.95f)));
  atlas.Add("oil_drop", Drop(Color(1, 0.9f, 0.4f)));
  atlas.Add("oil_lid", Draw(22, 28, [](ArtCanvas& a) { a.Box({11, 14}, {20, 26}, 5, Color(0.3f, 0.25f, 0.3f)); }));
  atlas.Add("nailsfile", File());
  atlas.Add("patch", Patch(Hsv(hue, 0.3f, 1)));
  atlas.Add("patch_active", Patch(Hsv(hue, 0.3f, 1)));
  atlas.Add("cucumber", CucumberSlice());
  atlas.Add("cucumber_active", CucumberSlice());
  atlas.AddTo(b, name);
  // Returns the very object the bundle keeps. The builder tells assets apart by address, so a kit
  // field must hold this atlas and not a copy.
  return b.AtlasNamed(name);
}

/// The teeth kit's atlas: the tools' pictures and the frames of the lamp's rays and the spray's cloud.
std::shared_ptr<engine::SpriteAtlas> TeethAtlas(BundleContent& b, const std::string& name) {
  AtlasBuilder atlas;
  atlas.Add("toothpaste", Draw(12, 30, [](ArtCanvas& a) {
    a.Box({6, 13}, {11, 24}, 3, Color(0.95f, 0.97f, 1));
    a.Box({6, 27}, {6, 5}, 1, Color(0.3f, 0.6f, 0.95f));
  }));
  atlas.Add("toothbrush", Toothbrush());
  atlas.Add("toothpick", Stick(Color(0.9f, 0.75f, 0.5f)));
  atlas.Add("teethwhitener", Lamp(Color(0.55f, 0.75f, 1)));
  atlas.Add("teethfreshener", SprayBottle(Color(0.4f, 0.85f, 0.75f)));
  for (int i = 1; i <= 3; ++i) {
    // The spread is 14, 18 and 22 for the three frames, so the beam widens at its foot until it
    // fills the 22-wide picture, while its top stays at the same point.
    const float spread = 10.0f + 4.0f * static_cast<float>(i);
    atlas.Add("ray_" + std::to_string(i), Draw(22, 22, [spread](ArtCanvas& a) {
      a.Triangle({11, 22}, {11 - spread / 2, 0}, {11 + spread / 2, 0}, Color(0.8f, 0.9f, 1, 0.55f));
    }));
    atlas.Add("spray_" + std::to_string(i), Draw(18, 14, [i](ArtCanvas& a) {
      // The frames have 3, 4 and 5 puffs, so the cloud grows. Odd puffs sit 2 higher, which breaks
      // up the straight row.
      for (int k = 0; k < 2 + i; ++k) a.Circle({4.0f + 3.5f * static_cast<float>(k), 7.0f + static_cast<float>((k % 2) * 2)}, 3, Color(0.7f, 1, 0.85f, 0.6f));
    }));
  }
  atlas.AddTo(b, name);
  return b.AtlasNamed(name);
}

game::SkinCareKit Kit(std::shared_ptr<engine::SpriteAtlas> atlas, std::vector<std::vector<game::Tool>> pages,
                     std::shared_ptr<engine::Sprite> mask = nullptr) {
  game::SkinCareKit kit;
  kit.atlas = std::move(atlas);
  kit.mask = std::move(mask);
  // Each inner list becomes one page of the table, in the order given. The lists came by value, so
  // they can be moved out of here.
  for (auto& page : pages) kit.toolsGroups.push_back({std::move(page)});
  return kit;
}

FolderBundle CareSettingsBundle() {
  // The order of work is blemishes, backgrounds, mask, hand, jaw, food, smell, hairs and dark
  // circles, then the atlases, and at the end the CareDesignerData record that refers to them. A
  // new template belongs before that record.
  BundleContent b(game::CareDesignerData::kBundle);
  // The blemish templates, drawn fine and shown at a quarter scale (the care doll is seen close up).
  auto spot = [&b](const std::string& name, std::shared_ptr<engine::Texture> picture, float margin, auto component) {
    // Shared builder for the single-picture blemishes. `component` adds the concrete type and
    // returns it as BadOnFace, so the common fields are set in one place. The returned root is
    // what the settings record will point at.
    b.AddSprite(name + "_sprite", std::move(picture));
    GameObject& root = b.NewTemplate(name);
    root.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = b.SpriteNamed(name + "_sprite");
    // Order 5 lies above the mouth pictures and the mask at 4 and below the glasses at 6.
    renderer.sortingOrder = 5;
    auto& bad = component(root);
    bad.spriteRenderer = &renderer;
    bad.boxAreaSize = {margin, margin};
    FinishTemplate(b, root, engine::Json::array());
    return &root;
  };
  // A spot 9 art units wide is 36 pixels, or 0.36 units, and 0.09 after the quarter scale.
  GameObject* acne = spot("acne", Draw(9, 9, [](ArtCanvas& a) {
    a.Circle({4.5f, 4.5f}, 4.2f, Color(0.9f, 0.42f, 0.42f));
    a.Circle({3.8f, 5.2f}, 1.6f, Color(1, 0.75f, 0.7f));
  }), 0.12f, [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::Acne>(); });
  // Both dirt templates use the same component type and differ in picture: this one is 0.3 units
  // wide, as wide as the forehead area, the next one 0.16.
  GameObject* dirtUp = spot("dirtUp", Draw(30, 14, [](ArtCanvas& a) {
    a.Ellipse({15, 7}, {14, 6}, Color(0.55f, 0.42f, 0.3f, 0.85f));
    a.Circle({9, 8}, 3, Color(0.45f, 0.33f, 0.22f, 0.9f));
  }), 0.12f, [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::Dirt>(); });
  GameObject* dirtDown = spot("dirtDown", Draw(16, 12, [](ArtCanvas& a) {
    a.Ellipse({8, 6}, {7.5f, 5.5f}, Color(0.5f, 0.38f, 0.28f, 0.85f));
  }), 0.12f, [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::Dirt>(); });

  // The backgrounds are plain sprites without a template. At 432 by 768 pixels they measure 4.32
  // by 7.68 units.
  b.AddSprite("dollBG", Draw(108, 192, [](ArtCanvas& a) {
    a.VerticalGradient(Color(0.85f, 0.93f, 0.98f), Color(0.99f, 0.9f, 0.95f));
    a.Box({54, 20}, {108, 40}, 0, Color(0.96f, 0.84f, 0.9f));
  }));
  b.AddSprite("handBG", Draw(108, 192, [](ArtCanvas& a) {
    a.VerticalGradient(Color(0.95f, 0.88f, 0.98f), Color(0.99f, 0.95f, 0.9f));
  }));

  // The face mask: its picture comes with the kit; this template shows it and takes the strokes.
  GameObject& maskRoot = b.NewTemplate("mask");
  auto& maskRenderer = maskRoot.AddComponent<engine::SpriteRenderer>();
  maskRenderer.sortingOrder = 4;
  auto& capsule = maskRoot.AddComponent<engine::CapsuleCollider2D>();
  // The mask picture of 200 by 230 pixels is 1.0 by 1.15 units at the doll's 200 pixels a unit, so
  // the capsule is as wide and slightly taller.
  capsule.SetSize({1.0f, 1.2f});
  auto& mask = maskRoot.AddComponent<game::Mask>();
  mask.spriteRenderer = &maskRenderer;
  mask.capsuleCollider2D = &capsule;
  // The colouring component and the mask share one renderer, so both act on the same picture.
  maskRoot.AddComponent<game::ColoringRawImage>().maskSprite = &maskRenderer;
  FinishTemplate(b, maskRoot, engine::Json::array());
  // Drawn at one pixel per unit, because the doll's pixelsPerUnit of 200 counts on a picture 200
  // pixels wide.
  ArtCanvas maskPicture(Box(200, 230));
  maskPicture.Ellipse({100, 115}, {96, 112}, Color(0.62f, 0.86f, 0.62f, 0.88f));
  // The two clear ellipses are centred 38 pixels from the middle, which is 0.19 units at 200
  // pixels a unit, the distance of the doll's eyes.
  maskPicture.Ellipse({62, 130}, {22, 14}, Color(0, 0, 0, 0));
  maskPicture.Ellipse({138, 130}, {22, 14}, Color(0, 0, 0, 0));
  b.AddSprite("mask_green", maskPicture.Picture());

  // The hand of the nail game with its flaws: a rash, pus by two nails, a scratched and two broken nails.
  GameObject& hand = b.NewTemplate("hand");
  b.AddSprite("hand_picture", Draw(360, 480, [](ArtCanvas& a) {
    const Color skin(0.98f, 0.84f, 0.74f), nail(1, 0.92f, 0.9f);
    a.Box({180, 120}, {250, 230}, 60, skin);
    for (int f = 0; f < 4; ++f) {
      // The fingers are centred at x 90, 150, 210 and 270. Their nails, and the thumb's nail
      // further down, have matching positions in nailAt, so change both together.
      const float x = 90 + 60.0f * static_cast<float>(f);
      a.Box({x, 300}, {52, 250}, 26, skin);
      a.Box({x, 390}, {36, 52}, 16, nail);
    }
    a.Box({40, 200}, {48, 170}, 24, skin);
    a.Box({40, 255}, {32, 44}, 14, nail);
  }));
  GameObject& handPictureObject = Child(hand, "picture", {0, 0, 0});
  // Only the children are scaled down, not the hand root, so positions under the hand are in its
  // full units.
  handPictureObject.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
  auto& handPicture = handPictureObject.AddComponent<engine::SpriteRenderer>();
  handPicture.sprite = b.SpriteNamed("hand_picture");
  handPicture.sortingOrder = 1;
  auto& handComponent = hand.AddComponent<game::Hand>();
  // Each place is a drawn nail measured from the middle (180, 240) of the picture, divided by 100:
  // the first finger's nail at (90, 390) gives (-0.9, 1.5) and the thumb's at (40, 255) gives
  // (-1.4, 0.15).
  const std::vector<Vec2> nailAt = {{-0.9f, 1.5f}, {-0.3f, 1.5f}, {0.3f, 1.5f}, {0.9f, 1.5f}, {-1.4f, 0.15f}};
  for (size_t i = 0; i < nailAt.size(); ++i) {
    GameObject& n = Child(hand, "nail" + std::to_string(i), {nailAt[i].x, nailAt[i].y, 0});
    n.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
    auto& r = n.AddComponent<engine::SpriteRenderer>();
    // The nails have no sprite in the template; the nail kit further down brings the polish
    // pictures. Order 6 keeps them under the flaws at 7.
    r.sortingOrder = 6;
    auto& nail = n.AddComponent<game::Nail>();
    nail.spriteRenderer = &r;
    nail.brushSize = 40;
    nail.boxAreaSize = {0.05f, 0.05f};
    // The list runs over the fingers from left to right, with the thumb last.
    handComponent.nails.push_back(&nail);
  }
  // Does for the hand what `spot` does for the face, but the flaw becomes a child of the hand. It
  // is therefore saved with the hand's template and has no FinishTemplate call of its own.
  auto flaw = [&](const std::string& name, Vec2 at, std::shared_ptr<engine::Texture> picture, auto add) -> game::BadOnFace& {
    GameObject& o = Child(hand, name, {at.x, at.y, 0});
    o.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
    if (!b.Has(name + "_sprite")) b.AddSprite(name + "_sprite", std::move(picture));
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = b.SpriteNamed(name + "_sprite");
    r.sortingOrder = 7;
    game::BadOnFace& bad = add(o);
    bad.spriteRenderer = &r;
    bad.boxAreaSize = {0.1f, 0.1f};
    return bad;
  };
  auto spotPicture = [](Color c) {
    return Draw(40, 30, [c](ArtCanvas& a) {
      // Four spots in a zigzag at x 8, 16, 24 and 32, with y going 12, 16, 12, 16.
      for (int i = 0; i < 4; ++i) a.Circle({8.0f + 8 * i, 12.0f + 4 * (i % 2)}, 5, c);
    });
  };
  flaw("rash", {0.2f, -0.6f}, spotPicture(Color(0.95f, 0.45f, 0.45f, 0.8f)),
       [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::Rash>(); });
  // The x values of the two pus spots are those of the second and fourth finger. The nails are
  // 0.52 high around y 1.5, so a spot centred at 1.1 is just below the nail's edge at 1.24.
  flaw("pus1", {-0.3f, 1.1f}, Draw(20, 16, [](ArtCanvas& a) { a.Ellipse({10, 8}, {9, 7}, Color(0.95f, 0.9f, 0.5f)); }),
       [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::NailPus>(); });
  flaw("pus2", {0.9f, 1.1f}, Draw(20, 16, [](ArtCanvas& a) { a.Ellipse({10, 8}, {9, 7}, Color(0.95f, 0.88f, 0.45f)); }),
       [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::NailPus>(); });
  flaw("scratch", {0.3f, 1.85f}, Draw(34, 10, [](ArtCanvas& a) { a.Line({2, 5}, {32, 6}, 3, Color(0.75f, 0.5f, 0.5f)); }),
       [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::Scratch>(); });
  for (int k = 0; k < 2; ++k) {
    const std::string name = "broken" + std::to_string(k);
    // The function passed in adds a BrokenNail, so the cast back from BadOnFace is exact. It is
    // needed to reach nailParts, which the common type does not offer here.
    auto& broken = static_cast<game::BrokenNail&>(
        flaw(name, {k == 0 ? -0.9f : 0.9f, 1.95f},
             Draw(36, 30, [](ArtCanvas& a) { a.Triangle({2, 2}, {34, 2}, {20, 28}, Color(1, 0.92f, 0.9f)); }),
             [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::BrokenNail>(); }));
    for (int part = 0; part < 2; ++part) {
      const std::string partName = name + "_part" + std::to_string(part);
      b.AddSprite(partName, Draw(36, 30, [part](ArtCanvas& a) {
        // The tip is at 10 for part 0 and 18 for part 1, against 28 for the whole broken piece, so
        // both parts are lower than it.
        a.Triangle({2, 2}, {34, 2}, {18, 10.0f + 8 * part}, Color(1, 0.92f, 0.9f));
      }));
      broken.nailParts.push_back(b.SpriteNamed(partName));
    }
  }
  // Comes after the nail and flaw lists are filled, so the template is complete when handed over.
  FinishTemplate(b, hand, engine::Json::array());

  // The open jaw of the teeth game: two rows of six teeth (upper 1 to 6, lower 7 to 12, left to right),
  // some of them brown or yellow, under the doll's jaw point. Its units are world units.
  auto toothPicture = [](Color c) {
    return Draw(5, 8, [c](ArtCanvas& a) { a.Box({2.5f, 4}, {4.6f, 7.6f}, 1.6f, c); });
  };
  const Color white(0.98f, 0.98f, 0.95f), brown(0.6f, 0.42f, 0.25f), yellow(0.95f, 0.85f, 0.35f);
  // Filled tooth by tooth in the loop below and packed once at the end.
  AtlasBuilder teethPictures;
  GameObject& jaw = b.NewTemplate("jaw");
  // The scale is on the root here, so it also applies to the rows and teeth: the row offset of 0.2
  // is 0.05 outside the jaw.
  jaw.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
  b.AddSprite("jaw_picture", Draw(36, 22, [](ArtCanvas& a) { a.Ellipse({18, 11}, {17.5f, 10.5f}, Color(0.55f, 0.12f, 0.18f)); }));
  auto& jawPicture = jaw.AddComponent<engine::SpriteRenderer>();
  jawPicture.sprite = b.SpriteNamed("jaw_picture");
  jawPicture.sortingOrder = 4;
  auto& jawComponent = jaw.AddComponent<game::Jaw>();
  b.AddSprite("tooth_white", toothPicture(white));
  b.AddSprite("tooth_brown", toothPicture(brown));
  b.AddSprite("tooth_yellow", toothPicture(yellow));
  // Keys are tooth numbers from 1 to 12. A number that is not listed stays healthy.
  const std::map<int, game::ToothDiseaseType> diseased = {{2, game::ToothDiseaseType::Brown},
                                                         {3, game::ToothDiseaseType::Brown},
                                                         {4, game::ToothDiseaseType::Yellow},
                                                         {8, game::ToothDiseaseType::Yellow},
                                                         {9, game::ToothDiseaseType::Brown},
                                                         {10, game::ToothDiseaseType::Brown}};
  for (int row = 0; row < 2; ++row) {
    GameObject& rowObject = Child(jaw, row == 0 ? "upper" : "lower", {0, row == 0 ? 0.2f : -0.2f, 0});
    for (int i = 0; i < 6; ++i) {
      // The second tooth of the lower row, row 1 and i 1, gets number 8, which is one of the
      // yellow ones.
      const int number = row * 6 + i + 1;
      // Six teeth with a step of 0.19 run from -0.475 to 0.475, centred on the row. A tooth is
      // 0.184 wide as drawn, so neighbours almost touch.
      GameObject& tooth = Child(rowObject, "tooth (" + std::to_string(number) + ")", {-0.475f + 0.19f * static_cast<float>(i), 0, 0});
      auto& healthy = tooth.AddComponent<engine::SpriteRenderer>();
      healthy.sprite = b.SpriteNamed("tooth_white");
      healthy.sortingOrder = 5;
      const auto found = diseased.find(number);
      // A healthy tooth is finished with its white picture and gets no collider or disease.
      if (found == diseased.end()) continue;
      const bool isYellow = found->second == game::ToothDiseaseType::Yellow;
      GameObject& sick = Child(tooth, "disease", {0, 0, 0});
      auto& sickPicture = sick.AddComponent<engine::SpriteRenderer>();
      sickPicture.sprite = b.SpriteNamed(isYellow ? "tooth_yellow" : "tooth_brown");
      // The sick picture lies exactly over the white one at order 5 and hides it as long as it is
      // shown.
      sickPicture.sortingOrder = 6;
      auto& box = sick.AddComponent<engine::BoxCollider2D>();
      // The size of the tooth picture: 5 by 8 art units are 20 by 32 pixels, or 0.2 by 0.32 units.
      box.SetSize({0.2f, 0.32f});
      // The conditional needs one common type, so both arms are cast to BadTooth. Only the chosen
      // arm runs, and the object gets a single disease component.
      game::BadTooth& bad = isYellow ? static_cast<game::BadTooth&>(sick.AddComponent<game::YellowTooth>())
                                     : static_cast<game::BadTooth&>(sick.AddComponent<game::Caries>());
      bad.spriteRenderer = &sickPicture;
      bad.toothDiseaseType = found->second;
      bad.boxCollider = &box;
      bad.boxAreaSize = {0.02f, 0.02f};
      jawComponent.badTeeth.push_back(&bad);
      // The jaw's atlas gives each diseased tooth its own picture (a darker spot on the brown ones).
      const std::string atlasName = std::string("tooth_") + (isYellow ? "yellow_" : "brown_") + std::to_string(number);
      teethPictures.Add(atlasName, Draw(5, 8, [isYellow, brown, yellow](ArtCanvas& a) {
        a.Box({2.5f, 4}, {4.6f, 7.6f}, 1.6f, isYellow ? yellow : brown);
        if (!isYellow) a.Circle({2.5f, 3}, 1.2f, Color(0.35f, 0.22f, 0.12f));
      }));
    }
  }
  // Packing waits until after both rows, because AddTo lays out the entries present at that
  // moment.
  teethPictures.AddTo(b, "jawTeeth");
  jawComponent.spriteAtlas = b.AtlasNamed("jawTeeth");
  FinishTemplate(b, jaw, engine::Json::array());

  GameObject& food = b.NewTemplate("food");
  auto& foodPicture = food.AddComponent<engine::SpriteRenderer>();
  // Order 7 puts the food over the diseased teeth at 6.
  foodPicture.sortingOrder = 7;
  auto& foodComponent = food.AddComponent<game::FoodInTooth>();
  foodComponent.spriteRenderer = &foodPicture;
  foodComponent.fallHeight = 3;
  foodComponent.jumpPower = 1;
  for (int k = 0; k < 2; ++k) {
    const std::string name = "food" + std::to_string(k);
    // The food root keeps scale 1, so 3 art units, 12 pixels, show as 0.12 units.
    b.AddSprite(name, Draw(3, 3, [k](ArtCanvas& a) {
      a.Circle({1.5f, 1.5f}, 1.4f, k == 0 ? Color(0.4f, 0.7f, 0.3f) : Color(0.85f, 0.55f, 0.3f));
    }));
    foodComponent.foodSprites.push_back(b.SpriteNamed(name));
  }
  // The template starts with the first food picture; front() relies on the loop above having added
  // at least one.
  foodPicture.sprite = foodComponent.foodSprites.front();
  FinishTemplate(b, food, engine::Json::array());

  GameObject* badSmell = spot("badSmell", Draw(20, 14, [](ArtCanvas& a) {
    // Four overlapping puffs, every second one 2 higher.
    for (int k = 0; k < 4; ++k) a.Circle({4.0f + 4 * static_cast<float>(k), 7.0f + static_cast<float>(k % 2) * 2}, 3.5f, Color(0.6f, 0.75f, 0.3f, 0.55f));
  }), 0, [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::BadSmell>(); });

  // Stray eyebrow hairs: three short strokes above each eyebrow, two pinches each.
  b.AddSprite("hair", Draw(2, 7, [](ArtCanvas& a) { a.Line({1, 0.5f}, {1, 6.5f}, 1, Color(0.2f, 0.14f, 0.1f)); }));
  // Builds one eyebrow's group as its own template. Both groups share the "hair" sprite, so that
  // is added once before the first call.
  auto hairs = [&b](const std::string& name, game::SidesEnum side, float lean) -> GameObject& {
    GameObject& group = b.NewTemplate(name);
    group.transform().SetLocalScale({1 / kFine, 1 / kFine, 1});
    group.AddComponent<game::EyebrowHairs>().side = side;
    for (int k = 0; k < 3; ++k) {
      // The hairs stand at x -0.5, 0 and 0.5 and y 0.35 in the group, which the root's scale turns
      // into -0.125, 0 and 0.125 at 0.0875.
      GameObject& hairObject = Child(group, "hair" + std::to_string(k), {-0.5f + 0.5f * static_cast<float>(k), 0.35f, 0});
      // The middle hair stays upright. A lean of 12 turns the three by -12, 0 and 12 degrees, and
      // -12 gives the reverse, so the eyebrows mirror each other.
      hairObject.transform().SetLocalEulerAngles({0, 0, lean * static_cast<float>(k - 1)});
      auto& r = hairObject.AddComponent<engine::SpriteRenderer>();
      r.sprite = b.SpriteNamed("hair");
      r.sortingOrder = 5;
      auto& hair = hairObject.AddComponent<game::EyebrowHair>();
      hair.spriteRenderer = &r;
      hair.hitsToDestroy = 2;
      hair.boxAreaSize = {0.06f, 0.04f};
      hair.fallDistance = 3;
    }
    FinishTemplate(b, group, engine::Json::array());
    return group;
  };
  GameObject& leftHairs = hairs("leftHairs", game::SidesEnum::LeftSide, 12);
  GameObject& rightHairs = hairs("rightHairs", game::SidesEnum::RightSide, -12);

  // The dark circles under both eyes; the patches and slices go on the doll's two eye points.
  GameObject* badCircle = spot("darkCircles", Draw(60, 12, [](ArtCanvas& a) {
    // Centres at 11 and 49 in a width of 60 are 19 from the middle, so the ellipses fall at x
    // -0.19 and 0.19, under the eyes, when the picture is placed at the centred point.
    for (float x : {11.0f, 49.0f}) a.Ellipse({x, 6}, {10, 4.5f}, Color(0.45f, 0.35f, 0.5f, 0.45f));
  }), 0.35f, [](GameObject& o) -> game::BadOnFace& { return o.AddComponent<game::BadCircle>(); });

  auto atlasA = KitAtlas(b, "kitSkinMint", 0.4f);
  auto atlasB = KitAtlas(b, "kitSkinRose", 0.95f);
  // The record is itself a template, with one component that points at the templates, sprites and
  // atlases made above.
  GameObject& root = b.NewTemplate(game::CareDesignerData::kAsset);
  auto& data = root.AddComponent<game::CareDesignerData>();
  // The inner lists are table pages, and their tools must have different places in TableX. Only
  // the first kit passes a mask; the other two keep the null default.
  data.commonKits = {Kit(atlasA, {{game::Tool::cream, game::Tool::cotton}, {game::Tool::brush, game::Tool::shower}},
                         b.SpriteNamed("mask_green")),
                     Kit(atlasB, {{game::Tool::cotton, game::Tool::tweezers}, {game::Tool::patches, game::Tool::cream}}),
                     Kit(KitAtlas(b, "kitSkinLime", 0.25f), {{game::Tool::cucumber, game::Tool::cotton}})};
  data.badCircle = badCircle;
  data.leftHairs = &leftHairs;
  data.rightHairs = &rightHairs;
  data.mask = &maskRoot;
  data.handPrefab = &hand;
  auto atlasNails = KitAtlas(b, "kitNailsBerry", 0.9f);
  game::NailsCareKit nails;
  // The nail and teeth kits are separate types from the skin kit, so their atlas and pages are
  // filled in directly and not through Kit.
  nails.atlas = atlasNails;
  nails.toolsGroups = {{{game::Tool::handcream, game::Tool::nailsoil, game::Tool::nailsfile}},
                       {{game::Tool::nailscutters, game::Tool::polish}}};
  for (int i = 0; i < 2; ++i) {
    const std::string polish = "polish" + std::to_string(i);
    b.AddSprite(polish, Draw(40, 52, [i](ArtCanvas& a) {
      // The hue is 0.92 for the first polish and 0.62 for the second. At 0.4 by 0.52 units after a
      // quarter scale, the picture is slightly wider than the 0.36 by 0.52 nail drawn on the hand.
      a.Box({20, 26}, {36, 50}, 16, Hsv(0.92f - 0.3f * static_cast<float>(i), 0.7f, 0.95f));
      a.Ellipse({13, 36}, {4, 8}, Color(1, 1, 1, 0.6f));
    }));
    nails.nails.push_back(b.SpriteNamed(polish));
  }
  data.nailsCareKits = {nails};
  game::TeethCareKit teeth;
  teeth.atlas = TeethAtlas(b, "kitTeeth");
  teeth.toolsGroups = {{{game::Tool::toothbrush, game::Tool::toothpick}},
                       {{game::Tool::teethwhitener, game::Tool::teethfreshener}}};
  data.teethCareKits = {teeth};
  data.jaw = &jaw;
  data.food = &food;
  data.minCountOfFood = 2;
  data.maxCountOfFood = 4;
  data.badSmell = badSmell;
  data.acne = acne;
  data.dirtUp = dirtUp;
  data.dirtDown = dirtDown;
  data.minCountOfAcne = 3;
  data.maxCountOfAcne = 4;
  data.dollBG = b.SpriteNamed("dollBG");
  data.handBG = b.SpriteNamed("handBG");
  // Last, once the fields are set and the templates they point at have been finished.
  FinishTemplate(b, root, engine::Json::array());
  return {game::CareDesignerData::kFolder, std::move(b)};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. It names the same sixteen tools for which MakeCareBundles makes slots, though in another
// order, so a new tool has to be added in both places.
const std::vector<game::Tool>& CareSlotTools() {
  static const std::vector<game::Tool> kTools = {game::Tool::cream, game::Tool::cotton, game::Tool::brush,
                                                 game::Tool::shower, game::Tool::handcream, game::Tool::nailsoil,
                                                 game::Tool::nailsfile, game::Tool::nailscutters, game::Tool::polish,
                                                 game::Tool::toothbrush, game::Tool::toothpick,
                                                 game::Tool::teethwhitener, game::Tool::teethfreshener,
                                                 game::Tool::tweezers, game::Tool::patches, game::Tool::cucumber};
  return kTools;
}

// Returns one bundle for each of the sixteen tools and the settings bundle at the end. The slot
// bundles do not depend on each other: each draws its own pictures and has its own scene. A tool
// named on a kit page needs its slot made here.
std::vector<FolderBundle> MakeCareBundles() {
  std::vector<FolderBundle> out;
  out.push_back(DropSlot<game::CreamSlot, game::CreamOnTable, game::CreamActive>(
      game::Tool::cream, Color(1, 0.92f, 0.95f), Color(0.9f, 0.5f, 0.65f)));
  out.push_back(TouchSlot<game::CottonOnTable, game::CottonActive>(game::Tool::cotton, Pad(Color(1, 1, 1))));
  out.push_back(BrushSlot());
  out.push_back(DropSlot<game::CreamSlot, game::HandCreamOnTable, game::CreamActive>(
      game::Tool::handcream, Color(1, 0.95f, 0.85f), Color(0.85f, 0.6f, 0.4f)));
  out.push_back(DropSlot<game::OilSlot, game::OilOnTable, game::OilActive>(game::Tool::nailsoil, Color(1, 0.85f, 0.45f),
                                                                           Color(0.35f, 0.3f, 0.35f)));
  out.push_back(NailsFileSlot());
  out.push_back(ClippersSlot());
  out.push_back(PolishSlot());
  out.push_back(ShowerSlot());
  out.push_back(TweezersSlot());
  out.push_back(EyeSlot<game::PatchesOnTable, game::PatchesActive, game::HealingPatches>(
      game::Tool::patches, Patch(Color(0.85f, 0.9f, 1))));
  out.push_back(EyeSlot<game::CucumberOnTable, game::CucumberActive, game::HealingCucumber>(game::Tool::cucumber,
                                                                                          CucumberSlice()));
  out.push_back(ToothbrushSlot());
  out.push_back(ToothpickSlot());
  out.push_back(TeethWhitenerSlot());
  out.push_back(TeethFreshenerSlot());
  out.push_back(CareSettingsBundle());
  return out;
}

}  // namespace contentgen
