/*
 * Turns a doll's look into pictures: a skeleton with its atlas, a flat portrait, and a preview for
 * each wardrobe item. All three run the same PartDraw functions in one set of doll units, with y
 * growing upwards from the feet. AddSkeleton renders every part on its own canvas and hangs it on
 * a bone, while Portrait paints the worn parts straight onto one canvas. Both sort by layer, so
 * the two agree on what covers what.
 */
#include "tools/contentgen/DollBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/SkeletonBuilder.h"
#include "tools/contentgen/AtlasBuilder.h"

namespace contentgen {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Bone origins in doll units: the body bone sits at the hips, the head bone at the neck.
constexpr Vec2 kBodyOrigin{0, 270};
constexpr Vec2 kHeadOrigin{0, 430};

// Takes two opposite corners and converts them to origin and size: R(-84, 0, 84, 452) is 168 wide
// and 452 high.
Rect R(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

/// A slot of the bare doll (skin and underwear); the parser skips these names.
struct BodySlot {
  std::string name;
  Layer layer;
  bool onHead;
  // Becomes the extent of the slot's canvas, so it has to enclose everything that draw paints.
  Rect box;
  PartDraw draw;
};

// The draw functions ignore the colour they are handed and use the look's colours, captured by
// value so that they outlive the look. Within one function later shapes cover earlier ones.
std::vector<BodySlot> BodySlots(const DollLook& look) {
  Color skin = look.skin, shade = Shade(look.skin, -0.12f), cheeks = look.cheeks;
  std::vector<BodySlot> slots;
  slots.push_back({"skin_body", Layer::Body, false, R(-84, 0, 84, 452), [skin, shade](ArtCanvas& a, Color) {
    // Paints a leg, foot, arm and hand for each side by mirroring x: s * 19 gives -19 and then 19.
    for (int s : {-1, 1}) {
      a.Line({s * 19.0f, 272}, {s * 21.0f, 150}, 28, skin);
      a.Line({s * 21.0f, 150}, {s * 21.0f, 32}, 20, skin);
      a.Ellipse({s * 24.0f, 20}, {15, 9}, skin);
      a.Line({s * 48.0f, 410}, {s * 60.0f, 310}, 17, skin);
      a.Line({s * 60.0f, 310}, {s * 64.0f, 228}, 14, skin);
      a.Circle({s * 64.0f, 220}, 10, skin);
    }
    a.Box({0, 428}, {24, 40}, 8, shade);
    a.Quad({-46, 418}, {46, 418}, {30, 322}, {-30, 322}, skin);
    a.Quad({-30, 324}, {30, 324}, {40, 268}, {-40, 268}, skin);
    a.Ellipse({0, 418}, {46, 10}, skin);
  }});
  slots.push_back({"skin_head", Layer::Head, true, R(-58, 436, 58, 566), [skin, shade, cheeks](ArtCanvas& a, Color) {
    for (int s : {-1, 1}) a.Ellipse({s * 49.0f, 500}, {9, 13}, shade);
    a.Ellipse({0, 500}, {50, 58}, skin);
    for (int s : {-1, 1}) a.Ellipse({s * 32.0f, 482}, {10, 6}, cheeks);
    a.Ellipse({0, 486}, {3, 2}, shade);
  }});
  Color under(0.97f, 0.95f, 0.97f);
  slots.push_back({"bra", Layer::Underwear, false, R(-40, 372, 40, 412), [under](ArtCanvas& a, Color) {
    a.Ellipse({-16, 390}, {18, 14}, under);
    a.Ellipse({16, 390}, {18, 14}, under);
    a.Line({-30, 392}, {-36, 410}, 3, under);
    a.Line({30, 392}, {36, 410}, 3, under);
  }});
  slots.push_back({"underpants", Layer::Underwear, false, R(-42, 250, 42, 312), [under](ArtCanvas& a, Color) {
    a.Quad({-36, 306}, {36, 306}, {40, 270}, {-40, 270}, under);
    a.Triangle({-40, 272}, {40, 272}, {0, 252}, under);
  }});
  return slots;
}

/// One slot as it goes into the skeleton, whatever it came from.
struct PlacedSlot {
  // Used for the slot, its region and the atlas picture alike, so it must be unique within the
  // skeleton.
  std::string name;
  Layer layer;
  bool onHead;
  Rect box;
  Color tint;
  // False for an unworn item: its slot and art are still stored, but nothing is attached at the
  // start.
  bool shown;
  std::shared_ptr<engine::Texture> art;
};

// Moves only the bones "root", "body" and "head", which AddSkeleton must have added under these
// names.
void AddAnimations(engine::SkeletonBuilder& b) {
  auto smooth = engine::Curve::Bezier(0.42f, 0, 0.58f, 1);
  // The body stretches from the hips: at a scale of 1.012 the neck, 160 units above, rises by
  // about 2 units.
  b.AddAnimation("idle", 2.4f)
      .Rotate("head", {{0, 0, smooth}, {1.2f, 3, smooth}, {2.4f, 0}})
      .Scale("body", {{0, 1, 1, smooth}, {1.2f, 1.0f, 1.012f, smooth}, {2.4f, 1, 1}});
  b.AddAnimation("happy", 1.0f)
      .Rotate("head", {{0, 0, smooth}, {0.25f, 7, smooth}, {0.5f, -7, smooth}, {0.75f, 5, smooth}, {1.0f, 0}})
      .Translate("root", {{0, 0, 0, smooth}, {0.5f, 0, 8, smooth}, {1.0f, 0, 0}});
  b.AddAnimation("happy_up", 0.8f).Translate("root", {{0, 0, 0, smooth}, {0.3f, 0, 40, smooth}, {0.8f, 0, 0}});
  // Unlike the others, it ends away from the rest pose, with the tilt held from 0.4 s on.
  b.AddAnimation("photo", 1.0f).Rotate("head", {{0, 0, smooth}, {0.4f, -8}, {1.0f, -8}});
  b.AddAnimation("touch", 0.6f).Rotate("body", {{0, 0, smooth}, {0.15f, 3, smooth}, {0.3f, -3, smooth}, {0.6f, 0}});
  b.AddAnimation("podium", 1.2f)
      .Translate("root", {{0, 0, 0, smooth}, {0.3f, 0, 6, smooth}, {0.6f, 0, 0, smooth}, {0.9f, 0, 6, smooth}, {1.2f, 0, 0}})
      .Rotate("body", {{0, -2, smooth}, {0.6f, 2, smooth}, {1.2f, -2}});
}

}  // namespace

// The argument has been moved from by the time items_ is built, so WardrobeItems reads the member;
// look_ must therefore be declared before items_ in the class.
DollBuilder::DollBuilder(DollLook look) : look_(std::move(look)), items_(WardrobeItems(look_)) {}

// A look holds one item id per category, and a category with no entry counts as wearing nothing.
bool DollBuilder::IsWorn(const ItemSpec& item) const {
  auto it = look_.worn.find(item.category);
  return it != look_.worn.end() && it->second == item.id;
}

// Gathers the bare body and the chosen items as slots, sorts them by layer, then adds bones, slots
// and art. A dressing other than WornOnly and Care keeps the whole wardrobe, with unworn items
// hidden.
void DollBuilder::AddSkeleton(Dressing dressing, BundleContent& bundle) const {
  std::vector<PlacedSlot> slots;
  for (const auto& body : BodySlots(look_)) {
    ArtCanvas canvas(body.box, kArtScale);
    body.draw(canvas, Color::White());
    slots.push_back({body.name, body.layer, body.onHead, body.box, Color::White(), true, canvas.Picture()});
  }
  for (const auto& item : items_) {
    bool worn = IsWorn(item);
    if (dressing == Dressing::WornOnly && !worn) continue;
    // Care keeps the body plus the worn hair, eyes and mouth, and drops all clothes.
    if (dressing == Dressing::Care && !(worn && (item.category == "hair" || item.category == "eye" || item.category == "mouth")))
      continue;
    for (const auto& part : item.parts) {
      ArtCanvas canvas(part.box, kArtScale);
      // Colour parts are drawn white and tinted by the slot, so the palette can recolour them.
      part.draw(canvas, part.colourPart > 0 ? Color::White() : part.colour);
      // The tint carries the colour that was left out of the picture: white art under a red tint
      // shows red. Art already painted in its own colour gets a white tint, which leaves it
      // unchanged.
      slots.push_back({SlotName(item, part), part.layer, part.onHead, part.box,
                       part.colourPart > 0 ? part.colour : Color::White(), worn, canvas.Picture()});
    }
  }
  // The sort must be stable: slots on the same layer keep the order in which they were gathered,
  // body first and then the items.
  std::stable_sort(slots.begin(), slots.end(), [](const PlacedSlot& a, const PlacedSlot& b) { return a.layer < b.layer; });

  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddBone("body", "root", {kBodyOrigin.x, kBodyOrigin.y});
  // Bone positions are relative to the parent, while both origins are absolute, so the head bone
  // sits at 430 - 270 = 160 above the body bone.
  b.AddBone("head", "body", {kHeadOrigin.x - kBodyOrigin.x, kHeadOrigin.y - kBodyOrigin.y});
  AtlasBuilder atlas;
  for (const auto& s : slots) {
    Vec2 origin = s.onHead ? kHeadOrigin : kBodyOrigin;
    b.AddSlot(s.name, s.onHead ? "head" : "body", s.tint, s.shown ? s.name : std::string());
    engine::RegionAttachment region;
    region.name = s.name;
    // Shifts the centre of the box from doll units to the bone's own space. For skin_head, y runs
    // from 436 to 566: the centre 501 less the neck's 430 gives 71.
    region.x = s.box.x + s.box.width / 2 - origin.x;
    region.y = s.box.y + s.box.height / 2 - origin.y;
    region.width = s.box.width;
    region.height = s.box.height;
    b.AddRegion(s.name, region);
    atlas.Add(s.name, s.art);
  }
  AddAnimations(b);
  auto built = b.Build();
  if (!built) throw std::logic_error("doll skeleton of " + look_.name + ": " + built.error);
  atlas.AddTo(bundle, look_.name + "_art", 2048);
  bundle.AddSkeleton(look_.name + "_skeleton", built.data, look_.name + "_art");
}

// Draws the doll at rest without a skeleton. The canvas covers 340 x 700 units, so 0.5 pixels per
// unit gives about 170 x 350 pixels.
std::shared_ptr<engine::Texture> DollBuilder::Portrait(float pixelsPerUnit) const {
  struct Piece {
    Layer layer;
    // Points into the local body list or items_, so neither may change or go away before the
    // drawing loop has run.
    const PartDraw* draw;
    Color colour;
  };
  auto body = BodySlots(look_);
  std::vector<Piece> pieces;
  for (const auto& s : body) pieces.push_back({s.layer, &s.draw, Color::White()});
  // No slot tints the art here, so parts get their real colour directly, recolourable ones
  // included.
  for (const auto& item : items_)
    if (IsWorn(item))
      for (const auto& part : item.parts) pieces.push_back({part.layer, &part.draw, part.colour});
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.layer < b.layer; });
  ArtCanvas canvas(R(-170, -20, 170, 680), pixelsPerUnit);
  for (const auto& p : pieces) (*p.draw)(canvas, p.colour);
  return canvas.Picture();
}

// Fits the item into a square of size pixels with a margin. A box of 80 x 40 units gives a side of
// 92, so at 128 pixels the scale is about 1.39. The item's box must not be empty, because the
// scale divides by that side.
std::shared_ptr<engine::Texture> DrawItemPreview(const ItemSpec& item, int size) {
  Rect box = ItemBox(item);
  float side = std::max(box.width, box.height) * 1.15f;
  Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
  ArtCanvas canvas({centre.x - side / 2, centre.y - side / 2, side, side}, size / side);
  // A larger tinted box under a smaller, lighter one leaves a thin border around the card.
  canvas.Box(centre, {side * 0.96f, side * 0.96f}, side * 0.16f, Color(1.0f, 0.95f, 0.97f));
  canvas.Box(centre, {side * 0.88f, side * 0.88f}, side * 0.13f, Color(1.0f, 0.98f, 0.99f));
  for (const auto& part : item.parts) part.draw(canvas, part.colour);
  return canvas.Picture();
}

// Covers the whole wardrobe, worn or not. Pictures are named by category and id, such as
// "prev_hair_3", so that pair must be unique.
void DollBuilder::AddPreviews(BundleContent& bundle) const {
  AtlasBuilder atlas;
  for (const auto& item : items_)
    atlas.Add("prev_" + item.category + "_" + std::to_string(item.id), DrawItemPreview(item, kPreviewSize));
  atlas.AddTo(bundle, look_.name + "Preview", 2048);
}

}  // namespace contentgen
