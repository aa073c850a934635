// The golden-image check itself: what counts as a match, what a mismatch leaves behind, and the
// update switch.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "tests/e2e/game/GoldenImage.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// A 10 x 10 picture: a pale background with a dark 4 x 4 square, the kind of edge a renderer draws.
std::shared_ptr<engine::Texture> Picture() {
  // Each call builds a new texture, so a test can alter its frame while the golden keeps the
  // original. The square covers x and y from 3 to 6, so (4, 4) and (5, 5) are dark while (0, 0)
  // and (0, 9) are background.
  auto picture = engine::Texture::Create(10, 10, {240, 200, 220, 255});
  for (int y = 3; y < 7; ++y) {
    for (int x = 3; x < 7; ++x) picture->SetPixel32(x, y, {40, 20, 60, 255});
  }
  return picture;
}

// Gives each test its own folder in the system's temporary directory, so that tests do not read
// each other's menu.png. The name of a parameterised test holds a slash, which makes its case a
// subfolder.
class GoldenImageTest : public ::testing::Test {
 protected:
  GoldenImageTest()
      : root_(fs::temp_directory_path() /
              ("golden-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    // A run that was cut short may have left files, and an old menu.png would spoil the test that
    // expects no golden.
    fs::remove_all(root_);
    fs::create_directories(Goldens());
  }
  ~GoldenImageTest() override {
    std::error_code ignored;
    // The overload with an error code reports file errors without throwing; an exception leaving a
    // destructor would end the program.
    fs::remove_all(root_, ignored);
  }
  std::string Goldens() const { return (root_ / "goldens").string(); }
  std::string Output() const { return (root_ / "out").string(); }
  // ASSERT_TRUE needs a void function and, on failure, leaves only this helper, not the test that
  // called it.
  void StoreGolden(const engine::Texture& picture) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(Goldens() + "/menu.png", picture.EncodeToPNG()));
  }

  fs::path root_;
};

// `what` also becomes the test's name. `changedPixels` counts along one row of 10 and
// `channelChange` is taken from a green of 200, so larger values would leave the row or wrap.
struct ChangeCase {
  const char* what;
  int changedPixels;
  int channelChange;
  bool matches;
};

// WithParamInterface adds just the parameter; TestWithParam would bring a second ::testing::Test
// base beside the fixture's.
class GoldenChangeTest : public GoldenImageTest, public ::testing::WithParamInterface<ChangeCase> {};

// The default tolerance: 8 steps per channel, 0.2% of the pixels (none of a 100-pixel picture).
TEST_P(GoldenChangeTest, AFrameMatchesOnlyWithinBothTolerances) {
  const ChangeCase c = GetParam();
  StoreGolden(*Picture());
  auto frame = Picture();
  for (int i = 0; i < c.changedPixels; ++i) {
    engine::Color32 p = frame->GetPixel32(i, 0);
    p.g = static_cast<uint8_t>(p.g - c.channelChange);
    frame->SetPixel32(i, 0, p);
  }
  const GoldenImages goldens(Goldens(), Output(), false);
  const GoldenResult result = goldens.Check("menu", *frame);
  EXPECT_EQ(result.ok, c.matches) << result.message;
  EXPECT_EQ(fs::exists(Output() + "/menu.actual.png"), !c.matches);
  EXPECT_EQ(fs::exists(Output() + "/menu.diff.png"), !c.matches);
}

// The cases sit on both sides of the channel limit: a delta of 8 is not above 8, so ten such
// pixels count as none, while a single 9 makes 1 of 100 differ, and 1% is above 0.2%.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenChangeTest,
                         ::testing::Values(ChangeCase{"identical", 0, 0, true},
                                           ChangeCase{"every top pixel off by 8", 10, 8, true},
                                           ChangeCase{"one pixel off by 9", 1, 9, false},
                                           ChangeCase{"one pixel off by 200", 1, 200, false}),
                         [](const auto& test) {
                           // GoogleTest wants names of letters, digits and underscores, so "one
                           // pixel off by 9" becomes one_pixel_off_by_9. The texts must stay
                           // distinct after the replacement.
                           std::string name = test.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(GoldenImageTest, AMismatchNamesItsFiguresAndPathsAndTheDiffMarksOnlyTheChangedPixels) {
  StoreGolden(*Picture());
  auto frame = Picture();
  // One background pixel and one in the square change: 2 of 100 is 2%, above the 1% allowed below.
  frame->SetPixel32(0, 0, {0, 0, 255, 255});
  frame->SetPixel32(5, 5, {255, 255, 255, 255});
  const GoldenResult result = GoldenImages(Goldens(), Output(), false)
                                  .Check("menu", *frame, {.channel = 8, .maxDifferingFraction = 0.01});
  ASSERT_FALSE(result.ok);
  EXPECT_NE(result.message.find("2.000%"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find(result.actualPath), std::string::npos);
  EXPECT_NE(result.message.find(result.diffPath), std::string::npos);
  EXPECT_NE(result.message.find("DOLLSALON_UPDATE_GOLDENS=1"), std::string::npos);

  auto actualBytes = engine::Files::ReadAllBytes(result.actualPath);
  ASSERT_TRUE(actualBytes);
  auto actual = engine::Texture::FromImage(*actualBytes);
  ASSERT_TRUE(actual);
  EXPECT_EQ(actual->GetPixels32(), frame->GetPixels32());
  auto diffBytes = engine::Files::ReadAllBytes(result.diffPath);
  ASSERT_TRUE(diffBytes);
  auto diff = engine::Texture::FromImage(*diffBytes);
  ASSERT_TRUE(diff);
  int red = 0;
  for (const auto& p : diff->GetPixels32()) red += p == engine::Color32{255, 0, 0, 255};
  EXPECT_EQ(red, 2);
  EXPECT_EQ(diff->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(diff->GetPixel32(5, 5), (engine::Color32{255, 0, 0, 255}));
}

TEST_F(GoldenImageTest, AChangeOfAlphaAloneIsADifference) {
  StoreGolden(*Picture());
  auto frame = Picture();
  // The colour stays that of the square while alpha drops from 255 to 0, so the delta of 255 comes
  // from alpha alone.
  frame->SetPixel32(4, 4, {40, 20, 60, 0});
  const ImageComparison comparison = CompareImages(*Picture(), *frame, 8);
  EXPECT_EQ(comparison.differing, 1u);
  EXPECT_EQ(comparison.maxChannelDelta, 255);
  EXPECT_FALSE(GoldenImages(Goldens(), Output(), false).Check("menu", *frame).ok);
}

TEST_F(GoldenImageTest, ADifferenceInsideAnIgnoredAreaDoesNotCountAndOneBesideItDoes) {
  StoreGolden(*Picture());
  auto frame = Picture();
  // Row 0 of the texture is the bottom row: the top-left pixel of the picture is (0, 9).
  frame->SetPixel32(0, 9, {0, 0, 0, 255});
  const GoldenImages goldens(Goldens(), Output(), false);
  const GoldenTolerance topLeft{.channel = 8, .maxDifferingFraction = 0, .ignored = {{0, 0, 1, 1}}};
  EXPECT_TRUE(goldens.Check("menu", *frame, topLeft).ok);
  // This area spans y 9 to 10 from the top, which is texture pixel (0, 0), so the changed corner
  // counts; with a limit of 0, one pixel is enough to fail.
  const GoldenTolerance bottomLeft{.channel = 8, .maxDifferingFraction = 0, .ignored = {{0, 9, 1, 1}}};
  EXPECT_FALSE(goldens.Check("menu", *frame, bottomLeft).ok);
}

TEST_F(GoldenImageTest, AMissingDamagedOrResizedGoldenFailsAndKeepsTheActualFrame) {
  const GoldenImages goldens(Goldens(), Output(), false);
  // The three stages share one folder and their order matters: no golden yet, then a damaged one,
  // then one of another size.
  const GoldenResult missing = goldens.Check("menu", *Picture());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("no golden"), std::string::npos) << missing.message;
  EXPECT_TRUE(fs::exists(missing.actualPath));

  const std::string damaged = "\x89PNG but not really";
  ASSERT_TRUE(engine::Files::WriteAllText(Goldens() + "/menu.png", damaged));
  const GoldenResult unreadable = goldens.Check("menu", *Picture());
  EXPECT_FALSE(unreadable.ok);
  EXPECT_NE(unreadable.message.find("not a readable picture"), std::string::npos) << unreadable.message;
  EXPECT_EQ(engine::Files::ReadAllText(Goldens() + "/menu.png"), damaged)
      << "a failing check never writes the golden";

  // Two rows more than the frame: the pixels cannot be paired, so no diff is expected.
  StoreGolden(*engine::Texture::Create(10, 12, {240, 200, 220, 255}));
  const GoldenResult resized = goldens.Check("menu", *Picture());
  EXPECT_FALSE(resized.ok);
  EXPECT_NE(resized.message.find("10x12"), std::string::npos) << resized.message;
  EXPECT_TRUE(resized.diffPath.empty());
}

TEST_F(GoldenImageTest, UpdatingRewritesTheGoldenSoTheNextCheckMatches) {
  // Starting from an all-black golden, which the frame does not match, shows that the later pass
  // comes from the rewrite.
  StoreGolden(*engine::Texture::Create(10, 10, {0, 0, 0, 255}));
  const GoldenResult updated = GoldenImages(Goldens(), Output(), true).Check("menu", *Picture());
  EXPECT_TRUE(updated.ok) << updated.message;
  EXPECT_FALSE(fs::exists(Output() + "/menu.actual.png"));
  // With both limits at 0, the picture must come back from the PNG with each channel unchanged.
  const GoldenResult after = GoldenImages(Goldens(), Output(), false)
                                 .Check("menu", *Picture(), {.channel = 0, .maxDifferingFraction = 0});
  EXPECT_TRUE(after.ok) << after.message;
}

}  // namespace
}  // namespace game::e2e
