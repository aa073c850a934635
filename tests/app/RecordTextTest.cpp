// The direct reader and writer of the saves file against the JSON tree they stand in for: the same text
// out, the same records in, and the tree left to decide every text the direct reader does not take.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/state/DollData.h"
#include "app/state/RecordTextReader.h"
#include "app/state/RecordTextWriter.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

using record_text::TryReadRecordText;
using record_text::WriteRecordText;

// Builds a doll that fills the nested parts of a record: worn items, pet state and category
// settings. The dress takes the given colours, numbered from part 1, and an empty list leaves its
// colour map empty. The hair2 item stays in its default state, so both kinds of item are written.
DollData Dressed(int id, std::string name, std::vector<engine::Color> colours) {
  DollData doll(std::move(name));
  doll.SetId(id);
  doll.SetPreviewPath("0123456789abcdef0123456789abcdef.png");
  SkeletonSlotState item;
  int part = 0;
  for (const engine::Color& colour : colours) item.SlotPartColors()[++part] = colour;
  doll.DollState().DollItems()[Category::dress] = item;
  doll.DollState().DollItems()[Category::hair2] = SkeletonSlotState();
  doll.PetData().SetPetId(3);
  doll.PetData().PetState().PetSkeletonState().SlotPartColors()[2] = {0.1f, 0.2f, 0.3f, 1};
  doll.SetCatogorySettings(Category::animation, 2);
  return doll;
}

TEST(RecordTextTest, WriterGivesTheTreeWritersTextToTheByte) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    DollsSave save;
  };
  std::vector<Case> cases;
  cases.push_back({"no dolls", DollsSave()});
  auto one = [](DollData doll) {
    DollsSave save;
    save.AddOrUpdateDoll(doll.Id(), doll);
    return save;
  };
  cases.push_back({"plain colours", one(Dressed(1, "Doll1", {{1, 0.5f, 0.25f, 1}, {0.1f, 0.8f, 0.333333f, 0.5f}}))});
  // These values are the ones where two number formatters are most likely to differ: the smallest
  // int, negative zero, very small and very large floats, 2 to the power 24, and NaN and the
  // infinities, which JSON has no number for.
  cases.push_back({"awkward numbers", one(Dressed(std::numeric_limits<int>::min(), "N",
                                                  {{-0.0f, 1e-7f, 3.4e38f, 16777216.0f}, {nan, inf, -inf, 0}}))});
  // The space after \x01 is needed, because a hex escape in C++ takes every hex digit that follows
  // it.
  cases.push_back({"quotes, backslash, controls", one(Dressed(2, "say \"hi\"\\ \n\t\x01 \x7f", {}))});
  cases.push_back({"international text", one(Dressed(3, "\xc3\x89milie \xf0\x9f\x90\xb1", {}))});
  // The name holds two bytes that can't occur in UTF-8 and ends in a three-byte sequence with its
  // last byte missing. The writer must treat both just as the tree writer does.
  cases.push_back({"broken UTF-8", one(Dressed(4, "bad \xff\xfe and cut \xe2\x82", {}))});
  cases.push_back({"empty name", one(Dressed(5, "", {}))});
  DollsSave many;
  for (int id = 1; id <= 26; ++id) many.AddOrUpdateDoll(id, Dressed(id, "Doll" + std::to_string(id), {{0.3f, 0.6f, 0.9f, 1}}));
  cases.push_back({"full gallery", many});

  for (const Case& c : cases) {
    for (const bool indented : {true, false}) {
      EXPECT_EQ(WriteRecordText(c.save, indented), engine::ToJson(c.save, indented))
          << c.what << (indented ? ", indented" : ", compact");
    }
  }
}

TEST(RecordTextTest, IndentedFormIsTheSavesFileLayout) {
  DollsSave save;
  DollData doll("A");
  doll.SetId(1);
  // Category keys are stored as their numbers: hair appears as "Key": 1 in the text expected
  // below, so renumbering the enum would change what existing files mean.
  doll.SetCatogorySettings(Category::hair, 9);
  save.AddOrUpdateDoll(1, doll);
  const std::string text = WriteRecordText(save, true);
  const std::string opening =
      "{\n    \"dollDictionary\": {\n        \"pairs\": [\n            {\n                \"Key\": 1,\n"
      "                \"Value\": {\n                    \"id\": 1,\n";
  EXPECT_EQ(text.substr(0, opening.size()), opening);
  const std::string closing = "\n                }\n            }\n        ]\n    }\n}";
  // Keeps the subtraction below from wrapping around when the text is shorter than the expected
  // ending.
  ASSERT_GT(text.size(), closing.size());
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
  EXPECT_NE(text.find("\"catogorySettings\": {\n                        \"pairs\": [\n"
                      "                            {\n                                \"Key\": 1,\n"
                      "                                \"Value\": 9\n                            }\n"
                      "                        ]\n                    }\n"),
            std::string::npos)
      << text;
  // An empty list stays on one line as [], without a line break between the brackets.
  EXPECT_EQ(WriteRecordText(DollsSave(), true), "{\n    \"dollDictionary\": {\n        \"pairs\": []\n    }\n}");
}

// Texts the direct reader takes: it must end with the records the tree reader gives.
TEST(RecordTextTest, ReaderMatchesTheTreeReaderOnTextItTakes) {
  // Two of the cases are the writer's own output, so this also checks the round trip. The
  // hand-written ones add what the writer doesn't produce, such as reordered, unknown, null or
  // absent members, and a colour given as 18446744073709551615, the largest unsigned 64-bit
  // integer.
  DollsSave written;
  for (int id = 1; id <= 3; ++id) written.AddOrUpdateDoll(id, Dressed(id, "D" + std::to_string(id), {{0.5f, 0.25f, 1, 1}}));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"its own indented file", WriteRecordText(written, true)},
      {"its own compact file", WriteRecordText(written, false)},
      {"empty", R"({"dollDictionary":{"pairs":[]}})"},
      {"no dictionary", R"({})"},
      {"spaces, other order, unknown and null members",
       " \r\n\t{ \"extra\" : [ {\"a\":[1,2.5e3,-0,true,false,null,\"x\\\"y\"]} ], \"dollDictionary\" : { \"pairs\" : [ "
       "{ \"Value\" : { \"dollName\" : null, \"future\" : {}, \"id\" : 4 }, \"Key\" : 4 } ] } } "},
      {"escapes", R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"dollName":"a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\udc31\u0000"}}]}})"},
      {"raw international text", "{\"dollDictionary\":{\"pairs\":[{\"Key\":1,\"Value\":{\"dollName\":\"\xc3\x89 \xe2\x82\xac \xf0\x9f\x90\xb1\"}}]}}"},
      {"integers and exponents as colours",
       R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"petData":{"petState":{"petSkeletonState":{"colorMap":)"
       R"({"pairs":[{"Key":1,"Value":{"r":1,"g":-0,"b":2.5E-1,"a":18446744073709551615}}]}}}}}}]}})"},
      {"repeated keys: the later pair wins",
       R"({"dollDictionary":{"pairs":[{"Key":2,"Value":{"dollName":"old"}},{"Key":2,"Value":{"dollName":"new"}}]}})"},
      {"pair without key or value", R"({"dollDictionary":{"pairs":[{}]}})"},
      {"unknown categories dropped",
       R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"dollState":{"itemsDictionary":{"pairs":[)"
       R"({"Key":99,"Value":{"id":1}},{"Key":41,"Value":{"id":2}}]}},"catogorySettings":{"pairs":[{"Key":-1,"Value":6}]}}}]}})"},
  };
  for (const auto& [what, text] : cases) {
    DollsSave tree;
    // The tree reader has to accept the text first, since its result is the yardstick. The two
    // saves are then compared as JSON, which covers all the fields that are written out.
    ASSERT_TRUE(engine::FromJson(text, tree)) << what;
    DollsSave direct;
    ASSERT_TRUE(TryReadRecordText(text, direct)) << what;
    EXPECT_EQ(engine::ToJson(direct), engine::ToJson(tree)) << what;
  }
}

TEST(RecordTextTest, ReaderRunsTheDropWarningOncePerRecord) {
  // Key 99 is no known category and is dropped, while 41 is Category::toy and stays, so one item
  // is left and the warning speaks of one.
  const std::string text =
      R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"dollState":{"itemsDictionary":{"pairs":[)"
      R"({"Key":99,"Value":{"id":1}},{"Key":41,"Value":{"id":2}}]}}}}]}})";
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture log;
  DollsSave save;
  ASSERT_TRUE(TryReadRecordText(text, save));
  ASSERT_EQ(save.Dolls().at(1).DollState().DollItems().size(), 1u);
  EXPECT_EQ(save.Dolls().at(1).DollState().DollItems().count(Category::toy), 1u);
  size_t warnings = 0;
  // Each matching line adds 1. Counting, instead of just searching, makes the test fail if the
  // drop step runs twice on the same record.
  for (const auto& line : log.Lines()) warnings += line.text.find("dropped 1 worn items") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
}

// Texts it leaves to the tree reader: bad text, and good text whose reading has a subtlety of its own.
TEST(RecordTextTest, ReaderLeavesEverythingElseToTheTreeAndTouchesNothing) {
  // A false result means "not taken", not "invalid": a repeated member, for example, is refused
  // here but may still be read by the tree. Members with unknown names are checked as strictly as
  // known ones, which is why several cases put the bad value under "x". The key 2147483648 is one
  // more than a 32-bit int can hold.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty text", ""},
      {"not an object", "[]"},
      {"trailing comma", R"({"dollDictionary":{"pairs":[],}})"},
      {"text after the value", R"({} x)"},
      {"byte-order mark", "\xef\xbb\xbf{}"},
      {"leading zero", R"({"dollDictionary":{"pairs":[{"Key":01}]}})"},
      {"string for a number", R"({"dollDictionary":{"pairs":[{"Key":"1"}]}})"},
      {"fraction for an integer", R"({"dollDictionary":{"pairs":[{"Key":1.5}]}})"},
      {"float-written integer", R"({"dollDictionary":{"pairs":[{"Key":3.0}]}})"},
      {"integer out of range", R"({"dollDictionary":{"pairs":[{"Key":2147483648}]}})"},
      {"number too large for a double", R"({"x":1e999})"},
      {"member named twice", R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"id":1,"id":null}}]}})"},
      {"pairs named twice", R"({"dollDictionary":{"pairs":[],"pairs":[]}})"},
      {"null pair", R"({"dollDictionary":{"pairs":[null]}})"},
      {"lone surrogate", R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"dollName":"\udc31"}}]}})"},
      {"unknown escape", R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"dollName":"\q"}}]}})"},
      {"broken UTF-8", "{\"dollDictionary\":{\"pairs\":[{\"Key\":1,\"Value\":{\"dollName\":\"\xff\"}}]}}"},
      {"overlong UTF-8", "{\"x\":\"\xc0\xaf\"}"},
      {"encoded surrogate", "{\"x\":\"\xed\xa0\x80\"}"},
      {"raw control character", "{\"x\":\"a\nb\"}"},
      {"unterminated string", R"({"x":"abc)"},
      {"deep nesting", "{\"x\":" + std::string(200, '[') + std::string(200, ']') + "}"},
  };
  // The target starts with a doll in it, so a reader that cleared or partly filled it before
  // giving up would be noticed.
  DollsSave kept;
  kept.AddOrUpdateDoll(9, DollData("Kept"));
  const std::string before = engine::ToJson(kept);
  for (const auto& [what, text] : cases) {
    // Each case gets a fresh copy, so one case can't affect the next. Some texts go wrong late,
    // such as "{} x" after a complete object, so the reader may change the target only once the
    // whole text has been accepted. The caller can then pass the same object on to the tree
    // reader.
    DollsSave value = kept;
    EXPECT_FALSE(TryReadRecordText(text, value)) << what;
    EXPECT_EQ(engine::ToJson(value), before) << what;
  }
}

}  // namespace
}  // namespace game
