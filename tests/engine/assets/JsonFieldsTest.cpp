// Component fields through JsonFieldWriter and JsonFieldReader: every field type, lists whose length the
// stored data decides, nested records and lists of them, and the errors that name the faulty field.
#include <gtest/gtest.h>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonFieldWriter.h"
#include "engine/assets/TemplateJson.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Stored as plain numbers, Comb 0, Sponge 1 and Dryer 2, so reordering the enumerators would
// change what existing JSON means.
enum class Tool { Comb, Sponge, Dryer };

// A record with a Reflect of its own, which is what Records calls for each element of Care::steps.
// Its alternatives put a list inside a record inside a list.
struct Step {
  Tool tool = Tool::Comb;
  float seconds = 1;
  std::vector<Tool> alternatives;
  void Reflect(FieldVisitor& v) {
    v.Enum("tool", tool);
    v.Field("seconds", seconds);
    v.EnumList("alternatives", alternatives);
  }
  bool operator==(const Step&) const = default;
};

// Has no Reflect of its own: Care describes these fields inline through Nested.
struct Timing {
  uint32_t limitMs = 0;
  bool strict = false;
  bool operator==(const Timing&) const = default;
};

// Carries one field for each kind the visitor interface is tested with, so a single round trip
// covers them all.
class Care : public ComponentT<Care> {
 public:
  uint8_t level = 0;
  uint32_t score = 0;
  Vec4 margins;
  Color32 badge{0, 0, 0, 0};
  // std::vector<bool> packs its elements into bits and cannot hand out a bool reference to one, so
  // it cannot be handled by code that binds references to the elements.
  std::vector<bool> done;
  std::vector<Vec2> path;
  std::vector<Vec3> spots;
  std::vector<Tool> tools;
  Timing timing;
  std::vector<Step> steps;
  std::vector<Ref<GameObject>> stations;

  // Writer and reader both pass through this one method, and the visitor decides the direction.
  // The strings are the JSON keys, so changing one makes data stored under the old key look
  // absent.
  void Reflect(FieldVisitor& v) override {
    v.Field("level", level);
    v.Field("score", score);
    v.Field("margins", margins);
    v.Field("badge", badge);
    v.Field("done", done);
    v.Field("path", path);
    v.Field("spots", spots);
    v.EnumList("tools", tools);
    // The inner fields go through n, which stands for the "timing" object. Passing them to v would
    // put them beside it at the top level.
    v.Nested("timing", [this](FieldVisitor& n) {
      n.Field("limitMs", timing.limitMs);
      n.Field("strict", timing.strict);
    });
    v.Records("steps", steps);
    v.References("stations", stations);
  }
};

// Gives no object a name. That suits a component whose stations are empty, as Fill leaves them.
JsonFieldWriter::RefNamer NoRefs() {
  return [](const Object&) { return std::optional<std::string>(); };
}

// Sets values that expose narrowing: 255 is the largest uint8_t, and 4000000000 is above the
// signed 32-bit limit of 2147483647. The fractions used, such as 2.5 and 4.5, are exact in binary,
// so the round trip can be compared with plain equality.
void Fill(Care& c) {
  c.level = 255;
  c.score = 4000000000u;
  c.margins = {1, 2, 3, 4.5f};
  c.badge = {10, 20, 30, 255};
  c.done = {true, false, true};
  c.path = {{0, 1}, {2.5f, -3}};
  c.spots = {{1, 2, 3}};
  c.tools = {Tool::Dryer, Tool::Comb};
  c.timing = {1500, true};
  c.steps = {{Tool::Sponge, 2.5f, {Tool::Comb}}, {Tool::Dryer, 4, {}}, {Tool::Comb, 0.5f, {Tool::Sponge, Tool::Dryer}}};
}

TEST(JsonFieldsTest, EveryFieldKindRoundTrips) {
  Scene scene;
  Care& original = scene.CreateGameObject("a").AddComponent<Care>();
  Fill(original);
  JsonFieldWriter writer(NoRefs());
  original.Reflect(writer);
  ASSERT_EQ(writer.Error(), "");
  const Json& json = writer.Result();
  // The stored shapes content authors write by hand.
  EXPECT_EQ(json["badge"], Json::array({10, 20, 30, 255}));
  // Dryer, Comb is stored as 2, 0.
  EXPECT_EQ(json["tools"], Json::array({2, 0}));
  EXPECT_EQ(json["timing"], (Json{{"limitMs", 1500}, {"strict", true}}));
  EXPECT_EQ(json["steps"][2]["alternatives"], Json::array({1, 2}));

  Care& copy = scene.CreateGameObject("b").AddComponent<Care>();
  copy.steps = {Step{}, Step{}, Step{}, Step{}, Step{}};  // longer than stored: the stored length wins
  // Shorter than the three stored values, so this list has to grow while steps has to shrink.
  copy.done = {false};
  JsonFieldReader reader(json);
  copy.Reflect(reader);
  ASSERT_EQ(reader.Error(), "");
  EXPECT_EQ(copy.level, original.level);
  EXPECT_EQ(copy.score, original.score);
  EXPECT_EQ(copy.margins, original.margins);
  EXPECT_EQ(copy.badge, original.badge);
  EXPECT_EQ(copy.done, original.done);
  EXPECT_EQ(copy.path, original.path);
  EXPECT_EQ(copy.spots, original.spots);
  EXPECT_EQ(copy.tools, original.tools);
  EXPECT_EQ(copy.timing, original.timing);
  EXPECT_EQ(copy.steps, original.steps);
}

// What is kept is whatever the component holds before reading. Fill sets values unlike the initial
// ones, so a reader that reset missing fields would be caught.
TEST(JsonFieldsTest, AbsentListsAndRecordsKeepTheirDefaults) {
  Scene scene;
  Care& care = scene.CreateGameObject("a").AddComponent<Care>();
  Fill(care);
  const std::vector<Step> steps = care.steps;
  const Timing timing = care.timing;
  const std::vector<Tool> tools = care.tools;
  // A null counts as absent, just like a missing key: steps is null and timing and tools are
  // missing, and all three keep their values. Only level changes, from 255 to 3.
  const Json partial{{"level", 3}, {"steps", nullptr}};
  JsonFieldReader reader(partial);
  care.Reflect(reader);
  ASSERT_EQ(reader.Error(), "");
  EXPECT_EQ(care.level, 3);
  EXPECT_EQ(care.steps, steps);
  EXPECT_EQ(care.timing, timing);
  EXPECT_EQ(care.tools, tools);

  const Json emptyLists{{"steps", Json::array()}, {"tools", Json::array()}};
  JsonFieldReader empty(emptyLists);
  care.Reflect(empty);
  EXPECT_TRUE(care.steps.empty());  // an empty stored list empties the field
  EXPECT_TRUE(care.tools.empty());
}

// Pairs each faulty document with a part of the message it must give. The numbers sit just outside
// the ranges: 256 and -1 for uint8_t, 4294967296, which is 2 to the power 32, for uint32_t, and
// 1e39, beyond the largest float of about 3.4e38. Nested faults are named by their path, such as
// 'timing.limitMs' or 'steps[1].seconds'. The text for done leaves out the closing quote, so it
// matches with or without an element index.
TEST(JsonFieldsTest, WrongShapesAreErrorsNamingTheField) {
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"level", 256}}, "field 'level'"},
      {{{"level", -1}}, "field 'level'"},
      {{{"score", -5}}, "field 'score'"},
      {{{"score", 4294967296ll}}, "field 'score'"},
      {{{"margins", {1, 2, 3}}}, "field 'margins': expected an array of 4 numbers"},
      {{{"badge", {1, 2, 3}}}, "field 'badge': expected four integers 0..255"},
      {{{"badge", {1, 2, 3, 300}}}, "field 'badge': expected four integers 0..255"},
      {{{"done", {true, 1}}}, "field 'done"},
      {{{"path", {{1, 2}, {3}}}}, "field 'path': element 1: expected an array of 2 numbers"},
      {{{"path", {{1, 2}, {1e39, 0}}}}, "field 'path': element 1: element 0 is not a finite number"},
      {{{"margins", {0, 0, -1e300, 0}}}, "field 'margins': element 2 is not a finite number"},
      {{{"spots", 7}}, "field 'spots': expected a list"},
      {{{"tools", {0, "comb"}}}, "field 'tools'"},
      {{{"timing", {1, 2}}}, "field 'timing': expected an object"},
      {{{"timing", {{"limitMs", "soon"}}}}, "field 'timing.limitMs'"},
      {{{"steps", {{"tool", 1}}}}, "field 'steps': expected a list"},
      {{{"steps", {Json::object(), {{"seconds", "long"}}}}}, "field 'steps[1].seconds'"},
      {{{"steps", {{{"alternatives", {0, true}}}}}}, "field 'steps[0].alternatives'"},
      {{{"stations", {{{"ref", "0"}}, 3}}}, "field 'stations[1]': expected {\"ref\": path}"},
  };
  for (const auto& [json, expected] : cases) {
    Scene scene;
    // A fresh component for each case, so no value or error carries over from the one before.
    Care& care = scene.CreateGameObject("a").AddComponent<Care>();
    JsonFieldReader reader(json);
    care.Reflect(reader);
    EXPECT_NE(reader.Error().find(expected), std::string::npos) << json.dump() << " -> " << reader.Error();
  }
}

// A list of references inside a template: its length comes from the document and each element points
// at the right object of the built tree.
TEST(JsonFieldsTest, ReferenceListRoundTripsThroughATemplate) {
  ComponentRegistry registry;
  // The template stores the component under this name and Build looks it up again, so it has to be
  // registered before Write.
  registry.Register<Care>("Care");
  Scene scene;
  GameObject& root = scene.CreateTemplate("room");
  GameObject& sink = scene.CreateGameObject("sink", &root.transform());
  GameObject& mirror = scene.CreateGameObject("mirror", &root.transform());
  Care& care = root.AddComponent<Care>();
  // Not in child order and with mirror twice, so a list that was sorted or stripped of duplicates
  // would fail.
  care.stations = {Ref<GameObject>(&mirror), Ref<GameObject>(&sink), Ref<GameObject>(&mirror)};
  std::string error;
  std::optional<Json> document = TemplateJson::Write(root, registry, &error);
  ASSERT_TRUE(document) << error;
  // A reference is stored as the path from the template's root, here the child's index: sink was
  // created first and is "0", mirror is "1". The list mirror, sink, mirror thus becomes 1, 0, 1.
  EXPECT_EQ(document->at("root").at("components")[0]["fields"]["stations"],
            Json::array({{{"ref", "1"}}, {{"ref", "0"}}, {{"ref", "1"}}}));

  GameObject* built = TemplateJson::Build(*document, scene, registry, {}, &error);
  ASSERT_NE(built, nullptr) << error;
  Care* read = built->GetComponent<Care>();
  const auto& kids = built->transform().children();
  // Fatal, because the lines below index three elements.
  ASSERT_EQ(read->stations.size(), 3u);
  // Compared with the children of the built tree. The original sink and mirror still exist in the
  // same scene, so a reference that kept pointing at them would be caught here.
  EXPECT_EQ(read->stations[0].Get(), &kids[1]->gameObject());
  EXPECT_EQ(read->stations[1].Get(), &kids[0]->gameObject());
  EXPECT_EQ(read->stations[2].Get(), &kids[1]->gameObject());
}

}  // namespace
}  // namespace engine
