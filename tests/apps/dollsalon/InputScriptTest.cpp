/*
 * Checks the text scripts that drive the engine, first as parsed commands and then as they run. In
 * the runner tests Load parses a script and gives the runner a host whose callbacks append to
 * `events`; Run adds a marker for each frame, lets the runner act and then ticks the engine. The
 * order of `events` therefore shows in which frame a command acted. Load has to come before Run.
 */
#include "engine/runtime/InputScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ApplicationFocus.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneDump.h"
#include "engine/runtime/ScriptRunner.h"

namespace engine {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ParsesEveryCommandAndSkipsCommentsAndBlanks) {
  std::string error;
  auto s = InputScript::Parse(
      "# warm up\n"
      "wait 30\n"
      "\n"
      "wait 1.5s   # then a second and a half\n"
      "tap 540 960\n"
      "drag 100 900 900 900 4\n"
      "drag 1 2 3 4\n"
      "tap-object Canvas/Menu/Play\n"
      "screenshot out.png\n"
      "dump scene.json",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 8u);
  EXPECT_EQ(s->commands[0].kind, Kind::WaitFrames);
  EXPECT_EQ(s->commands[0].frames, 30);
  EXPECT_EQ(s->commands[1].kind, Kind::WaitSeconds);
  EXPECT_DOUBLE_EQ(s->commands[1].seconds, 1.5);
  EXPECT_EQ(s->commands[1].line, 4);
  EXPECT_EQ(s->commands[2].from, (Vec2{540, 960}));
  EXPECT_EQ(s->commands[3].frames, 4);
  EXPECT_EQ(s->commands[3].to, (Vec2{900, 900}));
  // This drag names no frame count, so it gets the default of 10.
  EXPECT_EQ(s->commands[4].frames, 10);
  EXPECT_EQ(s->commands[5].argument, "Canvas/Menu/Play");
  EXPECT_EQ(s->commands[6].kind, Kind::Screenshot);
  EXPECT_EQ(s->commands[7].kind, Kind::Dump);
}

TEST(InputScript, AnObjectOrFileArgumentIsTheRestOfTheLine) {
  std::string error;
  auto s = InputScript::Parse("  tap-object Canvas/Language list/Row 2  # the second\nscreenshot my shots/a.png\n", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 2u);
  EXPECT_EQ(s->commands[0].argument, "Canvas/Language list/Row 2");
  EXPECT_EQ(s->commands[1].argument, "my shots/a.png");
}

// The ending decides how a wait is read: `abcs` ends in s and fails as seconds, while `2.5` has no
// s and fails as a whole number of frames. Messages are compared whole.
TEST(InputScript, ABadLineIsAnErrorNamingItsNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 3\njump 1 2", "line 2: unknown command 'jump'"},
      {"tap 1", "line 1: tap takes X Y"},
      {"tap x y", "line 1: tap takes X Y"},
      {"wait -1", "line 1: bad number of frames '-1'"},
      {"wait 2.5", "line 1: bad number of frames '2.5'"},
      {"wait abcs", "line 1: bad number of seconds 'abcs'"},
      {"\n\ndrag 1 2 3", "line 3: drag takes X1 Y1 X2 Y2 [frames]"},
      {"drag 1 2 3 4 0", "line 1: bad number of frames '0'"},
      {"screenshot", "line 1: screenshot takes one argument"},
      {"focus", "line 1: focus takes 'lost' or 'gained'"},
      {"wait 1\nfocus away", "line 2: focus takes 'lost' or 'gained'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // A failed assertion here ends Load but not the test that called it. The local `error` hides the
  // member, which is left for Run.
  void Load(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    ScriptRunner::Host host;
    host.pointerDown = [this](Vec2 p) { events.push_back("down " + Str(p)); };
    host.pointerMove = [this](Vec2 p) { events.push_back("move " + Str(p)); };
    host.pointerUp = [this](Vec2 p) { events.push_back("up " + Str(p)); };
    host.screenshot = [this](const std::string& f) {
      events.push_back("shot " + f);
      return true;
    };
    host.dump = [this](const std::string& f) {
      events.push_back("dump " + f);
      return f != "fail.json";
    };
    runner = std::make_unique<ScriptRunner>(std::move(*script), host, dump);
  }
  /// Runs frames until the script is done; returns the frame count or -1 on error.
  int Run(int maxFrames = 200) {
    // The marker goes in before the runner acts, so what follows it belongs to that frame. The
    // frame in which the script finishes is not ticked.
    for (int frame = 0; frame < maxFrames; ++frame) {
      events.push_back("frame " + std::to_string(frame));
      if (!runner->BeforeFrame(1.0 / 60, error)) return -1;
      if (runner->finished()) return frame;
      engine.Tick(1.0 / 60);
    }
    return maxFrames;
  }
  static std::string Str(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

  Engine engine{EngineOptions{540, 960, true, true}};
  SceneDump dump{engine.scene()};
  std::unique_ptr<ScriptRunner> runner;
  std::vector<std::string> events;
  std::string error;

  void SetUp() override { dump.SetSizes({1080, 1920}, {540, 960}); }
};

// The y of 480 is 240 pixels from the top, so 960 - 240 = 720 from the bottom. Press and release
// have a tick between them, and the screenshot waits for the frame after the release.
TEST_F(ScriptRunnerTest, TapPressesThenReleasesInTheNextFrameAtScreenPixels) {
  Load("tap 540 480\nscreenshot a.png");
  EXPECT_GE(Run(), 0) << error;
  // Design (540, 480) top-left is screen (270, 720) bottom-left on a half-size screen.
  EXPECT_THAT(events, ::testing::ElementsAre("frame 0", "down 270,720", "frame 1", "up 270,720", "frame 2",
                                             "shot a.png"));
}

// 400 design units are 200 pixels, split over two frames into steps of 100. Press and release take
// frames of their own, so the drag covers four.
TEST_F(ScriptRunnerTest, DragMovesEveryFrameThenReleasesAtTheEnd) {
  Load("drag 0 0 400 0 2");
  Run();
  EXPECT_THAT(events, ::testing::ElementsAre("frame 0", "down 0,960", "frame 1", "move 100,960", "frame 2",
                                             "move 200,960", "frame 3", "up 200,960"));
}

// The first wait lets frames 0, 1 and 2 pass. A dump takes no frame, so the timed wait starts in
// frame 3 as well.
TEST_F(ScriptRunnerTest, WaitsCountFramesAndSeconds) {
  Load("wait 3\ndump a.json\nwait 0.05s\ndump b.json");
  Run();
  const auto at = [&](const char* what) { return std::find(events.begin(), events.end(), what) - events.begin(); };
  EXPECT_EQ(events[at("dump a.json") - 1], "frame 3");
  EXPECT_EQ(events[at("dump b.json") - 1], "frame 6");  // 0.05 s is three frames of 1/60 s
}

TEST_F(ScriptRunnerTest, FailingCommandsStopTheRunWithTheirLine) {
  Load("wait 1\ndump fail.json");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(error, "line 2: could not write the scene dump 'fail.json'");
  Load("tap-object Nowhere/Button");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(error, "line 1: no object at 'Nowhere/Button'");
}

TEST_F(ScriptRunnerTest, TapObjectTapsTheCentreOfWhatTheCameraShows) {
  GameObject& cam = engine.scene().CreateGameObject("cam");
  cam.transform().SetLocalPosition({0, 0, -10});
  // Half the view height: 19.2 units over 960 pixels make 50 pixels a unit.
  cam.AddComponent<Camera>().orthographicSize = 9.6f;
  GameObject& target = engine.scene().CreateGameObject("Target");
  target.transform().SetLocalPosition({2.7f, 4.8f, 0});  // a quarter of the screen right and up
  target.AddComponent<SpriteRenderer>().sprite =
      Sprite::Create(Texture::Create(100, 100, {255, 0, 0, 255}), {}, {0.5f, 0.5f}, 100.0f);
  engine.Tick(1.0 / 60);  // cameras learn the screen size when they draw
  Load("tap-object Target");
  EXPECT_GE(Run(), 0) << error;
  // From the centre (270, 480), 2.7 and 4.8 units are 135 and 240 pixels. Entry 0 is the frame
  // marker.
  EXPECT_EQ(events[1], "down 405,720");

  // Moved past the right edge: the camera still maps it, but nobody could tap it.
  for (const Vec3 away : {Vec3{12.0f, 0, 0}, Vec3{0, -11.0f, 0}}) {
    // The view reaches 5.4 units sideways and 9.6 down, so the second place is below the bottom
    // edge.
    target.transform().SetLocalPosition(away);
    engine.Tick(1.0 / 60);
    events.clear();
    Load("wait 1\ntap-object Target");
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(error, "line 2: object 'Target' is not on the screen");
    // The refusal must come before the press, or the pointer would stay down when the script
    // stops.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("down"); }), 0);
  }
}

/// Writes what it hears into the runner test's event list.
class FocusHeard final : public ComponentT<FocusHeard>, public IApplicationFocusListener {
 public:
  std::vector<std::string>* events = nullptr;
  void OnApplicationFocus(bool hasFocus) override { events->push_back(hasFocus ? "gained" : "lost"); }
};

// Focus commands take no frame: the wait of 2 starts in frame 1, right after `lost`, and `gained`
// shares frame 3 with the dump.
TEST_F(ScriptRunnerTest, FocusIsToldToTheSceneBetweenFramesInScriptOrder) {
  engine.scene().CreateGameObject("listener").AddComponent<FocusHeard>().events = &events;
  Load("wait 1\nfocus lost\nwait 2\nfocus gained\ndump a.json");
  EXPECT_GE(Run(), 0) << error;
  EXPECT_THAT(events, ::testing::ElementsAre("frame 0", "frame 1", "lost", "frame 2", "frame 3", "gained",
                                             "dump a.json"));
}

}  // namespace
}  // namespace engine
