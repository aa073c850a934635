#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "foundation/HashUtils.h"
#include "foundation/Json.h"
#include "foundation/ParserStringToNumber.h"
#include "foundation/Time.h"

namespace game {
namespace {

TEST(TimeTest, UnixSecondsIgnoreTheKindsOffset) {
  const DateTime utc = DateTime::FromParts(1970, 1, 1, 0, 0, 30, 0, DateTimeKind::Utc);
  const DateTime local = DateTime::FromParts(1970, 1, 1, 0, 0, 30, 0, DateTimeKind::Local);
  EXPECT_EQ(Time::ToUnixTime(utc), 30);
  EXPECT_EQ(Time::ToUnixTime(local), 30);
  EXPECT_EQ(Time::ToDateTimeLocal(30), local);
  EXPECT_EQ(Time::ToDateTimeUtc(30), utc);
  // Seconds are truncated toward zero on both sides of the epoch.
  EXPECT_EQ(Time::ToUnixTime(utc.AddMilliseconds(999)), 30);
  EXPECT_EQ(Time::ToUnixTime(Time::unixTimeZeroUtc().AddMilliseconds(-1500)), -1);
  EXPECT_EQ(Time::ToDateTimeUtc(1700000000).ToString(), "2023-11-14 22:13:20.000");
}

TEST(TimeTest, MillisecondsParseRoundedAndRangeChecked) {
  DateTime parsed = Time::ParseUnixTimeMillis(1500.4);
  EXPECT_EQ(parsed, DateTime::FromParts(1970, 1, 1, 0, 0, 1, 500, DateTimeKind::Utc));
  EXPECT_EQ(Time::ParseUnixTimeMillis(1500.5).ToString(), "1970-01-01 00:00:01.501");  // half away from zero
  EXPECT_THROW(Time::ParseUnixTimeMillis(3e14), std::out_of_range);                    // past 9999
  EXPECT_THROW(Time::ParseUnixTimeMillis(1e300), std::out_of_range);
  DateTime out = parsed;
  EXPECT_FALSE(Time::TryParseUnixTimeMillis(3e14, out));
  EXPECT_EQ(out, DateTime::MinValue());
  EXPECT_TRUE(Time::TryParseUnixTimeMillis(1000, out));
  EXPECT_EQ(Time::ToUnixTime(out), 1);
}

TEST(TimeTest, UnixTimeNowReadsTheInstalledClock) {
  auto previous = Time::SetUtcNowProvider([] { return Time::ToDateTimeUtc(1234).AddMilliseconds(900); });
  EXPECT_EQ(Time::UnixTimeNow(), 1234);
  Time::SetUtcNowProvider(nullptr);
  EXPECT_THROW(Time::UnixTimeNow(), std::logic_error);
  Time::SetUtcNowProvider(previous);
}

TEST(TimeTest, TimeSpanTexts) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  const Case cases[] = {
      {TimeSpan::FromDays(2) + TimeSpan::FromMinutes(1), "3 days"},
      {TimeSpan::FromHours(1), "1 hour"},
      {TimeSpan::FromHours(1) + TimeSpan::FromMinutes(1), "2 hours"},
      {TimeSpan::FromDays(1) + TimeSpan::FromHours(2), "2 days"},
      {TimeSpan::FromDays(1), "1 day"},
      {TimeSpan::FromHours(23) + TimeSpan::FromMinutes(10), "24 hours"},
      {TimeSpan::FromMinutes(30), "1 hour"},
      {TimeSpan{}, "0 hour"},
  };
  for (const Case& c : cases) EXPECT_EQ(Time::TimeSpanToString(c.span), c.text) << c.span.Ticks;
}

TEST(HashUtilsTest, Md5OfAsciiText) {
  struct Case {
    const char* text;
    const char* hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      // A non-ASCII character hashes as one '?': MD5("a?b").
      {"a\xC3\xA9" "b", "0166d849f21a9d699d896ea2a79a375f"},
  };
  for (const Case& c : cases) EXPECT_EQ(HashUtils::CreateMD5(c.text), c.hex) << c.text;
  EXPECT_EQ(HashUtils::CreateMD5("a\xC3\xA9" "b"), HashUtils::CreateMD5("a?b"));
}

TEST(ParserStringToNumberTest, ParsesItemNumbers) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"l", 1}, {"12l", 1}, {"07", 7}, {" -3 ", -3}, {"+5", 5}, {"2147483647", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ParserStringToNumber::TryParseToNumber(c.text, "hair_x"), c.value) << c.text;
}

TEST(ParserStringToNumberTest, RejectsWhatIsNoNumber) {
  for (const char* bad : {"x", "", "1.5", "12a", "2147483648", "+-1", " "}) {
    try {
      ParserStringToNumber::TryParseToNumber(bad, "hair_x");
      FAIL() << "accepted '" << bad << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Error in try parse to int ") + bad + " hair_x");
    }
  }
}

struct Record {
  int count = 0;
  std::string name;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Record, count, name)
};

TEST(JsonTest, FilesAndTextAssets) {
  const auto dir = std::filesystem::temp_directory_path() / ("json_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "r.json").string();
  EXPECT_THROW(JSON::FromFile<Record>(path), FileNotFoundError);
  JSON::ToFile(path, Record{3, "ann"}, true);
  JSON::ToFile(path, Record{4, "bea"}, false);  // replaces the file
  Record back = JSON::FromFile<Record>(path);
  EXPECT_EQ(back.count, 4);
  EXPECT_EQ(back.name, "bea");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  std::filesystem::remove_all(dir);

  Resources::RegisterText("configs/rec", R"({"count":9})");
  EXPECT_EQ(JSON::FromTextAsset<Record>("rec", "configs").count, 9);
  EXPECT_THROW(JSON::FromTextAsset<Record>("rec", ""), FileNotFoundError);
  EXPECT_THROW(JSON::FromTextAsset<Record>("", "configs"), std::invalid_argument);
  Resources::Clear();
}

}  // namespace
}  // namespace game
