/*
 * Checks small helpers one by one: conversion between Unix time and dates, rounded duration texts,
 * MD5 of text, parsing of item numbers, and JSON files and text assets. Most tests run a table of
 * inputs through one static function and compare exact results, including the error type or
 * message for bad input. The JSON test is the one that touches outside state: it works in a
 * temporary directory and in the shared resource registry, and clears both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "foundation/helpers/HashUtils.h"
#include "foundation/helpers/Json.h"
#include "foundation/helpers/ParserStringToNumber.h"
#include "foundation/platform/Time.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace game {
namespace {

// The clock fields are counted as they stand, so 00:00:30 gives 30 for Utc and Local alike. The
// way back differs only in the kind put on the result, which is why the kind is checked
// separately.
TEST(TimeTest, UnixSecondsIgnoreTheKindsOffset) {
  const DateTime utc = DateTime(1970, 1, 1, 0, 0, 30, 0, DateTimeKind::Utc);
  const DateTime local = DateTime(1970, 1, 1, 0, 0, 30, 0, DateTimeKind::Local);
  EXPECT_EQ(Time::ToUnixTime(utc), 30);
  EXPECT_EQ(Time::ToUnixTime(local), 30);
  EXPECT_EQ(Time::ToDateTimeLocal(30), local);
  EXPECT_EQ(Time::ToDateTimeLocal(30).Kind(), DateTimeKind::Local);
  EXPECT_EQ(Time::ToDateTimeUtc(30), utc);
  EXPECT_EQ(Time::ToDateTimeUtc(30).Kind(), DateTimeKind::Utc);
  // Seconds are truncated toward zero on both sides of the epoch.
  EXPECT_EQ(Time::ToUnixTime(utc.AddMilliseconds(999)), 30);
  // -1.5 seconds becomes -1; rounding down would give -2.
  EXPECT_EQ(Time::ToUnixTime(Time::unixTimeZeroUtc().AddMilliseconds(-1500)), -1);
  EXPECT_EQ(Time::ToDateTimeUtc(1700000000), DateTime(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc));
}

TEST(TimeTest, MillisecondsParseRoundedAndRangeChecked) {
  // The fraction of a millisecond is rounded, so 1500.4 becomes 1500, which is 1 second and 500
  // milliseconds.
  DateTime parsed = Time::ParseUnixTimeMillis(1500.4);
  EXPECT_EQ(parsed, DateTime(1970, 1, 1, 0, 0, 1, 500, DateTimeKind::Utc));
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(Time::ParseUnixTimeMillis(1500.5), DateTime(1970, 1, 1, 0, 0, 1, 501));  // half away from zero
  // 3e14 milliseconds are about 9,500 years, which lands beyond the year 11000.
  EXPECT_THROW(Time::ParseUnixTimeMillis(3e14), std::out_of_range);                    // past 9999
  EXPECT_THROW(Time::ParseUnixTimeMillis(1e300), std::out_of_range);
  DateTime out = parsed;
  EXPECT_FALSE(Time::TryParseUnixTimeMillis(3e14, out));
  // A failed try overwrites the output, so the value it held before the call is lost.
  EXPECT_EQ(out, DateTime::MinValue());
  EXPECT_TRUE(Time::TryParseUnixTimeMillis(1000, out));
  EXPECT_EQ(Time::ToUnixTime(out), 1);
}

TEST(TimeTest, UnixTimeNowReadsTheGivenClockInUtc) {
  // The offset must not leak into the count: Unix seconds are UTC seconds.
  engine::ManualClock clock(Time::ToDateTimeUtc(1234).AddMilliseconds(900), TimeSpan(5, 0, 0));
  // The clock stands at 1234.9 seconds, truncated to 1234. A leaked offset of five hours would add
  // 18000.
  EXPECT_EQ(Time::UnixTimeNow(clock), 1234);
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
  // The unit is chosen before the count is rounded up: 23 hours 10 minutes stays in hours and
  // reads "24 hours", while exactly one day reads "1 day". One day and two hours becomes "2 days".
  // The plural is used only above one, hence "0 hour".
  for (const Case& c : cases) EXPECT_EQ(Time::TimeSpanToString(c.span), c.text) << c.span.Ticks();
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
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it. The two UTF-8 bytes count as one character, so they give one question mark,
  // not two.
  EXPECT_EQ(HashUtils::CreateMD5("a\xC3\xA9" "b"), HashUtils::CreateMD5("a?b"));
}

TEST(ParserStringToNumberTest, ParsesItemNumbers) {
  struct Case {
    const char* text;
    int value;
  };
  // A text that ends in the letter l gives 1 whatever digits stand before it, so "12l" is not 12.
  // Blanks around a number and a leading sign are accepted, up to the largest 32-bit int.
  const Case cases[] = {{"l", 1}, {"12l", 1}, {"07", 7}, {" -3 ", -3}, {"+5", 5}, {"2147483647", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ParserStringToNumber::TryParseToNumber(c.text, "hair_x"), c.value) << c.text;
}

TEST(ParserStringToNumberTest, RejectsWhatIsNoNumber) {
  // 2147483648 is one past the largest int, and it must be refused rather than wrapped.
  for (const char* bad : {"x", "", "1.5", "12a", "2147483648", "+-1", " "}) {
    try {
      ParserStringToNumber::TryParseToNumber(bad, "hair_x");
      // FAIL returns from the test, so the texts after the first accepted one are not tried.
      FAIL() << "accepted '" << bad << "'";
    } catch (const std::invalid_argument& e) {
      // The second argument shows up in the message, which lets a reader trace the bad text to its
      // item.
      EXPECT_EQ(std::string(e.what()), std::string("Error in try parse to int ") + bad + " hair_x");
    }
  }
}

struct Record {
  int count = 0;
  std::string name;
  ENGINE_JSON_FIELDS(count, name)
};

TEST(JsonTest, FilesAndTextAssets) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("json_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "r.json").string();
  EXPECT_THROW(JSON::FromFile<Record>(path), FileNotFoundError);
  JSON::ToFile(path, Record{3, "ann"}, true);
  JSON::ToFile(path, Record{4, "bea"}, false);  // replaces the file
  Record back = JSON::FromFile<Record>(path);
  EXPECT_EQ(back.count, 4);
  EXPECT_EQ(back.name, "bea");
  // No temporary file may stay beside the target after a write.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  {
    // The inner block closes the stream, which flushes the damaged text before it is read back.
    std::ofstream damaged(path, std::ios::trunc);
    damaged << R"({"count":"many"})";
  }
  try {
    JSON::FromFile<Record>(path);
    FAIL() << "a text count was accepted";
  } catch (const JsonError& e) {
    // The error has to name the field, so that a bad file can be traced to its entry.
    EXPECT_NE(std::string(e.what()).find("count"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);

  Resources::RegisterText("configs/rec", R"({"count":9})");
  EXPECT_EQ(JSON::FromTextAsset<Record>("rec", "configs").count, 9);
  // The folder is part of the key, so an empty folder does not find "configs/rec". An empty name
  // is refused as a bad argument, not reported as a missing file.
  EXPECT_THROW(JSON::FromTextAsset<Record>("rec", ""), FileNotFoundError);
  EXPECT_THROW(JSON::FromTextAsset<Record>("", "configs"), std::invalid_argument);
  Resources::RegisterText("configs/broken", "{\"count\":");
  EXPECT_THROW(JSON::FromTextAsset<Record>("broken", "configs"), JsonError);
  Resources::Clear();
}

}  // namespace
}  // namespace game
