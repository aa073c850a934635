/*
 * Renders a label on a small headless screen and checks the glow and underlay colours by looking
 * at pixels. A frame without effects is kept as a baseline, and pixels that were black in it show
 * what an effect adds around the letters. Colours reach the label by two routes: through the view,
 * which applies them at the end of a frame, and directly through TMPExtensions, which shows in the
 * very next frame. Each test gets its own engine, and the event bus is reset around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/TMPExtensions.h"
#include "foundation/localization/TMPProText.h"

namespace game {
namespace {

// The tests need this font file to be installed; without it the label has no ink to compare with.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSize = 200;

/// One white label in the middle of a black headless screen, with a font-following view on it.
class TextGlowTest : public ::testing::Test {
 protected:
  TextGlowTest() {
    EventBus::ResetForTests();
    engine::EngineOptions options;
    options.width = kSize;
    options.height = kSize;
    engine = std::make_unique<engine::Engine>(options);
    engine::Scene& scene = engine->scene();
    engine::GameObject& root = scene.CreateGameObject("Canvas");
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    engine::GameObject& go = scene.CreateGameObject("Label", &root.transform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({160, 80});
    label = &go.AddComponent<engine::Text>();
    label->font = engine::UiFont::LoadFile(kFontPath);
    label->fontSize = 40;
    label->text = "Salon";
    label->alignment = engine::TextAnchor::MiddleCenter;
    view = &go.AddComponent<TMPProWithTextAndFont>();
    // The baseline comes last, once the label is complete, and before any test sets a colour.
    plain = Frame();
  }
  ~TextGlowTest() override {
    // The scene's objects go first, while the engine and the bus they may use still exist; the
    // engine follows, and the bus is reset last.
    engine->scene().Clear();
    engine.reset();
    EventBus::ResetForTests();
  }
  std::shared_ptr<engine::Texture> Frame() {
    // The picture is read after the whole tick, so a change made at the end of that tick is not in
    // it.
    engine->Tick(1.0 / 60);
    return engine->device()->ReadPixels();
  }
  /// The strongest value of one channel over the pixels that no glyph touches (black without effects).
  int StrongestOutsideInk(const engine::Texture& frame, int channel) const {
    int best = 0;
    for (size_t i = 0; i < frame.Data().size(); ++i) {
      const engine::Color32 before = plain->Data()[i], c = frame.Data()[i];
      // Letters, including their soft edges, are skipped by their baseline colour. The same index
      // means the same pixel because both frames have the same size.
      if (before.r != 0 || before.g != 0 || before.b != 0) continue;
      best = std::max(best, channel == 0 ? int{c.r} : channel == 1 ? int{c.g} : int{c.b});
    }
    return best;
  }

  std::unique_ptr<engine::Engine> engine;
  engine::Text* label = nullptr;
  TMPProWithTextAndFont* view = nullptr;
  std::shared_ptr<engine::Texture> plain;
};

TEST_F(TextGlowTest, TheViewsGlowColourIsDrawnFromTheFrameAfterTheOneItWasSetIn) {
  ASSERT_TRUE(label->font);
  ASSERT_EQ(view->Text.Get(), label);
  // White letters must give more than 100 bright pixels. With a blank label the baseline would
  // mask nothing and the later checks would mean little.
  ASSERT_GT(std::count_if(plain->Data().begin(), plain->Data().end(), [](engine::Color32 c) { return c.r > 200; }), 100)
      << "the label is drawn";

  view->SetGlowColor({1, 0, 0, 1});
  EXPECT_EQ(label->glowColor.a, 0.0f) << "set at the end of the frame, not at the call";
  const auto sameFrame = Frame();
  // The label's fields already hold the new colours after this tick, although its picture was
  // drawn without them.
  EXPECT_EQ(label->glowColor, (engine::Color{1, 0, 0, 0.6f}));
  EXPECT_EQ(label->underlayColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(StrongestOutsideInk(*sameFrame, 0), 0) << "that frame was already drawn";
  EXPECT_GT(StrongestOutsideInk(*Frame(), 0), 200) << "the opaque underlay shows from the next frame";
}

TEST_F(TextGlowTest, GlowKeepsAlphaPointSixWhileTheUnderlayTakesTheColoursOwnAlpha) {
  TMPExtensions::SetGlowColor(*label, {0, 0, 1, 0});
  const auto* values = label->gameObject().GetComponent<TextMaterialValues>();
  ASSERT_NE(values, nullptr);
  // The colour passed in has alpha 0, yet the glow gets 0.6; only the underlay takes the 0, so it
  // stays invisible and the blue measured below comes from the glow alone.
  EXPECT_EQ(values->glowColor, (engine::Color{0, 0, 1, 0.6f}));
  EXPECT_EQ(values->underlayColor, (engine::Color{0, 0, 1, 0}));
  const auto glowOnly = Frame();
  const int blue = StrongestOutsideInk(*glowOnly, 2);
  EXPECT_GT(blue, 100) << "the glow shows although the colour is transparent";
  // Alpha 0.6 of 255 is 153, and the limit leaves 3 for rounding.
  EXPECT_LE(blue, 156) << "never stronger than alpha 0.6";

  // A second colour replaces the first everywhere: the text rebuilt its drawing.
  TMPExtensions::SetGlowColor(*label, {0, 1, 0, 1});
  const auto green = Frame();
  EXPECT_EQ(StrongestOutsideInk(*green, 2), 0) << "no blue left";
  EXPECT_GT(StrongestOutsideInk(*green, 1), 200);
  // Two calls were made on this label, and each raised the version by one.
  EXPECT_EQ(label->gameObject().GetComponent<TextMaterialValues>()->version, 2);
}

}  // namespace
}  // namespace game
