/*
 * Checks the JSON reader and writer by sending records through text and back. ENGINE_JSON_FIELDS
 * names the members that take part; ToJson and FromJson follow that list into nested records,
 * lists, maps and optionals. Reading fills a record that already exists, so several tests set
 * values first and then look at what is left of them. Failures come back as a Status or an empty
 * optional, and the tests search the message for the path of the bad member.
 */
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// The numbers reach the text, not the names: pet is written as 38 when it is a value and as "38"
// when it is a map key.
enum class Category { None = 0, hair = 1, pet = 38 };

// Has to stay an aggregate with the id first, since the tests build it by position, as in {"a",
// 1}.
struct InventoryItemRequest {
  ENGINE_JSON_FIELDS(inventory_id, quantity)
  std::string inventory_id;
  int quantity = 0;
};

// Private fields, declared out of alphabetical order, with defaults that must survive absent members.
class DollRecord {
 public:
  // This list fixes the order of members in the written text, which the round-trip test compares
  // in full.
  ENGINE_JSON_FIELDS(name, category, scale, ratio, unlocked, items, tags, byName, byCategory, note, stamp)

  std::string& Name() { return name; }
  Category& Cat() { return category; }
  float& Scale() { return scale; }
  double& Ratio() { return ratio; }
  bool& Unlocked() { return unlocked; }
  std::vector<InventoryItemRequest>& Items() { return items; }
  std::vector<int>& Tags() { return tags; }
  std::map<std::string, InventoryItemRequest>& ByName() { return byName; }
  std::map<Category, int>& ByCategory() { return byCategory; }
  std::optional<std::string>& Note() { return note; }
  int64_t& Stamp() { return stamp; }

 private:
  std::string name = "unnamed";
  Category category = Category::hair;
  float scale = 1.0f;
  double ratio = 0.25;
  bool unlocked = false;
  std::vector<InventoryItemRequest> items;
  // Not empty by default, so a list that was absent ({7} stays) can be told from one that was
  // read: [3,1,2] replaces the 7 and is not added after it.
  std::vector<int> tags = {7};
  std::map<std::string, InventoryItemRequest> byName;
  std::map<Category, int> byCategory;
  std::optional<std::string> note;
  // A default other than 0 shows whether a stamp was left alone or read as zero.
  int64_t stamp = -1;
};

// The compact form has no spaces at all; the indented one uses four per level and ends without a
// newline.
TEST(Json, KeysAreFieldNamesInDeclaredOrderCompact) {
  InventoryItemRequest request{"global_pet_3", 2};
  EXPECT_EQ(ToJson(request), R"({"inventory_id":"global_pet_3","quantity":2})");
  EXPECT_EQ(ToJson(request, /*indented=*/true),
            "{\n    \"inventory_id\": \"global_pet_3\",\n    \"quantity\": 2\n}");
}

TEST(Json, RecordWithEveryKindOfFieldRoundTrips) {
  DollRecord doll;
  doll.Name() = "DollA";
  doll.Cat() = Category::pet;
  // Must come out as 0.1. Widened to a double and written in full it would be 0.10000000149011612.
  doll.Scale() = 0.1f;
  doll.Ratio() = 1.0 / 3.0;
  doll.Unlocked() = true;
  doll.Items() = {{"a", 1}, {"b", 2}};
  doll.Tags() = {3, 1, 2};
  doll.ByName()["x"] = {"c", 3};
  doll.ByCategory()[Category::pet] = 5;
  doll.Note() = "hi";
  // Above 2^53, past which a double cannot hold every integer; the text must carry all its digits
  // with no exponent.
  doll.Stamp() = 638'501'184'000'000'000;
  const std::string text = ToJson(doll);
  EXPECT_EQ(text,
            R"({"name":"DollA","category":38,"scale":0.1,"ratio":0.3333333333333333,"unlocked":true,)"
            R"("items":[{"inventory_id":"a","quantity":1},{"inventory_id":"b","quantity":2}],"tags":[3,1,2],)"
            R"("byName":{"x":{"inventory_id":"c","quantity":3}},"byCategory":{"38":5},"note":"hi",)"
            R"("stamp":638501184000000000})");
  DollRecord back;
  ASSERT_TRUE(FromJson(text, back));
  EXPECT_EQ(back.Name(), "DollA");
  EXPECT_EQ(back.Cat(), Category::pet);
  EXPECT_EQ(back.Scale(), 0.1f);
  EXPECT_EQ(back.Ratio(), 1.0 / 3.0);
  EXPECT_TRUE(back.Unlocked());
  ASSERT_EQ(back.Items().size(), 2u);
  EXPECT_EQ(back.Items()[1].inventory_id, "b");
  EXPECT_EQ(back.Tags(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(back.ByName()["x"].quantity, 3);
  EXPECT_EQ(back.ByCategory()[Category::pet], 5);
  EXPECT_EQ(back.Note(), "hi");
  EXPECT_EQ(back.Stamp(), 638'501'184'000'000'000);
  // Also covers what is not compared above, such as the first item's members.
  EXPECT_EQ(ToJson(back), text);
}

TEST(Json, ReadingIsTolerantOfUnknownAndAbsentMembers) {
  DollRecord doll;
  // An unknown member is skipped whole, its list included, and null is accepted for both the
  // optional and the list.
  ASSERT_TRUE(FromJson(R"({"unknownMember":[1,2],"name":"B","note":null,"items":null})", doll));
  EXPECT_EQ(doll.Name(), "B");
  EXPECT_EQ(doll.Cat(), Category::hair) << "absent member keeps the constructed value";
  EXPECT_EQ(doll.Scale(), 1.0f);
  EXPECT_EQ(doll.Tags(), std::vector<int>{7});
  EXPECT_FALSE(doll.Note().has_value());
  EXPECT_EQ(doll.Stamp(), -1);
  EXPECT_TRUE(doll.Items().empty());
  InventoryItemRequest request;
  ASSERT_TRUE(FromJson(R"({"quantity":4.0})", request)) << "a whole float is an integer";
  EXPECT_EQ(request.quantity, 4);
}

TEST(Json, WrongTypesAndBrokenTextAreErrorsThatLeaveTheRecordAlone) {
  struct Case {
    const char* text;
    const char* messagePart;
  };
  // Each text comes with a part its message must contain. A wrong type is reported by its path,
  // with list positions in brackets as in items[0].quantity, and as (top) when the root itself
  // does not fit. Text that is not JSON, the empty one included, is a parse error.
  const Case cases[] = {
      {R"({"name":5})", "name"},
      {R"({"category":"pet"})", "category"},
      {R"({"items":[{"inventory_id":"a","quantity":"many"}]})", "items[0].quantity"},
      {R"({"tags":{"a":1}})", "tags"},
      {R"({"unlocked":1})", "unlocked"},
      {R"({"stamp":1.5})", "stamp"},
      {R"({"byCategory":{"pet":1}})", "byCategory"},
      {R"([1,2])", "(top)"},
      {R"({"name":"x",)", "parse error"},
      {"", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Status status = [&c] {
      if (std::string_view(c.messagePart) == "quantity") {
        InventoryItemRequest item;
        item.quantity = 4;
        Status read = FromJson(c.text, item);
        EXPECT_EQ(item.quantity, 4);
        return read;
      }
      DollRecord doll;
      // Neither value is the default (1.0 and -1), so a failed read that reset the record would be
      // noticed as well as one that filled it halfway.
      doll.Scale() = 2.5f;
      doll.Stamp() = 7;
      Status read = FromJson(c.text, doll);
      EXPECT_EQ(doll.Scale(), 2.5f);
      EXPECT_EQ(doll.Stamp(), 7);
      return read;
    }();
    EXPECT_FALSE(status);
    EXPECT_NE(status.Message().find(c.messagePart), std::string::npos) << status.Message();
  }
  // The edges that fit are read as they are, and what was written reads back the same.
  DollRecord edge;
  // The stamp is exactly -2^63, a whole number that just fits; 3.4028234e38 rounds to the largest
  // float, and 1e300 fits only a double.
  ASSERT_TRUE(FromJson(R"({"stamp":-9223372036854775808.0,"scale":3.4028234e38,"ratio":1e300})", edge));
  EXPECT_EQ(edge.Stamp(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(edge.Scale(), std::numeric_limits<float>::max());
  DollRecord back;
  ASSERT_TRUE(FromJson(ToJson(edge), back));
  EXPECT_EQ(back.Scale(), edge.Scale());
  EXPECT_EQ(back.Ratio(), edge.Ratio());
  EXPECT_EQ(back.Stamp(), edge.Stamp());
  // The largest float's shortest text is a little above it as a double: it still means that float.
  DollRecord top;
  // It lies less than half a float step beyond the limit, so a range check has to look at the
  // rounded float and not compare the double with the maximum.
  ASSERT_TRUE(FromJson(R"({"scale":-3.4028235e38})", top));
  EXPECT_EQ(top.Scale(), -std::numeric_limits<float>::max());
  std::vector<uint8_t> bytes;
  // Being whole is not enough: 256 and -1 fall outside the 0 to 255 of a byte.
  EXPECT_FALSE(FromJson("[255.0, 256.0]", bytes));
  EXPECT_FALSE(FromJson("[-1.0]", bytes));
  EXPECT_TRUE(FromJson("[255.0, 0.0]", bytes));
}

TEST(Json, FloatsWriteTheirShortestRoundTripForm) {
  for (float value : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, -2.5f, 3.4028235e38f}) {
    const std::string text = DumpJson(ToJsonValue(value));
    float back = 0;
    ASSERT_TRUE(FromJsonValue(*ParseJson(text), back)) << text;
    EXPECT_EQ(back, value) << text;
  }
  EXPECT_EQ(DumpJson(ToJsonValue(0.1f)), "0.1");
  // The .0 stays, so a whole float can still be told from an integer in the text.
  EXPECT_EQ(DumpJson(ToJsonValue(2.0f)), "2.0");
}

// Only text is in the field list, so parsed and writes never reach the JSON. The hooks are found
// although they are private.
struct Hooked {
  ENGINE_JSON_FIELDS(text)
  std::string text;
  int parsed = 0;  // runtime form of text
  int writes = 0;

 private:
  // std::stoi throws when text does not start with a number, so this type can only be read from
  // numeric strings.
  void OnAfterJsonRead() { parsed = std::stoi(text); }
  void OnBeforeJsonWrite() {
    text = std::to_string(parsed);
    ++writes;
  }
};

TEST(Json, HooksRunAfterReadAndBeforeWrite) {
  Hooked value;
  ASSERT_TRUE(FromJson(R"({"text":"41"})", value));
  EXPECT_EQ(value.parsed, 41);
  value.parsed = 42;
  // Only parsed was changed to 42; the text still held "41" until the hook rebuilt it.
  EXPECT_EQ(ToJson(value), R"({"text":"42"})");
  EXPECT_EQ(value.writes, 0) << "the pre-write hook runs on a copy";
  std::vector<Hooked> list(2);
  list[1].parsed = 7;
  // The hook runs for each element: the first has an empty text, yet its parsed of 0 is written as
  // "0".
  EXPECT_EQ(ToJson(list), R"([{"text":"0"},{"text":"7"}])");
}

TEST(Json, ANumberTooLargeForADoubleIsAnErrorNotACrash) {
  std::string error;
  // A double ends near 1.8e308, so this number is valid JSON grammar with no value to hold it.
  EXPECT_FALSE(ParseJson(R"({"ID": 1e999})", &error).has_value());
  EXPECT_FALSE(error.empty());
  int value = 0;
  EXPECT_FALSE(static_cast<bool>(FromJson("[1e999]", value)));
}

TEST(Json, GeneralHelpers) {
  std::string error;
  EXPECT_FALSE(ParseJson("{", &error).has_value());
  EXPECT_NE(error.find("parse error"), std::string::npos);
  auto parsed = ParseJson(R"({"z":1,"a":2})");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(DumpJson(*parsed), R"({"z":1,"a":2})") << "member order is kept";
  std::map<std::string, std::string> eventData = {{"b", "2"}, {"a", "1"}};
  // A std::map is walked in key order, so a comes first although b was listed first.
  EXPECT_EQ(ToJson(eventData), R"({"a":"1","b":"2"})");
  std::vector<std::string> urls;
  ASSERT_TRUE(FromJson(R"(["u1","u2"])", urls));
  EXPECT_EQ(urls, (std::vector<std::string>{"u1", "u2"}));
  // The bytes 0xff and 0xfe never occur in UTF-8, so this string has no direct JSON form; dumping
  // it must still return.
  Json bad = std::string("\xff\xfe");
  EXPECT_NO_THROW(DumpJson(bad));
}

}  // namespace
}  // namespace engine
