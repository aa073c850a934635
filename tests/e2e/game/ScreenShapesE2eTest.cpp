// The game on five screen shapes: a 3:4 tablet, a 10:16 tablet, a 9:16 phone, a 9:18 phone and a
// 9:19.5 phone. At start the game picks the layout of the screen's ratio, says so in its log, and the
// main menu stands as that layout puts it: the settings button's corner and the spacing of the dolls
// in the carousel. The density the scene was given is the one the point conversions use.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/layout/ScreenUtility.h"
#include "menu/DollInMainMenu.h"
#include "menu/MainMenuButtons.h"
#include "tests/e2e/game/GameLaunch.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int width;
  int height;
  float dpi;
  PositionsSettingsEnum ratio;
  const char* logged;
  // Where the layout of this ratio puts the settings button (from the top right corner).
  float settingsY;
  float settingsScale;
  // The layout's carousel spacing: the dolls stand 0.46 of a ten-unit-high screen's width apart.
  float dollSpacing;
};

class ScreenShapesE2eTest : public ::testing::TestWithParam<Shape> {
 protected:
  static fs::path Root() {
    return fs::temp_directory_path() / ("screen-shapes-e2e-" + std::to_string(::getpid()));
  }
  static void SetUpTestSuite() {
    content_ = new ServedContent(Root());
    const engine::Status started = content_->Start();
    if (!started) {
      ADD_FAILURE() << started.Message();
      delete content_;
      content_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
  }
  void SetUp() override {
    ASSERT_NE(content_, nullptr);
    device_ = (Root() / GetParam().name).string();
    fs::remove_all(device_);
    options_ = content_->OptionsFor(device_);
    options_.screenDpi = GetParam().dpi;
    StoreEarlierPrivacyAnswers(options_, 15);
    wasLogging_ = DebugLog::Enable();
    DebugLog::SetEnable(true);
  }
  void TearDown() override {
    DebugLog::SetEnable(wasLogging_);
    std::error_code ignored;
    fs::remove_all(device_, ignored);
  }

  static ServedContent* content_;
  std::string device_;
  GameSceneOptions options_;
  bool wasLogging_ = false;
};

ServedContent* ScreenShapesE2eTest::content_ = nullptr;

TEST_P(ScreenShapesE2eTest, TheMenuStandsAsTheLayoutOfTheScreensRatioPutsIt) {
  const Shape shape = GetParam();
  engine::ScopedLogCapture log;
  GameLaunch game(options_, shape.width, shape.height);

  // The choice is made once, at start, and named in the log.
  int choices = 0;
  std::string chosen;
  for (const auto& line : log.Lines()) {
    const size_t at = line.text.find("Select position setting for ratio: ");
    if (at == std::string::npos) continue;
    ++choices;
    chosen = line.text.substr(at);
  }
  EXPECT_EQ(choices, 1);
  EXPECT_EQ(chosen, shape.logged);
  EXPECT_EQ(ScaleAndPosOnStartSetter::GetPositionsSetting().ratioValue, shape.ratio);

  // Points and pixels convert at the density the scene was given.
  EXPECT_FLOAT_EQ(ScreenUtility::DPToPx(160), shape.dpi);
  EXPECT_FLOAT_EQ(ScreenUtility::PxToDP(shape.dpi), 160);

  // Every built-in doll on the carousel and the menu at rest.
  auto dolls = [&game] {
    std::vector<float> xs;
    for (DollInMainMenu* doll : game.Engine().scene().FindObjectsOfType<DollInMainMenu>()) {
      if (!doll->gameObject().isTemplate()) xs.push_back(doll->transform().position().x);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished() && game.AllWasLoaded(); }))
      << game.StartupError();
  ASSERT_TRUE(game.RunUntilSteady(
      [&] { return game.DownloadsDone() && dolls().size() >= game.Scene().startDolls.size(); }));

  std::vector<SettingsButton*> buttons;
  for (SettingsButton* button : game.Engine().scene().FindObjectsOfType<SettingsButton>()) {
    if (!button->gameObject().isTemplate()) buttons.push_back(button);
  }
  ASSERT_EQ(buttons.size(), 1u);
  const auto* rect = buttons[0]->gameObject().GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, shape.settingsY);
  EXPECT_FLOAT_EQ(buttons[0]->transform().localScale().x, shape.settingsScale);

  const std::vector<float> xs = dolls();
  ASSERT_GE(xs.size(), 2u);
  for (size_t i = 1; i < xs.size(); ++i)
    EXPECT_NEAR(xs[i] - xs[i - 1], shape.dollSpacing, 1e-3f) << "doll " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapesE2eTest,
    ::testing::Values(Shape{"tablet-3x4-1536x2048", 1536, 2048, 264, PositionsSettingsEnum::ratio3x4,
                            "Select position setting for ratio: ratio3x4", -250, 0.9f, 0.46f * 10 * 3 / 4},
                      Shape{"tablet-10x16-800x1280", 800, 1280, 213, PositionsSettingsEnum::ration10x16,
                            "Select position setting for ratio: ration10x16", -255, 0.95f, 0.46f * 10 / 1.6f},
                      Shape{"phone-9x16-720x1280", 720, 1280, 320, PositionsSettingsEnum::ratio9x16,
                            "Select position setting for ratio: ratio9x16", -260, 1.0f, 0.46f * 10 * 9 / 16},
                      Shape{"phone-9x18-1080x2160", 1080, 2160, 401, PositionsSettingsEnum::ratio9x18,
                            "Select position setting for ratio: ratio9x18", -290, 1.0f, 0.46f * 10 / 2},
                      Shape{"phone-9x19.5-1080x2340", 1080, 2340, 476, PositionsSettingsEnum::ratio9x20,
                            "Select position setting for ratio: ratio9x20", -320, 1.0f, 0.46f * 10 * 9 / 20}),
    [](const ::testing::TestParamInfo<Shape>& shape) {
      std::string name = shape.param.name;
      for (char& c : name) {
        if (c == '-' || c == '.') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace game::e2e
