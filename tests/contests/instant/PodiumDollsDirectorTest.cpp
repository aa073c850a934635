// The podium walk: the states each contestant goes through, the sides the dolls leave by, the sped-up
// exits of the offline show, the online show's repeats and the ends of a show, on the engine's frame
// clock with a stand-in doll loader.

#include <gtest/gtest.h>

#include <cmath>

#include "contests/instant/PodiumDollsDirector.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game::testing {
namespace {

using W = PodiumWalkDollState;

// Runs a director on a bare engine and logs what it does: the listener keeps the states and their
// times, Spawn keeps the requested names and the created dolls, and Frame keeps how far the root
// moved sideways. The tests then compare these logs with the expected show.
class DirectorTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  DirectorTest() {
    EventBus::ResetForTests();
    DebugLog::SetEnable(true);
    engine::Scene& scene = engine.scene();
    root = &scene.CreateGameObject("Root");
    // The start is away from the origin, so a root put back at zero instead of at its starting
    // place would be noticed.
    root->transform().SetLocalPosition({0.5f, -1, 0});
    dollParent = &scene.CreateGameObject("DollParent", &root->transform());
    items = &scene.CreateGameObject("Items", &root->transform());
    settings.Root = root;
    settings.DollParent = dollParent;
    settings.CategoryItemsParent = items;
    settings.WalkTime = 1.0f;
    settings.StayTime = 2.0f;
    settings.YScaleStart = 0.2f;
    settings.YScaleFinish = -0.4f;
    PodiumDollsDirectorServices services;
    services.spawnDoll = [this](std::string name, engine::Transform* parent,
                                ProgressReport progress) -> engine::Task<engine::Ref<engine::GameObject>> {
      return Spawn(this, std::move(name), parent, std::move(progress));
    };
    director = std::make_shared<PodiumDollsDirector>(settings, 10.0f, services);
    // states and times grow together, so times[i] belongs to states[i]. Frame advances now after
    // the tick, so a state raised inside a tick carries the time at which that tick began;
    // comparisons of times therefore allow a few frames.
    director->ChangedState.AddListener([this](W state) {
      states.push_back(state);
      times.push_back(now);
      if (state == W::Walk) ++turns;
    });
  }
  ~DirectorTest() override {
    // The director goes before the scene is cleared, because its settings point at objects of that
    // scene.
    director.reset();
    engine.scene().Clear();
    EventBus::ResetForTests();
  }

  static engine::Task<engine::Ref<engine::GameObject>> Spawn(DirectorTest* t, std::string name,
                                                             engine::Transform* parent,
                                                             ProgressReport progress) {
    // The name is noted as soon as a doll is asked for, so a doll that turns out to be missing is
    // listed too.
    t->spawned.push_back(name);
    // The load takes two frames with one progress report of 0.5 between them, so the director
    // really has to wait for its doll.
    co_await engine::NextFrame();
    if (progress) progress(0.5f);
    co_await engine::NextFrame();
    if (name == "missing") co_return engine::Ref<engine::GameObject>();
    engine::GameObject& doll = t->engine.scene().CreateGameObject(name, parent);
    // The handle does not keep the doll in the scene: Get gives null once she is destroyed, which
    // is what LiveDolls counts by.
    t->alive.push_back(&doll);
    co_return engine::Ref<engine::GameObject>(&doll);
  }

  // Ids follow the order of the names from 0, so a test can compare CurrentDoll().Id() with its
  // loop counter.
  static std::vector<DollData> Dolls(std::initializer_list<const char*> names) {
    std::vector<DollData> out;
    int id = 0;
    for (const char* n : names) {
      out.emplace_back(n);
      out.back().SetId(id++);
    }
    return out;
  }

  void Frame() {
    engine.Tick(kDt);
    now += kDt;
    const float x = root->transform().localPosition().x;
    // Positions count just while the dolls' place is shown; moves of the hidden root would
    // otherwise be taken for a walk out.
    if (dollParent->activeSelf()) {
      lowX = std::min(lowX, x);
      highX = std::max(highX, x);
    }
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 1.5 seconds are 90 frames even if the division gives
    // slightly less than 90.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) Frame();
  }
  // The condition is tested before each frame and once more after the last, so a condition that
  // already holds costs no frame. When the time runs out the result is false, and the default of
  // 30 seconds is about 1800 frames.
  bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
    for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Counts over the whole log, not since the last call, so waiting for the next occurrence means
  // asking for a higher count.
  bool Saw(W state, std::size_t count = 1) const {
    return static_cast<std::size_t>(std::count(states.begin(), states.end(), state)) >= count;
  }
  /// Which side each finished turn left by, read from the x the root reached while the doll showed.
  char SideOfTurn() {
    // The root has to pass more than 1 beyond its start at 0.5: below -0.5 is left, above 1.5 is
    // right, anything between is no walk out. A lowest x of -0.6 gives 'L'.
    const char side = lowX < 0.5f - 1 ? 'L' : highX > 0.5f + 1 ? 'R' : '-';
    // The range starts afresh, so this must be called once between two turns; otherwise the first
    // doll's left exit would still decide the second one's side.
    lowX = highX = 0.5f;
    return side;
  }
  int LiveDolls() const {
    int n = 0;
    for (const auto& d : alive) n += d.Get() != nullptr ? 1 : 0;
    return n;
  }

  // Declared first, the engine is built before the other members and destroyed after them, so the
  // director and the handles never outlive it. Rendering is off.
  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  engine::GameObject* root = nullptr;
  engine::GameObject* dollParent = nullptr;
  engine::GameObject* items = nullptr;
  PodiumWalkSettings settings;
  std::shared_ptr<PodiumDollsDirector> director;
  std::vector<W> states;
  std::vector<double> times;
  std::vector<std::string> spawned;
  std::vector<engine::Ref<engine::GameObject>> alive;
  double now = 0;
  int turns = 0;
  float lowX = 0.5f, highX = 0.5f;
};

TEST_F(DirectorTest, OfflineEachDollWalksIsRatedAndLeavesByAlternatingSides) {
  float progress = 0;
  director->LoadingAssetProgressCallback.AddListener([&](float p) { progress = p; });
  director->BeginShow(InstaContestMode::Offline, Dolls({"anna", "bella", "cora"}));
  EXPECT_FALSE(dollParent->activeSelf()) << "the dolls' place is hidden until a walk";
  std::string sides;
  for (int doll = 0; doll < 3; ++doll) {
    // The log is never cleared in this loop, so the doll with index 2 is awaited as the third
    // EvaluateBegin.
    ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateBegin, doll + 1); }));
    EXPECT_EQ(director->CurrentDoll().Id(), doll);
    EXPECT_TRUE(dollParent->activeSelf());
    Run(1.5);  // she has arrived and holds her pose: the rating comes during the stay
    EXPECT_EQ(states.back(), W::EvaluateBegin) << "offline she stays until rated";
    director->RunSpeedCurrentDoll();
    ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateEnd, doll + 1); }));
    // The turn is over for the side check once the dolls' place is hidden; EvaluateEnd alone comes
    // before that.
    ASSERT_TRUE(RunUntil([&] { return !dollParent->activeSelf(); }));
    sides += SideOfTurn();
    EXPECT_EQ(root->transform().localPosition(), (engine::Vec3{0.5f, -1, 0})) << "back where she started";
  }
  ASSERT_TRUE(RunUntil([&] { return Saw(W::AllDollsWalkedOut); }));
  // Eight seconds are longer than the five-second pause of the online show, so an offline show
  // that wrongly repeated would add states to the log.
  Run(8);
  EXPECT_EQ(sides, "LRL");
  EXPECT_EQ(states, (std::vector<W>{W::LoadingDollAsset, W::Walk, W::EvaluateBegin, W::EvaluateEnd,
                                    W::LoadingDollAsset, W::Walk, W::EvaluateBegin, W::EvaluateEnd,
                                    W::LoadingDollAsset, W::Walk, W::EvaluateBegin, W::EvaluateEnd, W::End,
                                    W::AllDollsWalkedOut}));
  EXPECT_EQ(LiveDolls(), 0) << "every doll is removed after her turn";
  EXPECT_FLOAT_EQ(progress, 0.5f) << "the loader's progress reaches the podium";
}

// Rated during the walk in, she leaves at once: sooner the further she had come.
TEST_F(DirectorTest, ARatingDuringTheWalkInSpeedsTheExit) {
  // Each pair holds the seconds of walking before the rating and the seconds expected from the
  // rating to EvaluateEnd. With a walk of 1 second, a rating at 0.3 leaves 0.49 and one at 0.9
  // leaves 0.21; the allowed three frames are 0.05, far less than the difference between the
  // cases.
  const std::pair<double, double> cases[] = {{0.3, 0.49}, {0.9, 0.21}};
  for (const auto& [at, exit] : cases) {
    SCOPED_TRACE(at);
    // Both cases share one director and one log, so without clearing them Saw would be satisfied
    // by the states of the first case.
    states.clear();
    times.clear();
    director->BeginShow(InstaContestMode::Offline, Dolls({"anna"}));
    ASSERT_TRUE(RunUntil([&] { return Saw(W::Walk); }));
    const double walkStart = times.back();
    // now is a sum of many sixtieths and can fall a hair short of the mark; the small allowance
    // keeps that from costing an extra frame.
    ASSERT_TRUE(RunUntil([&] { return now - walkStart >= at - 1e-9; }));
    director->RunSpeedCurrentDoll();
    const double rated = now;
    bool sawFinishHeight = false;
    ASSERT_TRUE(RunUntil([&] {
      // The height has to be caught on the way, since the root returns to its start afterwards.
      // The finish is at 5 * -0.4 = -2, one unit below the start at -1, and it is looked at before
      // the state so that the last frame counts too.
      if (std::abs(root->transform().localPosition().y - 5 * -0.4f) < 1e-3f) sawFinishHeight = true;
      return Saw(W::EvaluateEnd);
    }));
    EXPECT_NEAR(times.back() - rated, exit, 3 * kDt);
    EXPECT_TRUE(sawFinishHeight) << "the exit goes straight to the finish height";
    ASSERT_TRUE(RunUntil([&] { return Saw(W::AllDollsWalkedOut); }));
    EXPECT_EQ(SideOfTurn(), 'L');
  }
}

TEST_F(DirectorTest, OnlineTheShowRepeatsAfterAPause) {
  director->BeginShow(InstaContestMode::Online, Dolls({"anna", "bella"}));
  std::string sides;
  ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateBegin); }));
  // The log begins with LoadingDollAsset, Walk, EvaluateBegin, so times[1] is the start of the
  // walk and times[2] the opening of the rating.
  EXPECT_NEAR(times.back() - times[1], 1.0, 3 * kDt) << "online the rating opens when she has arrived";
  ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateEnd); }));
  EXPECT_NEAR(times.back() - times[2], 2.0, 3 * kDt) << "the stay lasts StayTime";
  // The second loading state means that the first doll's turn is finished and the next has not
  // walked yet, so the side read now is hers alone.
  ASSERT_TRUE(RunUntil([&] { return Saw(W::LoadingDollAsset, 2); }));
  sides += SideOfTurn();
  ASSERT_TRUE(RunUntil([&] { return Saw(W::End); }));
  sides += SideOfTurn();
  const double ended = times.back();
  ASSERT_TRUE(RunUntil([&] { return Saw(W::AllDollsWalkedOut); }));
  // The pause lies between End and AllDollsWalkedOut, and the next pass starts loading after it.
  EXPECT_NEAR(times.back() - ended, 5.0, 3 * kDt);
  // Two dolls make two loads per pass, so the third load is the first doll of the second pass and
  // the fourth ends her turn.
  ASSERT_TRUE(RunUntil([&] { return Saw(W::LoadingDollAsset, 3); }));
  EXPECT_EQ(director->CurrentDoll().DollName(), "anna") << "the same dolls in the same order";
  ASSERT_TRUE(RunUntil([&] { return Saw(W::LoadingDollAsset, 4); }));
  sides += SideOfTurn();
  EXPECT_EQ(sides, "LRL") << "every pass starts on the left again";
  EXPECT_EQ(spawned, (std::vector<std::string>{"anna", "bella", "anna", "bella"}));
}

TEST_F(DirectorTest, StoppingAnOnlineStayEndsTheTurnWhereItIs) {
  director->BeginShow(InstaContestMode::Online, Dolls({"anna", "bella"}));
  ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateBegin); }));
  Run(0.5);
  director->StopAll();
  // Long enough for the rest of the stay, a walk out and the five-second pause, so anything still
  // running after the stop would show up in the states.
  Run(8);
  EXPECT_EQ(states, (std::vector<W>{W::LoadingDollAsset, W::Walk, W::EvaluateBegin, W::EvaluateEnd, W::End}));
  EXPECT_EQ(SideOfTurn(), '-') << "no walk out";
  EXPECT_EQ(LiveDolls(), 0);
  EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(DirectorTest, ANewShowReplacesTheRunningOne) {
  director->BeginShow(InstaContestMode::Online, Dolls({"anna", "bella"}));
  ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateBegin); }));
  director->BeginShow(InstaContestMode::Offline, Dolls({"cora", "dina"}));
  // The first Walk belongs to the replaced show, so the second one is that of the new show.
  ASSERT_TRUE(RunUntil([&] { return Saw(W::Walk, 2); }));
  EXPECT_EQ(director->CurrentDoll().DollName(), "cora");
  // The final EvaluateBegin is already there when the wait for Walk ends: offline the rating opens
  // together with the walk, not on arrival as online.
  EXPECT_EQ(states, (std::vector<W>{W::LoadingDollAsset, W::Walk, W::EvaluateBegin, W::EvaluateEnd, W::End,
                                    W::LoadingDollAsset, W::Walk, W::EvaluateBegin}))
      << "the old show ends its turn and says End; the new one starts from its first doll";
  EXPECT_EQ(std::count(spawned.begin(), spawned.end(), "bella"), 0);
  EXPECT_EQ(LiveDolls(), 1);
}

TEST_F(DirectorTest, ADollThatCannotBeHadIsPassedOver) {
  director->BeginShow(InstaContestMode::Offline, Dolls({"missing", "anna"}));
  ASSERT_TRUE(RunUntil([&] { return Saw(W::EvaluateBegin); }));
  EXPECT_EQ(director->CurrentDoll().DollName(), "anna");
  director->RunSpeedCurrentDoll();
  ASSERT_TRUE(RunUntil([&] { return Saw(W::AllDollsWalkedOut); }));
  // The missing doll leaves a single LoadingDollAsset with no Walk or rating after it, and the
  // show goes on to the next doll.
  EXPECT_EQ(states, (std::vector<W>{W::LoadingDollAsset, W::LoadingDollAsset, W::Walk, W::EvaluateBegin,
                                    W::EvaluateEnd, W::End, W::AllDollsWalkedOut}));
  EXPECT_EQ(SideOfTurn(), 'L') << "the side does not change for a doll that did not walk";
}

}  // namespace
}  // namespace game::testing
