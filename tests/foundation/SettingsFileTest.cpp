/*
 * Checks how application settings are written, stripped of comments, parsed and loaded from text
 * resources, then the location provider's state events, a region box that crosses the 180 degree
 * meridian, and a stopwatch registry. Settings text is a comment line followed by a one-line
 * record, and the stripping rules explain why that shape matters. Resources, the location provider
 * and the performance logger keep their state between tests, so the tests clear it or compare with
 * lower bounds.
 */
#include <gtest/gtest.h>

#include "foundation/helpers/Json.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/PerformanceLogger.h"
#include "foundation/platform/ApplicationSettingsProvider.h"
#include "foundation/platform/LocationProvider.h"

namespace game {
namespace {

TEST(ApplicationSettingsTest, RoundTripKeepsAddresses) {
  ApplicationSettings s;
  // This address holds "//" twice. It survives the round trip because stripping cuts from "//" up
  // to a line feed, and no line feed follows the record.
  s.contentUpdateURL = "https://cdn.example.test/content//x";
  s.crossPromoURL = "http://a.test/b";
  s.instagramLink = "https://insta.test/me";
  s.instagramAccountName = "me";
  s.rateUsEnabled = false;
  s.voiceEnabled = true;
  const std::string text = ApplicationSettings::ToJSON(s);
  // Searching backwards from position 0 can only match at the very start, so 0 means that the text
  // begins with the comment.
  EXPECT_EQ(text.rfind("//", 0), 0u);
  // One line feed, right after the comment line: the record itself is on a single line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  EXPECT_EQ(text[text.find('\n') + 1], '{');
  // A closing line feed would turn the first address into a comment: everything from its "//" to
  // the end of the line would be cut, as the CommentStripping cases show.
  EXPECT_NE(text.back(), '\n');
  ApplicationSettings back = ApplicationSettings::FromJSON(text);
  EXPECT_EQ(back, s);
  EXPECT_TRUE(back.HasInstagram());
}

TEST(ApplicationSettingsTest, EmptyRecordGivesDefaults) {
  // Keys absent from the record keep their defaults, and two of the switches default to on.
  ApplicationSettings d = ApplicationSettings::FromJSON("// GENERATED\n{}");
  EXPECT_TRUE(d.ImagesLockedByVideo());
  EXPECT_TRUE(d.RateUsEnabled());
  EXPECT_FALSE(d.VoiceEnabled());
  EXPECT_FALSE(d.AdmobEnabled());
  EXPECT_FALSE(d.BelSDKEnabled());
  EXPECT_TRUE(d.Platform().empty());
  EXPECT_TRUE(d.ContentUpdateURL().empty());
  EXPECT_FALSE(d.HasInstagram());
  // Text left after stripping must still parse; broken text raises an error instead of quietly
  // giving the defaults.
  EXPECT_THROW(ApplicationSettings::FromJSON("// x\nnot json"), JsonError);
}

TEST(ApplicationSettingsTest, CommentStripping) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"// a\r\n{}", "{}"},                       // carriage return and line feed go with the comment
      {"  // a\n{}", "  {}"},                     // leading blanks stay
      {"{\"a\":1} // tail\n", "{\"a\":1} "},      // a comment anywhere on a line
      {"{\"u\":\"http://x\"}", "{\"u\":\"http://x\"}"},  // last line without a line feed keeps its "//"
      {"{\"u\":\"http://x\",\n\"b\":1}", "{\"u\":\"http:\"b\":1}"},  // an address on a line with more text loses the rest
  };
  for (const Case& c : cases) EXPECT_EQ(ApplicationSettings::StripComments(c.in), c.out) << c.in;
}

TEST(ApplicationSettingsProviderTest, ReturnOrLoadAndFallback) {
  // The registered texts are shared by the whole process, so the test clears them first and again
  // at the end.
  Resources::Clear();
  std::optional<ApplicationSettings> held = ApplicationSettings{};
  held->platform = "kept";
  // A value already present never touches the resources (none are registered).
  EXPECT_EQ(ApplicationSettingsProvider::ReturnOrLoad(held, "missing", "cfg").Platform(), "kept");

  Resources::RegisterText("cfg/fallback", R"({"platform":"fb"})");
  std::optional<ApplicationSettings> empty;
  engine::ScopedLogCapture log;
  // The key is folder, slash, name. Nothing is registered as "cfg/main", so the call logs an
  // error, reads "cfg/fallback" and stores the result in the optional passed in.
  EXPECT_EQ(ApplicationSettingsProvider::ReturnOrLoadWithFallback(empty, "main", "fallback", "cfg").Platform(), "fb");
  EXPECT_TRUE(empty.has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ReturnOrLoadWithFallback: cfg/main : cfg/fallback"));
  std::optional<ApplicationSettings> none;
  // With neither name registered there is nothing to fall back to, and the missing file reaches
  // the caller.
  EXPECT_THROW(ApplicationSettingsProvider::ReturnOrLoadWithFallback(none, "a", "b", "cfg"), FileNotFoundError);
  Resources::Clear();
}

// The provider's state is static, so it is reset on both sides of each test. Members are built
// before the constructor body and destroyed after the destructor body, so both resets run while
// the scene exists and is current. The scene must stay declared first, because the other two
// members take it.
class LocationProviderTest : public ::testing::Test {
 protected:
  LocationProviderTest() { LocationProvider::ResetForTests(); }
  ~LocationProviderTest() override { LocationProvider::ResetForTests(); }
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  engine::FrameLoop loop{scene};
};

TEST_F(LocationProviderTest, StartsDisabledAndRepeatsTheStateToNewSubscribers) {
  std::vector<LocationProviderState> first, second;
  LocationProvider::AddProviderReady([&](LocationProviderState s, const LocationInfo&) { first.push_back(s); });
  EXPECT_TRUE(first.empty());  // nothing known yet
  EXPECT_FALSE(LocationProvider::Instance()->IsReady());
  // The state becomes known only when a frame runs; subscribing or asking for the instance does
  // not announce it.
  loop.Run(1);
  EXPECT_EQ(first, std::vector<LocationProviderState>{LocationProviderState::DISABLED});
  int token = LocationProvider::AddProviderReady([&](LocationProviderState s, const LocationInfo&) { second.push_back(s); });
  // Adding the second listener announces the known state at once to both, so the first now has two
  // entries and the second has one.
  EXPECT_EQ(first.size(), 2u);  // the whole chain hears the state again
  EXPECT_EQ(second.size(), 1u);
  LocationProvider::RemoveProviderReady(token);
  EXPECT_FALSE(LocationProvider::Enabled());
  EXPECT_FALSE(ApproximateRegion::IsRussia());
}

TEST(ApproximateRegionTest, BoxAcrossTheDateLine) {
  const auto& box = ApproximateRegion::russiaRegion();
  // West being greater than East marks a box that wraps: 177.5 is inside by lying east of West,
  // and -170 by lying west of East, while -160 and 10 fall in the gap.
  EXPECT_GT(box.West, box.East);
  struct Case {
    float lat, lon;
    bool inside;
  };
  const Case cases[] = {{55.75f, 37.6f, true},   {64.7f, 177.5f, true},  {66.0f, -170.0f, true},
                        {40.0f, 37.6f, false},   {55.0f, 10.0f, false},  {60.0f, -160.0f, false},
                        {81.843079f, 100.0f, true}, {41.185272f, 100.0f, true}};
  for (const Case& c : cases) {
    LocationInfo where;
    where.latitude = c.lat;
    where.longitude = c.lon;
    EXPECT_EQ(ApproximateRegion::InRegion(where, box), c.inside) << c.lat << "," << c.lon;
  }
  ApproximateRegion::RegionBounds plain(10, 0, 0, 10);
  EXPECT_TRUE(ApproximateRegion::LongitudeInRegion(185, plain));
  EXPECT_FALSE(ApproximateRegion::LongitudeInRegion(191, plain));
}

TEST(PerformanceLoggerTest, RegistersStopwatchesOnce) {
  auto& logger = PerformanceLogger::Instance();
  Stopwatch& a = logger.Get("a");
  EXPECT_EQ(&logger.Get("a"), &a);
  EXPECT_FALSE(a.IsRunning());
  PerformanceLogger::ResetAll();
  EXPECT_EQ(a.ElapsedSeconds(), 0);
  PerformanceLogger::Sample("a").Dispose();
  // Only a lower bound holds here, because the one logger also keeps stopwatches registered
  // elsewhere in the process.
  EXPECT_GE(logger.Count(), 1u);
}

}  // namespace
}  // namespace game
