/*
 * Build creates the scene objects, hands the test doubles to MainMenuController as services,
 * initialises it and runs frames until the start dolls have spawned. A test then drives the menu
 * through its methods or through Tap, moves time on with Frames, and reads what the doubles
 * recorded. Build has to come first, because the pointers to the settings, glide and menu are null
 * until then.
 */
#pragma once
// A headless engine with the main menu assembled the way the scene assembles it: settings, carousel
// parent, glide, button groups, loading circle and title, with test doubles for the content loader, the
// game opener, the event statuses and the tracker.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "foundation/bus/EventBus.h"
#include "menu/DollInMainMenu.h"
#include "menu/MainMenuController.h"
#include "menu/PointerClickHandler.h"
#include "tests/menu/TestLayout.h"

namespace game::testing {

/// Screen pixels to world: the screen centre is the world origin, 100 pixels a unit.
class FlatCamera final : public engine::ComponentT<FlatCamera>, public engine::IEventCamera {
 public:
  // The offsets are half of the 1080 by 1920 screen the fixture's engine is created with. Screen
  // point (740, 960) becomes world (2, 0), and ScreenOf(2) leads back to it.
  engine::Vec3 ScreenToWorldPoint(engine::Vec2 screen) const override {
    return {(screen.x - 540) / 100, (screen.y - 960) / 100, -10};
  }
  bool isEventCameraActive() const override { return isActiveAndEnabled(); }
  float eventCameraDepth() const override { return 0; }
};

/// A skeleton with the idle animation the carousel dolls play.
inline std::shared_ptr<const engine::SkeletonData> IdleSkeleton() {
  engine::SkeletonBuilder b;
  b.AddBone("root");
  // The single bone turns from 0 to 10 degrees over one second.
  b.AddAnimation("idle", 1.0f).Rotate("root", {{0, 0}, {1, 10}});
  return b.Build().data;
}

/// Spawns carousel dolls as the content loader does, after `delayFrames` frames; names in `failing` fail.
class FakeDollLoader final : public IMainMenuDollLoader {
 public:
  explicit FakeDollLoader(engine::Scene& scene) : scene_(scene) {}

  // The request is noted before the wait, so names that are still loading or about to fail are
  // listed too. A failing name throws after the delay, which brings the error to the caller
  // through the awaited task. The name is taken by value, so the coroutine still owns it after the
  // wait.
  engine::Task<engine::Ref<DollInMainMenu>> SpawnDollToMainMenu(std::string name, engine::Transform* parent) override {
    requests.push_back(name);
    co_await engine::DelayFrame(delayFrames);
    for (const auto& bad : failing) {
      if (bad == name) throw std::runtime_error("no bundle " + name);
    }
    co_return engine::Ref<DollInMainMenu>(&Make(name, parent));
  }
  // Spawns one doll after another, so three names with a delay of 2 take 6 frames. Neither failing
  // nor requests plays a part here.
  engine::Task<std::vector<engine::Ref<DollInMainMenu>>> SpawnLocalDollsInMainMenu(
      std::vector<std::string> names, engine::Transform* parent, engine::CancellationToken token) override {
    std::vector<engine::Ref<DollInMainMenu>> out;
    for (const std::string& name : names) {
      co_await engine::DelayFrame(delayFrames);
      // Checked after the wait and before the doll is made, so a cancelled load adds no further
      // doll but still returns those already spawned.
      if (token.IsCancellationRequested()) break;
      out.emplace_back(&Make(name, parent));
    }
    co_return out;
  }

  DollInMainMenu& Make(const std::string& name, engine::Transform* parent) {
    engine::GameObject& go = scene_.CreateGameObject(name + "MainMenu", parent);
    auto& skeleton = go.AddComponent<engine::SkeletonAnimation>();
    skeleton.skeletonData = IdleSkeleton();
    // Has to follow the assignment of the data it builds the skeleton from.
    skeleton.Initialize(true);
    auto& doll = go.AddComponent<DollInMainMenu>();
    doll.skeletonAnimation = &skeleton;
    doll.nameOnOtherLanguages = {{SystemLanguage::English, "Name of " + name}};
    // Gives the pointer raycaster something to hit: 2 by 4 units, which the flat camera shows as
    // 200 by 400 pixels.
    go.AddComponent<engine::BoxCollider2D>().SetSize({2, 4});
    go.AddComponent<PointerClickHandlerWithDoll>();
    return doll;
  }

  int delayFrames = 1;
  std::vector<std::string> failing;
  std::vector<std::string> requests;

 private:
  engine::Scene& scene_;
};

// Keeps each request to open a game and finishes without waiting, so a test can check the call
// right after a pick.
class RecordingGameOpener final : public IGameOpener {
 public:
  struct Call {
    std::string dollName;
    std::optional<MenuGameSceneSettings> settings;
  };
  engine::Task<void> OpenGame(std::string dollName, std::optional<MenuGameSceneSettings> settings) override {
    calls.push_back({dollName, settings});
    co_return;
  }
  std::vector<Call> calls;
};

// Tests change these fields directly; the menu picks up new values when its Init runs again. An
// empty contest status means there is none.
class FakeEventsStatus final : public IMainMenuEventsStatus {
 public:
  int DatingStatus() const override { return dating; }
  std::optional<int> InstaContestStatus() const override { return instaContest; }
  int dating = 0;
  std::optional<int> instaContest;
};

class RecordingTracker final : public IDollClickTracker {
 public:
  void SendDollClick(const std::string& dollName) override { clicks.push_back(dollName); }
  std::vector<std::string> clicks;
};

class MenuTest : public ::testing::Test {
 protected:
  // The bus is shared by the whole process, so it is cleared on both sides of a test; subscribers
  // left behind would otherwise hear the next test's events.
  void SetUp() override { EventBus::ResetForTests(); }
  void TearDown() override { EventBus::ResetForTests(); }

  /// Builds the menu with these start dolls and runs until they are in place.
  void Build(std::vector<std::string> startDolls, MainMenuSettings layout = TestLayout()) {
    engine::Scene& scene = engine.scene();
    // The camera turns screen points into world points and the raycaster finds colliders there, so
    // Tap depends on both.
    engine::GameObject& cameraObject = scene.CreateGameObject("Camera");
    cameraObject.AddComponent<FlatCamera>();
    cameraObject.AddComponent<engine::Physics2DRaycaster>();

    engine::GameObject& settingsObject = scene.CreateGameObject("MainMenu");
    settings = &settingsObject.AddComponent<Settings::MainMenuSettings>();
    settings->dollsLoadedOnStart = std::move(startDolls);
    settings->positionsSettings = AllShapes(layout);
    settings->parentDollsInInspector = &scene.CreateGameObject("Dolls", &settingsObject.transform());

    // The placeholder gets a collider of the same size as a loaded doll and the same click
    // handler, so it can be tapped like one.
    engine::GameObject& placeholder = scene.CreateTemplate("LoadedDoll");
    auto& spinner = placeholder.AddComponent<engine::SpriteRenderer>();
    spinner.SetEnabled(false);
    auto& loaded = placeholder.AddComponent<LoadedDoll>();
    loaded.spriteRenderer = &spinner;
    placeholder.AddComponent<engine::BoxCollider2D>().SetSize({2, 4});
    placeholder.AddComponent<PointerClickHandlerWithDoll>();
    settings->loadedDoll = &loaded;

    // The order here fixes the indices of views, which the settings below and the tests rely on.
    for (const char* group : {"Default", "Dating", "Contest"}) {
      engine::GameObject& root = scene.CreateGameObject(group, &settingsObject.transform());
      engine::GameObject& top = scene.CreateGameObject("Top", &root.transform());
      // 700 and 800 are the rest heights that the mode tests expect a shown group to return to.
      top.transform().SetLocalPosition({0, 700, 0});
      engine::GameObject& bottom = scene.CreateGameObject("Bottom", &root.transform());
      bottom.transform().SetLocalPosition({0, 800, 0});
      // The parts are wired before the group's Awake reads their rest positions.
      root.SetActive(false);
      auto& view = root.AddComponent<MainMenuViewRoot>();
      view.topPart = &top;
      view.bottomPart = &bottom;
      root.SetActive(true);
      views.push_back(&view);
    }
    settings->uiSettingsMainMenu.defaultMainMenuViewRoot = views[0];
    settings->uiSettingsMainMenu.datingMainMenuViewRoot = views[1];
    settings->uiSettingsMainMenu.instaContestMainMenuViewRoot = views[2];

    engine::GameObject& circleObject = scene.CreateGameObject("LoadingCircle", &settingsObject.transform());
    auto& circlePicture = circleObject.AddComponent<engine::SpriteRenderer>();
    circlePicture.SetEnabled(false);
    auto& circle = circleObject.AddComponent<LoadingCircle>();
    circle.spriteRenderer = &circlePicture;
    settings->loadingCircle = &circle;

    glide = &settingsObject.AddComponent<MoveMoveCoroutineController>();
    // The lambda reads randomOffset when the roll happens, so a test can set it before Build or
    // change it later. A range starting at 5 with an offset of 2 gives 7.
    glide->SetRandom([this](int min, int max) {
      rolls.emplace_back(min, max);
      return min + randomOffset;
    });
    menu = &settingsObject.AddComponent<MainMenuController>();
    menu->mainMenuSettings = settings;
    menu->moveMoveCoroutineController = glide;
    // The settings, the glide and the services are all set before InitializeComponents, which
    // starts the menu with them.
    menu->SetServices({&loader, &opener, &statuses, &tracker});
    menu->InitializeComponents();
    // Spawning is spread over frames, so the engine runs until the carousel reports all its local
    // dolls. ASSERT works here because Build returns void; it leaves Build, not the calling test.
    ASSERT_TRUE(engine.RunUntil([&] { return menu->dollsStateController()->AllLocalDollsSpawned(); }, 120));
    engine.Tick(1.0 / 60);  // the layout joins the bus a frame after the carousel
  }

  DollsStateController& dolls() { return *menu->dollsStateController(); }
  ICreatedDollsController& ring() { return dolls().createdDollsController(); }
  // at() throws when the index is outside the doll list.
  IDollInMainMenu* Doll(int listIndex) { return dolls().dollsList().DollsInMainMenu().at(listIndex); }
  float X(IDollInMainMenu* doll) { return TransformOf(*doll).position().x; }
  // One frame is 1/60 s, so 15 frames make a quarter of a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  /// Screen pixels of a world x on the carousel's line (y = 0).
  static engine::Vec2 ScreenOf(float worldX) { return {540 + worldX * 100, 960}; }
  // Press and release happen at the same point with no frame between them, so the pointer does not
  // move. The tick afterwards lets the menu react.
  void Tap(engine::Vec2 at) {
    engine.events().PointerDown(at);
    engine.events().PointerUp(at);
    engine.Tick(1.0 / 60);
  }

  // Declared before the loader, whose initialiser needs the scene; members are constructed in the
  // order of their declaration.
  engine::Engine engine{engine::EngineOptions{1080, 1920, false, true}};
  FakeDollLoader loader{engine.scene()};
  RecordingGameOpener opener;
  FakeEventsStatus statuses;
  RecordingTracker tracker;
  /// The start roll draws min + randomOffset and records the range it was asked for.
  int randomOffset = 0;
  std::vector<std::pair<int, int>> rolls;
  // These pointers refer to components owned by the scene and are filled in by Build.
  Settings::MainMenuSettings* settings = nullptr;
  MoveMoveCoroutineController* glide = nullptr;
  MainMenuController* menu = nullptr;
  std::vector<MainMenuViewRoot*> views;
};

}  // namespace game::testing
