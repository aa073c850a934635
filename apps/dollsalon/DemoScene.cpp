/*
 * Builds one screen that exercises the engine. Sprites are painted in code and kept moving by
 * endless tweens, a flower from a bundle sets off particles and a sound from its animation event,
 * and a canvas of controls acts back on the sprites. The build runs from back to front and from
 * independent to dependent: the controls come after the doll, the heart and the UI kit page
 * because their listeners bind to them. Listeners hold Ref handles that are checked at each call,
 * while tweens hold plain transform references and are tied to their object's lifetime token. A
 * missing font or bundle file is logged and costs only the parts that need it.
 */
#include "apps/dollsalon/DemoScene.h"

#include "apps/dollsalon/FoundationShowcase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"

namespace dollsalon {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Sprites made with this scale turn 100 texture pixels into one unit, so the 420 x 980 doll
// measures 4.2 x 9.8 units.
constexpr float kPixelsPerUnit = 100.0f;  // the design screen is 10.8 x 19.2 world units
// Shared by the controls, the UI kit and the title. It is an absolute path, so on a system without
// this font all three are left out and the sprites still show.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Takes 0xRRGGBB and divides each byte by 255: 0xFF9F1C gives 1.0, 0.624 and 0.110. Bits above the
// red byte are masked off, so opacity can come only from `a`.
Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// The pivot is the middle of the texture, so the position given to Place is the sprite's centre
// and scaling or turning happens around that point.
std::shared_ptr<engine::Sprite> MakeSprite(const std::shared_ptr<engine::Texture>& t, const char* name) {
  return engine::Sprite::Create(t, {}, {0.5f, 0.5f}, kPixelsPerUnit, name);
}

// Overlap is decided by `order`: background -10, stage 0, doll 5, stars and heart 6, flower 7,
// title 8, sparkles 9. The position is relative to `parent` when there is one. Callers keep the
// returned renderer to reach its transform for tweens and listeners.
engine::SpriteRenderer& Place(engine::Scene& scene, const char* name, std::shared_ptr<engine::Sprite> sprite,
                              Vec3 position, int order, engine::Transform* parent = nullptr) {
  engine::GameObject& go = scene.CreateGameObject(name, parent);
  go.transform().SetLocalPosition(position);
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  r.sprite = std::move(sprite);
  r.sortingOrder = order;
  return r;
}

/// A doll in a party dress, drawn with the painter (texture origin bottom-left).
std::shared_ptr<engine::Texture> PaintDoll() {
  // The texture starts fully transparent, so only the painted shapes show. Later shapes cover
  // earlier ones, which makes the order below part of the drawing.
  auto t = engine::Texture::Create(420, 980, {0, 0, 0, 0}, "demo_doll");
  engine::PixelPainter p(*t);
  const Color skin = Hex(0xF6D2B8), hair = Hex(0x7A3E2B), dress = Hex(0xE84C8B), shoe = Hex(0x8E2A5C);
  // Legs and shoes.
  p.RoundedRect({160, 60, 36, 300}, 16, skin);
  // Left and right parts mirror about x = 210, the middle of the texture: this leg spans 224 to
  // 260 and the other 160 to 196.
  p.RoundedRect({224, 60, 36, 300}, 16, skin);
  p.RoundedRect({140, 30, 70, 44}, 20, shoe);
  p.RoundedRect({210, 30, 70, 44}, 20, shoe);
  // Hair behind the head.
  p.RoundedRect({100, 560, 220, 330}, 100, hair);
  // Arms, dress, neck.
  p.Line({150, 640}, {92, 420}, 34, skin);
  p.Line({270, 640}, {328, 420}, 34, skin);
  // The skirt's hem is at y = 300 while the legs reach up to 360, so painting it after them hides
  // their tops. The bodice and neck then cover its pointed top at 680.
  p.Triangle({80, 300}, {340, 300}, {210, 680}, dress);
  p.RoundedRect({150, 520, 120, 170}, 40, dress);
  p.RoundedRect({190, 660, 40, 70}, 16, skin);
  // Head with a fringe, eyes, cheeks and a smile.
  p.Circle({210, 800}, 112, skin);
  // Painted over the head, whose top is at 912. The fringe reaches down to 844, which leaves the
  // eyes, ending at 820, uncovered.
  p.Ellipse({210, 890}, {118, 46}, hair);
  p.Ellipse({170, 800}, {14, 20}, Hex(0x2B2B44));
  p.Ellipse({250, 800}, {14, 20}, Hex(0x2B2B44));
  // Both glints sit 6 right and 8 up from their eye's centre; mirroring them would make the eyes
  // look in different directions.
  p.Circle({176, 808}, 5, Color::White());
  p.Circle({256, 808}, 5, Color::White());
  p.Circle({150, 760}, 16, Hex(0xF59CA8, 0.6f));
  p.Circle({270, 760}, 16, Hex(0xF59CA8, 0.6f));
  p.Line({190, 742}, {210, 732}, 7, Hex(0xC0475E));
  p.Line({210, 732}, {230, 742}, 7, Hex(0xC0475E));
  // A bow in the hair.
  p.Triangle({300, 900}, {350, 930}, {350, 870}, Hex(0xFFD23F));
  p.Triangle({300, 900}, {250, 930}, {250, 870}, Hex(0xFFD23F));
  p.Circle({300, 900}, 14, Hex(0xF2A900));
  t->Apply();
  return t;
}

// Each point is a triangle from a tip at radius 76 to two inner corners at radius 30, 36 degrees
// to either side. Neighbours share a corner: the first tip is at 90 degrees and the next at 162,
// and both reach the corner at 126. The tips stay 4 pixels inside the 160-pixel texture.
std::shared_ptr<engine::Texture> PaintStar(Color c) {
  auto t = engine::Texture::Create(160, 160, {0, 0, 0, 0}, "demo_star");
  engine::PixelPainter p(*t);
  const Vec2 centre{80, 80};
  for (int i = 0; i < 5; ++i) {
    const float a0 = engine::kPi / 2 + i * 2 * engine::kPi / 5;
    const float a1 = a0 + engine::kPi / 5, a2 = a0 - engine::kPi / 5;
    const Vec2 tip = centre + Vec2{std::cos(a0), std::sin(a0)} * 76;
    const Vec2 l = centre + Vec2{std::cos(a1), std::sin(a1)} * 30;
    const Vec2 r = centre + Vec2{std::cos(a2), std::sin(a2)} * 30;
    p.Triangle(tip, l, r, c);
  }
  // The five triangles leave a pentagon open in the middle. Its corners lie at radius 30, so a
  // circle of 31 closes it and hides the seams.
  p.Circle(centre, 31, c);
  t->Apply();
  return t;
}

// Two circles of radius 36 overlap around x = 70 to form the lobes, and the triangle runs from
// just below their centres down to the point at y = 6. The shapes span x from 6 to 134, so they
// fit the 140-pixel width.
std::shared_ptr<engine::Texture> PaintHeart(Color c) {
  auto t = engine::Texture::Create(140, 130, {0, 0, 0, 0}, "demo_heart");
  engine::PixelPainter p(*t);
  p.Circle({42, 84}, 36, c);
  p.Circle({98, 84}, 36, c);
  p.Triangle({9, 74}, {131, 74}, {70, 6}, c);
  t->Apply();
  return t;
}

}  // namespace

/// A child rectangle anchored at a point of its parent (0..1), centred on `offset` from it.
engine::RectTransform& UiRect(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 anchor,
                              Vec2 offset, Vec2 size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  auto& rt = go.AddComponent<engine::RectTransform>();
  // With both anchors on one point the size delta is the real size, and a resized parent moves the
  // rectangle without stretching it. In the 1000 x 400 panel, anchor {0.25, 1} with offset {0,
  // -80} puts the centre 250 from the left and 80 below the top.
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(offset);
  return rt;
}

// The text goes on the rectangle's own object, so callers that label a button first make a child
// rectangle, which leaves the button's object to its Image.
engine::Text& Label(engine::RectTransform& rt, const std::shared_ptr<engine::UiFont>& font, const std::string& text,
                    int size, Color colour) {
  auto& label = rt.gameObject().AddComponent<engine::Text>();
  label.font = font;
  label.text = text;
  label.fontSize = size;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  // Lets the pointer through to what lies under the text, so a tap on a button's caption lands on
  // the button's image.
  label.raycastTarget = false;
  return label;
}

/// The controls panel: a button counting taps, a slider sizing the doll and a scrolling row of
/// colour swatches that tint the heart.
void AddControls(engine::Scene& scene, engine::SpriteRenderer& doll, engine::SpriteRenderer& heart,
                 engine::GameObject* showcase, game::LoadingCircleRotationUI* spinner) {
  std::string error;
  // Loaded before any object is created, so a failure leaves no half-built canvas in the scene.
  auto font = engine::UiFont::LoadFile(kFontPath, &error);
  if (!font) {
    engine::PlatformLog::Warning("demo: no UI font: " + error);
    return;
  }
  engine::GameObject& root = scene.CreateGameObject("Canvas");
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>();
  // Weighs width and height equally when the screen's shape differs from the reference shape.
  root.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
  root.AddComponent<engine::GraphicRaycaster>();

  // Anchored to the middle of the bottom edge: a centre at 230 and a height of 400 make it span 30
  // to 430 above that edge.
  auto& panel = UiRect(scene, "Panel", rootRect.transform(), {0.5f, 0}, {0, 230}, {1000, 400});
  panel.gameObject().AddComponent<engine::Image>().color = Hex(0xFFFFFF, 0.72f);

  // A button with a press tint and a counter.
  auto& buttonRect = UiRect(scene, "Sparkle", panel.transform(), {0.25f, 1}, {0, -80}, {420, 110});
  auto& buttonImage = buttonRect.gameObject().AddComponent<engine::Image>();
  buttonImage.color = Hex(0xE84C8B);
  auto& button = buttonRect.gameObject().AddComponent<engine::Button>();
  button.targetGraphic = &buttonImage;
  Label(UiRect(scene, "Label", buttonRect.transform(), {0.5f, 0.5f}, {0, 0}, {420, 110}), font, "Sparkle!", 52,
        Color::White());
  auto& counter = Label(UiRect(scene, "Counter", panel.transform(), {0.75f, 1}, {0, -80}, {420, 110}), font,
                        "Taps: 0", 48, Hex(0x8E2A5C));
  // The listener can outlive the label, so it keeps a handle and asks it for the object at each
  // tap.
  engine::Ref<engine::Text> counterRef(&counter);
  // The count lives inside the listener, hence `mutable`. It is raised before the text is made, so
  // the first tap shows "Taps: 1"; once the label is gone, taps are no longer counted.
  button.onClick.AddListener([counterRef, taps = 0]() mutable {
    if (auto* c = counterRef.Get()) c->text = "Taps: " + std::to_string(++taps);
  });

  // The game's UI kit (pop-ups, localized texts, animated buttons, the spinner) on a page of its own.
  if (showcase != nullptr) {
    // Hung from the top right corner: with half sizes of 110 and 55, the offsets leave 20 units to
    // the right edge and 35 to the top.
    auto& kitRect = UiRect(scene, "UiKit", rootRect.transform(), {1, 1}, {-130, -90}, {220, 110});
    auto& kitImage = kitRect.gameObject().AddComponent<engine::Image>();
    kitImage.color = Hex(0x4C7BE8);
    auto& kit = kitRect.gameObject().AddComponent<engine::Button>();
    kit.targetGraphic = &kitImage;
    Label(UiRect(scene, "Label", kitRect.transform(), {0.5f, 0.5f}, {0, 0}, {220, 110}), font, "UI kit", 44,
          Color::White());
    // Its way back sits on a canvas of its own above the kit's page.
    engine::GameObject& backRoot = scene.CreateGameObject("BackCanvas");
    auto& backRootRect = backRoot.AddComponent<engine::RectTransform>();
    // The kit's canvas sorts at 100 and its page covers the screen, so this one must be higher for
    // Back to stay visible and tappable.
    backRoot.AddComponent<engine::Canvas>().sortingOrder = 200;
    backRoot.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
    backRoot.AddComponent<engine::GraphicRaycaster>();
    auto& backRect = UiRect(scene, "Back", backRootRect.transform(), {0, 1}, {130, -90}, {220, 110});
    auto& backImage = backRect.gameObject().AddComponent<engine::Image>();
    backImage.color = Hex(0x8E2A5C);
    auto& back = backRect.gameObject().AddComponent<engine::Button>();
    back.targetGraphic = &backImage;
    Label(UiRect(scene, "Label", backRect.transform(), {0.5f, 0.5f}, {0, 0}, {220, 110}), font, "Back", 44,
          Color::White());
    // Hidden together with the kit page, which the caller passes in already inactive. The two
    // listeners below switch both objects as a pair; showing one alone would leave either a page
    // without a way back or a Back button over the main screen.
    backRoot.SetActive(false);
    engine::Ref<engine::GameObject> page(showcase), backPage(&backRoot);
    engine::Ref<game::LoadingCircleRotationUI> spinnerRef(spinner);
    // The page is activated before the spinner is started, because the spinner component sits on
    // the page's own object.
    kit.onClick.AddListener([page, backPage, spinnerRef] {
      if (page) page->SetActive(true);
      if (backPage) backPage->SetActive(true);
      if (auto* s = spinnerRef.Get()) s->StartRotate();  // it stopped when its page was hidden
    });
    back.onClick.AddListener([page, backPage] {
      if (page) page->SetActive(false);
      if (backPage) backPage->SetActive(false);
    });
  }

  // A slider that sizes the doll.
  auto& sliderRect = UiRect(scene, "Size", panel.transform(), {0.5f, 0.5f}, {0, 0}, {860, 40});
  sliderRect.gameObject().AddComponent<engine::Image>().color = Hex(0xD9C6F5);
  // Starts with no width, since the slider takes charge of it as its fillRect.
  auto& fill = UiRect(scene, "Fill", sliderRect.transform(), {0, 0.5f}, {0, 0}, {0, 40});
  fill.gameObject().AddComponent<engine::Image>().color = Hex(0x9B6BE0);
  auto& handle = UiRect(scene, "Handle", sliderRect.transform(), {0, 0.5f}, {0, 0}, {70, 70});
  handle.gameObject().AddComponent<engine::Image>().color = Hex(0x6A3FB5);
  auto& slider = sliderRect.gameObject().AddComponent<engine::Slider>();
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  slider.SetMinValue(0.7f);
  slider.SetMaxValue(1.2f);
  // Equals the doll's starting scale, so there is no change to announce. In the range 0.7 to 1.2
  // it puts the handle at (1.0 - 0.7) / 0.5, or 60 percent of the way.
  slider.SetValueWithoutNotify(1.0f);
  engine::Ref<engine::SpriteRenderer> dollRef(&doll);
  // Scales width and height alike about the doll's centre. The doll's tween writes only the
  // position, so the two do not overwrite each other.
  slider.onValueChanged.AddListener([dollRef](float v) {
    if (auto* d = dollRef.Get()) d->gameObject().transform().SetLocalScale({v, v, 1});
  });
  engine::Ref<engine::SpriteRenderer> heartRef(&heart);

  // A horizontal scroll view of colour swatches.
  auto& view = UiRect(scene, "Swatches", panel.transform(), {0.5f, 0}, {0, 90}, {900, 130});
  view.gameObject().AddComponent<engine::Image>().color = Hex(0xF3E8FF);
  // Hides the swatches that run past the view's 900 units.
  view.gameObject().AddComponent<engine::RectMask2D>();
  auto& content = UiRect(scene, "Content", view.transform(), {0, 0.5f}, {0, 0}, {0, 130});
  // UiRect centres the pivot; moving it to the left edge makes the row start at the view's left
  // side and grow to the right as its width is fitted.
  content.SetPivot({0, 0.5f});
  auto& row = content.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 20;
  row.padding = {20, 20, 15, 15};
  // Without this, spare room would be shared out among the swatches instead of leaving them packed
  // at the set spacing.
  row.childForceExpandWidth = false;
  row.childForceExpandHeight = false;
  auto& fit = content.gameObject().AddComponent<engine::ContentSizeFitter>();
  // The width comes from the row: twelve swatches of 100, eleven gaps of 20 and 20 of padding at
  // each end make 1460. The height stays at the 130 given above.
  fit.horizontalFit = engine::FitMode::PreferredSize;
  const uint32_t palette[] = {0xFF4F81, 0xFF9F1C, 0xFFD23F, 0x4CAF6A, 0x3FA7D6, 0x6A3FB5,
                              0xE84C8B, 0x8E2A5C, 0x2EC4B6, 0xF15BB5, 0x9B5DE5, 0x00BBF9};
  // Numbered from the left, so a script can name the one it means.
  int number = 0;
  for (uint32_t colour : palette) {
    auto& swatch = UiRect(scene, "Swatch " + std::to_string(++number), content.transform(), {0, 0.5f}, {0, 0},
                          {100, 100});
    auto& image = swatch.gameObject().AddComponent<engine::Image>();
    image.color = Hex(colour);
    auto& pick = swatch.gameObject().AddComponent<engine::Button>();
    pick.targetGraphic = &image;
    // `colour` is captured by value because the loop variable is gone by the time of a tap. The
    // heart's tween changes only its scale, so the picked colour stays.
    pick.onClick.AddListener([heartRef, colour] {
      if (auto* h = heartRef.Get()) h->color = Hex(colour);
    });
  }
  auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  scroll.content = &content;
  scroll.viewport = &view;
  scroll.vertical = false;
  // Stops the row dead at its ends: 1460 units of content in a 900-unit view can travel 560.
  scroll.movementType = engine::ScrollRect::MovementType::Clamped;
}

/// The flower from the demo bundle: it sways, and at its "sparkle" event it throws sparkles and chimes.
void AddBundleContent(engine::Scene& scene, const std::string& contentDir) {
  const std::string path = contentDir + "/demo.dsb";
  auto loaded = engine::AssetBundle::LoadFromFile(path);
  if (!loaded.bundle) {
    engine::PlatformLog::Warning("demo: no bundle content: " + loaded.error);
    return;
  }
  const auto skeleton = loaded.bundle->LoadAsset<engine::SkeletonAsset>("flower");
  const auto sparkle = loaded.bundle->LoadAsset<engine::Sprite>("sparkle");
  const auto chime = loaded.bundle->LoadAsset<engine::AudioClip>("chime");

  engine::GameObject& flowerObject = scene.CreateGameObject("Flower");
  flowerObject.transform().SetLocalPosition({-3.4f, -5.4f, 0});
  auto& flower = flowerObject.AddComponent<engine::SkeletonAnimation>();
  flower.sortingOrder = 7;
  // The data must come before the animation, since "idle" is looked up in it.
  flower.SetSkeletonData(skeleton->data, skeleton->atlas);
  flower.SetLoopingAnimation("idle");

  // As a child of the flower it moves along with it; the sparkles start 2.5 units above the
  // flower's origin.
  engine::GameObject& sparklesObject = scene.CreateGameObject("Sparkles", &flowerObject.transform());
  sparklesObject.transform().SetLocalPosition({0, 2.5f, 0});
  // Configured while inactive, so it wakes with playOnAwake off.
  sparklesObject.SetActive(false);
  auto& sparkles = sparklesObject.AddComponent<engine::ParticleSystem>();
  sparkles.playOnAwake = false;
  sparkles.looping = false;
  sparkles.duration = 0.1f;
  sparkles.sortingOrder = 9;
  sparkles.sprite = sparkle;
  sparkles.emission.rateOverTime = 0;
  // With a zero rate this burst is the only source: 14 particles at time 0 of each Play, and with
  // looping off it is not repeated until the next Play.
  sparkles.emission.bursts = {{0, 14}};
  sparkles.startLifetime = {0.6f, 1.1f};
  sparkles.startSpeed = {1.5f, 3.0f};
  sparkles.startSize = {0.25f, 0.5f};
  sparkles.shape.spreadAngle = 360;
  sparkles.gravity = 2.5f;
  sparkles.colorOverLifetime.keys = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
  // A fixed seed gives the same spray in each run, so headless results can be compared.
  sparkles.randomSeed = 7;
  sparklesObject.SetActive(true);

  auto& speaker = flowerObject.AddComponent<engine::AudioSourceComponent>();
  speaker.clip = chime;
  engine::Ref<engine::ParticleSystem> sparklesRef(&sparkles);
  engine::Ref<engine::AudioSourceComponent> speakerRef(&speaker);
  engine::AnimationListener listener;
  // "idle" loops, so the burst and the chime return whenever a pass reaches the event. The two
  // handles are checked separately: losing one still leaves the other working.
  listener.event = [sparklesRef, speakerRef](engine::TrackEntry&, const engine::Event& e) {
    if (e.Name() != "sparkle") return;
    if (auto* s = sparklesRef.Get()) s->Play();
    if (auto* a = speakerRef.Get()) a->Play();
  };
  flower.AnimationState()->AddListener(std::move(listener));
}

// Adds to the engine's scene without clearing it, so call it once per scene: a second call would
// add another main camera and a second set of everything else.
void BuildDemoScene(engine::Engine& engine, const std::string& contentDir) {
  engine::Scene& scene = engine.scene();

  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // This is half the visible height: 9.6 x 2 x 100 pixels per unit gives the 1920 pixels of the
  // design screen.
  camera.orthographicSize = 9.6f;
  camera.backgroundColor = Hex(0xFBE3EC);
  camera.isMain = true;

  auto background = engine::Texture::Create(108, 192, {0, 0, 0, 0}, "demo_background");
  engine::PixelPainter(*background).VerticalGradient(Hex(0xFFD6E5), Hex(0xC9B6FF));
  background->Apply();
  // At 10 pixels per unit the 108 x 192 texture fills 10.8 x 19.2 units, the whole screen. A
  // smooth gradient does not need more pixels.
  auto bg = engine::Sprite::Create(background, {}, {0.5f, 0.5f}, 10.0f, "background");
  Place(scene, "Background", bg, {0, 0, 10}, -10);

  Place(scene, "Stage", MakeSprite([] {
          auto t = engine::Texture::Create(900, 160, {0, 0, 0, 0}, "demo_stage");
          engine::PixelPainter p(*t);
          p.Ellipse({450, 80}, {440, 70}, Hex(0xFFFFFF, 0.55f));
          p.Ellipse({450, 90}, {380, 48}, Hex(0xFFF3F8, 0.8f));
          t->Apply();
          return t;
        }(), "stage"), {0, -5.6f, 0}, 0);

  // Centred at -0.8 and 9.8 units tall, the texture ends at -5.7. The shoes are painted from pixel
  // 30 up, so they stand at -5.4, on the stage's ellipse.
  auto& doll = Place(scene, "Doll", MakeSprite(PaintDoll(), "doll"), {0, -0.8f, 0}, 5);
  // Bobs 0.15 units up and back, 1.2 seconds each way, without end. The lambdas refer to the
  // transform directly, so the link to the lifetime token is what stops them from running after
  // the doll is destroyed.
  engine::Tweens::To([&t = doll.transform()] { return t.localPosition(); },
                     [&t = doll.transform()](Vec3 v) { t.SetLocalPosition(v); }, Vec3{0, -0.65f, 0}, 1.2f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetLink(doll.gameObject().LifetimeToken());

  const Vec3 starPlaces[] = {{-3.8f, 6.0f, 0}, {3.9f, 4.8f, 0}, {-3.9f, 1.4f, 0}};
  const Color starColours[] = {Hex(0xFFD23F), Hex(0xFF9F1C), Hex(0xFFE66D)};
  for (int i = 0; i < 3; ++i) {
    auto& star = Place(scene, "Star", MakeSprite(PaintStar(starColours[i]), "star"), starPlaces[i], 6);
    engine::Transform& t = star.transform();
    // Beyond360 keeps the full turn, which a shortest-path rotation would reduce to nothing.
    // Linear easing and a restart at an equal angle hide the seam, and turns of 4, 5 and 6 seconds
    // keep the stars out of step.
    engine::Tweens::Rotate([&t] { return t.rawLocalEulerAngles(); }, [&t](Vec3 e) { t.SetLocalEulerAngles(e); },
                           Vec3{0, 0, -360}, 4.0f + i, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(star.gameObject().LifetimeToken());
  }

  auto& heart = Place(scene, "Heart", MakeSprite(PaintHeart(Hex(0xFF4F81)), "heart"), {3.6f, -3.2f, 0}, 6);
  engine::Tweens::To([&t = heart.transform()] { return t.localScale(); },
                     [&t = heart.transform()](Vec3 s) { t.SetLocalScale(s); }, Vec3{1.25f, 1.25f, 1}, 0.6f)
      .SetEase(engine::Ease::OutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetLink(heart.gameObject().LifetimeToken());

  AddBundleContent(scene, contentDir);
  game::FoundationShowcaseOptions kitOptions;
  kitOptions.fontPath = kFontPath;
  kitOptions.audio = &engine.audio();  // drawn by the engine's own UI renderer
  game::FoundationShowcase kit = game::BuildFoundationShowcase(scene, kitOptions);
  // The canvas is null when the kit could not load its font; AddControls then leaves out the "UI
  // kit" and Back buttons.
  engine::GameObject* kitPage = kit.canvas ? &kit.canvas->gameObject() : nullptr;
  if (!kit.error.empty()) engine::PlatformLog::Warning("demo: UI kit: " + kit.error);
  // Hidden only after it is fully built. This also halts the spinner started during the build,
  // which is why the "UI kit" button starts it again.
  if (kitPage) kitPage->SetActive(false);
  AddControls(scene, doll, heart, kitPage, kit.spinner);

  std::string error;
  if (auto font = engine::Font::LoadFile(kFontPath, 96, &error)) {
    engine::TextRasterizer text;
    engine::TextStyle style;
    style.color = Hex(0x8E2A5C);
    style.horizontal = engine::HorizontalAlign::Center;
    auto title = text.Rasterize(*font, "Doll Salon", style);
    // The title is a world sprite made from rasterized text, not a UI element, so it is placed in
    // units: 7.9 is 1.7 below the top of the view at 9.6.
    if (title) Place(scene, "Title", MakeSprite(title, "title"), {0, 7.9f, 0}, 8);
  } else {
    engine::PlatformLog::Warning("demo: no title font: " + error);
  }
}

}  // namespace dollsalon
