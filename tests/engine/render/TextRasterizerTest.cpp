/*
 * Lays out and rasterizes text with a real font and checks the resulting textures by the extent of
 * their visible pixels, called ink here. Measure gives the size, Layout the lines, and Rasterize
 * the finished picture, which is cached, so asking twice for the same text and style returns the
 * same texture. The tests compare these with the metrics of the font itself and avoid fixed pixel
 * values that depend on the glyph shapes. Loading errors of the font are checked at the end.
 */
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include "PixelAsserts.h"

namespace engine {
namespace {

// The font has to be installed at this path. Where it is absent, the fixture's SetUp fails with
// the loader's message.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = Font::LoadFile(kFontPath, 24, &error);
    ASSERT_TRUE(font) << error;
  }
  // Bounding box of the visible pixels, in texture rows from the top.
  struct Ink {
    // The box starts inside out, with huge minimums and maximums of -1, so the first visible pixel
    // sets all four sides. A box that is still untouched has right at -1, which is what Any tests.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool Any() const { return right >= 0; }
  };
  static Ink InkOf(const Texture& t) {
    Ink ink;
    for (int y = 0; y < t.Height(); ++y) {
      for (int x = 0; x < t.Width(); ++x) {
        // Pixels below a quarter of full alpha are ignored, so the faint edges of smoothed glyphs
        // don't widen the box.
        if (t.GetPixel32(x, y).a < 64) continue;
        // Texture rows count from the bottom, so they are turned over: in a picture 30 high, row
        // 29 becomes 0 from the top.
        const int fromTop = t.Height() - 1 - y;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, fromTop);
        ink.bottom = std::max(ink.bottom, fromTop);
      }
    }
    return ink;
  }
  std::shared_ptr<Font> font;
  TextRasterizer rasterizer;
};

TEST_F(TextRasterizerTest, GlyphsAreVisibleInTheTextColour) {
  TextStyle style;
  style.color = Color(1, 0.5f, 0, 1);
  auto texture = rasterizer.Rasterize(*font, "Salon", style);
  ASSERT_TRUE(texture);
  const Vec2 size = rasterizer.Measure(*font, "Salon", style);
  EXPECT_EQ(texture->Width(), static_cast<int>(size.x));
  EXPECT_EQ(texture->Height(), font->Height());
  int opaque = 0;
  // Smoothing has to show in the alpha alone. Even a faint edge pixel carries the full text
  // colour, with the green of 0.5 stored as 128, so the colour isn't multiplied by alpha.
  for (Color32 c : texture->GetPixels32()) {
    if (c.a == 0) continue;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    if (c.a > 200) ++opaque;
  }
  EXPECT_GT(opaque, 50);
  const Ink ink = InkOf(*texture);
  EXPECT_LT(ink.top, texture->Height() / 2) << "capitals reach the upper half: the picture is not upside down";
}

TEST_F(TextRasterizerTest, WrapsAtSpacesAndNewlinesWithinTheWidth) {
  TextStyle style;
  style.wrapWidth = 120;
  const std::string text = "pick a dress and a bright bow\nthen smile";
  const auto lines = rasterizer.Layout(*font, text, style);
  ASSERT_GE(lines.size(), 4u);
  std::string joined;
  bool breakAfterBow = false;
  for (const auto& line : lines) {
    EXPECT_LE(font->MeasureLine(line).x, 120.0f) << line;
    // The space at a break belongs to neither line. That is why joining the lines with single
    // spaces gives back the text, with the newline turned into a space too.
    EXPECT_FALSE(line.starts_with(" ") || line.ends_with(" ")) << line;
    breakAfterBow |= line.ends_with("bow");
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, "pick a dress and a bright bow then smile");
  EXPECT_TRUE(breakAfterBow) << "the newline starts a new line";

  auto texture = rasterizer.Rasterize(*font, text, style);
  EXPECT_EQ(texture->Width(), 120);
  // The first line takes the font's height and each further line adds one line skip.
  EXPECT_EQ(texture->Height(), font->Height() + font->LineSkip() * static_cast<int>(lines.size() - 1));
  const Ink ink = InkOf(*texture);
  EXPECT_GT(ink.bottom, texture->Height() - font->Height()) << "the last line is drawn";

  TextStyle spaced = style;
  spaced.lineSpacing = 2.0f;
  EXPECT_GT(rasterizer.Measure(*font, text, spaced).y, rasterizer.Measure(*font, text, style).y);
}

TEST_F(TextRasterizerTest, AWordLongerThanTheLineIsCut) {
  TextStyle style;
  style.wrapWidth = 60;
  const auto lines = rasterizer.Layout(*font, "supercalifragilistic", style);
  ASSERT_GE(lines.size(), 2u);
  // There is no space to break at, so the word is cut inside. The pieces are joined with nothing
  // between them, which shows that no letter was lost and no hyphen added.
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(font->MeasureLine(line).x, 60.0f) << line;
    joined += line;
  }
  EXPECT_EQ(joined, "supercalifragilistic");
  // Multi-byte characters are never split.
  for (const auto& line : rasterizer.Layout(*font, "ééééééééééééé", style)) {
    // The letter takes two bytes in UTF-8, so a line of odd length would hold half a character.
    EXPECT_EQ(line.size() % 2, 0u) << line;
  }
}

TEST_F(TextRasterizerTest, AlignmentMovesTheInkInsideTheBox) {
  TextStyle style;
  // The box is 300 x 100, far larger than the text, so the ink has room to move. The bounds below
  // are loose because glyphs don't fill their line exactly.
  style.wrapWidth = 300;
  style.boxHeight = 100;
  auto left = InkOf(*rasterizer.Rasterize(*font, "Hi", style));
  style.horizontal = HorizontalAlign::Center;
  auto centre = InkOf(*rasterizer.Rasterize(*font, "Hi", style));
  style.horizontal = HorizontalAlign::Right;
  style.vertical = VerticalAlign::Bottom;
  auto right = InkOf(*rasterizer.Rasterize(*font, "Hi", style));
  // Only the vertical setting changes here; the text stays right aligned, so only its rows are
  // checked against the middle of the box.
  style.vertical = VerticalAlign::Middle;
  auto middle = InkOf(*rasterizer.Rasterize(*font, "Hi", style));
  // An empty box would still hold its extreme starting values, so the comparisons below mean
  // something only once ink has been found.
  ASSERT_TRUE(left.Any() && centre.Any() && right.Any() && middle.Any());
  EXPECT_LT(left.left, 10);
  EXPECT_NEAR((centre.left + centre.right) / 2.0, 150, 6);
  EXPECT_GT(right.right, 290);
  EXPECT_LT(left.bottom, 40) << "top aligned";
  EXPECT_GT(right.bottom, 85) << "bottom aligned";
  EXPECT_NEAR((middle.top + middle.bottom) / 2.0, 50, 8);
}

TEST_F(TextRasterizerTest, SameTextIsRasterizedOnce) {
  TextStyle style;
  auto a = rasterizer.Rasterize(*font, "Gallery", style);
  auto b = rasterizer.Rasterize(*font, "Gallery", style);
  // Both pointers name the same texture, so the second call came from the cache, and the count
  // stays at one.
  EXPECT_EQ(a, b);
  EXPECT_EQ(rasterizer.RasterizeCount(), 1u);
  // The colour is baked into the pixels, so it has to be part of what tells cache entries apart.
  style.color = Color::Red();
  auto c = rasterizer.Rasterize(*font, "Gallery", style);
  EXPECT_NE(a, c);
  EXPECT_EQ(rasterizer.RasterizeCount(), 2u);

  // This cache holds two entries, so "three" pushes out "one". Asking for "three" again is a hit
  // and leaves the count at 3, while "one" has to be drawn again and makes it 4.
  TextRasterizer small(2);
  small.Rasterize(*font, "one", {});
  small.Rasterize(*font, "two", {});
  small.Rasterize(*font, "three", {});
  EXPECT_EQ(small.CacheSize(), 2u);
  small.Rasterize(*font, "three", {});
  EXPECT_EQ(small.RasterizeCount(), 3u);
  small.Rasterize(*font, "one", {});
  EXPECT_EQ(small.RasterizeCount(), 4u) << "the oldest entry was dropped";
}

TEST_F(TextRasterizerTest, EmptyTextGivesATransparentBox) {
  TextStyle style;
  style.wrapWidth = 40;
  style.boxHeight = 30;
  auto texture = rasterizer.Rasterize(*font, "", style);
  // Text without glyphs still gives a texture, sized by the wrap width and the box height, so
  // callers get a picture and not null.
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 40);
  EXPECT_EQ(texture->Height(), 30);
  EXPECT_FALSE(InkOf(*texture).Any());
}

TEST(Font, BadSourcesGiveAReason) {
  std::string error;
  EXPECT_FALSE(Font::LoadFile("/nonexistent/font.ttf", 12, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  const std::vector<uint8_t> junk(256, 0x42);
  EXPECT_FALSE(Font::LoadBytes(junk, 12, &error));
  EXPECT_NE(error.find("not a readable font"), std::string::npos) << error;
  // The font file is the one that loads elsewhere, so only the size of zero can be the reason for
  // failing.
  EXPECT_FALSE(Font::LoadFile(kFontPath, 0, &error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
