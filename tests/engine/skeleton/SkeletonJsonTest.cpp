/*
 * Checks the JSON form of skeleton data in both directions. Data built in code is written, read
 * back and compared as a whole, and a document written by hand shows which fields may be left out.
 * A table of broken documents, put together by the small helpers Doc, Anim and Channel, then
 * expects a refusal with a message that names the problem. The last two tests cut and overwrite a
 * valid document to see that the reader always answers with either data or an error.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/skeleton/TestSkeletons.h"

namespace engine {
namespace {

TEST(SkeletonJsonTest, WriterOutputReadsBackAsEqualData) {
  auto original = test::MakeDoll();
  const std::string text = SkeletonJson::Write(*original);
  SkeletonDataResult read = SkeletonJson::Read(text);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.data, *original);
  // The names are compared as a list, so their order has to survive as well.
  EXPECT_EQ(read.data->AnimationNames(), original->AnimationNames());
  // Writing the result again must give the same text, so saving an unchanged skeleton leaves its
  // file unchanged.
  EXPECT_EQ(SkeletonJson::Write(*read.data), text);
}

TEST(SkeletonJsonTest, RoundTripKeepsCurvesAndEventOverrides) {
  SkeletonBuilder b;
  // Values such as 0.1 and 0.3 have no exact binary form, so they come back equal only when enough
  // digits are written. The negative scale checks that a mirrored bone keeps its sign.
  b.AddBone("root", {}, {.x = 0.1f, .y = -3.25f, .rotation = 12.5f, .scaleX = -1, .scaleY = 0.3f});
  b.AddSlot("s", "root", {0.2f, 0.4f, 0.6f, 0.8f});
  b.AddRegion("s", {.name = "r", .region = "atlas/r", .x = 1, .y = 2, .rotation = 30, .scaleX = 2, .scaleY = 3,
                    .width = 7, .height = 9, .color = {0.5f, 0.5f, 0.5f, 1}});
  // The event's own values act as defaults for its keys. The key at 1.5 s sets the float to 0
  // while the default is 1.5, so an override of zero has to be written and not dropped as if it
  // were absent.
  b.AddEvent({.name = "e", .stringValue = "s", .intValue = -4, .floatValue = 1.5f});
  // The Bezier key overshoots, with y values of -0.5 and 1.5. Only the x values stand for time, so
  // these y values are valid and must not be clamped on the way.
  b.AddAnimation("a", 2.0f)
      .Rotate("root", {{0, 1, Curve::Bezier(0.1f, -0.5f, 0.9f, 1.5f)}, {1, 2, Curve::Stepped()}, {2, 3}})
      .Tint("s", {{0.5f, {0.1f, 0.2f, 0.3f, 0.4f}}})
      .Attachment("s", {{0, "r"}, {1, ""}})
      .Event(1, "e", {.intValue = 9})
      .Event(1.5f, "e", {.stringValue = "", .floatValue = 0});
  auto original = b.Build();
  ASSERT_TRUE(original) << original.error;
  // Equality covers the whole data, curves and overrides included, so a field the writer leaves
  // out shows up here whenever it differs from its default.
  SkeletonDataResult read = SkeletonJson::Read(SkeletonJson::Write(*original.data));
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.data, *original.data);
}

TEST(SkeletonJsonTest, ReadsAHandWrittenDocumentWithDefaults) {
  // Fields are left out on purpose: the bones have no scale, the tint has three numbers, the
  // region names no atlas region, and the animation has neither a duration nor a string on its
  // event key.
  const char* text = R"({
    "format": "dollsalon-skeleton", "version": 1,
    "bones": [ { "name": "root" }, { "name": "hip", "parent": "root", "at": [0, 40], "angle": 15 } ],
    "slots": [ { "name": "dress_12", "bone": "hip", "tint": [1, 0.5, 0], "show": "dress_12",
                 "regions": [ { "name": "dress_12", "size": [120, 200] } ] } ],
    "events": [ { "name": "text", "string": "hi" } ],
    "animations": [ { "name": "idle",
      "channels": [ { "bone": "hip", "property": "angle",
                      "keys": [ { "t": 0, "v": 0, "curve": "stepped" }, { "t": 1.5, "v": 8 } ] } ],
      "events": [ { "t": 2, "event": "text" } ] } ]
  })";
  SkeletonDataResult read = SkeletonJson::Read(text);
  ASSERT_TRUE(read) << read.error;
  const SkeletonData& data = *read.data;
  ASSERT_EQ(data.Bones().size(), 2u);
  // Parents are given by name in the text and held as an index into the bone list, so "root"
  // becomes 0.
  EXPECT_EQ(data.Bones()[1].parent, 0);
  EXPECT_FLOAT_EQ(data.Bones()[1].y, 40);
  EXPECT_FLOAT_EQ(data.Bones()[1].scaleX, 1);
  const SlotData& slot = data.Slots()[0];
  // A tint of three numbers is opaque: the alpha is filled in as 1.
  EXPECT_EQ(slot.color, Color(1, 0.5f, 0, 1));
  // The shown region is also resolved from its name to an index, here the slot's first attachment.
  EXPECT_EQ(slot.attachment, 0);
  // A region without an atlas name of its own uses its attachment name.
  EXPECT_EQ(slot.attachments[0].region, "dress_12");
  const Animation& idle = *data.FindAnimation("idle");
  EXPECT_FLOAT_EQ(idle.Duration(), 2);  // the last key, here the event
  EXPECT_EQ(idle.Rotations()[0].keys[0].curve, Curve::Stepped());
  // The key carries no string, so it takes the "hi" of the event's definition.
  EXPECT_EQ(idle.Events()[0].stringValue, "hi");
}

// A broken document, the name its test case gets, and a part of the message it must produce. The
// text is an owning string because most cases are joined together at start-up.
struct Damaged {
  const char* name;
  std::string text;
  const char* message;  // part of the expected error
};

// Valid parts for the cases that break something else. They fit together: the slot sits on "hip"
// and shows its own region "b", and later cases refer to "body" and "text".
const char* kBones = R"([{"name":"root"},{"name":"hip","parent":"root"}])";
const char* kSlots = R"([{"name":"body","bone":"hip","show":"b","regions":[{"name":"b","size":[1,1]}]}])";
const char* kEvents = R"([{"name":"text"}])";

// Joins the four lists into a document with a valid header. The arguments are raw JSON and are not
// checked, so a case can pass "{}" where a list belongs.
std::string Doc(std::string bones, std::string slots, std::string events, std::string animations) {
  return R"({"format":"dollsalon-skeleton","version":1,"bones":)" + bones + R"(,"slots":)" + slots +
         R"(,"events":)" + events + R"(,"animations":)" + animations + "}";
}

// Wraps the channels in one animation "idle" lasting 1 s on top of the valid parts. The extra text
// goes in behind the channels, inside the animation object, and has to bring its own leading
// comma, as the event cases do.
std::string Anim(std::string channels, std::string extra = "") {
  return Doc(kBones, kSlots, kEvents, R"([{"name":"idle","duration":1,"channels":)" + channels + extra + "}]");
}

// A list with one channel. By default it animates the angle of "hip", which exists, so a case that
// passes only keys is refused because of the keys.
std::string Channel(std::string keys, std::string target = R"("bone":"hip","property":"angle")") {
  return "[{" + target + R"(,"keys":)" + keys + "}]";
}

class DamagedDocument : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedDocument, IsRejectedWithAMessageNamingTheProblem) {
  const Damaged& c = GetParam();
  SkeletonDataResult read = SkeletonJson::Read(c.text);
  EXPECT_FALSE(read);
  // Only a part of the message is compared, so the wording around it may change, but the named
  // field, index or value has to be there.
  EXPECT_NE(read.error.find(c.message), std::string::npos) << "error was: " << read.error;
}

// Each document breaks one rule, so the expected message can be traced to one cause.
// KeyPastDuration puts a key at 1.5 s into the 1 s animation of Anim, and HugeNumber uses 1e39,
// valid JSON but above the largest float of about 3.4e38. The function at the end turns the case
// name into the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SkeletonJsonReader, DamagedDocument,
    ::testing::Values(
        Damaged{"Empty", "", "not valid JSON"},
        Damaged{"Truncated", R"({"format":)", "not valid JSON"},
        Damaged{"NotAnObject", "[]", "document: must be an object"},
        Damaged{"WrongFormat", R"({"format":"other","version":1,"bones":[]})", "'format' must be"},
        Damaged{"FutureVersion", R"({"format":"dollsalon-skeleton","version":2,"bones":[]})", "version 2 is not"},
        Damaged{"NoBones", R"({"format":"dollsalon-skeleton","version":1})", "'bones' is missing"},
        Damaged{"BonesNotAList", Doc("{}", "[]", "[]", "[]"), "bones: must be an array"},
        Damaged{"BoneNameNumber", Doc(R"([{"name":4}])", "[]", "[]", "[]"), "bones[0]: 'name' must be a string"},
        Damaged{"UnknownParent", Doc(R"([{"name":"a","parent":"ghost"}])", "[]", "[]", "[]"),
                "unknown parent bone 'ghost'"},
        Damaged{"ChildBeforeParent", Doc(R"([{"name":"hip","parent":"root"},{"name":"root"}])", "[]", "[]", "[]"),
                "bones[0] 'hip'"},
        Damaged{"DuplicateBone", Doc(R"([{"name":"a"},{"name":"a"}])", "[]", "[]", "[]"), "bone 'a' is defined twice"},
        Damaged{"ShortPosition", Doc(R"([{"name":"a","at":[1]}])", "[]", "[]", "[]"), "'at' must be an array of 2"},
        Damaged{"AngleText", Doc(R"([{"name":"a","angle":"x"}])", "[]", "[]", "[]"), "'angle' must be a number"},
        Damaged{"HugeNumber", Doc(R"([{"name":"a","angle":1e39}])", "[]", "[]", "[]"), "'angle' is out of range"},
        Damaged{"MisspeltField", Doc(R"([{"name":"a","angel":3}])", "[]", "[]", "[]"), "unknown field 'angel'"},
        Damaged{"SlotUnknownBone", Doc(kBones, R"([{"name":"s","bone":"hipp"}])", "[]", "[]"),
                "slots[0] 's': slot 's': unknown bone 'hipp'"},
        Damaged{"SetupAttachmentUnknown", Doc(kBones, R"([{"name":"s","bone":"hip","show":"nope"}])", "[]", "[]"),
                "setup attachment 'nope'"},
        Damaged{"NegativeSize",
                Doc(kBones, R"([{"name":"s","bone":"hip","regions":[{"name":"r","size":[-1,1]}]}])", "[]", "[]"),
                "size must not be negative"},
        Damaged{"MissingSize", Doc(kBones, R"([{"name":"s","bone":"hip","regions":[{"name":"r"}]}])", "[]", "[]"),
                "regions[0] 'r': 'size' is missing"},
        Damaged{"ColourOutOfRange", Doc(kBones, R"([{"name":"s","bone":"hip","tint":[2,0,0]}])", "[]", "[]"),
                "colour channels must lie in [0, 1]"},
        Damaged{"ColourTooShort", Doc(kBones, R"([{"name":"s","bone":"hip","tint":[1,1]}])", "[]", "[]"),
                "'tint' must be an array of 3 or 4 numbers"},
        Damaged{"EventIntNotInteger", Doc(kBones, "[]", R"([{"name":"e","int":1.5}])", "[]"),
                "'int' must be an integer"},
        Damaged{"NegativeDuration", Doc(kBones, kSlots, kEvents, R"([{"name":"idle","duration":-1}])"),
                "duration must be a finite number of seconds, not negative"},
        Damaged{"DuplicateAnimation", Doc(kBones, kSlots, kEvents, R"([{"name":"a"},{"name":"a"}])"),
                "animation 'a' is defined twice"},
        Damaged{"ChannelUnknownBone", Anim(Channel(R"([{"t":0,"v":1}])", R"("bone":"hipp","property":"angle")")),
                "animations[0] 'idle' channels[0]: animation 'idle': rotation of unknown bone 'hipp'"},
        Damaged{"ChannelUnknownSlot", Anim(Channel(R"([{"t":0,"v":null}])", R"("slot":"ghost","property":"show")")),
                "unknown slot 'ghost'"},
        Damaged{"ChannelBoneAndSlot",
                Anim(Channel(R"([{"t":0,"v":1}])", R"("bone":"hip","slot":"body","property":"angle")")),
                "exactly one 'bone' or one 'slot'"},
        Damaged{"UnknownProperty", Anim(Channel(R"([{"t":0,"v":1}])", R"("bone":"hip","property":"spin")")),
                "no animated property 'spin'"},
        Damaged{"NoKeys", Anim(Channel("[]")), "has no keys"},
        Damaged{"NegativeKeyTime", Anim(Channel(R"([{"t":-0.5,"v":1}])")), "key times must not be negative"},
        Damaged{"KeysOutOfOrder", Anim(Channel(R"([{"t":0.5,"v":1},{"t":0.2,"v":1}])")), "ascending time"},
        Damaged{"KeyPastDuration", Anim(Channel(R"([{"t":1.5,"v":1}])")), "lies past the duration"},
        Damaged{"KeyWithoutValue", Anim(Channel(R"([{"t":0}])")), "keys[0]: 'v' is missing"},
        Damaged{"AngleValueArray", Anim(Channel(R"([{"t":0,"v":[1,2]}])")), "'v' must be a number"},
        Damaged{"KeyedTwice",
                Anim(R"([{"bone":"hip","property":"angle","keys":[{"t":0,"v":1}]},)"
                     R"({"bone":"hip","property":"angle","keys":[{"t":0,"v":2}]}])"),
                "keyed twice"},
        Damaged{"ShowUnknownRegion", Anim(Channel(R"([{"t":0,"v":"nope"}])", R"("slot":"body","property":"show")")),
                "slot 'body' has no region 'nope'"},
        Damaged{"ShowNumber", Anim(Channel(R"([{"t":0,"v":5}])", R"("slot":"body","property":"show")")),
                "'v' must be a region name or null"},
        Damaged{"ShowWithCurve",
                Anim(Channel(R"([{"t":0,"v":null,"curve":"stepped"}])", R"("slot":"body","property":"show")")),
                "unknown field 'curve'"},
        Damaged{"UnknownCurve", Anim(Channel(R"([{"t":0,"v":1,"curve":"bouncy"}])")), "unknown curve 'bouncy'"},
        Damaged{"BezierOutOfRange", Anim(Channel(R"([{"t":0,"v":1,"curve":[2,0,1,1]}])")), "value out of range"},
        Damaged{"UnknownEvent", Anim("[]", R"(,"events":[{"t":0,"event":"shout"}])"), "unknown event 'shout'"},
        Damaged{"EventKeyBadString", Anim("[]", R"(,"events":[{"t":0,"event":"text","string":3}])"),
                "'string' must be a string"}),
    [](const ::testing::TestParamInfo<Damaged>& param) { return std::string(param.param.name); });

TEST(SkeletonJsonTest, EveryTruncationOfAValidDocumentIsRejected) {
  const std::string text = SkeletonJson::Write(*test::MakeDoll());
  // Every third length is tried, starting with the empty text. The bound keeps at least the last
  // three characters off, because losing only trailing white space would leave a document that is
  // still valid.
  for (size_t length = 0; length + 2 < text.size(); length += 3) {
    // The view refers to the text without copying it, so the reader is given a length with no
    // terminator at the cut and must stop there by itself.
    SkeletonDataResult read = SkeletonJson::Read(std::string_view(text).substr(0, length));
    EXPECT_FALSE(read) << "accepted a cut at " << length;
    EXPECT_FALSE(read.error.empty());
  }
}

TEST(SkeletonJsonTest, CorruptedBytesGiveDataOrAnErrorNeverBoth) {
  const std::string text = SkeletonJson::Write(*test::MakeDoll());
  int rejected = 0;
  // One byte at a time is replaced, at every fifth position. Each try begins with a fresh copy, so
  // the damage does not add up.
  for (size_t at = 0; at < text.size(); at += 5) {
    // Quotes, braces and minus signs upset the structure, while a digit or a letter often only
    // changes a value or a name and can leave a document that is still readable.
    for (char replacement : {'"', '}', '9', '-', 'x'}) {
      std::string damaged = text;
      damaged[at] = replacement;
      SkeletonDataResult read = SkeletonJson::Read(damaged);
      // Success must come with an empty error and failure with a filled one. Some damaged
      // documents are rightly accepted, so the test asks for a consistent answer and not for a
      // refusal.
      EXPECT_NE(static_cast<bool>(read), !read.error.empty()) << "at " << at;
      rejected += read ? 0 : 1;
    }
  }
  // Makes sure that some of the damage was noticed; a reader that accepted everything would pass
  // the check above.
  EXPECT_GT(rejected, 0);
}

}  // namespace
}  // namespace engine
