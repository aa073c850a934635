/*
 * Draws labels on the software screen and judges the text effects from the pixels read back. Most
 * tests draw a label, measure the box of its white ink, switch on an underlay or glow and compare
 * the new frame with that box. One test hashes a whole frame to pin the look of texts without
 * effects. The last two read counters and sizes from the text itself, to show that kept pictures
 * and kept font sizes are renewed when their inputs change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <tuple>

#include "UiFixture.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The tests need this font at exactly this place. Another font file would also change the pixels
// behind kLabelsWithoutEffects.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Folds each byte in by xor and then a multiplication that wraps at 64 bits, so the order of
// pixels matters too. Channels are listed by name, which keeps the result independent of the
// memory layout of Color32. Changing the constants or the channel order makes
// kLabelsWithoutEffects invalid.
uint64_t Fnv1a(const Texture& frame) {
  uint64_t hash = 1469598103934665603ull;
  for (Color32 c : frame.Data()) {
    for (uint8_t byte : {c.r, c.g, c.b, c.a}) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

class TextEffects : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    std::string error;
    font = UiFont::LoadFile(kFontPath, &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
    // font.
    ASSERT_TRUE(font) << error;
  }
  // The label is a direct child of the canvas, so `r` is in screen pixels from the bottom-left.
  // The returned reference lets a test change the text between frames.
  Text& AddText(const std::string& name, Rect r, const std::string& content, int size, Color color,
                TextAnchor alignment) {
    Text& text = AddRect(name, r).gameObject().AddComponent<Text>();
    text.font = font;
    text.fontSize = size;
    text.text = content;
    text.color = color;
    text.alignment = alignment;
    return text;
  }
  /// Three labels that between them use the alignments, wrapping, a see-through colour and a scaled object.
  void AddLabels() {
    // Place, size, wording and colour of these labels all feed the pinned hash, so any edit that
    // shows on the screen breaks it.
    AddText("upper", {10, 140, 180, 50}, "Salon", 30, Color::Green(), TextAnchor::UpperLeft);
    AddText("wrapped", {10, 60, 180, 70}, "Doll salon doll salon doll", 18, Color::White(),
            TextAnchor::MiddleCenter);
    Text& faded = AddText("faded", {60, 5, 130, 50}, "Glow", 24, {1, 0, 0, 0.5f}, TextAnchor::LowerRight);
    faded.transform().SetLocalScale({0.8f, 0.8f, 1});
  }
  std::shared_ptr<UiFont> font;
};

/// The smallest box holding every pixel that passes `inked`; width -1 when none does.
template <class Pred>
Rect InkBox(const Texture& frame, Pred inked) {
  // The minimums start far above any coordinate of the test frame, so the first inked pixel
  // replaces them. A maximum still at -1 means that no pixel passed.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      if (!inked(frame.GetPixel32(x, y))) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, -1, -1};
  // Width and height are last minus first, one less than the pixel count. One lone pixel gives
  // width 0, which is why an empty box needs -1. It also makes xMax() and yMax() the last inked
  // column and row, so loops over the box must include them.
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
}

// High in all three channels, so a pure red underlay, a pure blue glow and the dim edges of glyphs
// do not count as ink.
bool White(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

/// The row nearest the glyphs' middle where white ink starts right at the ink box's left edge.
int RowStartingAtTheInkBox(const Texture& frame, Rect glyphs) {
  // Searches outward from the middle row, one row up and one down at a time. The row matters
  // because a round letter such as S touches the left edge of the box on only some rows.
  const int x0 = static_cast<int>(glyphs.x);
  for (int dy = 0; dy < glyphs.height / 2; ++dy) {
    for (int y : {static_cast<int>(glyphs.center().y) + dy, static_cast<int>(glyphs.center().y) - dy}) {
      if (White(frame.GetPixel32(x0, y))) return y;
    }
  }
  // Marks the test as failed but lets it run on, with row 0 as a usable value.
  ADD_FAILURE() << "no row starts at the ink box";
  return 0;
}

/// The blue of `frame` at 1, 2, ... 10 pixels left of the ink box on `row`.
std::vector<int> GlowLeftOfInk(const Texture& frame, Rect glyphs, int row) {
  // Element 0 is the pixel next to the ink and element 9 is ten pixels away. The ink box must
  // start at least ten pixels from the left edge of the frame for the reads to stay inside it.
  const int x0 = static_cast<int>(glyphs.x);
  std::vector<int> blue;
  for (int d = 1; d <= 10; ++d) blue.push_back(frame.GetPixel32(x0 - d, row).b);
  return blue;
}

// The frame these labels gave before texts had effects. Texts without effects must keep drawing exactly
// these pixels; the value changes only with the font file or the rasterizer (update it then, after
// looking at the frame).
constexpr uint64_t kLabelsWithoutEffects = 13223742741095605751ull;

TEST_F(TextEffects, TextsWithoutEffectsDrawExactlyAsBefore) {
  AddLabels();
  const auto frame = Frame();
  EXPECT_EQ(Fnv1a(*frame), kLabelsWithoutEffects);
}

TEST_F(TextEffects, UnderlayIsAShiftedWidenedCopyBehindTheGlyphs) {
  Text& text = AddText("label", {20, 60, 160, 80}, "Salon", 40, Color::White(), TextAnchor::MiddleCenter);
  // Taken before any effect is set, so it serves as the reference for where the glyphs themselves
  // are.
  const auto plain = Frame();
  const Rect glyphs = InkBox(*plain, White);
  ASSERT_GT(glyphs.width, 60);

  text.underlayColor = Color::Red();
  text.underlayOffset = {0.1f, -0.1f};  // 4 pixels right and down at size 40
  const auto shadowed = Frame();
  // The limits on green and blue keep white glyph pixels out, and the one on red keeps the black
  // background out.
  auto red = [](Color32 c) { return c.r > 100 && c.g < 60 && c.b < 60; };
  const Rect shadow = InkBox(*shadowed, red);
  ASSERT_GT(shadow.width, 0) << "the underlay shows";
  EXPECT_GT(shadow.xMax(), glyphs.xMax() + 3) << "shifted right";
  // The origin is at the bottom, so a lower edge has a smaller y. The checks ask for more than 3
  // where the shift is 4, which leaves a pixel of slack.
  EXPECT_LT(shadow.y, glyphs.y - 3) << "shifted down";
  EXPECT_GT(shadow.width, glyphs.width) << "widened past the glyphs";
  EXPECT_EQ(InkBox(*shadowed, White).width, glyphs.width) << "the glyphs stay on top, in their own colour";

  // Under every glyph pixel's shadow twin there is underlay, except where the glyphs cover it.
  int checked = 0;
  for (int y = static_cast<int>(glyphs.y); y <= static_cast<int>(glyphs.yMax()); ++y) {
    for (int x = static_cast<int>(glyphs.x); x <= static_cast<int>(glyphs.xMax()); ++x) {
      // Looks at white glyph pixels only, and skips those whose shifted twin is itself touched by
      // a glyph in the plain frame, since the glyph is drawn on top there. For example, ink at
      // (50, 90) asks for red at (54, 86).
      if (!White(plain->GetPixel32(x, y)) || plain->GetPixel32(x + 4, y - 4).g > 0) continue;
      EXPECT_TRUE(red(shadowed->GetPixel32(x + 4, y - 4))) << "at " << x + 4 << ", " << y - 4;
      ++checked;
    }
  }
  // Guards against a loop that skipped everything and so proved nothing.
  EXPECT_GT(checked, 20);
}

TEST_F(TextEffects, GlowIsASoftHaloOnEverySideThatFadesOutward) {
  Text& text = AddText("label", {20, 60, 160, 80}, "Salon", 40, Color::White(), TextAnchor::MiddleCenter);
  // The frame is a temporary that lives until the end of this statement, long enough for InkBox to
  // measure it.
  const Rect glyphs = InkBox(*Frame(), White);
  text.glowColor = Color::Blue();
  text.glowOuter = 0.1f;  // 4 pixels
  text.glowSoftness = 0.05f;  // 2 pixels, so it reaches 4 + 4 pixels
  const auto glowing = Frame();
  auto blue = [](Color32 c) { return c.b > 8 && c.r < 8 && c.g < 8; };
  const Rect halo = InkBox(*glowing, blue);
  // On the right and top the halo has the larger coordinate, so the pair is swapped there. This
  // makes inner - outer the positive reach on all four sides: glyphs from 40 and a halo from 33
  // give 7, and so do a halo to 167 and glyphs to 160.
  for (auto [inner, outer, side] : {std::tuple{glyphs.x, halo.x, "left"}, {halo.xMax(), glyphs.xMax(), "right"},
                                    {glyphs.y, halo.y, "bottom"}, {halo.yMax(), glyphs.yMax(), "top"}}) {
    EXPECT_GE(inner - outer, 4) << side;
    // The reach of 8 pixels plus one for rounding.
    EXPECT_LE(inner - outer, 9) << side << ": nothing past its reach";
  }
  // Left of the first glyph the halo is full next to the ink and thins out away from it.
  const std::vector<int> profile = GlowLeftOfInk(*glowing, glyphs, RowStartingAtTheInkBox(*glowing, glyphs));
  EXPECT_GT(profile[0], 200);
  // Equal neighbours are allowed, because the glow may stay at full strength for a few pixels
  // before it thins out.
  for (size_t d = 1; d < profile.size(); ++d) EXPECT_LE(profile[d], profile[d - 1]) << "at " << d + 1 << " pixels";
  EXPECT_GT(profile[4], 40) << "still glowing halfway";
  EXPECT_LT(profile[4], 200) << "but already fading";
  EXPECT_LT(profile[9], 8) << "gone past its reach";
}

TEST_F(TextEffects, EffectsFadeWithTheTextAndAnInvisibleTextDrawsNone) {
  Text& text = AddText("label", {20, 60, 160, 80}, "Salon", 40, Color::White(), TextAnchor::MiddleCenter);
  text.glowColor = Color::Blue();
  const auto first = Frame();
  const Rect glyphs = InkBox(*first, White);
  // The box and the row are found while the text is opaque. A half-transparent white over black
  // would no longer pass White.
  const int row = RowStartingAtTheInkBox(*first, glyphs);
  // Draws a new frame on each call and reads the blue two pixels left of the ink, always at the
  // same place, so the values can be compared.
  auto blueAtProbe = [&] { return GlowLeftOfInk(*Frame(), glyphs, row)[1]; };
  const int full = blueAtProbe();
  ASSERT_GT(full, 150);
  text.color = {1, 1, 1, 0.5f};
  EXPECT_NEAR(blueAtProbe(), full / 2, 12) << "half as strong with a half-transparent text";
  // The text's alpha is still 0.5, so the strengths multiply: 0.5 * 0.5 leaves a quarter.
  text.glowColor = {0, 0, 1, 0.5f};
  EXPECT_NEAR(blueAtProbe(), full / 4, 12) << "the glow colour's own alpha multiplies in";
  text.color = {1, 1, 1, 0};
  // An opaque underlay is added as well, so that both effects have to vanish with the text.
  text.underlayColor = Color::Red();
  const auto frame = Frame();
  // Below zero means that not one pixel passed; a single lit pixel would give width 0 and fail.
  EXPECT_LT(InkBox(*frame, [](Color32 c) { return c.r > 0 || c.g > 0 || c.b > 0; }).width, 0)
      << "nothing at all is drawn";
}

TEST_F(TextEffects, EffectPicturesAreMadeOnceAndAgainOnlyWhenSomethingChanges) {
  Text& text = AddText("label", {20, 60, 160, 80}, "Salon", 40, Color::White(), TextAnchor::MiddleCenter);
  // The build count adds up over the life of the text, so each expected number below includes the
  // earlier ones.
  Frame();
  EXPECT_EQ(text.EffectBuildCount(), 0) << "no effect, no picture";
  text.glowColor = Color::Blue();
  text.underlayColor = Color::Red();
  Frame();
  Frame();
  EXPECT_EQ(text.EffectBuildCount(), 2) << "one glow and one underlay, kept between frames";
  text.color = Color::Green();
  text.glowColor = Color::Red();
  Frame();
  EXPECT_EQ(text.EffectBuildCount(), 2) << "colours are tints: the pictures stay";
  text.text = "Doll";
  Frame();
  EXPECT_EQ(text.EffectBuildCount(), 4) << "new glyphs, new pictures";
  text.glowOuter = 0.2f;
  Frame();
  EXPECT_EQ(text.EffectBuildCount(), 5) << "a wider glow is made again, the underlay is kept";
  // Nothing visible has changed, but a forced update discards both pictures: 5 + 2 = 7.
  text.ForceMeshUpdate();
  Frame();
  EXPECT_EQ(text.EffectBuildCount(), 7);
}

// The best fit is kept between frames: every change of what it measures gives the size a fresh fit gives.
TEST_F(TextEffects, TheBestFitFollowsTheTextTheBoxAndTheLimits) {
  Text& text = AddText("fit", {10, 10, 180, 60}, "Hi", 30, Color::White(), TextAnchor::MiddleCenter);
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = 8;
  text.resizeTextMaxSize = 36;
  text.horizontalOverflow = HorizontalWrapMode::Overflow;
  // Asks a new text with the same settings, which cannot have a kept size. Any further setting
  // that affects the fit must be copied here too, or the comparison loses its meaning. The probe
  // is switched off afterwards but stays in the scene.
  auto fresh = [&] {
    Text& probe =
        AddText("probe", {10, 10, text.rectTransform().rect().width, text.rectTransform().rect().height},
                text.text, 30, Color::White(), TextAnchor::MiddleCenter);
    probe.resizeTextForBestFit = true;
    probe.resizeTextMinSize = text.resizeTextMinSize;
    probe.resizeTextMaxSize = text.resizeTextMaxSize;
    probe.horizontalOverflow = text.horizontalOverflow;
    probe.font = text.font;
    const int size = probe.ResolvedFontSize();
    probe.gameObject().SetActive(false);
    return size;
  };
  EXPECT_EQ(text.ResolvedFontSize(), 36) << "a short word takes the largest size";
  text.text = "A much longer line of words";
  const int longer = text.ResolvedFontSize();
  EXPECT_LT(longer, 36);
  EXPECT_EQ(longer, fresh());
  // Only the rectangle changes here and no field of the text, so the kept size must also depend on
  // the box.
  text.rectTransform().SetSizeDelta({60, 60});
  const int narrower = text.ResolvedFontSize();
  EXPECT_LT(narrower, longer);
  EXPECT_EQ(narrower, fresh());
  text.resizeTextMinSize = 20;
  EXPECT_EQ(text.ResolvedFontSize(), 20) << "held at the smallest allowed";
  // Two inputs change before the size is asked for again, and one new fit has to take in both.
  text.text = "Hi";
  text.resizeTextMaxSize = 24;
  EXPECT_EQ(text.ResolvedFontSize(), 24);
  EXPECT_EQ(text.ResolvedFontSize(), fresh());
}

}  // namespace
}  // namespace engine
