// The podium screen over an offline contest, with a stand-in doll loader the test lets finish: the
// loading pop-up of a slow doll lives as long as the podium is shown.

#include <gtest/gtest.h>

#include <algorithm>

#include "contests/instant/PodiumController.h"
#include "engine/async/FrameWait.h"
#include "foundation/screens/GameScreen.h"
#include "menu/LoadingProgressPopUp.h"
#include "tests/contests/instant/InstantFixture.h"

namespace game::testing {
namespace {

using S = InstaContestStatus;

// Hands out one loading pop-up and records what is opened and closed by name.
class LoadingPopUps final : public IPopUpManager {
 public:
  std::vector<std::string> calls;
  // Null until the fixture sets it; while it is null an open call is still recorded but answered
  // with nullptr.
  LoadingProgressPopUp* loading = nullptr;
  bool HasActivePopUps() const override { return false; }
  PopUp* OnCallPopUp(PopUpName name) override {
    // The call is recorded before the name is looked at, so a request for some other pop-up also
    // lands in the list, though it gets nullptr back.
    calls.push_back(std::string("open ") + PopUpNameText(name));
    if (name != PopUpName::LoadingProgress || loading == nullptr) return nullptr;
    loading->gameObject().SetActive(true);
    loading->Show();
    return loading;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName name) override {
    // Every close by name is recorded, even when the pop-up is already shut, so Count reveals a
    // second, superfluous close that the pop-up's own state would hide.
    calls.push_back(std::string("close ") + PopUpNameText(name));
    if (name == PopUpName::LoadingProgress && loading != nullptr) loading->Close();
  }
  bool IsShowingPopUp(PopUpName) const override { return false; }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

class PodiumTest : public InstantTest {
 protected:
  PodiumTest() {
    // The base fixture's pop-up manager leaves the bus before this one joins, so that
    // loadingPopUps takes its place in answering the podium's calls.
    EventBus::Unsubscribe(&popUps);
    EventBus::Subscribe(&loadingPopUps);
    engine::Scene& scene = engine.scene();
    engine::GameObject& popUpObject = scene.CreateGameObject("LoadingProgressPopUp");
    loadingPopUps.loading = &popUpObject.AddComponent<LoadingProgressPopUp>();
    popUpObject.SetActive(false);

    engine::GameObject& screenObject = scene.CreateGameObject("Podium");
    screen = &screenObject.AddComponent<GameScreen>();
    screen->screenName = ScreenNames::Podium;
    engine::GameObject& walk = scene.CreateGameObject("Walk", &screenObject.transform());
    engine::GameObject& dollParent = scene.CreateGameObject("Dolls", &walk.transform());
    engine::GameObject& controllerObject =
        scene.CreateGameObject("PodiumController", &screenObject.transform());
    // The object stays switched off while the settings and the spawner are filled in, and goes on
    // at line's end of that setup, so the controller first becomes active with everything it
    // needs.
    controllerObject.SetActive(false);
    podium = &controllerObject.AddComponent<PodiumController>();
    podium->screenSettings = screen;
    podium->podiumSettings.Root = &walk;
    podium->podiumSettings.DollParent = &dollParent;
    podium->podiumSettings.WalkTime = 0.5f;
    podium->podiumSettings.StayTime = 0.5f;
    podium->directorServices.spawnDoll = [this](std::string name, engine::Transform* parent, ProgressReport)
        -> engine::Task<engine::Ref<engine::GameObject>> { return SlowSpawn(this, std::move(name), parent); };
    controllerObject.SetActive(true);

    root.doll = DollData("bella");
    // Four other contestants answer the offline contest's request for dolls; the player's own doll
    // comes from root.doll.
    server->standing["get_dolls"] = OkJson(ParticipantsReply({{301, DollText("anna"), 0, 0},
                                                              {302, DollText("cora"), 0, 0},
                                                              {303, DollText("dina"), 0, 0},
                                                              {304, DollText("emma"), 0, 0}}));
    InstaContestOfflineManager& off = MakeOffline();
    engine::GameObject& go = scene.CreateGameObject("InstaContestSwitchManagers");
    go.SetActive(false);
    auto& sw = go.AddComponent<InstaContestSwitchManagers>();
    sw.icMonoManagers = {engine::Ref<engine::Component>(&off)};
    go.SetActive(true);
    Frames(1);
  }

  // A doll whose assets arrive only when the test says so.
  static engine::Task<engine::Ref<engine::GameObject>> SlowSpawn(PodiumTest* t, std::string name,
                                                                 engine::Transform* parent) {
    // Counted before the wait, so spawns == 1 means that a load has begun and is hanging, not that
    // a doll exists.
    ++t->spawns;
    // Nothing sets release back to false within a test, so once it is true the loads of later
    // dolls no longer hang either.
    co_await engine::WaitUntil([t] { return t->release; });
    co_return engine::Ref<engine::GameObject>(&t->engine.scene().CreateGameObject(name, parent));
  }

  /// The game opens the podium: set up, then entered.
  void OpenPodium() {
    EnterInstaContest(InstaContestMode::Offline);
    podium->InitializeScreen();
    podium->PageChanger()->EnableScreen();
  }

  LoadingPopUps loadingPopUps;
  GameScreen* screen = nullptr;
  PodiumController* podium = nullptr;
  int spawns = 0;
  bool release = false;
};

TEST_F(PodiumTest, ASlowDollShowsTheLoadingPopUpUntilSheWalks) {
  OpenPodium();
  // Both conditions matter: the times measured below count from a moment when voting is on and the
  // first doll is already being loaded.
  ASSERT_TRUE(Until([&] { return offline->CurrentStatus() == S::Voting && spawns == 1; }));
  Seconds(0.3);
  EXPECT_EQ(loadingPopUps.Count("open LoadingProgress"), 0) << "a quick load shows nothing";
  // Together with the 0.3 seconds above this makes 0.8 seconds of loading, so the pop-up has to
  // open somewhere between those two marks.
  Seconds(0.5);
  EXPECT_EQ(loadingPopUps.Count("open LoadingProgress"), 1);
  EXPECT_TRUE(loadingPopUps.loading->gameObject().activeSelf());
  release = true;
  ASSERT_TRUE(Until([&] { return !loadingPopUps.loading->gameObject().activeSelf(); }, 10))
      << "the walk closes it";
  // Exactly one close is expected for the one open, although the contest has more dolls to come.
  EXPECT_EQ(loadingPopUps.Count("close LoadingProgress"), 1);
}

TEST_F(PodiumTest, LeavingThePodiumClosesTheLoadingPopUpOfTheDollStillLoading) {
  OpenPodium();
  ASSERT_TRUE(Until([&] { return offline->CurrentStatus() == S::Voting && spawns == 1; }));
  Seconds(1);
  ASSERT_TRUE(loadingPopUps.loading->gameObject().activeSelf());
  // The load is still held here because release is false, so the closing that follows can come
  // from leaving the screen but not from a finished load.
  podium->PageChanger()->DisableScreen();
  ASSERT_TRUE(Until([&] { return !loadingPopUps.loading->gameObject().activeSelf(); }, 3))
      << "the podium's loading pop-up outlived the podium";
  // Another screen's loading pop-up is the same one: the late end of the load leaves it alone.
  loadingPopUps.loading->gameObject().SetActive(true);
  release = true;
  Seconds(1);
  EXPECT_TRUE(loadingPopUps.loading->gameObject().activeSelf());
  // The count covers the whole test: the one close is that of leaving, and the load that ended
  // late has added none.
  EXPECT_EQ(loadingPopUps.Count("close LoadingProgress"), 1);
}

}  // namespace
}  // namespace game::testing
