// The privacy and settings pop-ups on three screen shapes (a 9:16 phone at 720x1280, a 3:4 tablet at
// 1536x2048 and a landscape 1920x1080 window): the panel is scaled to fit the screen both ways, so
// every button stays on the screen and a tap on it reaches it; golden pictures show each.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/root/GManager.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneDump.h"
#include "engine/ui/Selectable.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/DollInMainMenu.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int width;
  int height;
};

class PopUpFitE2eTest : public ServedDeviceTest<PopUpFitE2eTest, ::testing::TestWithParam<Shape>> {
 public:
  static constexpr const char* kSuite = "popup-fit-e2e";

 protected:
  PopUpFitE2eTest() : ServedDeviceTest(std::nullopt) {}

  /// Every control of the pop-up whose object name starts with `popUp`, with its design rectangle.
  static std::vector<std::pair<std::string, engine::Rect>> Controls(GameLaunch& game,
                                                                    const std::string& popUp) {
    engine::SceneDump dump(game.Engine().scene());
    dump.SetSizes({GameLaunch::kDesignWidth, GameLaunch::kDesignHeight},
                  {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    std::vector<std::pair<std::string, engine::Rect>> out;
    for (engine::Selectable* control : game.Engine().scene().FindObjectsOfType<engine::Selectable>(false)) {
      const engine::GameObject& object = control->gameObject();
      if (object.isTemplate() || !object.activeInHierarchy()) continue;
      const std::string path = object.Path();
      if (path.find("/" + popUp + "(Clone)/") == std::string::npos) continue;
      const engine::ObjectInfo info = dump.Inspect(object);
      if (info.screenRect) out.emplace_back(path, *info.screenRect);
    }
    return out;
  }
  static void ExpectAllOnScreen(const std::vector<std::pair<std::string, engine::Rect>>& controls) {
    ASSERT_FALSE(controls.empty());
    for (const auto& [path, r] : controls) {
      EXPECT_GE(r.x, -0.5f) << path;
      EXPECT_GE(r.y, -0.5f) << path;
      EXPECT_LE(r.x + r.width, GameLaunch::kDesignWidth + 0.5f) << path;
      EXPECT_LE(r.y + r.height, GameLaunch::kDesignHeight + 0.5f) << path;
    }
  }
  /// A design rectangle (top-left origin) in frame pixels.
  static engine::Rect ToFrame(engine::Rect design) {
    const float sx = static_cast<float>(GetParam().width) / GameLaunch::kDesignWidth;
    const float sy = static_cast<float>(GetParam().height) / GameLaunch::kDesignHeight;
    return {design.x * sx, design.y * sy, design.width * sx, design.height * sy};
  }
  /// The whole frame against the golden, but compared only on the pop-up (its panel and its controls):
  /// the menu behind it moves with the clock. The label with the player's id differs by run.
  void ExpectGolden(GameLaunch& game, const std::string& popUp, const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    engine::SceneDump dump(game.Engine().scene());
    dump.SetSizes({GameLaunch::kDesignWidth, GameLaunch::kDesignHeight},
                  {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    const std::string root = "MainMenu/MainMenuCanvas/MainMenuPopUps/" + popUp + "(Clone)";
    engine::GameObject* panel = game.Engine().scene().Find(root + "/Panel");
    ASSERT_NE(panel, nullptr);
    std::optional<engine::Rect> area = dump.Inspect(*panel).screenRect;
    ASSERT_TRUE(area);
    float x0 = area->x, y0 = area->y, x1 = area->x + area->width, y1 = area->y + area->height;
    for (const auto& [path, r] : Controls(game, popUp)) {
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
    }
    const engine::Rect kept = ToFrame({x0, y0, x1 - x0, y1 - y0});
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    GoldenTolerance tolerance;
    tolerance.ignored = {{0, 0, w, kept.y},
                         {0, kept.y + kept.height, w, h - kept.y - kept.height},
                         {0, 0, kept.x, h},
                         {kept.x + kept.width, 0, w - kept.x - kept.width, h}};
    if (engine::GameObject* version = game.Engine().scene().Find(root + "/Panel/Inside/Version")) {
      if (std::optional<engine::Rect> r = dump.Inspect(*version).screenRect)
        tolerance.ignored.push_back(ToFrame(*r));
    }
    const GoldenResult result = goldens_.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  }

};

TEST_P(PopUpFitE2eTest, ThePrivacyAndSettingsPopUpsFitTheScreenWithEveryButtonOnIt) {
  const Shape shape = GetParam();
  GameLaunch game(options_, shape.width, shape.height);
  PopUpManager& popUps = *game.Scene().popUps;
  // The built-in dolls come onto the menu one at a time behind the question: the picture waits for all.
  auto dollsShown = [&game] {
    size_t n = 0;
    for (DollInMainMenu* doll : game.Engine().scene().FindObjectsOfType<DollInMainMenu>()) {
      if (!doll->gameObject().isTemplate()) ++n;
    }
    return n;
  };
  ASSERT_TRUE(game.RunUntilSteady([&] {
    return popUps.IsShowingPopUp(PopUpName::PrivacyPolicyPopUp) &&
           dollsShown() >= game.Scene().startDolls.size() && game.CarouselAtRest();
  })) << dollsShown()
      << " of " << game.Scene().startDolls.size();
  ExpectAllOnScreen(Controls(game, "PrivacyPolicyPopUp"));
  ExpectGolden(game, "PrivacyPolicyPopUp", std::string("popup-privacy-") + shape.name);

  // Its OK is reached by a tap, as a player would: the start-up goes on to the main menu.
  engine::GameObject* accept = game.Engine().scene().Find(
      "MainMenu/MainMenuCanvas/MainMenuPopUps/PrivacyPolicyPopUp(Clone)/Panel/Inside/AcceptButton");
  ASSERT_NE(accept, nullptr);
  std::string error;
  ASSERT_TRUE(game.Tap(*accept, error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished(); })) << game.StartupError();
  EXPECT_TRUE(game.AllWasLoaded()) << game.StartupError();

  popUps.OnCallPopUp(PopUpName::SettingsPopUp);
  ASSERT_TRUE(game.RunUntilSteady(
      [&] { return popUps.IsShowingPopUp(PopUpName::SettingsPopUp) && game.MenuAtRest(); }));
  ExpectAllOnScreen(Controls(game, "SettingsPopUp"));
  ExpectGolden(game, "SettingsPopUp", std::string("popup-settings-") + shape.name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PopUpFitE2eTest,
                         ::testing::Values(Shape{"phone-720x1280", 720, 1280},
                                           Shape{"tablet-1536x2048", 1536, 2048},
                                           Shape{"landscape-1920x1080", 1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                           std::string name = shape.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace game::e2e
