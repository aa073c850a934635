/*
 * Checks how command line arguments become options: the accepted flags and their values, the
 * reasons given for refused ones, and the help text. ParseOptions gives an empty result on failure
 * and puts the reason in `error`.
 */
#include "apps/dollsalon/Options.h"

#include <gtest/gtest.h>

namespace dollsalon {
namespace {

// One --size value fills two fields: `540x960` is split into width and height.
TEST(Options, ParsesEveryFlag) {
  std::string error;
  auto o = ParseOptions({"--data", "/tmp/d", "--config-url", "http://c/main.json", "--content-url", "http://b/",
                         "--api-url", "http://api", "--headless", "--frames", "12", "--seconds", "2.5", "--script",
                         "s.txt", "--screenshot", "out.png", "--size", "540x960", "--log", "l.txt", "--demo"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->configUrl, "http://c/main.json");
  EXPECT_EQ(o->contentUrl, "http://b/");
  EXPECT_EQ(o->apiUrl, "http://api");
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 12);
  EXPECT_DOUBLE_EQ(o->seconds, 2.5);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 960);
  EXPECT_EQ(o->logFile, "l.txt");
  EXPECT_TRUE(o->demo);
}

TEST(Options, RunsTheGameUnlessTheDemonstrationIsAsked) {
  std::string error;
  auto plain = ParseOptions({}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->demo);
  auto last = ParseOptions({"--demo", "--game"}, error);
  ASSERT_TRUE(last) << error;
  EXPECT_FALSE(last->demo) << "the last of the two counts";
}

// The reason is looked for inside the message, so the rest of the wording may change. `8x8` is
// refused although it has the WxH shape, and `nan` although common number parsers accept it.
TEST(Options, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "whole number"},
      {{"--frames", "-3"}, "whole number"},
      {{"--seconds", "nan"}, "needs a number"},
      {{"--size", "100"}, "WxH"},
      {{"--size", "8x8"}, "WxH"},
      {{"--nope"}, "unknown option '--nope'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The list is kept by hand, so a new flag has to be added here to be checked.
TEST(Options, HelpMentionsEveryFlag) {
  const std::string help = HelpText();
  for (const char* flag : {"--data", "--config-url", "--content-url", "--api-url", "--headless", "--frames",
                           "--seconds", "--script", "--screenshot", "--size", "--log", "--demo", "--game", "--help"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace dollsalon
