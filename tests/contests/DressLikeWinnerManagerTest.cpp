// Dress like the winner: the example choice over the weekly contest's top looks, the new-day rule that
// keeps or replaces an example, the stars of a completion and what is stored.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/prefs/GameDataManager.h"
#include "app/state/ColorInHVS.h"
#include "contests/dresslike/DressLikeWinnerManager.h"
#include "contests/dresslike/DressLikeWinnerPopUp.h"
#include "dressup/copylook/DollStateComparer.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IDressLikeWinnerStatusListener.h"
#include "foundation/bus/IZTracker.h"
#include "tests/support/TempFolder.h"
#include "tests/support/NoBackup.h"

namespace game::testing {
namespace {

// SkeletonSlotState is constructed from this local type. The tests leave SlotsList empty, so two
// worn items differ by ID and category alone.
struct ItemId {
  struct NoSlot {
    int NumberColor = 0;
    const ColorInHVS* Color = nullptr;
  };
  int ID = 0;
  std::vector<NoSlot> SlotsList;
};

// insert_or_assign replaces what the category already holds, where a plain insert would silently
// keep the old item.
void Wear(DollState& state, Category category, int id) {
  state.DollItems().insert_or_assign(category, SkeletonSlotState(ItemId{id, {}}));
}

// One object subscribed to the bus under both interfaces. It keeps what the tests check and drops
// custom events and doll clicks. The records pile up across the cases of one test, so looping
// tests clear them or build their expectations around that.
class Listener final : public IDressLikeWinnerStatusListener, public IZTracker {
 public:
  void OnStatusChanged(bool isOn) override { statuses.push_back(isOn); }
  void OnCurrentValuesChanged() override { ++valuesChanged; }
  void SendCustomEvent(const std::string&, const ZTrackerParams*) override {}
  void SendButtonClick(const std::string& id) override { clicks.push_back(id); }
  void SendDollClick(const std::string&, EventPlace) override {}
  // The parameters are copied, so the record stays valid after the caller's object is gone. A null
  // pointer is stored as an empty parameter set.
  void SendCompletedAction(const std::string& action, const ZTrackerParams* params) override {
    actions.emplace_back(action, params != nullptr ? *params : ZTrackerParams{});
  }
  std::vector<bool> statuses;
  int valuesChanged = 0;
  std::vector<std::pair<std::string, ZTrackerParams>> actions;
  std::vector<std::string> clicks;
};

/// How a scripted picture address answers.
enum class Answer { Example, NoRecord, Fails };

// A test scripts the manager through top, pendingTop and answers, then reads what happened from
// tried, textures, topCalls, listener and the stored preferences. Unless pendingTop is set, the
// scripted sources return finished tasks, so a whole choice completes inside Init and can be
// checked without running frames.
class DressLikeWinnerTest : public ::testing::Test {
 protected:
  // The bus is static and shared by all tests in the process, so it is emptied before this
  // listener joins. The fixed seed makes the random choice repeatable, yet the tests compare with
  // tried instead of relying on which look the seed picks.
  DressLikeWinnerTest() {
    EventBus::ResetForTests();
    gameData.Init();
    EventBus::Subscribe(&listener);
    engine::Random::InitState(7);
  }
  // The listener leaves the bus before it is destroyed. The scene is cleared here because engine
  // is the first member and so is destroyed last: a manager left in the scene would outlive the
  // clock and game data it points at.
  ~DressLikeWinnerTest() override {
    EventBus::Unsubscribe(&listener);
    engine.scene().Clear();
    EventBus::ResetForTests();
  }

  // Builds a manager on an object made inactive first, so its data, clock and both loaders are set
  // before the test calls Init itself. Repeated calls in one test give new managers over the same
  // stored preferences, as a relaunch of the game would.
  DressLikeWinnerManager& Make() {
    engine::GameObject& object = engine.scene().CreateGameObject("DressLikeWinner");
    object.SetActive(false);
    manager = &object.AddComponent<DressLikeWinnerManager>();
    manager->dressLikeWinnerData = &gameData.DressLikeWinnerData();
    manager->clock = &clock;
    // The lambda reads top and pendingTop when it is called, not when it is made, so a test can
    // change the list between two choices of the same manager.
    manager->topContestants = [this]() -> engine::Task<std::vector<std::string>> {
      ++topCalls;
      if (pendingTop) return WaitTop(pendingTop);
      return engine::Task<std::vector<std::string>>::FromResult(top);
    };
    manager->loadDollImage = [this](std::string url) -> engine::Task<Data::DollPreviewWithTextData> {
      tried.push_back(url);
      Data::DollPreviewWithTextData picture;
      // An address without an entry answers with an example, so tests script just the exceptions.
      // Checking count first keeps the lookup from adding entries to the map.
      const Answer answer = answers.count(url) != 0 ? answers[url] : Answer::Example;
      if (answer == Answer::Fails) {
        // The failure travels inside the task instead of being thrown from the call. It returns
        // before a texture is made, so a failing address gets no new entry in textures.
        return engine::Task<Data::DollPreviewWithTextData>::FromException(
            std::make_exception_ptr(std::runtime_error("Failed to load texture: 404")));
      }
      picture.Texture = engine::Texture::Create(4, 4, {255, 0, 0, 255}, url);
      picture.IsTextureNeedDestroy = true;
      // Sharing ownership here lets a test ask IsDestroyed after the manager has let the picture
      // go. A second load of the same address overwrites the entry.
      textures[url] = picture.Texture;
      if (answer == Answer::Example) {
        DollData example("doll_" + url.substr(url.size() - 1));
        Wear(example.DollState(), Category::dress, 3);
        picture.Data["dolldata"] = engine::ToJson(example);
      }
      return engine::Task<Data::DollPreviewWithTextData>::FromResult(std::move(picture));
    };
    return *manager;
  }
  // A separate coroutine, so the loader lambda can stay an ordinary function that returns either a
  // finished task or this waiting one. The source is taken by value, which keeps it alive in the
  // coroutine frame while the wait lasts.
  static engine::Task<std::vector<std::string>> WaitTop(
      std::shared_ptr<engine::CompletionSource<std::vector<std::string>>> source) {
    std::vector<std::string> got = co_await source->Task();
    co_return got;
  }
  // Writes the state an earlier day would leave: date, stars, last address and an outfit. The
  // shoes mark that outfit, so a test can tell a restored doll from a new, empty one. The used
  // list is not touched.
  void StoreYesterdayWith(int stars, const std::string& lastUrl) {
    DressLikeWinnerData& d = gameData.DressLikeWinnerData();
    d.SaveLastInitDate(clock.LocalNow().Date().AddDays(-1));
    d.SaveLastStarCount(stars);
    d.SaveLastExampleUrl(lastUrl);
    DollData mine("doll_b");
    Wear(mine.DollState(), Category::shoes, 7);
    d.SaveMyDoll(mine);
  }
  // The condition is never true, so the engine runs until the limit of n frames.
  void Frames(int n) {
    engine.RunUntil([] { return false; }, n);
  }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  TempFolder folder;
  // Yesterday and today are both derived from this clock, so a run that crosses midnight cannot
  // change the outcome.
  engine::ManualClock clock{engine::DateTime(2026, 3, 10, 9, 0, 0, 0, engine::DateTimeKind::Utc)};
  engine::Preferences prefs{folder / "prefs.json", clock};
  NoBackup remote;
  // Built from prefs, folder, remote and clock, so it has to be declared after all four: members
  // are constructed in declaration order and destroyed in reverse.
  GameDataManager gameData{prefs, folder.Path(), remote, clock};
  Listener listener;
  DressLikeWinnerManager* manager = nullptr;
  std::vector<std::string> top = {"http://s/pic/a", "http://s/pic/b", "http://s/pic/c"};
  std::shared_ptr<engine::CompletionSource<std::vector<std::string>>> pendingTop;
  std::map<std::string, Answer> answers;
  std::vector<std::string> tried;
  std::map<std::string, std::shared_ptr<engine::Texture>> textures;
  int topCalls = 0;
};

// Which look wins depends on the random choice, so the test requires that it came from top and
// compares the stored address, the used list and the manager's answer with the one address tried.
TEST_F(DressLikeWinnerTest, AFirstLaunchTakesATopLookAndStoresItsAddress) {
  DressLikeWinnerManager& m = Make();
  m.Init();
  ASSERT_TRUE(m.HasExample());
  ASSERT_EQ(tried.size(), 1u);
  EXPECT_EQ(m.LastExampleDollUrl(), tried[0]);
  EXPECT_NE(std::find(top.begin(), top.end(), tried[0]), top.end());
  EXPECT_EQ(prefs.GetString("DLW_LAST_EXAMPLE_URL"), tried[0]);
  EXPECT_EQ(gameData.DressLikeWinnerData().GetUsedExampleUrls(), std::vector<std::string>{tried[0]});
  EXPECT_EQ(gameData.DressLikeWinnerData().GetLastInitDate(), clock.LocalNow().Date());
  EXPECT_EQ(listener.statuses, std::vector<bool>{true});
  EXPECT_FALSE(m.InitializingDollInProgress());
  // The player's doll is a new record of the example's doll.
  std::shared_ptr<DollData> mine = m.PlayerDollData();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->DollName(), m.ExampleDollData().DollData->DollName());
  EXPECT_TRUE(mine->DollState().DollItems().empty());
}

// On a new day the example survives with 1 to 4 stars, while 0 and 5 bring another look. On the
// same day it stays whatever the stars, which the last two cases show with 5 and 0.
TEST_F(DressLikeWinnerTest, ANewDayKeepsAnExampleWithOneToFourStarsAndReplacesTheOthers) {
  struct Case {
    int stars;
    bool yesterday;
    bool kept;
  };
  for (Case c : {Case{0, true, false}, Case{1, true, true}, Case{3, true, true}, Case{4, true, true},
                 Case{5, true, false}, Case{5, false, true}, Case{0, false, true}}) {
    SCOPED_TRACE("stars " + std::to_string(c.stars) + (c.yesterday ? " yesterday" : " today"));
    tried.clear();
    StoreYesterdayWith(c.stars, "http://s/pic/b");
    // StoreYesterdayWith has just written yesterday's date, so the cases for today overwrite it
    // before Init reads it.
    if (!c.yesterday) gameData.DressLikeWinnerData().SaveLastInitDate(clock.LocalNow().Date());
    // With b already used, a replacement has to come from a or c, so the check that it differs
    // from b holds for any random pick.
    gameData.DressLikeWinnerData().SaveUsedExampleUrls({"http://s/pic/b"});
    DressLikeWinnerManager& m = Make();
    m.Init();
    ASSERT_TRUE(m.HasExample());
    if (c.kept) {
      EXPECT_EQ(tried, std::vector<std::string>{"http://s/pic/b"});
      EXPECT_EQ(m.LastSavedStars(), c.stars);
      ASSERT_NE(m.PlayerDollData(), nullptr);
      EXPECT_TRUE(m.PlayerDollData()->DollState().DollItems().contains(Category::shoes));
    } else {
      ASSERT_EQ(tried.size(), 1u);
      EXPECT_NE(tried[0], "http://s/pic/b") << "a used look comes back only once every look was used";
      EXPECT_EQ(m.LastSavedStars(), 0);
      // The default of -1 tells a stored 0 from a count that was never written.
      EXPECT_EQ(prefs.GetInt("DLW_LAST_STARS_COUNT", -1), 0);
      ASSERT_NE(m.PlayerDollData(), nullptr);
      EXPECT_TRUE(m.PlayerDollData()->DollState().DollItems().empty()) << "the old outfit is dropped";
    }
    EXPECT_EQ(gameData.DressLikeWinnerData().GetLastInitDate(), clock.LocalNow().Date());
    // The old manager goes and a frame runs before the next case builds its own, because the cases
    // share one scene and one store.
    engine.scene().Destroy(m.gameObject());
    Frames(1);
  }
}

// Two stars from yesterday are in the range that keeps an example, so b is tried first. It arrives
// without a record, the choice moves on to another look, and the outfit and stars saved for b are
// given up.
TEST_F(DressLikeWinnerTest, TheLastLookIsTriedFirstAndNotAgainAmongTheOthers) {
  StoreYesterdayWith(2, "http://s/pic/b");
  answers["http://s/pic/b"] = Answer::NoRecord;
  DressLikeWinnerManager& m = Make();
  m.Init();
  ASSERT_TRUE(m.HasExample());
  ASSERT_EQ(tried.size(), 2u);
  EXPECT_EQ(tried[0], "http://s/pic/b");
  EXPECT_NE(tried[1], "http://s/pic/b");
  // The saved outfit and stars belonged to the look that no longer loads.
  EXPECT_EQ(m.LastSavedStars(), 0);
  // The key has to match the stored spelling exactly, mixed case included. A key that was never
  // written would return "x" and fail the check.
  EXPECT_EQ(prefs.GetString("DLW_MY_DOll", "x"), "");
  EXPECT_EQ(m.LastExampleDollUrl(), tried[1]);
}

// Four choices run on one manager, and each part depends on the used list and last address left by
// the part before it, so the parts cannot be reordered or run alone.
TEST_F(DressLikeWinnerTest, ARejectedPictureIsDestroyedAndTheUsedListHoldsEachAddressOnce) {
  answers["http://s/pic/a"] = Answer::NoRecord;
  top = {"http://s/pic/a"};
  DressLikeWinnerManager& m = Make();
  m.Init();
  EXPECT_FALSE(m.HasExample());
  ASSERT_TRUE(textures.count("http://s/pic/a"));
  EXPECT_TRUE(textures["http://s/pic/a"]->IsDestroyed()) << "a picture without a record is let go";
  EXPECT_EQ(m.UsedUrls(), std::vector<std::string>{"http://s/pic/a"});
  EXPECT_TRUE(gameData.DressLikeWinnerData().GetUsedExampleUrls().empty())
      << "a failed look is used in memory only";

  // The rejected look is not tried again while others are left.
  tried.clear();
  answers["http://s/pic/b"] = Answer::Fails;
  top = {"http://s/pic/a", "http://s/pic/b", "http://s/pic/c"};
  engine::Task<void> second = m.InitExampleDoll();
  // The scripted sources finish at once, so the task is complete on return and no frames are
  // needed before the checks.
  ASSERT_TRUE(second.IsCompleted());
  ASSERT_TRUE(m.HasExample());
  EXPECT_EQ(m.LastExampleDollUrl(), "http://s/pic/c");
  // Whether b is tried before c depends on the random order, so the test makes no claim about b
  // and checks only that a was left out.
  EXPECT_EQ(std::count(tried.begin(), tried.end(), "http://s/pic/a"), 0);
  EXPECT_FALSE(textures["http://s/pic/c"]->IsDestroyed());
  const std::vector<std::string> kept = gameData.DressLikeWinnerData().GetUsedExampleUrls();
  EXPECT_EQ(kept.back(), "http://s/pic/c");
  EXPECT_EQ(kept.front(), "http://s/pic/a") << "the store takes the whole used list at a successful load";

  // The example chosen again: it is tried first, loads, and is still listed once.
  tried.clear();
  // The last address is now c, so c is tried first even though it is on the used list. That list
  // must not grow a second entry for it.
  engine::Task<void> third = m.InitExampleDoll();
  EXPECT_EQ(tried, std::vector<std::string>{"http://s/pic/c"});
  const std::vector<std::string> used = m.UsedUrls();
  EXPECT_EQ(std::count(used.begin(), used.end(), "http://s/pic/c"), 1);
  const std::vector<std::string> stored = gameData.DressLikeWinnerData().GetUsedExampleUrls();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "http://s/pic/c"), 1);
  // The loader put a new texture under this address during the third choice, so the newest one is
  // checked here: either the manager holds it or it has been destroyed. Anything else would be a
  // leaked picture.
  EXPECT_TRUE(textures["http://s/pic/c"]->IsDestroyed() ||
              m.ExampleDollData().Texture == textures["http://s/pic/c"]);

  // Every look used and no last one: they come round again in the server's order.
  tried.clear();
  // Clearing the script makes a loadable, since an address without an entry answers with an
  // example.
  answers.clear();
  top = {"http://s/pic/a", "http://s/pic/c"};
  // Both offered looks are on the used list by now, a by its rejection and c by its success.
  // InitExampleDoll would start with the last address, c, whereas UpdateExampleDoll goes to a, the
  // first in the list.
  engine::Task<void> fourth = m.UpdateExampleDoll();
  EXPECT_EQ(tried, std::vector<std::string>{"http://s/pic/a"});
  EXPECT_EQ(m.LastExampleDollUrl(), "http://s/pic/a");
}

// An empty list is a normal outcome and not a failure: listeners still get one status, false, and
// no picture is requested.
TEST_F(DressLikeWinnerTest, NoTopLooksMeansNoExample) {
  top.clear();
  DressLikeWinnerManager& m = Make();
  m.Init();
  EXPECT_FALSE(m.HasExample());
  EXPECT_EQ(listener.statuses, std::vector<bool>{false});
  EXPECT_EQ(m.PlayerDollData(), nullptr) << "no doll can be made without an example";
  EXPECT_TRUE(tried.empty());
}

// Both errors leave the manager without an example. What differs is the log: a cancellation stays
// quiet, while another exception is written as a failed choice.
TEST_F(DressLikeWinnerTest, ACancelledChoiceIsNoErrorAndAFailedOneIs) {
  struct Case {
    const char* what;
    std::exception_ptr error;
    bool logged;
  };
  const Case cases[] = {
      {"the game closing", std::make_exception_ptr(engine::OperationCanceledException()), false},
      {"the server failing", std::make_exception_ptr(std::runtime_error("no answer")), true},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the messages of one case out of the check of the next.
    engine::ScopedLogCapture log;
    DressLikeWinnerManager& m = Make();
    // Replaces the loader set by Make before Init uses it. Capturing c by reference is fine
    // because the cases array outlives the loop and the scene is cleared at the end of each pass.
    m.topContestants = [&c]() { return engine::Task<std::vector<std::string>>::FromException(c.error); };
    m.Init();
    Frames(2);
    EXPECT_FALSE(m.HasExample()) << c.what;
    EXPECT_EQ(log.Contains("the example choice failed"), c.logged) << c.what;
    engine.scene().Clear();
  }
}

TEST_F(DressLikeWinnerTest, AChoiceRequestedWhileOneRunsReturnsAtOnceWithoutAnEvent) {
  // The unresolved source holds the first choice open at the top looks request, which is the state
  // the second call has to meet.
  pendingTop = std::make_shared<engine::CompletionSource<std::vector<std::string>>>();
  DressLikeWinnerManager& m = Make();
  m.Init();
  EXPECT_TRUE(m.InitializingDollInProgress());
  engine::Task<void> second = m.InitExampleDoll();
  // The second call is complete while the first still waits, so it neither joins the running
  // choice nor asks for the list again, as topCalls shows.
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(topCalls, 1);
  // Resolving the source lets the waiting coroutine continue, and the frames give it time to
  // finish. The single status afterwards belongs to the first choice.
  pendingTop->TrySetResult(top);
  Frames(2);
  EXPECT_FALSE(m.InitializingDollInProgress());
  EXPECT_EQ(listener.statuses, std::vector<bool>{true});
}

// The award is the rise over the best, never below zero: best 1 and scanned 5 gives 4 and a new
// best of 5, while best 3 and scanned 2 gives 0 and leaves 3. A completion is reported only when
// something was awarded.
TEST_F(DressLikeWinnerTest, ACompletionAwardsOnlyTheImprovementAndKeepsTheBest) {
  struct Case {
    int best, scanned, award, bestAfter;
    bool reported;
  };
  for (Case c :
       {Case{3, 2, 0, 3, false}, Case{1, 5, 4, 5, true}, Case{0, 3, 3, 3, true}, Case{4, 4, 0, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.best) + " then " + std::to_string(c.scanned));
    listener.actions.clear();
    // Reset before Init, so the one change expected below is the total for the whole sequence and
    // not just for OnChallangeComplete.
    listener.valuesChanged = 0;
    DressLikeWinnerManager& m = Make();
    m.Init();
    m.SetLastSavedStars(c.best);
    m.SetDressedStarsCount(c.scanned);
    // Has to be asked before OnChallangeComplete, which clears the dressed stars and may raise the
    // best, and so would change the answer.
    EXPECT_EQ(m.GetDeltaFromLastSavedStarsCount(), c.award);
    m.OnChallangeComplete();
    EXPECT_EQ(m.LastSavedStars(), c.bestAfter);
    EXPECT_EQ(m.CurrentDressedStars(), 0);
    EXPECT_EQ(prefs.GetInt("DLW_LAST_STARS_COUNT", -1), c.bestAfter);
    EXPECT_EQ(listener.valuesChanged, 1);
    if (c.reported) {
      ASSERT_EQ(listener.actions.size(), 1u);
      EXPECT_EQ(listener.actions[0].first, "dresslikewinner");
      const ZTrackerParams expected = {
          {"stars", std::to_string(c.scanned)},
          {"doll", m.LastExampleDollUrl().substr(m.LastExampleDollUrl().rfind('/') + 1)}};
      EXPECT_EQ(listener.actions[0].second, expected);
    } else {
      EXPECT_TRUE(listener.actions.empty());
    }
    engine.scene().Destroy(m.gameObject());
    Frames(1);
  }
}

// Quitting saves the doll as it is dressed now, but leaves the best count at the 0 stored by Init
// and the dressed count at 4.
TEST_F(DressLikeWinnerTest, QuitStoresTheOutfitAndNothingElse) {
  DressLikeWinnerManager& m = Make();
  m.Init();
  Wear(m.PlayerDollData()->DollState(), Category::hat, 9);
  m.SetDressedStarsCount(4);
  m.OnChallangeQuit();
  std::optional<DollData> stored = gameData.DressLikeWinnerData().GetMyDoll();
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->DollState().DollItems().contains(Category::hat));
  EXPECT_EQ(prefs.GetInt("DLW_LAST_STARS_COUNT", -1), 0);
  EXPECT_EQ(m.CurrentDressedStars(), 4);
}

/// The pop-up's parts as the scene lays them out, without the preview widget (the picture is not drawn).
DressLikeWinnerPopUp& MakePopUp(engine::Scene& scene, DressLikeWinnerManager& manager) {
  engine::GameObject& root = scene.CreateGameObject("DressLikeWinnerPopUp");
  root.SetActive(false);
  auto button = [&](const char* name) {
    engine::GameObject& go = scene.CreateGameObject(name, &root.transform());
    go.AddComponent<engine::Button>();
    return &go.AddComponent<DefaultAnimatedButton>();
  };
  auto& popUp = root.AddComponent<DressLikeWinnerPopUp>();
  popUp.startButton = button("Start");
  popUp.replaceButton = button("Replace");
  popUp.nextButton = button("Next");
  popUp.closeButton = button("Close");
  engine::GameObject& row = scene.CreateGameObject("Stars", &root.transform());
  popUp.starsPanel = &row;
  auto on = engine::Sprite::Create(engine::Texture::Create(4, 4));
  auto off = engine::Sprite::Create(engine::Texture::Create(4, 4));
  // Five stars, one for each star that can be earned. They share the two sprites, and the row
  // order is the order in popUp.stars.
  for (int i = 0; i < 5; ++i) {
    engine::GameObject& starObject = scene.CreateGameObject("Star", &row.transform());
    auto& star = starObject.AddComponent<ResultStar>();
    star.starImage = &starObject.AddComponent<engine::Image>();
    star.activeSprite = on;
    star.inactiveSprite = off;
    popUp.stars.push_back(&star);
  }
  popUp.preloader = &scene.CreateGameObject("Preloader", &root.transform());
  popUp.manager = &manager;
  return popUp;
}

// No example offers Replace alone. With one, 0 stars offers Start, 3 offers Start and Replace, and
// 5 offers Next alone. The star row appears once there is a star to show.
TEST_F(DressLikeWinnerTest, ThePopUpOffersWhatTheBestStarsAllowAndNeverAStartWithoutAnExample) {
  struct Case {
    bool example;
    int stars;
    bool start, replace, next, panel;
  };
  for (Case c : {Case{false, 0, false, true, false, false}, Case{true, 0, true, false, false, false},
                 Case{true, 3, true, true, false, true}, Case{true, 5, false, false, true, true}}) {
    SCOPED_TRACE(std::string(c.example ? "example" : "no example") + " at " + std::to_string(c.stars));
    // An empty list is what makes Init end without an example. The list is refilled at the end of
    // the pass, since the later cases need one.
    if (!c.example) top.clear();
    DressLikeWinnerManager& m = Make();
    m.Init();
    ASSERT_EQ(m.HasExample(), c.example);
    m.SetLastSavedStars(c.stars);
    DressLikeWinnerPopUp& popUp = MakePopUp(engine.scene(), m);
    popUp.Show();
    EXPECT_EQ(popUp.startButton->gameObject().activeSelf(), c.start);
    EXPECT_EQ(popUp.replaceButton->gameObject().activeSelf(), c.replace);
    EXPECT_EQ(popUp.nextButton->gameObject().activeSelf(), c.next);
    EXPECT_EQ(popUp.starsPanel->activeSelf(), c.panel);
    int lit = 0;
    for (auto& star : popUp.stars) lit += star->IsActive() ? 1 : 0;
    EXPECT_EQ(lit, c.stars);
    // A start without an example opens nothing.
    popUp.OnStartButtonClicked();
    if (!c.example) {
      EXPECT_TRUE(popUp.gameObject().activeSelf());
      EXPECT_TRUE(listener.clicks.empty());
    }
    // The pop-up goes before the manager it points at.
    engine.scene().Destroy(popUp.gameObject());
    engine.scene().Destroy(m.gameObject());
    Frames(1);
    top = {"http://s/pic/a", "http://s/pic/b", "http://s/pic/c"};
  }
}

TEST_F(DressLikeWinnerTest, NextAtFiveStarsDropsTheExampleAndChoosesAnotherWithoutAnAdvertisement) {
  DressLikeWinnerManager& m = Make();
  m.Init();
  const std::string first = m.LastExampleDollUrl();
  m.SetLastSavedStars(5);
  DressLikeWinnerPopUp& popUp = MakePopUp(engine.scene(), m);
  popUp.Show();
  ASSERT_TRUE(popUp.nextButton->gameObject().activeSelf());
  // One capture spans both halves of the test. The absence of an advertisement therefore has to be
  // checked before the Replace click, which writes the request to the same log.
  engine::ScopedLogCapture log;
  popUp.OnNextButtonClicked();
  Frames(2);
  EXPECT_FALSE(popUp.UpdatingDollInProgress());
  EXPECT_EQ(listener.clicks, std::vector<std::string>{"dresslikewinner_replacedoll"});
  EXPECT_FALSE(log.Contains("advertisement")) << "the free replacement asks for no advertisement";
  // The first look is on the used list and two others are left, so the new one must differ
  // whatever the random pick.
  EXPECT_NE(m.LastExampleDollUrl(), first);
  EXPECT_EQ(m.LastSavedStars(), 0);
  EXPECT_EQ(popUp.StarCount(), 0);
  EXPECT_TRUE(popUp.startButton->gameObject().activeSelf());
  EXPECT_FALSE(popUp.nextButton->gameObject().activeSelf());
  EXPECT_FALSE(popUp.starsPanel->activeSelf());

  // Replace at 1..4 stars is the one that asks for an advertisement (not awaited).
  listener.clicks.clear();
  m.SetLastSavedStars(2);
  // The stars were set directly on the manager, so the pop-up is initialised again before the
  // click. The tracked id tells the two paths apart: the free one ends in "replacedoll", this one
  // in "replacedollads".
  popUp.Init();
  popUp.OnReplaceButtonClicked();
  Frames(2);
  EXPECT_EQ(listener.clicks, std::vector<std::string>{"dresslikewinner_replacedollads"});
  EXPECT_TRUE(log.Contains("advertisement request"));
}

TEST(CopyLookStarsTest, ScoresBecomeStarsByEachSourcesThresholds) {
  struct Case {
    float score;
    int winner, stickers;
  };
  for (Case c :
       {Case{0.1999f, 0, 0}, Case{0.2f, 1, 1}, Case{0.5f, 3, 3}, Case{0.749f, 4, 3}, Case{0.75f, 4, 4},
        Case{0.79f, 4, 4}, Case{0.8f, 5, 4}, Case{0.989f, 5, 4}, Case{0.99f, 5, 5}, Case{1.0f, 5, 5}}) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(GetStarsByScore(c.score, DressLikeWinnerManager::MATCH_THRESHOLD), c.winner);
    EXPECT_EQ(GetStarsByScore(c.score, {0.2f, 0.35f, 0.5f, 0.75f, 0.99f}), c.stickers);
  }
}

}  // namespace
}  // namespace game::testing
