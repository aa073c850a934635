/*
 * Builds the gallery's interface in code: small icons are painted onto textures, and trees of game
 * objects are put together and then wired to each other by pointer. PlaceGalleryPopUps runs the
 * pop-up side with one shared kit. It makes the cell template first because the panel stores its
 * address, then the panel and the delete question, and registers both pop-ups once they are
 * complete. PlaceGalleryButton is separate from that path and needs just the menu group. No press
 * is handled and no doll is listed here; the functions leave component fields set for the runtime
 * classes to use.
 */
#include "scene/GalleryAssembly.h"

#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuViewRoot.h"
#include "menu/gallery/GalleryPanel.h"
#include "scene/MenuButtons.h"
#include "scene/PopUpKit.h"

namespace game {
namespace {

using Palette = PopUpPalette;

// The grid has to fit the scroll view: three cells of 290 and two gaps of 26 take 922 units, and
// the view keeps 940 of the panel's 1000. A fourth column or a wider cell needs a wider panel.
constexpr int kIconSize = 128;
constexpr float kCell = 290;
constexpr float kSpacing = 26;
constexpr int kColumns = 3;

// The callback gets the side length and gives its shapes as fractions of it, so a change of
// kIconSize needs no redrawing. It runs once, before Apply, and the painter it receives ends with
// this call, so it must not keep the reference.
std::shared_ptr<engine::Sprite> Icon(const char* name,
                                     const std::function<void(engine::PixelPainter&, float)>& draw) {
  auto texture = engine::Texture::Create(kIconSize, kIconSize, {0, 0, 0, 0}, name);
  engine::PixelPainter paint(*texture);
  draw(paint, static_cast<float>(kIconSize));
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
}

const engine::Color kWhite{1, 1, 1, 1};

// Y grows upwards in these drawings. At 128 pixels the shaft runs from about 36 to 95 on both axes
// and is about 20 thick.
std::shared_ptr<engine::Sprite> PencilIcon() {
  return Icon("icon_edit", [](engine::PixelPainter& p, float s) {
    p.Line({s * 0.28f, s * 0.28f}, {s * 0.74f, s * 0.74f}, s * 0.16f, kWhite);
    // The tip points to the lower left; its base, from (0.33, 0.2) to (0.2, 0.33), lies across the
    // shaft's lower end at 0.28.
    p.Triangle({s * 0.16f, s * 0.16f}, {s * 0.33f, s * 0.2f}, {s * 0.2f, s * 0.33f}, kWhite);
  });
}

// The parts are stacked from the bottom: the body ends at 0.14 + 0.56 = 0.70, the lid starts at
// 0.72, which leaves a gap of about 2.5 pixels at 128, and the handle starts at 0.80, just where
// the lid ends.
std::shared_ptr<engine::Sprite> BinIcon() {
  return Icon("icon_delete", [](engine::PixelPainter& p, float s) {
    p.RoundedRect({s * 0.28f, s * 0.14f, s * 0.44f, s * 0.56f}, s * 0.06f, kWhite);
    p.RoundedRect({s * 0.2f, s * 0.72f, s * 0.6f, s * 0.08f}, s * 0.03f, kWhite);
    p.RoundedRect({s * 0.42f, s * 0.8f, s * 0.16f, s * 0.06f}, s * 0.02f, kWhite);
  });
}

// Two bars of equal length and thickness cross at the centre, each 0.6 of the side long, about 77
// pixels of 128.
std::shared_ptr<engine::Sprite> PlusIcon() {
  return Icon("icon_add", [](engine::PixelPainter& p, float s) {
    p.Line({s * 0.5f, s * 0.2f}, {s * 0.5f, s * 0.8f}, s * 0.14f, kWhite);
    p.Line({s * 0.2f, s * 0.5f}, {s * 0.8f, s * 0.5f}, s * 0.14f, kWhite);
  });
}

// A cell: a soft rounded tile with the doll's picture and, hidden until the cell is tapped, the edit
// and delete buttons in its lower corners.
DollPlaceInGallery& MakeCell(PopUpKit& kit, engine::Scene& scene) {
  // Made as a template and not as an ordinary scene object, since the panel refers to it as the
  // prefab of its doll cells.
  engine::GameObject& cell = scene.CreateTemplate("DollPlaceInGallery");
  cell.AddComponent<engine::RectTransform>().SetSizeDelta({kCell, kCell});
  engine::Image& tile = cell.AddComponent<engine::Image>();
  tile.sprite = kit.Sprites().rounded;
  // Sliced drawing keeps the sprite's rounded corners at their own size while the middle stretches
  // to the cell.
  tile.type = engine::ImageType::Sliced;
  tile.color = Palette::kSoft;
  engine::GameObject& picture = kit.Ui("DollImage", cell);
  // The picture is 20 smaller than the cell each way, so a rim of 10 of the tile shows around it.
  PopUpKit::Place(picture, {{0.5f, 0.5f}, {0, 0}, {kCell - 20, kCell - 20}});
  engine::Image& image = picture.AddComponent<engine::Image>();
  image.preserveAspect = true;
  // The picture covers nearly the whole cell; with ray casts on, it would take the taps meant for
  // the tile beneath it.
  image.raycastTarget = false;
  // Both buttons hang from the cell's bottom middle. Their places are 140 apart and each is 104
  // wide, so 36 units stay free between them. Each is switched off here, which is the hidden state
  // a new cell starts in.
  auto button = [&](const char* name, float x, const std::shared_ptr<engine::Sprite>& icon,
                    engine::Color color) {
    engine::Button& b = kit.IconButton(cell, name, {{0.5f, 0}, {x, 60}, {104, 104}}, icon, color);
    b.gameObject().SetActive(false);
    return &b.gameObject().AddComponent<DefaultAnimatedButton>();
  };
  auto& place = cell.AddComponent<DollPlaceInGallery>();
  place.dollImage = &image;
  place.editButton = button("EditButton", -70, PencilIcon(), Palette::kViolet);
  place.deleteButton = button("DeleteButton", 70, BinIcon(), Palette::kPink);
  return place;
}

// Works from the outside in: root, panel, scroll view, content, add tile and the label for an
// empty gallery. GalleryPanel is added to the root last, when each object it points to exists.
GalleryPanel& MakeGallery(PopUpKit& kit, DollPlaceInGallery& cellTemplate) {
  engine::GameObject& root = kit.Root("GalleryPanel");
  engine::GameObject& panel = kit.Panel(root, {1000, 1640});
  kit.TitleBand(panel, "key.gallery", "Gallery");
  // The close button hangs on the panel's parent and not on the panel, so it sits at the outer
  // corner. This relies on kit.Panel having put the panel inside another object.
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close =
      kit.IconButton(rim, "Close", {{1, 1}, {-30, -30}, {120, 120}}, kit.Sprites().cross, Palette::kViolet);

  // The scrolling grid below the title band: three columns, as many rows as the dolls need.
  engine::GameObject& view = kit.Ui("Scroll", panel);
  // Dereferenced without a check, so kit.Ui must give each object it makes a RectTransform; the
  // content below relies on the same.
  engine::RectTransform& viewRect = *view.GetComponent<engine::RectTransform>();
  viewRect.SetAnchors({0, 0}, {1, 1});
  // 30 units in from the panel's sides and bottom, 190 below its top (under the title band).
  viewRect.SetSizeDelta({-60, -220});
  // With stretched anchors the height loss of 220 is shared as 110 above and 110 below; moving the
  // view down by 80 turns that into 190 above and 30 below. Change the two values together.
  viewRect.SetAnchoredPosition({0, -80});
  // A fully transparent graphic gives the view something for pointer rays to hit, so a drag that
  // starts in a gap between tiles also scrolls.
  view.AddComponent<engine::RawImage>().color = Palette::kPanel.WithAlpha(0);
  // Clips the rows that are scrolled beyond the view's rectangle.
  view.AddComponent<engine::RectMask2D>();
  engine::GameObject& content = kit.Ui("Content", view);
  engine::RectTransform& contentRect = *content.GetComponent<engine::RectTransform>();
  // The content is stretched along the view's top edge, and its pivot is on that edge too, so a
  // growing height extends downwards and the first row keeps its place.
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, 0});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {kCell, kCell};
  grid.spacing = {kSpacing, kSpacing};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = kColumns;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  // The fitter takes the height from the grid's rows. The add tile and three dolls make four
  // children, hence two rows: 2 * 290 + 26 = 606 units. Without it the content would keep the
  // height of zero given above.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = &contentRect;
  scroll.viewport = &viewRect;
  scroll.horizontal = false;

  // The add tile is the content's first child: the dolls are put right after it.
  engine::GameObject& add = kit.Ui("AddDollButton", content);
  // The tile is given no size here because the grid sets the size of its children to cellSize.
  engine::Image& addTile = add.AddComponent<engine::Image>();
  addTile.sprite = kit.Sprites().rounded;
  addTile.type = engine::ImageType::Sliced;
  addTile.color = Palette::kPink;
  engine::GameObject& plus = kit.Ui("Icon", add);
  PopUpKit::Place(plus, {{0.5f, 0.5f}, {0, 0}, {150, 150}});
  engine::Image& plusImage = plus.AddComponent<engine::Image>();
  plusImage.sprite = PlusIcon();
  plusImage.raycastTarget = false;
  add.AddComponent<engine::Button>().targetGraphic = &addTile;

  // A child of the panel, not of the content, so the grid does not lay it out and it does not
  // scroll. It is 250 below the panel's centre, clear of the add tile in the first row.
  PopUpText& empty =
      kit.Label(panel, "EmptyPlace", {{0.5f, 0.5f}, {0, -250}, {860, 260}}, "key.gallery_empty",
                "Your dolls appear here once you complete them.", 46, Palette::kInk);

  auto& gallery = root.AddComponent<GalleryPanel>();
  gallery.closeButton = &close.gameObject().AddComponent<DefaultAnimatedButton>();
  gallery.addDollButton = &add.AddComponent<DefaultAnimatedButton>();
  gallery.emptyPlace = &empty.gameObject();
  // The panel keeps a pointer to the template, so the template must stay in the scene for as long
  // as the gallery does.
  gallery.dollPlacePrefab = &cellTemplate;
  gallery.scroll = &scroll;
  return gallery;
}

// The answers sit 410 apart and are 360 wide, which leaves 50 between them; together they take 770
// of the panel's 900.
ConfirmPopUp& MakeDeleteConfirmation(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("ConfirmationDeleteDoll");
  engine::GameObject& panel = kit.Panel(root, {900, 680});
  kit.TitleBand(panel, "key.delete_title", "Delete");
  kit.Label(panel, "Question", {{0.5f, 0.5f}, {0, 50}, {800, 200}}, "key.delete_doll", "Delete this doll?",
            58, Palette::kInk, engine::TextAnchor::MiddleCenter, TextType::Header);
  engine::Button& yes = kit.PillButton(panel, "ConfirmButton", {{0.5f, 0.5f}, {-205, -190}, {360, 140}},
                                       "key.yes", "Yes", Palette::kPink);
  engine::Button& no = kit.PillButton(panel, "CancelButton", {{0.5f, 0.5f}, {205, -190}, {360, 140}},
                                      "key.no", "No", Palette::kViolet);
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close =
      kit.IconButton(rim, "Close", {{1, 1}, {-30, -30}, {120, 120}}, kit.Sprites().cross, Palette::kViolet);
  auto& popUp = root.AddComponent<ConfirmPopUp>();
  // ConfirmPopUp serves as a general question, so this name marks which one it is. It is set
  // before the pop-up reaches the manager.
  popUp.popUpName = PopUpName::ConfirmationDeleteDoll;
  popUp.confirmButton = &yes.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.cancelButton = &no.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.closeButton = &close.gameObject().AddComponent<DefaultAnimatedButton>();
  return popUp;
}

}  // namespace

// Each measure is a fraction of the size, so the picture keeps its proportions at any resolution.
// Later shapes cover earlier ones, so the order runs from the shadow up to the sun.
std::shared_ptr<engine::Sprite> GalleryButtonSprite(int size) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "button_gallery");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  // The disc is raised by 2% and its shadow lowered by 3%, so a sliver of shadow shows underneath.
  // Both stay inside the texture: the shadow's lowest point is at 0.01 of the size and the disc's
  // highest at 0.98.
  const engine::Vec2 c{s / 2, s / 2 + s * 0.02f};
  paint.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
  paint.Circle(c, s * 0.46f, {1.0f, 0.80f, 0.90f, 1});
  paint.Circle(c, s * 0.40f, {0.64f, 0.45f, 0.9f, 1});
  paint.Ellipse({c.x, c.y + s * 0.16f}, {s * 0.26f, s * 0.12f}, {1, 1, 1, 0.18f});
  // A framed picture: a white frame, a pale sky, a hill and the sun.
  const engine::Rect frame{c.x - s * 0.22f, c.y - s * 0.17f, s * 0.44f, s * 0.34f};
  paint.RoundedRect(frame, s * 0.04f, kWhite);
  // The inset of 0.04 on each side leaves 0.36 by 0.26 of the size for the picture; the hills and
  // the sun are placed as fractions of this rectangle.
  const engine::Rect inside{frame.x + s * 0.04f, frame.y + s * 0.04f, frame.width - s * 0.08f,
                            frame.height - s * 0.08f};
  paint.RoundedRect(inside, s * 0.015f, {0.78f, 0.88f, 1.0f, 1});
  paint.Triangle({inside.x, inside.y}, {inside.x + inside.width * 0.55f, inside.y},
                 {inside.x + inside.width * 0.3f, inside.y + inside.height * 0.6f}, {0.93f, 0.42f, 0.66f, 1});
  // The second hill starts at 0.35 of the width and the first ends at 0.55, so they overlap, and
  // this one is in front because it is drawn later.
  paint.Triangle({inside.x + inside.width * 0.35f, inside.y}, {inside.xMax(), inside.y},
                 {inside.x + inside.width * 0.72f, inside.y + inside.height * 0.75f},
                 {0.64f, 0.45f, 0.9f, 1});
  paint.Circle({inside.x + inside.width * 0.78f, inside.y + inside.height * 0.72f}, s * 0.04f,
               {1, 0.85f, 0.3f, 1});
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "button_gallery");
}

// Returns null when the group has no bottom part, so the result needs a check before use. The
// button belongs to the scene, not to the caller.
GalleryButton* PlaceGalleryButton(MainMenuViewRoot& group) {
  engine::GameObject* bottom = group.bottomPart.Get();
  if (bottom == nullptr) return nullptr;
  engine::Scene& scene = bottom->scene();
  engine::GameObject& object = scene.CreateGameObject("GalleryButton", &bottom->transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({kMenuButtonSize, kMenuButtonSize});
  // Anchored to the lower left corner with a centred pivot, so these are the coordinates of the
  // button's middle.
  rect.SetAnchoredPosition({130, 150});
  // The texture gets one pixel for each layout unit of the button's side.
  object.AddComponent<engine::Image>().sprite = GalleryButtonSprite(static_cast<int>(kMenuButtonSize));
  object.AddComponent<engine::Button>();
  return &object.AddComponent<GalleryButton>();
}

// The kit and its sprites last for this call, while the returned pointers refer to components that
// live in the scene.
GalleryPopUps PlaceGalleryPopUps(engine::Scene& scene, PopUpManager& manager) {
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  GalleryPopUps made;
  DollPlaceInGallery& cell = MakeCell(kit, scene);
  made.gallery = &MakeGallery(kit, cell);
  made.deleteConfirmation = &MakeDeleteConfirmation(kit);
  manager.AddPopUp(*made.gallery);
  manager.AddPopUp(*made.deleteConfirmation);
  return made;
}

}  // namespace game
