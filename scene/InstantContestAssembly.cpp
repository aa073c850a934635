/*
 * Builds the instant contest's managers and the two menu buttons, painting the button pictures in
 * code. The managers hang under one root object that also carries the switch and the display-sleep
 * component, and that root stays inactive until the references between them are set. The returned
 * pointers refer to components on scene objects, and a button whose menu part is missing stays
 * null.
 */
#include "scene/InstantContestAssembly.h"

#include <cmath>

#include "contests/instant/InstaContestMenuButtons.h"
#include "contests/instant/InstaContestOfflineManager.h"
#include "contests/instant/InstaContestOnlineManager.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/MainMenuViewRoot.h"
#include "scene/MenuButtons.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

// The desktop has no display-sleep time-out a game may set; the value is kept so that the contest's
// keep-awake and restore pair up, and each change is logged.
class DesktopDisplaySleep final : public engine::ComponentT<DesktopDisplaySleep, EntityBehaviour>,
                                  public IDisplaySleepSetting {
 public:
  int SleepTimeout() const override { return timeout_; }
  void SetSleepTimeout(int seconds) override {
    timeout_ = seconds;
    engine::PlatformLog::Info("display: sleep time-out " + std::to_string(seconds));
  }

 private:
  // Reads as 0 until the first set, so a caller that saves the value before changing it restores 0
  // afterwards.
  int timeout_ = 0;
};

// Fills a five-pointed star with ten triangles sharing the centre. Tip i lies at 90 + 72 * i
// degrees on the outer radius, and its two triangles reach the inner radius 36 degrees to either
// side. Neighbours meet there: tip 0 at 90 and tip 1 at 162 both end at 126.
void Star(engine::PixelPainter& p, engine::Vec2 c, float outer, float inner, engine::Color colour) {
  for (int i = 0; i < 5; ++i) {
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
    for (const float side : {kPi / 5, -kPi / 5}) {
      const float b = a + side;
      p.Triangle(c, {c.x + std::cos(a) * outer, c.y + std::sin(a) * outer},
                 {c.x + std::cos(b) * inner, c.y + std::sin(b) * inner}, colour);
    }
  }
}

std::shared_ptr<engine::Sprite> RoundSprite(const char* name, int size, engine::Color disc, bool cross) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, name);
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  // The disc sits 2% of the size above the middle and its shadow 3% below, so a thin sliver of
  // shadow shows underneath. With a radius of 46% they span 1% to 98% of the height and are not
  // cut off.
  const engine::Vec2 c{s / 2, s / 2 + s * 0.02f};
  paint.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
  paint.Circle(c, s * 0.46f, {1.0f, 0.84f, 0.92f, 1});
  paint.Circle(c, s * 0.40f, disc);
  const engine::Color white{1, 1, 1, 1};
  if (cross) {
    paint.Line({c.x - s * 0.14f, c.y - s * 0.14f}, {c.x + s * 0.14f, c.y + s * 0.14f}, s * 0.08f, white);
    paint.Line({c.x - s * 0.14f, c.y + s * 0.14f}, {c.x + s * 0.14f, c.y - s * 0.14f}, s * 0.08f, white);
  } else {
    // A podium of three steps under a star: the quick contest on the podium.
    paint.RoundedRect({c.x - s * 0.24f, c.y - s * 0.2f, s * 0.16f, s * 0.12f}, s * 0.02f, white);
    // The middle step is the tallest and ends level with the disc's centre; the star's lowest tips
    // stay about 0.035 of the size above it.
    paint.RoundedRect({c.x - s * 0.08f, c.y - s * 0.2f, s * 0.16f, s * 0.2f}, s * 0.02f, white);
    paint.RoundedRect({c.x + s * 0.08f, c.y - s * 0.2f, s * 0.16f, s * 0.08f}, s * 0.02f, white);
    Star(paint, {c.x, c.y + s * 0.14f}, s * 0.13f, s * 0.055f, {1, 0.86f, 0.35f, 1});
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
}

// Both anchors are the same point, so the size delta is the button's real size and `at` runs from
// that point to the button's centre. The component T comes last, when the image and the button are
// already on the object.
template <class T>
T& MenuButton(engine::GameObject& part, const char* name, engine::Vec2 anchor, engine::Vec2 at,
              std::shared_ptr<engine::Sprite> picture) {
  engine::GameObject& object = part.scene().CreateGameObject(name, &part.transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({kMenuButtonSize, kMenuButtonSize});
  rect.SetAnchoredPosition(at);
  object.AddComponent<engine::Image>().sprite = std::move(picture);
  object.AddComponent<engine::Button>();
  return object.AddComponent<T>();
}

}  // namespace

InstantContestParts BuildInstantContest(engine::Scene& scene, const engine::IClock& clock) {
  InstantContestParts parts;
  engine::GameObject& root = scene.CreateGameObject("InstaContestSwitchManagers");
  // Held inactive so that the managers and the switch do not start with empty services or an empty
  // manager list; activating the root at the end starts them together.
  root.SetActive(false);
  auto& sleep = root.AddComponent<DesktopDisplaySleep>();
  parts.online = &scene.CreateGameObject("InstaContestOnlineManager", &root.transform())
                      .AddComponent<InstaContestOnlineManager>();
  // Both pointers are borrowed: the clock must outlive the manager, while the sleep setting lives
  // on the manager's own parent object.
  parts.online->services = {.clock = &clock, .displaySleep = &sleep};
  parts.offline = &scene.CreateGameObject("InstaContestOfflineManager", &root.transform())
                       .AddComponent<InstaContestOfflineManager>();
  parts.switcher = &root.AddComponent<InstaContestSwitchManagers>();
  parts.switcher->icMonoManagers = {engine::Ref<engine::Component>(parts.online),
                                    engine::Ref<engine::Component>(parts.offline)};
  root.SetActive(true);
  return parts;
}

InstantContestMenuButtons PlaceInstantContestMenuButtons(MainMenuViewRoot& defaultGroup,
                                                         MainMenuViewRoot& instaContestGroup) {
  InstantContestMenuButtons buttons;
  if (engine::GameObject* bottom = defaultGroup.bottomPart.Get()) {
    // Anchored to the bottom right corner: the button's centre is 130 left of the right edge and
    // 150 above the bottom.
    buttons.enter = &MenuButton<MainMenuButtonEnterInstaContest>(
        *bottom, "MainMenuButtonEnterInstaContest", {1, 0}, {-130, 150},
        RoundSprite("button_instacontest", static_cast<int>(kMenuButtonSize), {0.64f, 0.45f, 0.9f, 1},
                    false));
  }
  if (engine::GameObject* top = instaContestGroup.topPart.Get()) {
    buttons.exit = &MenuButton<MainMenuButtonExitInstaContest>(
        *top, "MainMenuButtonExitInstaContest", {0, 1}, {130, -260},
        RoundSprite("button_instacontest_exit", static_cast<int>(kMenuButtonSize), {0.93f, 0.36f, 0.62f, 1},
                    true));
  }
  return buttons;
}

}  // namespace game
