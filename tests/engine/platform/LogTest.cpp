/*
 * Checks that a live ScopedLogCapture receives logged lines unchanged, markup and braces included,
 * each with its level.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlatformLog, CaptureSeesLinesVerbatimWithTheirLevel) {
  ScopedLogCapture capture;
  PlatformLog::Info("<color=white>>>> #1 hello</color>");
  PlatformLog::Error("bad {0}");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].text, "<color=white>>>> #1 hello</color>");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad {0}"));
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "bad {0}"));
}

TEST(PlatformLog, NestedCapturesRestoreTheOuterOne) {
  ScopedLogCapture outer;
  {
    // While it lives it takes the lines alone; leaving the block hands them back to the outer
    // capture.
    ScopedLogCapture inner;
    PlatformLog::Warning("inner");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  PlatformLog::Warning("outer");
  EXPECT_FALSE(outer.Contains("inner"));
  EXPECT_TRUE(outer.Contains("outer"));
}

}  // namespace
}  // namespace engine
