// The instant contest played through, headless, against the game-server double with its schedule set by
// the test: an online contest from the menu's button through the dressing, the podium show and the
// ratings to the result table and its stars; an offline contest from the photo screen; and a server that
// goes down in a phase, after which the player is back on the main menu with the game still playing.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "contests/instant/EvaluateDollPopUp.h"
#include "contests/instant/InstaContestMenuButtons.h"
#include "contests/instant/InstaContestOfflineManager.h"
#include "contests/instant/InstaContestOnlineManager.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "contests/instant/InstaContestViews.h"
#include "contests/instant/PodiumController.h"
#include "contests/instant/ResultTablePopUp.h"
#include "dressup/flow/UpButtonsController.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneDump.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/DollsStateController.h"
#include "menu/LoadingProgressPopUp.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "progression/ProgressController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;
using S = InstaContestStatus;
constexpr const char* kInstant = "/dress_impress.php";

class InstantContestE2eTest : public ServedDeviceTest<InstantContestE2eTest> {
 public:
  static constexpr const char* kSuite = "instant-e2e";

 protected:
  InstantContestE2eTest() : ServedDeviceTest(20) { DebugLog::SetEnable(true); }

  int64_t ServerNow() { return Server().NowMs() / 1000; }
  /// A sample doll's record as another player's device sends it.
  std::string DollText(std::size_t index, std::vector<Category> worn = {Category::dress}) {
    const auto& dolls = content_->Dolls();
    DollData doll(dolls[index % dolls.size()]);
    for (Category c : worn) doll.DollState().DollItems().insert_or_assign(c, SkeletonSlotState());
    return engine::ToJson(doll);
  }
  /// An online contest whose dressing opens now: `dressing` seconds to dress, then the voting.
  std::int32_t ScheduleNow(int dressing, int voting, int others) {
    const int64_t now = ServerNow();
    gameserver::InstantContestSlot slot;
    slot.dressingStart = now - 1;
    slot.dressingEnd = now + dressing;
    slot.votingStart = slot.dressingEnd + 1;
    slot.votingEnd = slot.votingStart + voting;
    slot.contestEnd = slot.votingEnd + 4;
    slot.themeNumber = 25;
    const std::int32_t id = Server().Instant().Schedule(slot);
    for (int i = 0; i < others; ++i) Server().Instant().AddEntry(id, DollText(i + 1), 2 * i, 40 * i);
    return id;
  }
  std::vector<gameserver::RecordedRequest> Requests(const std::string& path, const std::string& action = {}) {
    std::vector<gameserver::RecordedRequest> out;
    for (const auto& r : Server().Recorder().Requests()) {
      if (r.path != path) continue;
      if (action.empty()) {
        out.push_back(r);
        continue;
      }
      for (const auto& p : r.parts) {
        if (p.name == "action" && p.value == action) out.push_back(r);
      }
    }
    return out;
  }
  static std::string Field(const gameserver::RecordedRequest& r, const std::string& name) {
    for (const auto& p : r.parts) {
      if (p.name == name) return p.value;
    }
    return {};
  }

  static bool MenuAtRest(GameLaunch& game) { return game.MenuAtRest(); }
  static bool On(GameLaunch& game, ScreenNames screen) {
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == screen &&
           !game.Scene().root->IsMainDollAlreadyLoaded();
  }
  static InstaContestOnlineManager& Online(GameLaunch& game) { return *game.Scene().instantContest.online; }
  static InstaContestOfflineManager& Offline(GameLaunch& game) {
    return *game.Scene().instantContest.offline;
  }
  static std::vector<std::string> StatusLines(const engine::ScopedLogCapture& log,
                                              const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
    }
    return out;
  }
  template <class T>
  static T* Showing(GameLaunch& game) {
    for (T* p : game.Engine().scene().template FindObjectsOfType<T>()) {
      if (p->gameObject().activeInHierarchy()) return p;
    }
    return nullptr;
  }
  /// Rates every doll that comes on the podium with `stars` until `done`.
  static inline std::string lastTapError;
  static bool RateUntil(GameLaunch& game, int stars, const std::function<bool()>& done,
                        int* rated = nullptr) {
    return game.RunUntil([&] {
      if (done()) return true;
      EvaluateDollPopUp* popUp = Showing<EvaluateDollPopUp>(game);
      if (popUp != nullptr && popUp->SelectedStars != stars &&
          popUp->starButtons.size() >= static_cast<std::size_t>(stars)) {
        std::string error;
        if (game.Tap(popUp->starButtons[stars - 1]->gameObject(), error)) {
          if (rated != nullptr) ++*rated;
        } else {
          lastTapError = error;
        }
      }
      return false;
    });
  }

  /// The podium offers only the way home: there is no page to turn and nothing to complete.
  static void ExpectOnlyHomeOnTop(GameLaunch& game) {
    UpButtonsController& top = *game.Scene().dressUp.upButtons;
    game.RunFrames(2);
    EXPECT_TRUE(top.homeButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(top.completeButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(top.nextButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(top.prevButton->gameObject().activeInHierarchy());
  }
  /// The player taps the carousel's front doll: nothing is left over the menu to take the tap, and an
  /// ordinary game opens.
  static void ExpectATapOpensAGame(GameLaunch& game) {
    EXPECT_EQ(Showing<LoadingProgressPopUp>(game), nullptr) << "a loading pop-up outlived its screen";
    // What the tap meets first, for the message when it opens nothing.
    engine::PointerEventData at;
    at.position = {540, GameLaunch::kDesignHeight - 1150.0f};
    std::vector<engine::RaycastResult> hits;
    game.Engine().events().RaycastAll(at, hits);
    std::string met = hits.empty() || !hits.front().gameObject ? "nothing" : hits.front().gameObject->Path();
    std::string error;
    ASSERT_TRUE(game.Play("tap 540 1150\n", error)) << error;
    EXPECT_TRUE(game.RunUntil([&] {
      return On(game, ScreenNames::SkinCare) || On(game, ScreenNames::DressUp);
    })) << "the tap on the front doll opened no game; it met "
        << met;
  }

};

std::string Joined(const engine::ScopedLogCapture& log) {
  std::string out;
  for (const auto& line : log.Lines()) out += line.text + "\n";
  return out.size() > 6000 ? out.substr(out.size() - 6000) : out;
}

TEST_F(InstantContestE2eTest, AnOnlineContestRunsFromTheMenuButtonThroughThePodiumToTheResultAndItsStars) {
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
  const std::int32_t contestId = ScheduleNow(10, 30, 3);
  const int pointsBefore = game.Scene().progression.controller->CurrentProgress();

  std::string error;
  ASSERT_TRUE(game.Tap(game.Scene().menuButtons.instaContest.enter->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return Online(game).CurrentStatus() == S::SelectingDoll; })) << Joined(log);
  EXPECT_EQ(game.Scene().mainMenu->currentMode(), MenuMode::InstaContest);
  ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30));
  // The menu's cloud comes with the contest's group: the theme, and the call to choose a doll.
  const InstantContestClouds& clouds = game.Scene().instantContestClouds;
  ASSERT_NE(clouds.menuCloud, nullptr);
  ASSERT_TRUE(Online(game).CurrentTimeInfo().has_value());
  LocalizationManager& texts = *game.Scene().localization;
  std::string theme = texts.GetText("key.IC_ThemeTemplate");
  theme.replace(theme.find("{0}"), 3,
                texts.GetText(InstaContestMessageCloudTextsController::ThemeKey(
                    Online(game).CurrentTimeInfo()->ThemeId)));
  EXPECT_TRUE(clouds.menuCloud->gameObject().activeInHierarchy());
  EXPECT_EQ(clouds.menuCloud->_lineTop->text, theme);
  EXPECT_EQ(clouds.menuCloud->_lineBottom->text, texts.GetText("key.choose_your_style"));
  EXPECT_EQ(clouds.dressUpCloud->_canvasAlpha->alpha, 0) << "the dress-up cloud waits for the dressing";
  const std::string dressed =
      game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll()->uniqueName();
  ASSERT_TRUE(game.Play("tap 540 1150\n", error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::DressUp); }))
      << "the contest opens dress-up directly";
  EXPECT_EQ(Online(game).CurrentStatus(), S::Dressing);
  EXPECT_EQ(game.Scene().mainMenu->currentMode(), MenuMode::Default);
  // While she dresses, the dress-up screen's cloud shows the theme and counts down to the end of the
  // dressing, and the timeline's dressing bar runs over the dressing's time of day.
  EXPECT_EQ(clouds.dressUpCloud->_canvasAlpha->alpha, 1);
  EXPECT_EQ(clouds.dressUpCloud->_lineTop->text, theme);
  ASSERT_TRUE(game.RunUntil([&] { return clouds.dressUpCloud->_lineBottom->text.size() == 5; }));
  const std::string left = clouds.dressUpCloud->_lineBottom->text;
  EXPECT_TRUE(left[2] == ':' && left.rfind("00:", 0) == 0) << left << " of a dressing of ten seconds";
  EXPECT_EQ(clouds.dressUpTimeline->_canvasAlpha->alpha, 1);
  const engine::Slider& dressBar = *clouds.dressUpTimeline->timelineDress;
  EXPECT_LT(dressBar.minValue(), dressBar.maxValue());
  ASSERT_TRUE(game.RunUntil([&] { return dressBar.value() > dressBar.minValue(); }));
  EXPECT_LE(dressBar.value(), dressBar.maxValue());

  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::Podium); })) << Joined(log);
  ExpectOnlyHomeOnTop(game);
  ASSERT_TRUE(game.RunUntil([&] { return Online(game).CurrentStatus() == S::Voting; })) << Joined(log);
  int rated = 0;
  ASSERT_TRUE(RateUntil(
      game, 4, [&] { return Online(game).CurrentStatus() == S::Resulting; }, &rated))
      << Joined(log);
  EXPECT_GE(rated, 1) << "at least one doll walked and was rated " << lastTapError;
  ASSERT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::ICResultTable));
  ResultTablePopUp* table = Showing<ResultTablePopUp>(game);
  ASSERT_NE(table, nullptr);
  const auto& result = Online(game).CurrentResultTable()->ContestantsDolls;
  ASSERT_EQ(result.size(), 4u) << "the player and the three other entries";
  int myStars = 0;
  for (const auto& e : result) myStars += e.IsMe ? e.Stars : 0;
  ASSERT_GT(myStars, 0);
  game.RunFrames(150);  // the stars come two seconds after the table
  EXPECT_EQ(game.Scene().progression.controller->CurrentProgress(), pointsBefore + myStars) << Joined(log);
  EXPECT_EQ(ReadPreferences(options_)["rewarded_instacontest_id"], contestId);

  ASSERT_TRUE(game.RunUntil([&] { return Online(game).CurrentStatus() == S::Done; })) << Joined(log);
  EXPECT_TRUE(table->nextContestButton->gameObject().activeSelf())
      << "the next contest is offered once it is done";

  // What the server was told.
  const auto registered = Requests(kInstant, "register_doll");
  ASSERT_EQ(registered.size(), 1u);
  DollData sent;
  ASSERT_TRUE(engine::FromJson(Field(registered[0], "doll_text"), sent));
  EXPECT_EQ(sent.DollName(), dressed);
  EXPECT_FALSE(Field(registered[0], "hardware_id").empty());
  EXPECT_EQ(Requests(kInstant, "get_group_dolls").size(), 1u);
  EXPECT_EQ(Requests(kInstant, "get_results").size(), 1u);
  const auto votes = Requests(kInstant, "vote");
  ASSERT_GE(votes.size(), 1u);
  EXPECT_EQ(Field(votes[0], "vote_count"), "4");
  const auto entries = Server().Instant().Entries(contestId);
  bool votedForAnEntry = false;
  for (const auto& e : entries)
    votedForAnEntry |= std::to_string(e.participantId) == Field(votes[0], "voted_participant_id");
  EXPECT_TRUE(votedForAnEntry);
  EXPECT_EQ(
      StatusLines(log, "IC: "),
      (std::vector<std::string>{
          "Off -> WaitingUserActivity", "WaitingUserActivity -> SelectingDoll", "SelectingDoll -> Dressing",
          "Dressing -> SendDressingData", "SendDressingData -> RequestingDolls", "RequestingDolls -> Voting",
          "Voting -> RequestingResult", "RequestingResult -> Resulting", "Resulting -> Done"}));
  EXPECT_FALSE(log.Contains("podium screen is not in the game yet"));
}

TEST_F(InstantContestE2eTest, AnOfflineContestFromThePhotoScreenRanksThePlayerAgainstFourServerDolls) {
  for (int i = 0; i < 4; ++i) {
    Server().Instant().AddOfflineDoll(DollText(i + 1, {Category::dress, Category::hair}), 3 * i, 20 * i);
  }
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
  const int pointsBefore = game.Scene().progression.controller->CurrentProgress();
  std::string error;
  ASSERT_TRUE(game.Play("tap 540 1150\n", error)) << error;
  UpButtonsController& top = *game.Scene().dressUp.upButtons;
  for (int i = 0; i < 40 && !On(game, ScreenNames::ScreenShot); ++i) {
    game.RunUntil([&] {
      return top.nextButton->gameObject().activeInHierarchy() || On(game, ScreenNames::ScreenShot);
    });
    if (!On(game, ScreenNames::ScreenShot)) top.OnNextButtonClick();
    game.RunFrames(10);
  }
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::ScreenShot); }))
      << "the photo screen did not open";
  game.RunFrames(30);
  auto* play = game.Engine().scene().FindFirstObjectOfType<PlayICOfflineButton>(true);
  ASSERT_NE(play, nullptr);
  if (play->gameObject().activeInHierarchy()) {
    ASSERT_TRUE(game.Tap(play->gameObject(), error)) << error;
  } else {
    // The button shows only while the weekly contest runs; what it does is the same.
    PlayICOfflineButton::SaveCurrerntDollAndStartInstaContest().Forget();
  }
  // The show may start while the podium still loads; its first walk is heard from the moment the
  // podium's director exists.
  ASSERT_TRUE(game.RunUntil([&] {
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == ScreenNames::Podium &&
           game.Scene().podium.controller->Director() != nullptr;
  })) << Joined(log);
  PodiumDollsDirector* director = game.Scene().podium.controller->Director();
  bool walkStarted = false;
  const int listener = director->ChangedState.AddListener([&](PodiumWalkDollState s) {
    if (s == PodiumWalkDollState::Walk) walkStarted = true;
  });
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::Podium); })) << Joined(log);
  ExpectOnlyHomeOnTop(game);
  ASSERT_EQ(game.Scene().podium.controller->Director(), director);
  ASSERT_TRUE(game.RunUntil([&] { return Offline(game).CurrentStatus() == S::Voting; })) << Joined(log);
  const auto asked = Requests("/get_dolls.php");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(Field(asked[0], "limit"), "4");
  const auto& walking = Offline(game).CurrentPerformDolls()->ContestantsDolls;
  ASSERT_EQ(walking.size(), 5u);
  EXPECT_TRUE(walking[0].IsMe) << "the player's doll walks first";
  // The player's doll walks in with the rating under her; then three stars are lit.
  GoldenImages goldens =
      GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens");
  ASSERT_TRUE(game.RunUntil([&] { return walkStarted; }));
  director->ChangedState.RemoveListener(listener);
  game.RunFrames(40);
  std::shared_ptr<engine::Texture> frame = game.Frame();
  ASSERT_NE(frame, nullptr);
  GoldenResult golden = goldens.Check("podium-walk", *frame);
  EXPECT_TRUE(golden.ok) << golden.message;
  EvaluateDollPopUp* rating = Showing<EvaluateDollPopUp>(game);
  ASSERT_NE(rating, nullptr);
  ASSERT_TRUE(game.Tap(rating->starButtons[2]->gameObject(), error)) << error;
  EXPECT_EQ(rating->SelectedStars, 3);
  frame = game.Frame();
  ASSERT_NE(frame, nullptr);
  golden = goldens.Check("podium-rating", *frame);
  EXPECT_TRUE(golden.ok) << golden.message;
  // Rated, she walks off at once and the rating closes; the four server dolls follow.
  ASSERT_TRUE(game.RunUntil([&] { return director->CurrentDoll().Id() == 1; }));
  int rated = 0;
  ASSERT_TRUE(RateUntil(
      game, 5, [&] { return Offline(game).CurrentStatus() == S::Resulting; }, &rated))
      << Joined(log);
  EXPECT_EQ(rated, 4) << "each doll walks once and leaves when rated";
  ASSERT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::ICResultTable));
  ResultTablePopUp* table = Showing<ResultTablePopUp>(game);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->nextContestButton->gameObject().activeSelf()) << "offline there is no next contest";
  ASSERT_TRUE(game.RunUntil([&] {
    for (const auto& pedestal : table->pedestals) {
      const DollPreviewImageAndSpine* preview = pedestal->dollPreviewAndSpine.Get();
      if (preview->LoadingStatus != DollPreviewImageAndSpineLoadingStatus::ImageAndSpine) return false;
    }
    return true;
  })) << "the pedestals show their dolls";
  int myStars = 0;
  for (const auto& e : Offline(game).CurrentResultTable()->ContestantsDolls) myStars += e.IsMe ? e.Stars : 0;
  game.RunFrames(150);
  EXPECT_EQ(game.Scene().progression.controller->CurrentProgress(), pointsBefore + myStars);
  game.RunFrames(240);  // the award's overlay has played
  frame = game.Frame();
  ASSERT_NE(frame, nullptr);
  golden = goldens.Check("result-table", *frame);
  EXPECT_TRUE(golden.ok) << golden.message;
  EXPECT_EQ(StatusLines(log, "ICOffline[Offline]: "),
            (std::vector<std::string>{"Off -> WaitingUserActivity", "WaitingUserActivity -> SendDressingData",
                                      "SendDressingData -> RequestingDolls", "RequestingDolls -> Voting",
                                      "Voting -> RequestingResult", "RequestingResult -> Resulting"}));

  // Home from the podium: the contest is left and the menu is back.
  UpButtonsController& buttons = *game.Scene().dressUp.upButtons;
  buttons.OnHomeButtonClick().Forget();
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::MainMenu); }));
  EXPECT_EQ(Offline(game).CurrentStatus(), S::WaitingUserActivity);
  EXPECT_EQ(game.Scene().instantContest.switcher->CurrentMode(), InstaContestMode::Nothing);
  // Still playing: a tap on the front doll opens an ordinary game.
  ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30));
  ExpectATapOpensAGame(game);
}

// A server that goes down in any phase of the online contest puts the player back on the main menu,
// and the game goes on: the menu takes the next doll.
TEST_F(InstantContestE2eTest, AServerDownDuringAPhaseReturnsToTheMainMenu) {
  struct Case {
    const char* name;
    S failFrom;
  };
  const Case cases[] = {{"dressing", S::Dressing}, {"voting", S::Voting}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Server().Failures().Clear();
    GameLaunch game(options_);
    ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
    // One contest at a time on the double: the next case waits for the previous one to be over.
    const auto previous = Server().Instant().Announced(ServerNow());
    if (previous) {
      ASSERT_TRUE(game.RunUntil([&] { return ServerNow() >= previous->contestEnd; }));
    }
    ScheduleNow(6, 8, 2);
    std::string error;
    ASSERT_TRUE(game.Tap(game.Scene().menuButtons.instaContest.enter->gameObject(), error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return Online(game).CurrentStatus() == S::SelectingDoll; }));
    ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30));
    ASSERT_TRUE(game.Play("tap 540 1150\n", error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return Online(game).CurrentStatus() == c.failFrom; }));
    Server().FailEndpoint(kInstant, 503);
    ASSERT_TRUE(game.RunUntil([&] {
      return Online(game).CurrentStatus() == S::WaitingUserActivity && On(game, ScreenNames::MainMenu);
    })) << "status "
        << ToString(Online(game).CurrentStatus());
    EXPECT_FALSE(Online(game).LoopRunning());
    Server().Failures().Clear();
    // Still playing: a tap on the front doll opens an ordinary game.
    ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30));
    EXPECT_EQ(game.Scene().mainMenu->currentMode(), MenuMode::Default);
    ExpectATapOpensAGame(game);
  }
}

}  // namespace
}  // namespace game::e2e
