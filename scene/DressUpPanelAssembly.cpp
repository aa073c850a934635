/*
 * Builds the widgets behind the dress-up item strip and colour palette, painting their sprites in
 * code. BuildDressUpPanel lays the strip out in the canvas and the palette in the world once, then
 * gives the screen controller two maker functions; a call to one wraps those same objects in a new
 * controller. The palette's hide and show points are re-placed by ViewEdgeAnchor in LateUpdate, so
 * they follow the camera's view. PlaceDressUpCatalogues stands apart from this: it creates the pet
 * and animation catalogues and fills them with names read from the sample content's index.
 */
#include "scene/DressUpPanelAssembly.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "dressup/animations/CategoryAnimationManager.h"
#include "dressup/input/DragHandlerRequiredEntity.h"
#include "dressup/palette/PaletteController.h"
#include "dressup/panel/PreviewItemController.h"
#include "dressup/pets/PetsManager.h"
#include "dressup/screen/DressUpController.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFont.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {
namespace {

constexpr engine::Color kRim{1.0f, 0.80f, 0.90f, 1};
constexpr engine::Color kPink{0.93f, 0.36f, 0.62f, 1};
constexpr engine::Color kViolet{0.64f, 0.45f, 0.9f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr float kFrame = 180;
// Ten more than kFrame, so a frame in the strip has 5 units to spare above and below it.
constexpr float kStripHeight = 190;
/// The strip's bottom edge above the screen's: the category row stands below it.
constexpr float kStripBottom = 300;

// Runs `paint` before returning, so the callback may refer to the caller's locals. Apply comes
// after the painting so that the finished pixels are what the texture hands on. The sprite's world
// size is pixels divided by `pixelsPerUnit`: at the default 100, an 80-pixel picture is 0.8 units
// wide. The pivot is the middle.
std::shared_ptr<engine::Sprite> Painted(const std::string& name, int width, int height,
                                        const std::function<void(engine::PixelPainter&, float, float)>& paint,
                                        float pixelsPerUnit = 100) {
  auto texture = engine::Texture::Create(width, height, {0, 0, 0, 0}, name);
  engine::PixelPainter painter(*texture);
  paint(painter, static_cast<float>(width), static_cast<float>(height));
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, pixelsPerUnit, name);
}

// The second rectangle is drawn over the first and inset 10 pixels further (14 against 4), which
// leaves a 10-pixel rim in the `edge` colour around a near-white middle. The default and active
// frames differ in that colour alone.
std::shared_ptr<engine::Sprite> FrameBorder(const std::string& name, engine::Color edge) {
  return Painted(name, 180, 180, [edge](engine::PixelPainter& p, float w, float h) {
    p.RoundedRect({4, 4, w - 8, h - 8}, 30, edge);
    p.RoundedRect({14, 14, w - 28, h - 28}, 22, {1, 0.97f, 0.99f, 1});
  });
}

std::shared_ptr<engine::Sprite> Padlock() {
  return Painted("panel_lock", 64, 64, [](engine::PixelPainter& p, float w, float) {
    const engine::Color steel{0.45f, 0.38f, 0.55f, 1};
    p.Circle({w / 2, 38}, 16, steel);
    p.Circle({w / 2, 38}, 9, {0, 0, 0, 0});
    // Drawn after the ring, so the body covers the ring's lower part and the rest stands out above
    // it as the shackle.
    p.RoundedRect({12, 6, w - 24, 30}, 6, steel);
    p.Circle({w / 2, 22}, 5, kWhite);
  });
}

std::shared_ptr<engine::Sprite> NewMark() {
  return Painted("panel_new", 48, 48, [](engine::PixelPainter& p, float w, float h) {
    p.Circle({w / 2, h / 2}, 20, {1.0f, 0.78f, 0.2f, 1});
    p.Circle({w / 2, h / 2}, 9, kWhite);
  });
}

std::shared_ptr<engine::Sprite> PaletteIcon(const std::string& name, bool active) {
  return Painted(name, 64, 64, [active](engine::PixelPainter& p, float w, float h) {
    p.Circle({w / 2, h / 2}, 30, active ? kViolet : engine::Color{0.8f, 0.78f, 0.82f, 1});
    const engine::Color dots[] = {{1, 0.3f, 0.35f, 1}, {1, 0.85f, 0.25f, 1}, {0.35f, 0.8f, 0.4f, 1}, {0.3f, 0.6f, 1, 1}};
    for (int i = 0; i < 4; ++i) {
      // Lays the four dots out two by two: i = 0 and 1 share y = 0.64, i = 2 and 3 share y = 0.36,
      // and odd ones go to x = 0.64. The inactive icon keeps this layout but paints the dots one
      // pale grey.
      const float x = i % 2 ? 0.64f : 0.36f, y = i < 2 ? 0.64f : 0.36f;
      p.Circle({w * x, h * y}, 7, active ? dots[i] : engine::Color{0.95f, 0.95f, 0.95f, 1});
    }
  });
}

// Both anchors are the same point of the parent, so `size` is the child's real size and `position`
// is the offset of its middle from that point. The lock, for example, is anchored at {0, 0} with
// position 34 and size 52, so it covers 8 to 60 units from the frame's left and bottom edges.
engine::RectTransform& UiChild(engine::Scene& scene, engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = scene.CreateGameObject(name, &parent.transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// Builds the model that the strip's frames are made from; it is a template and not a child of the
// strip. The component's fields are wired to the template's own children here, so a child added or
// replaced must also be assigned to its field.
PreviewFrame& FrameTemplate(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateTemplate("PreviewFrame");
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({kFrame, kFrame});
  // The strip's row layout sizes itself from these preferred values; without them a frame would
  // give the layout no width of its own to reckon with.
  auto& layout = root.AddComponent<engine::LayoutElement>();
  layout.preferredWidth = kFrame;
  layout.preferredHeight = kFrame;
  auto& frame = root.AddComponent<PreviewFrame>();
  frame.defaultSprite = FrameBorder("frame_default", kRim);
  frame.activeSprite = FrameBorder("frame_active", kPink);
  auto& border = root.AddComponent<engine::Image>();
  border.sprite = frame.defaultSprite;
  frame.frame = &border;
  frame.button = &root.AddComponent<engine::Button>();
  auto& picture = UiChild(scene, root, "Preview", {0.5f, 0.5f}, {0, 0}, {140, 140}).gameObject().AddComponent<engine::Image>();
  picture.preserveAspect = true;
  // The picture, lock and new mark ignore raycasts so that a tap on them reaches the frame's own
  // button beneath. The palette image further down keeps its raycasts, because it has a button of
  // its own.
  picture.raycastTarget = false;
  frame.previewBehaviour = &picture;
  auto& lock = UiChild(scene, root, "Lock", {0, 0}, {34, 34}, {52, 52}).gameObject().AddComponent<engine::Image>();
  lock.sprite = Padlock();
  lock.raycastTarget = false;
  frame.defaultLock = &lock;
  engine::RectTransform& mark = UiChild(scene, root, "New", {0, 1}, {30, -30}, {40, 40});
  auto& markImage = mark.gameObject().AddComponent<engine::Image>();
  markImage.sprite = NewMark();
  markImage.raycastTarget = false;
  frame.newStatus = &mark.gameObject();
  // Anchored to the top right corner: with its middle 34 units in and a size of 60, it covers 4 to
  // 64 units from both edges, clear of the new mark at the top left and the lock at the bottom
  // left.
  engine::RectTransform& paletteRect = UiChild(scene, root, "Palette", {1, 1}, {-34, -34}, {60, 60});
  auto& palette = paletteRect.gameObject().AddComponent<PaletteButton>();
  auto& paletteImage = paletteRect.gameObject().AddComponent<engine::Image>();
  palette.defaultSprite = PaletteIcon("palette_default", false);
  palette.activeSprite = PaletteIcon("palette_active", true);
  paletteImage.sprite = palette.defaultSprite;
  palette.image = &paletteImage;
  palette.button = &paletteRect.gameObject().AddComponent<engine::Button>();
  frame.paletteButton = &palette;
  return frame;
}

// Nests strip, viewport and content as a horizontal scroll view and returns pointers to the parts
// the item controller needs. The content starts without children, so its width comes from the
// frames put into it later.
PreviewControllerData BuildStrip(engine::Scene& scene, engine::GameObject& canvasObject) {
  engine::GameObject& strip = scene.CreateGameObject("ItemStrip", &canvasObject.transform());
  // Under everything else of the canvas: the top buttons and the screen's pop-ups draw over it.
  strip.transform().SetAsFirstSibling();
  auto& stripRect = strip.AddComponent<engine::RectTransform>();
  // Stretched along the bottom edge of the canvas, so the width in the size delta is relative: -40
  // makes the strip 40 units narrower than the canvas. With the pivot at the bottom, the strip
  // covers heights 300 to 490.
  stripRect.SetAnchors({0, 0}, {1, 0});
  stripRect.SetPivot({0.5f, 0});
  stripRect.SetSizeDelta({-40, kStripHeight});
  stripRect.SetAnchoredPosition({0, kStripBottom});
  auto& back = strip.AddComponent<engine::Image>();
  back.sprite = Painted("strip_back", 200, 100, [](engine::PixelPainter& p, float w, float h) {
    p.RoundedRect({0, 0, w, h}, 40, {1, 1, 1, 0.72f});
  });
  auto& scroll = strip.AddComponent<engine::ScrollRect>();
  scroll.vertical = false;
  scroll.movementType = engine::ScrollRect::MovementType::Clamped;

  engine::GameObject& viewport = scene.CreateGameObject("Viewport", &strip.transform());
  auto& viewRect = viewport.AddComponent<engine::RectTransform>();
  viewRect.SetAnchors({0, 0}, {1, 1});
  viewRect.SetSizeDelta({-30, 0});
  // Clips the frames to the viewport; otherwise those scrolled out would be drawn past the strip's
  // ends.
  viewport.AddComponent<engine::RectMask2D>();
  scroll.viewport = &viewRect;

  engine::GameObject& content = scene.CreateGameObject("Content", &viewport.transform());
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  // Pinned to the viewport's left edge with the pivot on its left side, so the content grows to
  // the right as frames are added and the first one stays at the start.
  contentRect.SetAnchors({0, 0}, {0, 1});
  contentRect.SetPivot({0, 0.5f});
  contentRect.SetSizeDelta({0, 0});
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 16;
  row.padding.left = 10;
  row.padding.right = 10;
  row.childAlignment = engine::TextAnchor::MiddleLeft;
  row.childForceExpandWidth = false;
  row.childForceExpandHeight = false;
  // Sets the content's width from the row, which gives the scroll view its range. Three frames
  // make 10 + 3 * 180 + 2 * 16 + 10 = 592 units. With a fixed width, the scroll range would not
  // follow the number of items.
  content.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::FitMode::PreferredSize;
  scroll.content = &contentRect;

  PreviewControllerData data;
  data.previewFramePrefab = &FrameTemplate(scene);
  data.contentInScrollRect = &contentRect;
  data.scrollRect = &scroll;
  return data;
}

/// Height of the slider bars in world units (their art is 400 pixels tall).
constexpr float kBarHeight = 3.4f;

std::shared_ptr<engine::Sprite> Bar(const std::string& name, bool rainbow) {
  return Painted(name, 60, 400, [rainbow](engine::PixelPainter& p, float w, float h) {
    for (int y = 0; y < static_cast<int>(h); ++y) {
      // The hue bar runs from hue 0 at the top; the saturation bar is white and takes its tint from the
      // hue through its gradient.
      const float t = 1.0f - static_cast<float>(y) / h;
      // One row of pixels for each hue step: y = 0 gives t = 1, y = 200 gives 0.5 and y = 399
      // gives 0.0025. The density passed below, 400 / 3.4 or about 118 pixels per unit, makes the
      // 400 rows exactly kBarHeight tall.
      const engine::Color c = rainbow ? ColorInHVS(t, 1, 1).GetColorInRGB() : kWhite;
      p.RoundedRect({8, static_cast<float>(y), w - 16, 1}, 0, c);
    }
  }, 400 / kBarHeight);
}

std::shared_ptr<engine::Sprite> ValueBar() {
  return Painted("bar_value", 60, 400, [](engine::PixelPainter& p, float w, float h) {
    for (int y = 0; y < static_cast<int>(h); ++y) {
      const float v = 1.0f - static_cast<float>(y) / h;  // black at the top
      p.RoundedRect({8, static_cast<float>(y), w - 16, 1}, 0, {1 - v, 1 - v, 1 - v, 1});
    }
  }, 400 / kBarHeight);
}

std::shared_ptr<engine::Sprite> Knob() {
  return Painted("slider_knob", 80, 80, [](engine::PixelPainter& p, float w, float h) {
    p.Circle({w / 2, h / 2 - 2}, 34, {0.3f, 0.1f, 0.25f, 0.35f});
    p.Circle({w / 2, h / 2}, 32, kWhite);
    p.Circle({w / 2, h / 2}, 24, kPink);
  });
}

// `TSlider` must be a component with a `sliderHandle` field. The handle is a child of the bar, so
// its local position is measured from the bar's middle and it moves along with the panel.
template <class TSlider>
TSlider& MakeSlider(engine::Scene& scene, engine::GameObject& parent, const std::string& name, engine::Vec3 at,
                    std::shared_ptr<engine::Sprite> art) {
  engine::GameObject& object = scene.CreateGameObject(name, &parent.transform());
  object.transform().SetLocalPosition(at);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = std::move(art);
  // The palette's draw order runs upwards from here: bars 40, knobs 41, the close button and part
  // discs 42, the numbers on the discs 43. A new piece has to fit into this sequence to be seen.
  sprite.sortingOrder = 40;
  // As tall as the bar and slightly wider than its art, which is 60 pixels or 0.51 units across,
  // so a touch just beside the bar still hits it.
  object.AddComponent<engine::BoxCollider2D>().SetSize({0.6f, kBarHeight});
  auto& slider = object.AddComponent<TSlider>();
  object.AddComponent<DragHandlerRequiredEntity>().sceneName = ScreenNames::DressUp;
  engine::GameObject& handleObject = scene.CreateGameObject(name + "Handle", &object.transform());
  handleObject.transform().SetLocalPosition({0, 0, -0.1f});
  auto& knob = handleObject.AddComponent<engine::SpriteRenderer>();
  knob.sprite = Knob();
  knob.sortingOrder = 41;
  slider.sliderHandle = &handleObject.AddComponent<SliderHandle>();
  return slider;
}

/// A panel that hides beyond one side of the view and shows `halfWidth` (and a margin) inside it, at most
/// `maxFromMiddle` from the view's middle.
template <class TPanel>
TPanel& MakePanel(engine::Scene& scene, engine::GameObject& screenRoot, engine::Camera& camera, const std::string& name,
                  float side, float halfWidth, float maxFromMiddle, float y) {
  engine::GameObject& owner = scene.CreateGameObject(name, &screenRoot.transform());
  auto& panel = owner.AddComponent<TPanel>();
  // Makes a point that ViewEdgeAnchor moves sideways later. The position set here serves until its
  // first LateUpdate and assumes a view 2.8 units wide on either side of the middle. For the left
  // panel's show point that gives min(2.6, 2.8 - 0.855) = 1.945, so x = -1.945.
  auto edge = [&](engine::GameObject& place, float inset, float most) {
    auto& anchor = place.AddComponent<ViewEdgeAnchor>();
    anchor.view = &camera;
    anchor.side = side;
    anchor.inset = inset;
    anchor.maxFromMiddle = most;
    place.transform().SetLocalPosition({side * std::min(most, 2.8f - inset), y, -3});
  };
  engine::GameObject& hide = scene.CreateGameObject(name + "Hide", &screenRoot.transform());
  // The negative inset puts the point outside the view by the panel's half width plus 0.5, so a
  // panel centred there is wholly out of sight with half a unit to spare. The huge limit keeps
  // `maxFromMiddle` from pulling it back into a wide view.
  edge(hide, -halfWidth - 0.5f, 1e6f);
  engine::GameObject& show = scene.CreateGameObject(name + "Show", &screenRoot.transform());
  edge(show, halfWidth + 0.06f, maxFromMiddle);
  // The moving part is a child of the hide point, so the panel starts out hidden and stays beyond
  // the edge when the view's width changes.
  engine::GameObject& data = scene.CreateGameObject(name + "Panel", &hide.transform());
  panel.hidePoint = &hide;
  panel.showPoint = &show;
  panel.data = &data;
  return panel;
}

// The numbers 1.. of the part buttons, drawn white in the header font, 0.42 units high.
std::vector<std::shared_ptr<engine::Sprite>> PartNumbers(size_t count) {
  std::shared_ptr<engine::UiFont> font;
  if (ILocalizationManager* words = EventBus::GetSubscribers<ILocalizationManager>().FirstOrDefault()) {
    for (const TextTypeWithFont& entry : words->CurrLanguage().fonts) {
      // Takes the first usable font as a fallback and lets a Header entry replace it, wherever in
      // the list that entry stands.
      if (entry.font && (!font || entry.textType == TextType::Header)) font = entry.font;
    }
  }
  std::shared_ptr<engine::Font> sized = font ? font->AtSize(48) : nullptr;
  if (!sized) {
    engine::PlatformLog::Warning("palette: no font for the part buttons' numbers; the buttons show none");
    return {};
  }
  engine::TextRasterizer rasterizer(1);
  std::vector<std::shared_ptr<engine::Sprite>> numbers;
  for (size_t i = 1; i <= count; ++i) {
    std::shared_ptr<engine::Texture> text =
        rasterizer.Rasterize(*sized, std::to_string(i), engine::TextStyle{});
    text->SetName("part_number_" + std::to_string(i));
    // Chosen from the picture's own height so that the digits come out 0.42 units tall whatever
    // the font's metrics: a 63-pixel picture gets 63 / 0.42 = 150 pixels per unit. The lower bound
    // of 1 keeps the density above zero for an empty picture.
    const float pixelsPerUnit = static_cast<float>(std::max(1, text->Height())) / 0.42f;
    numbers.push_back(engine::Sprite::Create(text, {}, {0.5f, 0.5f}, pixelsPerUnit, text->Name()));
  }
  return numbers;
}

// The palette's panels stand 0.6 units above the middle of the view: between the top buttons and the item
// strip on a 9:16 phone, where they are tightest. The left one holds the close button, the hue bar and the
// part buttons in two columns; the right one the saturation and value bars, below the copy-look example.
constexpr float kPanelsY = 0.6f;
// Half the distance between the two columns of part buttons. The buttons are 0.75 wide and their
// middles 0.84 apart, so 0.09 units stay free between them; below 0.375 their colliders would
// overlap.
constexpr float kPartColumn = 0.42f;
// The knobs are 0.8 units wide, so two of them at the same height on neighbouring bars still have
// 0.05 units between them.
constexpr float kBarsApart = 0.85f;

// Both panels must exist before their contents, since the sliders and buttons are parented to the
// `data` object MakePanel creates. The half width passed for the left panel is the column offset
// plus half a button: 0.42 + 0.375 = 0.795.
SlidersControllerData BuildPalette(engine::Scene& scene, engine::GameObject& screenRoot, engine::Camera& camera) {
  auto& left = MakePanel<LeftSlidersWithCloseAndColorButtons>(scene, screenRoot, camera, "PaletteLeft", -1,
                                                              kPartColumn + 0.375f, 2.6f, kPanelsY);
  engine::GameObject& leftPanel = *left.data.Get();
  left.hueSlider = &MakeSlider<HueSlider>(scene, leftPanel, "HueSlider", {0, 0.55f, 0}, Bar("bar_hue", true));
  // The close button above the bar, the part buttons below it.
  engine::GameObject& closeObject = scene.CreateGameObject("ClosePalette", &leftPanel.transform());
  // The hue bar reaches from -1.15 to 2.25 around its middle at 0.55. This button, 0.9 tall,
  // starts at 2.3, and the first row of part buttons ends at -1.275, so the three touch areas stay
  // apart. Moving or lengthening the bar means moving the others too.
  closeObject.transform().SetLocalPosition({0, 2.75f, -0.2f});
  auto& closeSprite = closeObject.AddComponent<engine::SpriteRenderer>();
  closeSprite.sprite = Painted("palette_close", 90, 90, [](engine::PixelPainter& p, float w, float h) {
    p.Circle({w / 2, h / 2}, 42, kRim);
    p.Circle({w / 2, h / 2}, 36, kViolet);
    p.Line({w * 0.32f, h * 0.32f}, {w * 0.68f, h * 0.68f}, 8, kWhite);
    p.Line({w * 0.32f, h * 0.68f}, {w * 0.68f, h * 0.32f}, 8, kWhite);
  });
  closeSprite.sortingOrder = 42;
  closeObject.AddComponent<engine::BoxCollider2D>().SetSize({0.9f, 0.9f});
  auto& close = closeObject.AddComponent<ButtonClosePalette>();
  close.SpriteRenderer = &closeSprite;
  left.buttonClosePalette = &close;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& place = scene.CreateGameObject("PartPlace" + std::to_string(i + 1), &leftPanel.transform());
    const float column = i % 2 == 0 ? -kPartColumn : kPartColumn;
    // The integer division i / 2 gives the row, and the parity of i the column: places 1 and 2
    // stand at y = -1.65, places 3 and 4 at y = -2.45. The order in `buttonNumbersPos` is
    // therefore left to right, then down.
    place.transform().SetLocalPosition({column, -1.65f - 0.8f * static_cast<float>(i / 2), -0.2f});
    left.buttonNumbersPos.emplace_back(&place);
  }
  // The half width reaches from the panel's middle to the outer side of a knob: 0.425 to the bar
  // plus 0.4 for half the knob.
  auto& right = MakePanel<RightSliders>(scene, screenRoot, camera, "PaletteRight", 1, kBarsApart / 2 + 0.4f, 2.2f,
                                        kPanelsY);
  engine::GameObject& rightPanel = *right.data.Get();
  auto& saturation = MakeSlider<SaturationSlider>(scene, rightPanel, "SaturationSlider", {-kBarsApart / 2, 0.1f, 0},
                                                  Bar("bar_saturation", false));
  // The slider needs its bar's renderer to tint it; MakeSlider has already added one to the same
  // object.
  saturation.spriteRend = saturation.gameObject().GetComponent<engine::SpriteRenderer>();
  right.saturationSlider = &saturation;
  right.valueSlider = &MakeSlider<ValueSlider>(scene, rightPanel, "ValueSlider", {kBarsApart / 2, 0.1f, 0}, ValueBar());

  engine::GameObject& buttonTemplate = scene.CreateTemplate("ChoseColorNumberButton");
  auto& buttonSprite = buttonTemplate.AddComponent<engine::SpriteRenderer>();
  buttonSprite.sortingOrder = 42;
  buttonTemplate.AddComponent<engine::BoxCollider2D>().SetSize({0.75f, 0.75f});
  auto& partButton = buttonTemplate.AddComponent<ChoseColorNumberButtons>();
  partButton.SpriteRenderer = &buttonSprite;
  auto disc = [](const std::string& name, engine::Color fill) {
    return Painted(name, 80, 80, [fill](engine::PixelPainter& p, float w, float h) {
      p.Circle({w / 2, h / 2}, 38, kRim);
      p.Circle({w / 2, h / 2}, 31, fill);
    });
  };
  partButton.defaultSprite = disc("part_default", {0.85f, 0.8f, 0.9f, 1});
  partButton.activeSprite = disc("part_active", kPink);
  buttonSprite.sprite = partButton.defaultSprite;
  // The part's number on the disc, dark on the pale disc and white on the pink one.
  engine::GameObject& number = scene.CreateGameObject("Number", &buttonTemplate.transform());
  number.transform().SetLocalPosition({0, 0, -0.05f});
  auto& numberSprite = number.AddComponent<engine::SpriteRenderer>();
  numberSprite.sortingOrder = 43;
  partButton.numberLabel = &numberSprite;
  partButton._textDefaultColor = {0.4f, 0.3f, 0.35f, 1};
  partButton._textActiveColor = kWhite;
  // One number for each place, so adding a place above also adds its picture. The list is empty
  // when no font is found.
  partButton.numberSprites = PartNumbers(left.buttonNumbersPos.size());
  // Filled by position, so the order here must match the order of the fields in
  // SlidersControllerData.
  return {&left, &right, &partButton};
}

/// The marks of the root's preference store, looked up when asked (the store comes with the root).
class RootItemMarks final : public IPanelItemMarks {
 public:
  bool IsUnlockItem(Category category, int id) override {
    GameDataManager* store = Store();
    // Without a store, pet 1 counts as unlocked and everything else as locked.
    return store != nullptr ? store->IsUnlockItem(category, id, GameDataManager::GLOBAL_ITEMS_NAME) : category == Category::pet && id == 1;
  }
  bool IsNewItem(Category category, int id, std::string& key, const std::string& owner) override {
    GameDataManager* store = Store();
    // Without a store nothing is new, and `key` is left as the caller passed it.
    return store != nullptr && store->IsNewItem(category, id, key, owner);
  }
  void RemoveNewItem(const std::string& key) override {
    if (GameDataManager* store = Store()) store->RemoveNewItem(key);
  }

 private:
  // Gives null while there is no root or the root has no store yet, so the callers check the
  // result. The pointer is not kept between calls.
  static GameDataManager* Store() {
    GManager* root = GManager::Instance();
    return root != nullptr ? root->gameDataManager : nullptr;
  }
};

// Reads the array `builtIn.<group>` from content.json. An empty directory gives an empty list
// silently, while a file that can't be read or parsed, or has no `builtIn` object, also logs a
// warning. A group that is not an array gives an empty list, and entries that are not strings are
// skipped.
std::vector<std::string> ShippedNames(const std::string& sampleContentDir, const char* group) {
  std::vector<std::string> names;
  if (sampleContentDir.empty()) return names;
  std::optional<std::string> text = engine::Files::ReadAllText(engine::Files::Combine(sampleContentDir, "content.json"));
  std::optional<engine::Json> index = text ? engine::ParseJson(*text) : std::nullopt;
  if (!index || !index->is_object() || !index->contains("builtIn") || !(*index)["builtIn"].is_object()) {
    engine::PlatformLog::Warning(std::string("scene: the sample content names no shipped ") + group);
    return names;
  }
  const engine::Json& list = (*index)["builtIn"][group];
  if (!list.is_array()) return names;
  for (const engine::Json& name : list)
    if (name.is_string()) names.push_back(name.get<std::string>());
  return names;
}

}  // namespace

DressUpCatalogues PlaceDressUpCatalogues(engine::Scene& scene, const std::string& sampleContentDir) {
  DressUpCatalogues catalogues;
  engine::GameObject& petsObject = scene.CreateGameObject("PetsManager");
  // Inactive until the names are set, so that the component does not start up with an empty list.
  // The animation catalogue below follows the same order: deactivate, add, fill, activate.
  petsObject.SetActive(false);
  catalogues.pets = &petsObject.AddComponent<PetsManager>();
  catalogues.pets->localPetsNames = ShippedNames(sampleContentDir, "pets");
  petsObject.SetActive(true);
  engine::GameObject& animationsObject = scene.CreateGameObject("CategoryAnimationManager");
  animationsObject.SetActive(false);
  catalogues.animations = &animationsObject.AddComponent<CategoryAnimationManager>();
  catalogues.animations->buildInCategoryAnimations = ShippedNames(sampleContentDir, "categoryAnimations");
  animationsObject.SetActive(true);
  return catalogues;
}

// Runs after the frame's updates, so it sees the camera where they left it. With an orthographic
// size of 5 and a 9:16 view the half width is 2.8125; side -1, inset 0.855 and limit 2.6 put the
// object 1.9575 left of the middle. A view 6 units wide to each side would give 5.145, so the
// limit holds it at 2.6. Height and depth are kept, and without a camera nothing moves.
void ViewEdgeAnchor::LateUpdate() {
  engine::Camera* camera = view.Get();
  if (camera == nullptr) return;
  const float halfWidth = camera->orthographicSize * camera->aspect();
  const float middle = camera->transform().position().x;
  engine::Vec3 p = transform().position();
  p.x = middle + side * std::min(maxFromMiddle, halfWidth - inset);
  transform().SetPosition(p);
}

void BuildDressUpPanel(engine::Scene& scene, DressUpController& controller, engine::GameObject& screenRoot,
                       engine::GameObject& canvasObject, engine::Camera& camera) {
  PreviewControllerData strip = BuildStrip(scene, canvasObject);
  SlidersControllerData palette = BuildPalette(scene, screenRoot, camera);
  auto marks = std::make_shared<RootItemMarks>();
  // The makers outlive this function, so they capture by value: `strip` is a copy of the pointers,
  // and the shared `marks` stays alive as long as the maker does. The scene objects themselves are
  // not owned here and must still exist when a maker is called.
  controller.panelMakers.previewItemController = [strip, marks](PreviewItemPanelArgs args) -> std::unique_ptr<IPreviewItemPanel> {
    return std::make_unique<PreviewItemController>(std::move(args.dollName), std::move(args.activeItems),
                                                   std::move(args.colorableItems), std::move(args.previewItems), strip, *marks);
  };
  controller.panelMakers.paletteController = [palette]() -> std::unique_ptr<IPaletteController> {
    return std::make_unique<PaletteController>(palette);
  };
}

void FillDressUpPanelLayouts(PositionsSettings& layouts) {
  // The list holds pointers so that the writes reach the caller's layouts and not copies. A screen
  // shape added to PositionsSettings has to be named here as well, or its offset keeps whatever
  // value it had.
  for (PositionsSetting* shape :
       {&layouts.ratio3X4, &layouts.ratio9X16, &layouts.ratio9X18, &layouts.ratio9X20, &layouts.ratio10X16}) {
    // Our show points stand where the panels belong; the layouts move them no further.
    shape->dressUpSettings.showPointPosOffset = 0;
  }
}

}  // namespace game
