#include "scene/PopUpKit.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/GraphicRaycaster.h"

namespace game {
namespace {

void Stretch(engine::RectTransform& rect) {
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
}

/// Pressed buttons darken a little; disabled ones fade.
void Tints(engine::Selectable& control, engine::Graphic& target) {
  control.targetGraphic = &target;
  control.colors.highlightedColor = engine::Color::White();
  control.colors.pressedColor = {0.85f, 0.8f, 0.86f, 1};
  control.colors.disabledColor = {0.8f, 0.8f, 0.8f, 0.45f};
}

}  // namespace

engine::GameObject& PopUpKit::Root(const std::string& name) {
  engine::GameObject& root = scene_.CreateTemplate(name);
  Stretch(root.AddComponent<engine::RectTransform>());
  // A canvas of its own inside the screen's, with its own raycaster: the pop-up takes taps whether or
  // not the screen's canvas does.
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::GraphicRaycaster>();
  engine::GameObject& backdrop = Ui("Backdrop", root);
  Stretch(*backdrop.GetComponent<engine::RectTransform>());
  // Wider than any screen shape, so the sides of a tall or wide screen are dimmed too.
  backdrop.GetComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
  backdrop.AddComponent<engine::Image>().color = PopUpPalette::kBackdrop;
  return root;
}

engine::GameObject& PopUpKit::Ui(const std::string& name, engine::Transform& parent) {
  engine::GameObject& go = scene_.CreateGameObject(name, &parent);
  go.AddComponent<engine::RectTransform>();
  return go;
}

engine::RectTransform& PopUpKit::Place(engine::GameObject& object, const PopUpPlace& place) {
  // Sizes snap to 4 design units and centres to 2, so the edges and the slices of a sliced image fall
  // on whole pixels at full and at half scale: the renderer leaves a hairline between slices that meet
  // inside a pixel.
  auto snap = [](float v, float step) { return std::round(v / step) * step; };
  engine::RectTransform& rect = object.GetOrAddComponent<engine::RectTransform>();
  rect.SetAnchors(place.anchor, place.anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({snap(place.size.x, 4), snap(place.size.y, 4)});
  rect.SetAnchoredPosition({snap(place.position.x, 2), snap(place.position.y, 2)});
  return rect;
}

engine::Image& PopUpKit::Rounded(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                                 engine::Color color) {
  engine::GameObject& go = Ui(name, parent);
  Place(go, place);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.sprite = sprites_.rounded;
  image.type = engine::ImageType::Sliced;
  image.color = color;
  return image;
}

engine::GameObject& PopUpKit::Panel(engine::GameObject& root, engine::Vec2 size, float offsetY) {
  constexpr float kRimWidth = 10;
  engine::Image& rim = Rounded(root, "Panel", {{0.5f, 0.5f}, {0, offsetY}, size}, PopUpPalette::kRim);
  // Made for a tall phone: on a tablet or in a landscape window the panel shrinks to stay whole.
  rim.gameObject().AddComponent<engine::FitInParent>();
  engine::Image& inner =
      Rounded(rim.gameObject(), "Inside",
              {{0.5f, 0.5f}, {0, 0}, {size.x - 2 * kRimWidth, size.y - 2 * kRimWidth}}, PopUpPalette::kPanel);
  // The opaque inside covers the rim's middle: only its rounded edges are drawn, not the whole panel
  // twice.
  rim.fillCenter = false;
  return inner.gameObject();
}

PopUpText& PopUpKit::TitleBand(engine::GameObject& panel, const std::string& key,
                               const std::string& fallback) {
  const float width = panel.GetComponent<engine::RectTransform>()->sizeDelta().x;
  engine::Image& band =
      Rounded(panel, "Title", {{0.5f, 1}, {0, -90}, {width - 60, 130}}, PopUpPalette::kTitleBand);
  return Label(band.gameObject(), "TitleText", {{0.5f, 0.5f}, {0, 0}, {width - 100, 120}}, key, fallback, 62,
               PopUpPalette::kWhite, engine::TextAnchor::MiddleCenter, TextType::Header);
}

PopUpText& PopUpKit::Label(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                           const std::string& key, const std::string& fallback, int fontSize,
                           engine::Color color, engine::TextAnchor alignment, TextType type) {
  engine::GameObject& go = Ui(name, parent);
  Place(go, place);
  engine::Text& text = go.AddComponent<engine::Text>();
  text.text = fallback;
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = alignment;
  text.raycastTarget = false;
  // Long translations shrink rather than spill out of their box.
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = fontSize;
  text.resizeTextMinSize = fontSize / 2;
  PopUpText& label = go.AddComponent<PopUpText>();
  label.Text = &text;
  label.textType = type;
  label.key = key;
  label.fallback = fallback;
  return label;
}

engine::Button& PopUpKit::PillButton(engine::GameObject& parent, const std::string& name,
                                     const PopUpPlace& place, const std::string& key,
                                     const std::string& fallback, engine::Color color) {
  engine::GameObject& go = Ui(name, parent);
  Place(go, place);
  // The pill's own object only takes the taps; what shows is a darker lip with the face over it, so
  // it reads as something to press.
  go.AddComponent<engine::Image>().color = color.WithAlpha(0);
  engine::Image& lip =
      Rounded(go, "Lip", {{0.5f, 0.5f}, {0, -8}, place.size}, color * engine::Color{0.78f, 0.7f, 0.8f, 1});
  lip.raycastTarget = false;
  engine::Image& top = Rounded(go, "Face", {{0.5f, 0.5f}, {0, 0}, place.size}, color);
  top.raycastTarget = false;
  Label(top.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {place.size.x - 40, place.size.y - 16}}, key,
        fallback, static_cast<int>(place.size.y * 0.46f), PopUpPalette::kWhite,
        engine::TextAnchor::MiddleCenter, TextType::Header);
  engine::Button& button = go.AddComponent<engine::Button>();
  Tints(button, top);
  return button;
}

engine::Button& PopUpKit::IconButton(engine::GameObject& parent, const std::string& name,
                                     const PopUpPlace& place, const std::shared_ptr<engine::Sprite>& icon,
                                     engine::Color color) {
  engine::GameObject& go = Ui(name, parent);
  Place(go, place);
  engine::Image& disc = go.AddComponent<engine::Image>();
  disc.sprite = sprites_.disc;
  disc.color = color;
  disc.preserveAspect = true;
  engine::GameObject& iconObject = Ui("Icon", go);
  Place(iconObject, {{0.5f, 0.5f}, {0, 0}, {place.size.x * 0.62f, place.size.y * 0.62f}});
  engine::Image& iconImage = iconObject.AddComponent<engine::Image>();
  iconImage.sprite = icon;
  iconImage.raycastTarget = false;
  iconImage.preserveAspect = true;
  engine::Button& button = go.AddComponent<engine::Button>();
  Tints(button, disc);
  return button;
}

engine::Button& PopUpKit::PictureButton(engine::GameObject& parent, const std::string& name,
                                        const PopUpPlace& place,
                                        const std::shared_ptr<engine::Sprite>& picture) {
  engine::GameObject& go = Ui(name, parent);
  Place(go, place);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.sprite = picture;
  image.preserveAspect = true;
  engine::Button& button = go.AddComponent<engine::Button>();
  Tints(button, image);
  return button;
}

engine::Button& PopUpKit::LinkButton(engine::GameObject& parent, const std::string& name,
                                     const PopUpPlace& place, const std::string& key,
                                     const std::string& fallback) {
  engine::GameObject& go = Ui(name, parent);
  Place(go, place);
  engine::Image& pad = go.AddComponent<engine::Image>();
  pad.sprite = sprites_.rounded;
  pad.type = engine::ImageType::Sliced;
  pad.color = PopUpPalette::kSoft;
  Label(go, "Label", {{0.5f, 0.5f}, {0, 0}, {place.size.x - 24, place.size.y - 8}}, key, fallback,
        static_cast<int>(place.size.y * 0.42f), PopUpPalette::kLink);
  engine::Button& button = go.AddComponent<engine::Button>();
  Tints(button, pad);
  return button;
}

}  // namespace game
