// The copy-look pop-ups, laid out with the pop-up kit. They are live objects parked (inactive) under the
// main menu's holder; the manager reuses them.

#include "scene/CopyLookPopUps.h"

#include "contests/dresslike/DressLikeWinnerManager.h"
#include "contests/dresslike/DressLikeWinnerPopUp.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/MainMenuViewRoot.h"
#include "progression/stickers/StickersDollSetsManager.h"
#include "progression/stickers/StickersDollSetsPopup.h"
#include "scene/CopyLookAssembly.h"
#include "scene/MenuButtons.h"
#include "scene/PhotoPreviewWidget.h"
#include "scene/PopUpKit.h"
#include "scene/PopUpSprites.h"

namespace game {
namespace {

using Palette = PopUpPalette;

// Makes the shared base of both pop-ups: a root stretched over the holder, with its own canvas and
// raycaster, and a backdrop. The backdrop is the first child, so whatever the caller adds later is
// drawn over it. The root is returned active; the callers switch it off.
engine::GameObject& LiveRoot(PopUpKit& kit, engine::GameObject& holder, const std::string& name) {
  engine::GameObject& root = kit.Ui(name, holder);
  engine::RectTransform& rect = *root.GetComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  // With the anchors at opposite corners, a zero size delta means exactly the holder's size, also
  // when that changes.
  rect.SetSizeDelta({0, 0});
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::GraphicRaycaster>();
  engine::GameObject& backdrop = kit.Ui("Backdrop", root);
  backdrop.GetComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
  backdrop.AddComponent<engine::Image>().color = Palette::kBackdrop;
  return root;
}

// Adds the animated part to the button's own object and returns it, since the pop-ups keep that
// part and not the button. Call it once per button, because each call adds another component.
DefaultAnimatedButton& Animated(engine::Button& button) {
  return button.gameObject().AddComponent<DefaultAnimatedButton>();
}

// Makes an image with no sprite yet; the caller or the owning component supplies it. It keeps the
// sprite's proportions inside the given place and ignores touches, so a button beneath it still
// gets them.
engine::Image& Picture(PopUpKit& kit, engine::GameObject& parent, const std::string& name,
                       const PopUpPlace& place) {
  engine::GameObject& go = kit.Ui(name, parent);
  PopUpKit::Place(go, place);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// Lays five stars around the middle of the row. Their offsets are step times -2 to 2, so a step of
// 72 gives -144, -72, 0, 72 and 144. The whole takes four steps plus one star: 352 units at size
// 64. The 2 is the middle index of five, so the count and the offset must change together.
std::vector<engine::Ref<ResultStar>> StarRow(engine::Scene& scene, engine::GameObject& row, float size,
                                             float step) {
  std::vector<engine::Ref<ResultStar>> stars;
  for (int i = 0; i < 5; ++i) {
    stars.push_back(&MakeResultStar(scene, row.transform(), "Star" + std::to_string(i), {0.5f, 0.5f},
                                    {step * static_cast<float>(i - 2), 0}, size));
  }
  return stars;
}

/// A soft disc behind the menu buttons' doll pictures.
std::shared_ptr<engine::Sprite> ButtonDisc(int size, engine::Color color, const std::string& name) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, name);
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  paint.Circle({s / 2, s / 2}, s * 0.48f, color);
  // The paler disc covers the middle of the first and leaves a coloured ring. At size 192 the
  // radii are about 92 and 77 pixels, so the ring is some 15 wide.
  paint.Circle({s / 2, s / 2}, s * 0.40f, {1, 0.97f, 0.99f, 1});
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
}

// Builds the pop-up with its scrolling grid and returns it inactive. The manager and the source
// are not set here; the caller has to set them before the pop-up is opened.
StickersDollSetsPopup& MakeStickersPopUp(engine::Scene& scene, PopUpKit& kit, engine::GameObject& holder) {
  engine::GameObject& root = LiveRoot(kit, holder, "StickersDollSetsPopup");
  // Parked before its parts are made: they wake with their references in place when it first opens.
  root.SetActive(false);
  engine::GameObject& panel = kit.Panel(root, {1000, 1500});
  kit.TitleBand(panel, "key.sticker_sets", "Sticker dolls");
  // The panel from the kit is nested in an outer object. The close button hangs on that outer
  // corner, so it is no child of the panel that holds the scroll view.
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close =
      kit.IconButton(rim, "Close", {{1, 1}, {-30, -30}, {120, 120}}, kit.Sprites().cross, Palette::kViolet);

  engine::GameObject& view = kit.Ui("ScrollView", panel);
  engine::RectTransform& viewRect = *view.GetComponent<engine::RectTransform>();
  viewRect.SetAnchors({0, 0}, {1, 1});
  // The view is stretched over the panel, then made 60 units narrower and 220 shorter. Moved down
  // by 80, it leaves 190 units free at the top for the title band and 30 at the bottom, given a
  // centred pivot.
  viewRect.SetSizeDelta({-60, -220});
  viewRect.SetAnchoredPosition({0, -80});
  // Fully transparent, yet still a graphic that touches can hit, so a drag that starts in a gap
  // between cells also scrolls the list.
  view.AddComponent<engine::RawImage>().color = Palette::kPanel.WithAlpha(0);
  // Clips the cells that are scrolled past the view's edges; without it they would be drawn over
  // the title band.
  view.AddComponent<engine::RectMask2D>();
  engine::GameObject& content = kit.Ui("Content", view);
  engine::RectTransform& contentRect = *content.GetComponent<engine::RectTransform>();
  // The content hangs from the view's top edge and has its pivot there, so it grows downwards as
  // cells are added and the first row stays at the top. Its width follows the view.
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, 0});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  // Two columns take 2 * 400 + 40 = 840 units. A change to the cell size, the spacing or the
  // column count has to keep that sum within the view's width.
  grid.cellSize = {400, 470};
  grid.spacing = {40, 40};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  // Takes the height from the grid, so the scrolling range follows the number of cells. Five cells
  // make three rows: 3 * 470 + 2 * 40 = 1490 units.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = &contentRect;
  scroll.viewport = &viewRect;
  scroll.horizontal = false;

  // The element template: the sticker (white backing, coloured face) on a button, its stars below.
  engine::GameObject& cell = kit.Ui("StickerDollSetElement", content);
  engine::Image& tile = cell.AddComponent<engine::Image>();
  tile.sprite = kit.Sprites().rounded;
  tile.type = engine::ImageType::Sliced;
  tile.color = Palette::kSoft;
  engine::Button& button = cell.AddComponent<engine::Button>();
  button.targetGraphic = &tile;
  engine::Image& white = Picture(kit, cell, "WhiteBackground", {{0.5f, 0.5f}, {0, 40}, {340, 340}});
  // Made after the white backing and on the same centre, so it is drawn on top. Being 20 units
  // smaller, it leaves a 10-unit white rim around a square picture.
  engine::Image& face = Picture(kit, cell, "ColorSticker", {{0.5f, 0.5f}, {0, 40}, {320, 320}});
  engine::GameObject& row = kit.Ui("Stars", cell);
  PopUpKit::Place(row, {{0.5f, 0}, {0, 60}, {380, 70}});
  auto& element = cell.AddComponent<StickerDollSetElement>();
  element.whiteBackgroundSticker = &white;
  element.colorSticker = &face;
  element.stickerButton = &button;
  element.starsRootContainer = &row;
  element.stars = StarRow(scene, row, 64, 72);
  // Only the row is hidden, not its stars, so showing the row again brings back all five at once.
  row.SetActive(false);

  // Added while the root is inactive, so the pop-up does not wake before the fields below are set.
  auto& popUp = root.AddComponent<StickersDollSetsPopup>();
  popUp.closeButton = &Animated(close);
  popUp.scrollRect = &scroll;
  popUp.content = &content;
  root.SetActive(false);
  return popUp;
}

// Builds the winner pop-up in the same order as the sticker one: root switched off first, then the
// parts, and the component that ties them together last. The caller still has to set its manager.
DressLikeWinnerPopUp& MakeDressLikeWinnerPopUp(engine::Scene& scene, PopUpKit& kit,
                                               engine::GameObject& holder) {
  engine::GameObject& root = LiveRoot(kit, holder, "DressLikeWinnerPopUp");
  root.SetActive(false);
  engine::GameObject& panel = kit.Panel(root, {960, 1480});
  kit.TitleBand(panel, "key.dress_like_winner", "Dress like the winner");
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close =
      kit.IconButton(rim, "Close", {{1, 1}, {-30, -30}, {120, 120}}, kit.Sprites().cross, Palette::kViolet);
  kit.Label(panel, "Hint", {{0.5f, 1}, {0, -210}, {860, 90}}, "key.dress_like_winner_hint",
            "Copy the look of a contest winner!", 40, Palette::kInk);
  engine::Image& stage = kit.Rounded(panel, "Stage", {{0.5f, 0.5f}, {0, 60}, {700, 800}}, Palette::kSoft);
  // The preview is 20 units smaller than the stage each way, so a 10-unit edge of the stage frames
  // the doll.
  DollPreviewImageAndSpine& preview = MakeDollPreviewWidget(stage.gameObject(), {0, 0}, {680, 780});
  // Shares the stage's centre and is made after it, so it is drawn over the preview while a
  // picture loads.
  engine::Image& preloader = Picture(kit, panel, "Preloader", {{0.5f, 0.5f}, {0, 60}, {160, 160}});
  preloader.sprite = kit.Sprites().disc;
  preloader.color = Palette::kPink;
  preloader.gameObject().SetActive(false);
  engine::GameObject& row = kit.Ui("Stars", panel);
  PopUpKit::Place(row, {{0.5f, 0.5f}, {0, -420}, {700, 110}});
  // At step 120 and size 96 the stars take 4 * 120 + 96 = 576 of the row's 700 units.
  std::vector<engine::Ref<ResultStar>> stars = StarRow(scene, row, 96, 120);

  // The buttons shown sit side by side in the middle of their row.
  engine::GameObject& buttons = kit.Ui("Buttons", panel);
  PopUpKit::Place(buttons, {{0.5f, 0.5f}, {0, -600}, {860, 140}});
  // The grid places the buttons itself, so the zero positions given to them below have no effect.
  // Hidden buttons take no cell, which keeps the shown ones centred. Two take 2 * 380 + 40 = 800
  // of the 860 units; three would need 1220.
  auto& buttonRow = buttons.AddComponent<engine::GridLayoutGroup>();
  buttonRow.cellSize = {380, 140};
  buttonRow.spacing = {40, 0};
  buttonRow.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
  buttonRow.constraintCount = 1;
  buttonRow.childAlignment = engine::TextAnchor::MiddleCenter;
  engine::Button& start = kit.PillButton(buttons, "StartButton", {{0.5f, 0.5f}, {0, 0}, {380, 140}},
                                         "key.start", "Start", Palette::kPink);
  engine::Button& replace = kit.PillButton(buttons, "ReplaceButton", {{0.5f, 0.5f}, {0, 0}, {380, 140}},
                                           "key.replace", "Another", Palette::kViolet);
  engine::Button& next = kit.PillButton(buttons, "NextButton", {{0.5f, 0.5f}, {0, 0}, {380, 140}},
                                        "key.next_doll", "Next look", Palette::kPink);

  auto& popUp = root.AddComponent<DressLikeWinnerPopUp>();
  popUp.startButton = &Animated(start);
  popUp.replaceButton = &Animated(replace);
  popUp.nextButton = &Animated(next);
  popUp.closeButton = &Animated(close);
  popUp.starsPanel = &row;
  // Moved, so the local list must not be used after this line.
  popUp.stars = std::move(stars);
  popUp.preloader = &preloader.gameObject();
  popUp.dollPreviewAndSpine = &preview;
  root.SetActive(false);
  return popUp;
}

}  // namespace

// Makes both pop-ups and hands them to the manager, then makes the two menu buttons with their
// controllers. The managers in parts must already be set. The four pointers made here are written
// back into parts.
void PlaceCopyLookPopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                         Settings::MainMenuSettings& menu, CopyLookParts& parts) {
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  engine::GameObject& holderObject = holder.gameObject();
  // One source serves both the pop-up and the menu button's controller, so the two work from the
  // same sets.
  auto source = std::make_shared<DownloadedStickerDollSets>();

  StickersDollSetsPopup& stickers = MakeStickersPopUp(scene, kit, holderObject);
  // The pop-up gets its manager and source before it is registered, so the pop-up manager never
  // holds a half-wired one.
  stickers.manager = parts.stickers;
  stickers.source = source;
  manager.AddPopUp(stickers);
  parts.stickersPopUp = &stickers;

  DressLikeWinnerPopUp& winner = MakeDressLikeWinnerPopUp(scene, kit, holderObject);
  winner.manager = parts.dressLikeWinner;
  manager.AddPopUp(winner);
  parts.dressLikeWinnerPopUp = &winner;

  MainMenuViewRoot* group = menu.uiSettingsMainMenu.defaultMainMenuViewRoot.Get();
  engine::GameObject* bottom = group != nullptr ? group->bottomPart.Get() : nullptr;
  // Without the menu's bottom part there is nowhere to put the buttons. The pop-ups are registered
  // by now and stay usable; the two button pointers in parts stay null.
  if (bottom == nullptr) return;
  // The buttons' controllers stay awake while the game screens show, so a completed challenge is seen.
  engine::GameObject& controllers = scene.CreateGameObject("CopyLookMenuButtons");

  // The sticker sets' button: the next set's doll on her halo, above the gallery button.
  engine::GameObject& stickerObject = kit.Ui("StickerDollSetsMainMenuButton", *bottom);
  // Anchored to the bottom left corner, while the winner's button further down uses the bottom
  // right one, so each keeps its distance from its own edge at any screen width.
  PopUpKit::Place(stickerObject, {{0, 0}, {130, 380}, {kMenuButtonSize, kMenuButtonSize}});
  engine::Image& stickerDisc = stickerObject.AddComponent<engine::Image>();
  stickerDisc.sprite = ButtonDisc(192, Palette::kViolet, "stickers_button");
  stickerObject.AddComponent<engine::Button>().targetGraphic = &stickerDisc;
  engine::Image& halo = Picture(kit, stickerObject, "Halo", {{0.5f, 0.5f}, {0, 0}, {160, 160}});
  // Made after the halo, so the doll is drawn in front of it; swapping the two would hide part of
  // her.
  engine::Image& doll = Picture(kit, stickerObject, "Doll", {{0.5f, 0.5f}, {0, 0}, {140, 140}});
  auto& stickerButton = stickerObject.AddComponent<StickerDollSetsMainMenuButton>();
  stickerButton.dollImage = &doll;
  stickerButton.dollHaloImage = &halo;
  // The button starts hidden. Its controller is on another object, so it is not switched off along
  // with it and can still reach the button through its pointer.
  stickerObject.SetActive(false);
  auto& stickerController = controllers.AddComponent<StickerDollSetsMainMenuButtonController>();
  stickerController.button = &stickerButton;
  stickerController.manager = parts.stickers;
  stickerController.source = source;
  parts.stickersButton = &stickerController;

  // Dress like the winner's button: the example's picture with her best stars, above the instant contest's.
  engine::GameObject& winnerObject = kit.Ui("DressLikeWinnerButton", *bottom);
  // This button is 40 units taller than the sticker one, which makes room for the row of stars at
  // its foot.
  PopUpKit::Place(winnerObject, {{1, 0}, {-130, 390}, {kMenuButtonSize, kMenuButtonSize + 40}});
  engine::Image& winnerDisc = winnerObject.AddComponent<engine::Image>();
  winnerDisc.sprite = ButtonDisc(192, Palette::kPink, "dresslikewinner_button");
  winnerObject.AddComponent<engine::Button>().targetGraphic = &winnerDisc;
  engine::Image& example = Picture(kit, winnerObject, "Example", {{0.5f, 0.5f}, {0, 10}, {130, 150}});
  engine::GameObject& winnerStars = kit.Ui("Stars", winnerObject);
  PopUpKit::Place(winnerStars, {{0.5f, 0}, {0, 10}, {170, 36}});
  auto& winnerButton = winnerObject.AddComponent<DressLikeWinnerButton>();
  winnerButton.dollPreview = &example;
  winnerButton.starsPanel = &winnerStars;
  // Four steps of 34 plus a star of 32 make 168 units, just inside the row's 170. Larger stars
  // need a wider row.
  winnerButton.stars = StarRow(scene, winnerStars, 32, 34);
  // Here the button itself gets the manager and its controller gets only the button. For the
  // sticker sets it is the controller that holds the manager and the source.
  winnerButton.manager = parts.dressLikeWinner;
  winnerObject.SetActive(false);
  auto& winnerController = controllers.AddComponent<DressLikeWinnerButtonController>();
  winnerController.dressLikeWinnerButton = &winnerButton;
  parts.dressLikeWinnerButton = &winnerController;
}

}  // namespace game
