/*
 * Registers a small struct under a name and then reaches its members through ReflectionTools, with
 * values carried in std::any. The fixture fills a registry, Type() looks the struct up there, and
 * the calls take that type together with an instance where one is needed. The tests compare
 * results, exceptions and the log lines written on the way, for which DebugLog has to be switched
 * on. Failures come in two kinds: a missing method gives an empty result, while a missing type,
 * field or static property, or a value that does not fit, throws.
 */
#include "foundation/helpers/ReflectionTools.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// The starting values are used in the expected results below, and the four fields cover the four
// value types whose log text is checked.
struct DollCounter {
  int count = 2;
  std::string name = "Mila";
  bool shown = true;
  float scale = 0.5f;

  int Add(int a, int b) {
    count += a + b;
    return count;
  }
  void Reset() { count = 0; }
  std::string Greet(const std::string& who) const { return name + " greets " + who; }
  static int Twice(int v) { return v * 2; }
  static std::string Version() { return "1.2"; }
};

// Unrelated to DollCounter, so an instance of it must be refused where a DollCounter is wanted.
struct Other {};

class ReflectionToolsTest : public ::testing::Test {
 protected:
  ReflectionToolsTest() {
    DebugLog::SetEnable(true);
    // The full name is given by hand, and the short name used in the log is the part after the
    // last dot.
    registry.Register<DollCounter>("game.tools.DollCounter")
        .Method("Add", &DollCounter::Add)
        .Method("Reset", &DollCounter::Reset)
        .Method("Greet", &DollCounter::Greet)
        .StaticMethod("Twice", &DollCounter::Twice)
        .Field("count", &DollCounter::count)
        .Field("name", &DollCounter::name)
        .Field("shown", &DollCounter::shown)
        .Field("scale", &DollCounter::scale)
        .StaticProperty("Version", &DollCounter::Version);
  }
  // The switch is static, so it is turned off again for tests that run later.
  ~ReflectionToolsTest() override { DebugLog::SetEnable(false); }

  /// The lines logged, in order.
  std::vector<std::string> Logged() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    return lines;
  }
  // Tests hold the result by reference, so it relies on the fixture's registry living as long as
  // the test.
  const ReflectedType& Type() { return ReflectionTools::TryToGetType("game.tools.DollCounter", registry); }

  TypeRegistry registry;
  DollCounter doll;
  engine::ScopedLogCapture log;
};

TEST_F(ReflectionToolsTest, TypesAreFoundByTheirRegisteredNameOnly) {
  const ReflectedType& type = Type();
  EXPECT_EQ(type.Name(), "DollCounter");
  EXPECT_EQ(type.FullName(), "game.tools.DollCounter");
  EXPECT_EQ(type.CppType(), typeid(DollCounter));
  // The short name, a mere beginning of the full name and an empty name are all refused: only the
  // whole registered name matches.
  for (const char* unknown : {"DollCounter", "game.tools.Doll", ""}) {
    try {
      ReflectionTools::TryToGetType(unknown, registry);
      ADD_FAILURE() << "found " << unknown;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("ReflectionTools: Cannot get Type \"") + unknown + "\"");
    }
  }
}

TEST_F(ReflectionToolsTest, TheDefaultRegistryServesLookupsWithoutOne) {
  TypeRegistry::Default().Register<Other>("game.tests.Other");
  EXPECT_EQ(ReflectionTools::TryToGetType("game.tests.Other").Name(), "Other");
  // The default registry is shared by the whole process, so the entry is taken out again, which
  // also shows that a removed name is no longer found.
  TypeRegistry::Default().Remove("game.tests.Other");
  EXPECT_THROW(ReflectionTools::TryToGetType("game.tests.Other"), std::runtime_error);
}

TEST_F(ReflectionToolsTest, MethodsAreCalledOnTheInstanceAndLoggedFirst) {
  const ReflectedType& type = Type();
  // The count starts at 2, so adding 3 and 4 gives 9. The next check shows that the doll itself
  // changed and not a copy.
  std::any sum = ReflectionTools::InvokeMethod(type, ReflectInstance::Of(doll), "Add", {3, 4});
  EXPECT_EQ(std::any_cast<int>(sum), 9);
  EXPECT_EQ(doll.count, 9);
  // Greet takes a const reference, yet a plain std::string in the any fits it.
  std::any greeting = ReflectionTools::InvokeMethod(type, ReflectInstance::Of(doll), "Greet", {std::string("Ivy")});
  EXPECT_EQ(std::any_cast<std::string>(greeting), "Mila greets Ivy");
  EXPECT_FALSE(ReflectionTools::InvokeMethod(type, ReflectInstance::Of(doll), "Reset").has_value()) << "void";
  EXPECT_EQ(doll.count, 0);
  // A missing method looks the same to the caller as a void one: both give an empty any.
  EXPECT_FALSE(ReflectionTools::InvokeMethod(type, ReflectInstance::Of(doll), "Dance").has_value()) << "no method";
  // "Dance" is logged although it does not exist, so the line is written before the outcome of the
  // lookup matters.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"ReflectionTools: Call method: DollCounter.Add",
                                                "ReflectionTools: Call method: DollCounter.Greet",
                                                "ReflectionTools: Call method: DollCounter.Reset",
                                                "ReflectionTools: Call method: DollCounter.Dance"}));
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
}

TEST_F(ReflectionToolsTest, StaticMethodsNeedNoInstance) {
  const ReflectedType& type = Type();
  EXPECT_EQ(std::any_cast<int>(ReflectionTools::InvokeStaticMethod(type, "Twice", {21})), 42);
  // Methods and static methods are looked up separately, and a miss gives an empty result here
  // too, not an exception.
  EXPECT_FALSE(ReflectionTools::InvokeStaticMethod(type, "Add", {1, 2}).has_value())
      << "an instance method is not found as a static one";
  EXPECT_EQ(Logged(), (std::vector<std::string>{"ReflectionTools: Call static method: DollCounter.Twice",
                                                "ReflectionTools: Call static method: DollCounter.Add"}));
}

TEST_F(ReflectionToolsTest, CallsThatDoNotFitTheMemberAreRefused) {
  const ReflectedType& type = Type();
  Other other;
  const ReflectInstance mine = ReflectInstance::Of(doll);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  // Types must match exactly: 2.0 is not turned into an int, and a quoted literal is held by the
  // any as a char pointer, not as a std::string.
  for (const Case& c : std::vector<Case>{
           {"too few", [&] { ReflectionTools::InvokeMethod(type, mine, "Add", {1}); }},
           {"too many", [&] { ReflectionTools::InvokeMethod(type, mine, "Reset", {1}); }},
           {"wrong type", [&] { ReflectionTools::InvokeMethod(type, mine, "Add", {1, 2.0}); }},
           {"char text for a string", [&] { ReflectionTools::InvokeMethod(type, mine, "Greet", {"Ivy"}); }},
           {"another type's instance", [&] { ReflectionTools::InvokeMethod(type, ReflectInstance::Of(other), "Reset"); }},
           {"no instance", [&] { ReflectionTools::InvokeMethod(type, {}, "Reset"); }},
           {"static, wrong count", [&] { ReflectionTools::InvokeStaticMethod(type, "Twice", {}); }},
           {"field of no instance", [&] { ReflectionTools::GetFieldValue(type, {}, "count"); }},
           {"field value of another type", [&] { ReflectionTools::SetFieldValue(type, mine, "count", 2.5f); }},
       }) {
    EXPECT_THROW(c.call(), std::invalid_argument) << c.what;
  }
  // The count is still at its starting 2, so the refused calls were stopped before the member ran
  // or the field was written.
  EXPECT_EQ(doll.count, 2) << "nothing was changed";
}

TEST_F(ReflectionToolsTest, FieldsAreReadAndWrittenWithTheirValuesInTheLog) {
  const ReflectedType& type = Type();
  const ReflectInstance mine = ReflectInstance::Of(doll);
  struct Case {
    const char* field;
    std::any newValue;
    const char* oldText;
    const char* newText;
  };
  // Booleans are logged as True and False, and floats without trailing zeros. Both 0.5 and 1.25
  // are exact in binary, so neither their text nor the later comparison suffers from rounding.
  for (const Case& c : std::vector<Case>{{"count", 7, "2", "7"},
                                         {"name", std::string("Zara"), "Mila", "Zara"},
                                         {"shown", false, "True", "False"},
                                         {"scale", 1.25f, "0.5", "1.25"}}) {
    SCOPED_TRACE(c.field);
    // The log is shared by all four rounds, and each round compares it as a whole.
    log.Clear();
    // Reading, writing and reading again gives three lines: the old value, the value being set,
    // and the new value as proof that the write took effect.
    ReflectionTools::GetFieldValue(type, mine, c.field);
    ReflectionTools::SetFieldValue(type, mine, c.field, c.newValue);
    ReflectionTools::GetFieldValue(type, mine, c.field);
    const std::string f = std::string("DollCounter.") + c.field + " = ";
    EXPECT_EQ(Logged(), (std::vector<std::string>{"ReflectionTools.GetFieldValue: " + f + c.oldText,
                                                  "ReflectionTools.SetFieldValue: " + f + c.newText,
                                                  "ReflectionTools.GetFieldValue: " + f + c.newText}));
  }
  EXPECT_EQ(doll.count, 7);
  EXPECT_EQ(doll.name, "Zara");
  EXPECT_FALSE(doll.shown);
  EXPECT_EQ(doll.scale, 1.25f);
  EXPECT_EQ(std::any_cast<std::string>(ReflectionTools::GetFieldValue(type, mine, "name")), "Zara");

  log.Clear();
  EXPECT_THROW(ReflectionTools::GetFieldValue(type, mine, "age"), std::invalid_argument);
  // Unlike a missing method, a missing field throws, so a mistyped name cannot pass as an empty
  // value.
  EXPECT_THROW(ReflectionTools::SetFieldValue(type, mine, "age", 3), std::invalid_argument);
  EXPECT_TRUE(log.Lines().empty()) << "a missing field fails before any log line";
}

TEST_F(ReflectionToolsTest, StaticPropertiesAreReadAndAMissingOneIsAnError) {
  const ReflectedType& type = Type();
  EXPECT_EQ(std::any_cast<std::string>(ReflectionTools::GetStaticPropertyValue(type, "Version")), "1.2");
  try {
    ReflectionTools::GetStaticPropertyValue(type, "Build");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    // The error gives the full type name, while the log lines use the short one.
    EXPECT_STREQ(e.what(), "ReflectionTools: Cannot get PropertyInfo \"Build\" of Type \"game.tools.DollCounter\"");
  }
}

TEST_F(ReflectionToolsTest, AMemberNameIsRegisteredOncePerKind) {
  TypeRegistry own;
  // The builder is kept in a variable so that the second registration of a name can be tried on
  // its own.
  auto builder = own.Register<DollCounter>("DollCounter");
  builder.Method("Add", &DollCounter::Add);
  // Registering a name twice is an error, so the first entry is not silently replaced.
  EXPECT_THROW(builder.Method("Add", &DollCounter::Add), std::logic_error);
  EXPECT_NO_THROW(builder.StaticMethod("Add", &DollCounter::Twice)) << "a static method is another kind";
  EXPECT_EQ(ReflectionTools::TryToGetType("DollCounter", own).Name(), "DollCounter") << "a name without a dot";
}

}  // namespace
}  // namespace game
