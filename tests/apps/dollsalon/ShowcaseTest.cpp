#include <gtest/gtest.h>

#include "apps/dollsalon/FoundationShowcase.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

constexpr int kWidth = 540, kHeight = 960;  // half the design size: the canvas scales by 0.5

class ShowcaseTest : public ::testing::Test {
 protected:
  ShowcaseTest() {
    EventBus::ResetForTests();
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    engine::EngineOptions options;
    options.width = kWidth;
    options.height = kHeight;
    engine = std::make_unique<engine::Engine>(options);
    FoundationShowcaseOptions showcaseOptions;
    showcaseOptions.renderSystem = engine->renderSystem();
    showcaseOptions.audio = &engine->audio();
    made = BuildFoundationShowcase(engine->scene(), showcaseOptions);
    engine->Tick(1.0 / 60);  // first frame: starts, canvases placed for the screen
  }
  ~ShowcaseTest() override {
    made.uiRenderer.reset();
    engine->scene().Clear();
    engine.reset();
    EventBus::ResetForTests();
  }

  /// Screen point (origin bottom-left) at the centre of a UI object.
  static engine::Vec2 Centre(const engine::Component& c) {
    const auto corners = c.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  engine::Color32 PixelAt(engine::Vec2 screen) {
    std::shared_ptr<engine::Texture> frame = engine->device()->ReadPixels();
    // Textures keep their bottom row first, like screen points.
    return frame->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  void Tap(engine::Vec2 at) {
    engine->events().PointerDown(at);
    engine->Tick(1.0 / 60);
    engine->events().PointerUp(at);
    engine->Tick(1.0 / 60);
  }

  std::unique_ptr<engine::Engine> engine;
  FoundationShowcase made;
};

TEST_F(ShowcaseTest, ButtonsOpenThePopUpByNameAndSwitchTheLabelsLanguage) {
  ASSERT_TRUE(made.error.empty()) << made.error;
  ASSERT_NE(made.label, nullptr);
  EXPECT_EQ(made.label->Text->text, "Hello, doll salon!");
  const engine::Vec2 open = Centre(*made.openPopUpButton);
  const engine::Color32 buttonPink = PixelAt(open + engine::Vec2{-140, 0});  // left of its label
  EXPECT_GT(buttonPink.r, 200);
  EXPECT_LT(buttonPink.g, 120);

  // Pressed: the button shrinks and the click sound plays on release.
  engine->events().PointerDown(open);
  engine->RunUntil([] { return false; }, 12);
  EXPECT_NEAR(made.openPopUpButton->transform().localScale().x, 0.9f, 1e-3f);
  EXPECT_FALSE(made.audioManager->SoundIsPLaying());
  engine->events().PointerUp(open);
  engine->Tick(1.0 / 60);
  EXPECT_TRUE(made.audioManager->SoundIsPLaying());
  EXPECT_TRUE(made.popUpManager->IsShowingPopUp(kShowcasePopUp));
  engine->RunUntil([] { return false; }, 12);
  EXPECT_NEAR(made.openPopUpButton->transform().localScale().x, 1.0f, 1e-3f);

  // The pop-up's pale panel now covers the button, and its dimmed backdrop the rest of the screen.
  const engine::Color32 covered = PixelAt(open + engine::Vec2{-140, 0});
  EXPECT_GT(covered.g, 200) << "still pink: the pop-up is not drawn over the button";
  const engine::Vec2 besideSpinner = Centre(*made.spinner->loadingPanel) + engine::Vec2{-200, 0};
  const engine::Color32 dimmed = PixelAt(besideSpinner);
  EXPECT_LT(dimmed.g, 150) << "the backdrop behind the pop-up is not dimmed";
  auto* popUp = dynamic_cast<ConfirmPopUp*>(engine->scene().FindFirstObjectOfType<ConfirmPopUp>());
  ASSERT_NE(popUp, nullptr);
  engine::Task<bool> answer = popUp->Confirmation();
  EXPECT_FALSE(answer.IsCompleted());
  Tap(Centre(*popUp->confirmButton));
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_TRUE(answer.GetResult());
  EXPECT_FALSE(made.popUpManager->IsShowingPopUp(kShowcasePopUp));
  engine->Tick(1.0 / 60);
  EXPECT_EQ(PixelAt(open + engine::Vec2{-140, 0}).r, buttonPink.r);  // uncovered again

  // The language button re-texts the label, and back.
  Tap(Centre(*made.languageButton));
  EXPECT_EQ(made.label->Text->text, "Hallo, Puppensalon!");
  Tap(Centre(*made.languageButton));
  EXPECT_EQ(made.label->Text->text, "Hello, doll salon!");
}

TEST_F(ShowcaseTest, TheSpinnerTurnsOnceASecond) {
  ASSERT_TRUE(made.error.empty()) << made.error;
  ASSERT_TRUE(made.spinner->IsSpinning());
  engine::Transform& circle = made.spinner->loadingCircle->transform();
  engine->RunUntil([] { return false; }, 15);  // a quarter of a turn
  const float quarter = circle.localEulerAngles().z;
  EXPECT_NEAR(quarter, 270, 12);  // turning clockwise (negative angles)
  engine->RunUntil([] { return false; }, 60);  // a whole turn later: about the same place
  EXPECT_NEAR(circle.localEulerAngles().z, quarter, 12);
  made.spinner->StopRotateAndHide();
  EXPECT_FALSE(made.spinner->loadingPanel->gameObject().activeSelf());
  EXPECT_EQ(circle.localEulerAngles().z, 0);
}

}  // namespace
}  // namespace game
