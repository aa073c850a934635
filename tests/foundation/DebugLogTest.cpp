/*
 * Checks which messages get from DebugLog to the platform log. A global switch decides for all
 * callers, and a class can silence its own code with a marker macro. The fixture turns the switch
 * on and captures the output of each test.
 */
#include "foundation/helpers/DebugLog.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"

namespace game {
namespace {

class Chatty {
 public:
  static void Say() { DebugLog::Log("chatty speaks"); }
};

// The marker sits in the class scope, so it also covers the nested struct and the lambda inside
// it, with nothing repeated there.
class Quiet {
  GAME_LOGS_DISABLED();

 public:
  static void Say() { DebugLog::Log("quiet speaks"); }
  struct Inner {
    static void Say() {
      auto lambda = [] { DebugLog::LogError("inner speaks"); };
      lambda();
    }
  };
};

class DebugLogTest : public ::testing::Test {
 protected:
  DebugLogTest() { DebugLog::SetEnable(true); }
  // The switch is global and is left off for the tests that follow.
  ~DebugLogTest() override { DebugLog::SetEnable(false); }
  engine::ScopedLogCapture log;
};

TEST_F(DebugLogTest, UnmarkedClassesLogAndMarkedOnesWithTheirNestedCodeDoNot) {
  Chatty::Say();
  Quiet::Say();
  Quiet::Inner::Say();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "chatty speaks"));
  EXPECT_FALSE(log.Contains("quiet speaks"));
  EXPECT_FALSE(log.Contains("inner speaks"));
}

TEST_F(DebugLogTest, LevelsAndFormatsReachThePlatformLog) {
  DebugLog::LogWarning("w");
  DebugLog::LogErrorFormat("item {0} of {1}", 3, "hair");
  DebugLog::LogException(std::runtime_error("bad"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "w"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "item 3 of hair"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "bad"));
}

TEST_F(DebugLogTest, SwitchedOffNothingIsWrittenAndAssertionsNeverWrite) {
  DebugLog::LogAssertion("never");
  DebugLog::SetEnable(false);
  DebugLog::Log("off");
  DebugLog::LogErrorFormat("{0}", 1);
  // An empty capture covers both halves: the assertion made while logging was on and the two
  // messages sent after it was switched off.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace game
