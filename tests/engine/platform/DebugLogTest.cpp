/*
 * Checks that debug messages obey both a global switch and a per-class silence, with
 * ScopedLogCapture recording what gets through.
 */
#include "engine/platform/DebugLog.h"

#include <gtest/gtest.h>

namespace engine::testing_debuglog {
class QuietLoader {};
class ChattyScreen {};
}  // namespace engine::testing_debuglog

ENGINE_DEBUG_LOGS_OFF(engine::testing_debuglog::QuietLoader);

namespace engine {
namespace {

using testing_debuglog::ChattyScreen;
using testing_debuglog::QuietLoader;

// Restores the global switch whatever the test did.
class DebugLogTest : public ::testing::Test {
 protected:
  void TearDown() override { DebugLog::SetEnabled(previous_); }
  // GoogleTest builds a new fixture for each test, so this initialiser reads the switch before the
  // test body changes it.
  bool previous_ = DebugLog::Enabled();
};

TEST_F(DebugLogTest, WritesWhenOnAndSilencedClassesStayQuiet) {
  DebugLog::SetEnabled(true);
  ScopedLogCapture log;
  DebugLog::Log<ChattyScreen>("<color=white>screen shown</color>");
  DebugLog::Warning("plain warning");
  DebugLog::Log<QuietLoader>("loader detail");
  DebugLog::Error<QuietLoader>("loader error");
  // Four calls, two lines: silencing a class drops its errors as well as its details.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=white>screen shown</color>"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "plain warning"));
}

TEST_F(DebugLogTest, NothingWhenOff) {
  DebugLog::SetEnabled(false);
  ScopedLogCapture log;
  DebugLog::Log<ChattyScreen>("hidden");
  DebugLog::Error("hidden too");
  EXPECT_TRUE(log.Lines().empty());
  // This line ignores the switch, and its arrival shows that the capture was working while the
  // debug calls stayed silent.
  PlatformLog::Info("the platform log is always written");
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
