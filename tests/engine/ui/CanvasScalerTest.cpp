#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Case {
  int width, height;
  float widthFactor;   // following the width
  float expandFactor;  // expanding so the 1080 x 1920 reference fits whole
};

TEST(CanvasScalerTest, ExpandFitsTheWholeReferenceWhileTheBlendFollowsItsMatch) {
  for (const Case& c : {Case{1080, 1920, 1, 1}, Case{540, 960, 0.5f, 0.5f},
                        Case{1080, 2340, 1, 1},                      // tall phone: the width limits
                        Case{1536, 2048, 1536 / 1080.0f, 2048 / 1920.0f},  // tablet: the height limits
                        Case{1024, 768, 1024 / 1080.0f, 768 / 1920.0f}}) {  // landscape window
    CanvasScaler scaler;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(c.width, c.height), c.widthFactor) << c.width << "x" << c.height;
    scaler.screenMatchMode = ScreenMatchMode::Expand;
    scaler.matchWidthOrHeight = 0.7f;  // not used when expanding
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(c.width, c.height), c.expandFactor) << c.width << "x" << c.height;
    // The canvas then holds the reference whole: neither side shorter than it.
    const float factor = scaler.ComputeScaleFactor(c.width, c.height);
    EXPECT_GE(c.width / factor, 1080 - 0.01f);
    EXPECT_GE(c.height / factor, 1920 - 0.01f);
  }
}

}  // namespace
}  // namespace engine
