/*
 * Builds the photo screen in code: two cameras, the set with its backdrop and doll places, a
 * canvas of painted buttons, and the controllers that are handed references to these parts. The
 * scene objects come first and the controllers after them, because the controllers' fields point
 * at the finished objects. BuildPhotoScreen returns the parts the caller needs, including the
 * picture gallery that the render controller uses through a plain pointer. Two small behaviours
 * work per frame: BackdropCover keeps the backdrop filling the view, and ToastView shows the
 * messages of a ToastBoard.
 */
#include "scene/PhotoScreen.h"

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/popups/PopUp.h"
#include "foundation/screens/GameScreen.h"
#include "menu/photo/BackGroundChangeController.h"
#include "menu/photo/CelebrationAnimationController.h"
#include "menu/photo/ContestButtonControllers.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "menu/photo/WhiteScreenForPhoto.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "scene/PopUpParts.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = 3.14159265f;
// The photo screen stands apart from the others in the world, so no screen's camera sees another's set.
constexpr engine::Vec3 kScreenPlace{1400, 0, 0};
// The view is ten units high, as on the dress-up screen: the sample dolls (about 6.3 units) stand in it
// between the top buttons and the bottom ones, her pet beside her, on every shape.
constexpr float kViewHalfHeight = 5.0f;
// Where the feet stand, in a view that runs from -5 to 5. A doll 6.3 units tall reaches 2.8, which
// leaves 1.5 units below her for the bottom buttons and 2.2 above for the top ones.
constexpr float kDollFloor = -3.5f;
// On a date she and the boy stand a little smaller, side by side. (Alone she keeps her own size: the
// picture of her that Complete stores is taken here.)
constexpr float kDateX = 1.15f;
// Applied to the date's parent object, so a 6.3 unit doll placed under it stands about 5.7 units
// tall.
constexpr float kDateScale = 0.9f;
constexpr Color kPink{0.93f, 0.36f, 0.62f, 1};
constexpr Color kViolet{0.64f, 0.45f, 0.9f, 1};
constexpr Color kRim{1.0f, 0.80f, 0.90f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Equal to the pixel size RoundButton paints at, so one texture pixel covers one design unit;
// change the two together.
constexpr float kButtonSize = 190;

std::shared_ptr<engine::Sprite> Painted(const char* name, int size,
                                        const std::function<void(engine::PixelPainter&, float)>& draw,
                                        float pixelsPerUnit = 100) {
  // Starts fully transparent, so whatever `draw` leaves unpainted stays see-through. The name goes
  // to both the texture and the sprite, and the celebration's stars refer to their picture by that
  // name.
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, name);
  engine::PixelPainter paint(*texture);
  draw(paint, static_cast<float>(size));
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, pixelsPerUnit, name);
}

// A round button: a disc with a light rim and a soft shadow, and its icon drawn by `icon`.
std::shared_ptr<engine::Sprite> RoundButton(
    const char* name, Color disc, const std::function<void(engine::PixelPainter&, Vec2, float)>& icon) {
  // The lambda captures by reference, which holds because Painted runs it before returning. Sizes
  // are shares of the side: at 190 pixels the rim's radius is 87.4 around a centre at height 98.8,
  // so it ends at 186.2, inside the texture. The icon is drawn last and lies on top.
  return Painted(name, 190, [&](engine::PixelPainter& p, float s) {
    const Vec2 c{s / 2, s / 2 + s * 0.02f};
    p.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
    p.Circle(c, s * 0.46f, kRim);
    p.Circle(c, s * 0.40f, disc);
    p.Ellipse({c.x, c.y + s * 0.16f}, {s * 0.26f, s * 0.12f}, {1, 1, 1, 0.18f});
    icon(p, c, s);
  });
}

void CameraIcon(engine::PixelPainter& p, Vec2 c, float s) {
  p.RoundedRect({c.x - s * 0.22f, c.y - s * 0.15f, s * 0.44f, s * 0.3f}, s * 0.05f, kWhite);
  p.RoundedRect({c.x - s * 0.08f, c.y + s * 0.12f, s * 0.16f, s * 0.07f}, s * 0.02f, kWhite);
  // A pink disc of radius 0.1 under a white one of 0.06 leaves a ring, 7.6 pixels wide at 190. The
  // ring stays pink on the violet date button too.
  p.Circle(c, s * 0.1f, kPink);
  p.Circle(c, s * 0.06f, kWhite);
}

void BackdropIcon(engine::PixelPainter& p, Vec2 c, float s) {
  // Two overlapping cards with an arrow round them: the next backdrop.
  p.RoundedRect({c.x - s * 0.2f, c.y - s * 0.12f, s * 0.26f, s * 0.3f}, s * 0.03f, {1, 1, 1, 0.6f});
  // Painted second and opaque, so this card hides the corner of the paler one where they overlap
  // and reads as the nearer of the two.
  p.RoundedRect({c.x - s * 0.08f, c.y - s * 0.18f, s * 0.26f, s * 0.3f}, s * 0.03f, kWhite);
  p.Triangle({c.x + s * 0.22f, c.y - s * 0.04f}, {c.x + s * 0.12f, c.y + s * 0.06f},
             {c.x + s * 0.12f, c.y - s * 0.14f}, kViolet);
}

void TrophyIcon(engine::PixelPainter& p, Vec2 c, float s) {
  p.Ellipse({c.x, c.y + s * 0.06f}, {s * 0.15f, s * 0.13f}, kWhite);
  // The pieces overlap so that no gap shows: the cup's lowest point is at -0.07 and the stem runs
  // from -0.12 to -0.02, while the foot's top edge at -0.11 reaches just into the stem.
  p.RoundedRect({c.x - s * 0.03f, c.y - s * 0.12f, s * 0.06f, s * 0.1f}, 0, kWhite);
  p.RoundedRect({c.x - s * 0.11f, c.y - s * 0.17f, s * 0.22f, s * 0.06f}, s * 0.02f, kWhite);
}

void PlayIcon(engine::PixelPainter& p, Vec2 c, float s) {
  p.Triangle({c.x - s * 0.1f, c.y - s * 0.15f}, {c.x + s * 0.16f, c.y}, {c.x - s * 0.1f, c.y + s * 0.15f},
             kWhite);
}

engine::GameObject& Ui(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 anchor,
                       Vec2 at, Vec2 size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  // Both anchors on one point keep the size fixed at `size` whatever the parent's size, and `at`
  // becomes the offset of the centre from that point. With anchor {0.5, 1} and {0, -330} the
  // centre lies 330 units below the middle of the parent's top edge.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return go;
}

template <class T>
T& Button(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 at,
          std::shared_ptr<engine::Sprite> picture) {
  engine::GameObject& go = Ui(scene, name, parent, anchor, at, {kButtonSize, kButtonSize});
  go.AddComponent<engine::Image>().sprite = std::move(picture);
  go.AddComponent<engine::Button>();
  // T is added last, when the object already has its rectangle, image and button.
  return go.AddComponent<T>();
}

// The celebration: eight stars round the doll that burst out and twinkle, or rise in a spiral. Each
// animation is one variant the celebration draws from.
engine::SkeletonAnimation& Celebration(engine::Scene& scene, engine::Transform& parent) {
  auto atlas = std::make_shared<engine::SpriteAtlas>();
  auto star = Painted("celebration_star", 96, [](engine::PixelPainter& p, float s) {
    const Vec2 c{s / 2, s / 2};
    for (int i = 0; i < 5; ++i) {
      // The first point aims straight up at 90 degrees and the others follow every 72. Each point
      // is two triangles from the centre that share the edge to the tip at 0.48; their other
      // corners lie 36 degrees to either side at 0.2, where the neighbouring points meet them.
      const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
      const float b = a + kPi / 5;
      const float d = a - kPi / 5;
      p.Triangle(c, {c.x + std::cos(a) * s * 0.48f, c.y + std::sin(a) * s * 0.48f},
                 {c.x + std::cos(b) * s * 0.2f, c.y + std::sin(b) * s * 0.2f}, {1, 0.86f, 0.35f, 1});
      p.Triangle(c, {c.x + std::cos(a) * s * 0.48f, c.y + std::sin(a) * s * 0.48f},
                 {c.x + std::cos(d) * s * 0.2f, c.y + std::sin(d) * s * 0.2f}, {1, 0.86f, 0.35f, 1});
    }
    p.Circle(c, s * 0.12f, {1, 0.97f, 0.8f, 1});
  });
  // The atlas has to hold this picture under the name the regions below ask for,
  // "celebration_star"; renaming one means renaming the other.
  atlas->Add(star);
  engine::SkeletonBuilder b;
  b.AddBone("root");
  constexpr int kStars = 8;
  for (int i = 0; i < kStars; ++i) {
    const std::string bone = "star" + std::to_string(i);
    // Each star has its own bone and slot, so the animations can move it apart from the rest,
    // while the eight share one picture. The names star0 to star7 are built the same way again in
    // the animation loop and must match.
    b.AddBone(bone, "root");
    b.AddSlot(bone, bone, engine::Color::White(), "star");
    engine::RegionAttachment region;
    region.name = "star";
    region.region = "celebration_star";
    region.width = 60;
    region.height = 60;
    b.AddRegion(bone, region);
  }
  auto burst = b.AddAnimation("burst", 1.6f);
  auto spiral = b.AddAnimation("spiral", 1.6f);
  for (int i = 0; i < kStars; ++i) {
    const std::string bone = "star" + std::to_string(i);
    const float a = 2 * kPi * static_cast<float>(i) / kStars;
    // The stars spread evenly on a circle of radius 260 around a point 330 above the origin, which
    // stands at the doll's feet. Star 0 flies from {0, 330} to {260, 330} in half a second, then
    // drifts to {312, 370} by the end.
    const Vec2 out{std::cos(a) * 260, 330 + std::sin(a) * 260};
    burst.Translate(bone, {{0, 0, 330}, {0.5f, out.x, out.y}, {1.6f, out.x * 1.2f, out.y + 40}});
    // Both animations shrink the stars to 0 at 1.6 seconds, so a single run without looping ends
    // with nothing left on the screen.
    burst.Scale(bone, {{0, 0.2f, 0.2f}, {0.5f, 1.3f, 1.3f}, {1.1f, 0.8f, 0.8f}, {1.6f, 0, 0}});
    burst.Rotate(bone, {{0, 0}, {1.6f, 180}});
    // Even stars start on the left and odd ones on the right, each 25 units further out than the
    // one before: star 0 at -120, star 1 at 145, star 7 at 295. They close in while rising, so
    // star 1 passes 101.5 at 0.8 seconds and ends at 58, at height 640.
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (120 + 25.0f * static_cast<float>(i));
    spiral.Translate(
        bone, {{0, x, 0}, {0.8f, x * 0.7f, 350 + 30.0f * static_cast<float>(i)}, {1.6f, x * 0.4f, 640}});
    spiral.Scale(bone, {{0, 0, 0}, {0.3f, 1, 1}, {1.3f, 1, 1}, {1.6f, 0, 0}});
    spiral.Rotate(bone, {{0, 0}, {1.6f, -360}});
  }
  engine::SkeletonDataResult built = b.Build();
  engine::GameObject& go = scene.CreateGameObject("CelebrationSkeleton", &parent);
  auto& spine = go.AddComponent<engine::SkeletonAnimation>();
  spine.SetSkeletonData(built.data, atlas);
  spine.loop = false;
  spine.sortingOrder = 20;
  go.SetActive(false);
  return spine;
}

}  // namespace

// Runs after the frame's updates, so a backdrop swapped during them is fitted in the same frame.
// The scale is set on the object itself and counts on its parents being unscaled, as the photo set
// is.
void BackdropCover::LateUpdate() {
  engine::Camera* camera = view.Get();
  auto* picture = gameObject().GetComponent<engine::SpriteRenderer>();
  if (camera == nullptr || picture == nullptr || !picture->sprite) return;
  const engine::Rect rect = picture->sprite->GetRect();
  const float ppu = picture->sprite->PixelsPerUnit();
  // These values are divisors below; with a zero the old scale is kept.
  if (rect.width <= 0 || rect.height <= 0 || ppu <= 0) return;
  const float height = camera->orthographicSize * 2;
  const float width = height * camera->aspect();
  // The larger ratio wins, so the picture covers the view and its surplus is cut off at the edges.
  // A 10 by 10 unit picture in a view 5.625 wide and 10 high gives 0.5625 and 1, so it keeps scale
  // 1 and overhangs at the sides. The smaller ratio would leave bare strips.
  const float scale = std::max(width / (rect.width / ppu), height / (rect.height / ppu));
  transform().SetLocalScale({scale, scale, 1});
}

void ToastView::Update() {
  if (board == nullptr) return;
  // The clock moves before the question is asked, so a message that runs out in this frame also
  // disappears in it.
  board->Tick(engine::Time::deltaTime());
  const bool showing = board->IsShowing();
  // The text is set before the card is switched on, so the card does not come up with the previous
  // message. While nothing shows, the old text is left in place.
  if (engine::Text* text = label.Get(); text != nullptr && showing) text->text = board->Message();
  if (engine::GameObject* shown = card.Get(); shown != nullptr && shown->activeSelf() != showing)
    shown->SetActive(showing);
}

ToastView& BuildToastView(engine::Scene& scene, ToastBoard& board) {
  engine::GameObject& canvasObject = scene.CreateGameObject("ToastCanvas");
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = 200;
  canvasObject.AddComponent<engine::CanvasScaler>();
  engine::GameObject& card = Ui(scene, "Toast", canvasObject.transform(), {0.5f, 1}, {0, -330}, {760, 120});
  auto& background = card.AddComponent<engine::Image>();
  background.sprite = Painted("toast_card", 64, [](engine::PixelPainter& p, float s) {
    p.RoundedRect({0, 0, s, s}, s * 0.45f, {0.3f, 0.1f, 0.28f, 0.82f});
  });
  background.type = engine::ImageType::Sliced;
  // Neither the card nor its text takes touches, so a toast does not block the buttons beneath it.
  background.raycastTarget = false;
  engine::GameObject& labelObject = Ui(scene, "Message", card.transform(), {0.5f, 0.5f}, {0, 0}, {720, 100});
  auto& text = labelObject.AddComponent<engine::Text>();
  text.fontSize = 44;
  text.color = kWhite;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& localized = labelObject.AddComponent<PopUpText>();
  localized.Text = &text;
  card.SetActive(false);
  // The view sits on the canvas and not on the card: it hides the card, and on a hidden object its
  // own Update would stop and no later message could appear.
  auto& view = canvasObject.AddComponent<ToastView>();
  // Just a pointer is kept, so the board has to outlive the view.
  view.board = &board;
  view.label = &text;
  view.card = &card;
  return view;
}

PhotoScreenParts BuildPhotoScreen(engine::Scene& scene, const PhotoScreenOptions& options) {
  PhotoScreenParts parts;
  engine::GameObject& root = scene.CreateGameObject("ScreenShotScreen");
  // Objects made under the root use local positions, so this one move carries the cameras, the set
  // and the canvas along.
  root.transform().SetPosition(kScreenPlace);

  engine::GameObject& cameraObject = scene.CreateGameObject("ScreenShotCamera", &root.transform());
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = kViewHalfHeight;
  camera.backgroundColor = {1.0f, 0.93f, 0.96f, 1};
  // The photo camera sees what the screen's camera sees, but draws only when a picture is taken.
  engine::GameObject& photoCameraObject = scene.CreateGameObject("PhotoCamera", &root.transform());
  photoCameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& photoCamera = photoCameraObject.AddComponent<engine::Camera>();
  // The same half height as the screen's camera and the same place; if one changes, the other must
  // follow, or the picture is framed differently from what the player sees.
  photoCamera.orthographicSize = kViewHalfHeight;
  photoCamera.SetEnabled(false);

  // The photo set: the backdrop behind the doll's place.
  engine::GameObject& set = scene.CreateGameObject("PhotoSet", &root.transform());
  engine::GameObject& backdropObject = scene.CreateGameObject("Backdrop", &set.transform());
  auto& backdrop = backdropObject.AddComponent<engine::SpriteRenderer>();
  backdrop.sortingOrder = -100;
  backdropObject.AddComponent<BackdropCover>().view = &camera;
  engine::GameObject& dollParent = scene.CreateGameObject("DollParent", &set.transform());
  dollParent.transform().SetLocalPosition({0, kDollFloor, 0});
  engine::GameObject& dollOnDateParent = scene.CreateGameObject("DollOnDateParent", &set.transform());
  dollOnDateParent.transform().SetLocalPosition({-kDateX, kDollFloor, 0});
  dollOnDateParent.transform().SetLocalScale({kDateScale, kDateScale, 1});
  engine::SkeletonAnimation& celebrationSpine = Celebration(scene, dollParent.transform());
  // Moved out of the doll's parent, which is given to the render controller below as the bounds
  // holder, so the stars do not count among the objects under it. Its place is then set to the
  // same floor point where the doll stands.
  celebrationSpine.transform().SetParent(&set.transform(), false);
  celebrationSpine.transform().SetLocalPosition({0, kDollFloor, 0});

  // The screen's canvas with its buttons, the celebration's phrase and the white flash.
  engine::GameObject& canvasObject = scene.CreateGameObject("ScreenShotCanvas", &root.transform());
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &camera;
  // The whole design fits on every shape, as on the other game screens.
  canvasObject.AddComponent<engine::CanvasScaler>().screenMatchMode = engine::ScreenMatchMode::Expand;
  auto& raycaster = canvasObject.AddComponent<engine::GraphicRaycaster>();
  engine::Transform& ui = canvasObject.transform();

  auto& photoButton = Button<ScreenShotButton>(scene, "ScreenShotButton", ui, {0.5f, 0}, {0, 150},
                                               RoundButton("button_photo", kPink, CameraIcon));
  photoButton.buttonId = "screenshot";
  auto& photoOnDate = Button<ScreenShotButton>(scene, "ScreenShotButtonOnDate", ui, {0.5f, 0}, {0, 150},
                                               RoundButton("button_photo_date", kViolet, CameraIcon));
  photoOnDate.buttonId = "screenshot_date";
  // Both photo buttons occupy the same spot at the bottom centre, so the date's one starts hidden
  // and showing both would stack them.
  photoOnDate.gameObject().SetActive(false);
  // The centre is 150 units from either edge of the corner and the button's half size is 95, which
  // leaves a margin of 55.
  auto& backdropButton = Button<BackGroundButton>(scene, "BackGroundButton", ui, {1, 0}, {-150, 150},
                                                  RoundButton("button_backdrop", kViolet, BackdropIcon));
  backdropButton.buttonId = "background";
  auto& sendButton = Button<SendDollButton>(scene, "SendDollButton", ui, {0, 0}, {150, 150},
                                            RoundButton("button_send", kPink, TrophyIcon));
  sendButton.buttonId = "senddoll";
  auto& playButton = Button<PlayICOfflineButton>(scene, "PlayICOfflineButton", ui, {0, 0}, {150, 150},
                                                 RoundButton("button_play", kPink, PlayIcon));

  // The two contest controllers live on objects of their own, outside the buttons they are given,
  // so hiding a button does not stop its controller. The send and play buttons share the bottom
  // left corner.
  engine::GameObject& sendControllerObject =
      scene.CreateGameObject("SendDollButtonController", &root.transform());
  auto& sendController = sendControllerObject.AddComponent<SendDollButtonController>();
  sendController.sendDollButton = &sendButton.gameObject();
  engine::GameObject& playControllerObject =
      scene.CreateGameObject("PlayICOnlineButtonController", &root.transform());
  auto& playController = playControllerObject.AddComponent<PlayICOnlineButtonController>();
  playController.playButton = &playButton.gameObject();
  // Until the weekly contest tells its status, neither shows.
  sendButton.gameObject().SetActive(false);
  playButton.gameObject().SetActive(false);

  // The top buttons keep their places on the whole canvas, as on the other game screens.
  engine::GameObject& anchor = scene.CreateGameObject("TopButtonsAnchor", &ui);
  auto& anchorRect = anchor.AddComponent<engine::RectTransform>();
  anchorRect.SetAnchors({0, 0}, {1, 1});
  anchorRect.SetSizeDelta({0, 0});
  engine::GameObject& labelObject = Ui(scene, "CelebrationLabel", ui, {0.5f, 1}, {0, -420}, {1000, 180});
  auto& label = labelObject.AddComponent<engine::Text>();
  label.fontSize = 96;
  label.alignment = engine::TextAnchor::MiddleCenter;
  // The screen's pink with alpha 0: even when its object is switched on, the label stays invisible
  // until something raises the alpha.
  label.color = Color{0.93f, 0.36f, 0.62f, 0};
  label.raycastTarget = false;
  auto& localized = labelObject.AddComponent<PopUpText>();
  localized.Text = &label;
  localized.textType = TextType::Header;
  labelObject.SetActive(false);

  // Pop-ups opened on the photo screen (the contest's doll choice) open over it.
  engine::GameObject& popUpsObject = scene.CreateGameObject("ScreenShotPopUps", &ui);
  auto& popUpsRect = popUpsObject.AddComponent<engine::RectTransform>();
  popUpsRect.SetAnchors({0, 0}, {1, 1});
  popUpsRect.SetSizeDelta({0, 0});
  parts.popUpHolder = &popUpsObject.AddComponent<PopUpHolder>();
  parts.popUpHolder->sceneName = ScreenNames::ScreenShot;

  engine::GameObject& flashObject = scene.CreateGameObject("WhiteScreenForPhoto", &ui);
  auto& flashRect = flashObject.AddComponent<engine::RectTransform>();
  flashRect.SetAnchors({0, 0}, {1, 1});
  // On top of stretched anchors this makes the flash 200 units larger than the canvas on each
  // side, so no edge of it shows.
  flashRect.SetSizeDelta({400, 400});
  auto& white = flashObject.AddComponent<engine::Image>();
  white.color = {1, 1, 1, 0};
  // The flash covers the whole screen, so it must not take touches, or it would swallow the taps
  // meant for the buttons.
  white.raycastTarget = false;
  white.SetEnabled(false);
  flashObject.AddComponent<WhiteScreenForPhoto>();

  engine::GameObject& backdropsObject =
      scene.CreateGameObject("BackGroundChangeController", &root.transform());
  // The object is off while the component's fields are filled and goes on afterwards, so the
  // component wakes with its references in place. The celebration and screen controllers below are
  // built the same way; keep new fields between the two calls.
  backdropsObject.SetActive(false);
  auto& backdrops = backdropsObject.AddComponent<BackGroundChangeController>();
  backdrops.backgrounds.emplace_back(&backdrop);
  backdrops.changeBackGroundsButton.emplace_back(&backdropButton);
  backdropsObject.SetActive(true);

  engine::GameObject& celebrationObject =
      scene.CreateGameObject("CelebrationAnimationController", &root.transform());
  celebrationObject.SetActive(false);
  auto& celebration = celebrationObject.AddComponent<CelebrationAnimationController>();
  celebration.lable = &label;
  celebration.skeletonAnimation = &celebrationSpine;
  celebration.celebratePhrases.Phrases = {{"key.celebrate_gorgeous", nullptr},
                                          {"key.celebrate_stunning", nullptr},
                                          {"key.celebrate_style", nullptr}};
  celebrationObject.SetActive(true);

  auto& screen = root.AddComponent<GameScreen>();
  screen.screenName = ScreenNames::ScreenShot;
  screen.cameraRender = &camera;
  screen.graphicRaycaster = &raycaster;
  screen.nextPrevButtonTransform = &anchor;
  parts.screen = &screen;

  engine::GameObject& controllerObject =
      scene.CreateGameObject("ScreenShotScreenController", &root.transform());
  controllerObject.SetActive(false);
  auto& controller = controllerObject.AddComponent<ScreenShotScreenController>();
  controller.screenSettings = &screen;
  controller.screenShotScreenSettings.dollParent = &dollParent;
  controller.screenShotScreenSettings.dollOnDateParent = &dollOnDateParent;
  controller.screenShotButton = &photoButton;
  controller.screenShotButtonOnDate = &photoOnDate;
  controller.sendDollButtonController = &sendController;
  controller.backgroundButton = &backdropButton;
  controller.backGroundController = &backdrops;
  controller.celebrationAnimationController = &celebration;
  controller.playICOfflineButtonController = &playController;
  controllerObject.SetActive(true);
  parts.controller = &controller;

  // The parts own the gallery and the render controller below gets a plain pointer to it.
  // Returning the parts does not move the gallery itself, but they have to be kept for as long as
  // pictures may be taken.
  parts.gallery = std::make_unique<DesktopPhotoGallery>(options.picturesFolder);
  // Made at the top level of the scene and not under the root, so switching the photo screen off
  // does not switch this controller off with it.
  auto& render =
      scene.CreateGameObject("ScreenShotRenderController").AddComponent<ScreenShotRenderController>();
  render.photoCamera = &photoCamera;
  render.parentInScreenShotScreen = &root;
  render.parentInPhotoScreen = &root;
  render.boundsObjectHolder = &dollParent;
  render.allObjectHolder = &set;
  render.backgroundImage = &backdrop;
  render.services.photoFolder = options.photoFolder;
  render.services.gallery = parts.gallery.get();
  // The celebration hangs under the set, which is passed above as the holder of all objects, so it
  // has to be named here to stay out of the doll's picture.
  render.notInDollPicture.emplace_back(&celebrationSpine.gameObject());
  parts.render = &render;
  return parts;
}

}  // namespace game
