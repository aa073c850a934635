// The weekly contest played through, headless, against the game-server double: an entry sent from the
// photo screen (and one whose upload fails first), an entry uploaded with its token, a full vote round in the
// active phase, the leaderboard, the reward pet of a contest the player entered once the contest has moved
// on, and a contest server that is down or talks nonsense.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "app/saves/DollPreviewService.h"
#include "app/saves/SaveManager.h"
#include "contests/weekly/ChooseDollPopUp.h"
#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestManager.h"
#include "contests/weekly/ContestPopUp.h"
#include "contests/weekly/DollDetailViewer.h"
#include "contests/weekly/GiveContestRewardPopUp.h"
#include "contests/weekly/TimePanel.h"
#include "dressup/flow/UpButtonsController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneDump.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/photo/ContestButtonControllers.h"
#include "menu/preview/DollUIPlaceholders.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "progression/ProgressController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"
#include "tools/gameserver/ContestToken.h"
#include "tools/gameserver/ServerSecrets.h"
#include "tools/gameserver/WeeklyContestControl.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;
// The contest's calls share this one address and are told apart by their request_type part: "2"
// uploads an entry and "3" casts a vote.
constexpr const char* kContest = "/fashion_contest.php";

// The double and its contest belong to the suite, not to one test, and the base clears only the
// request log and the failures. A test that depends on a phase or on the number of entries must
// therefore first move to a fresh contest, and do so before it launches the game, which loads the
// contest's status and contestants at start-up.
class WeeklyContestE2eTest : public ServedDeviceTest<WeeklyContestE2eTest> {
 public:
  static constexpr const char* kSuite = "weekly-e2e";

 protected:
  WeeklyContestE2eTest() : ServedDeviceTest(20) {}

  gameserver::WeeklyPhaseState Phase() { return Server().Weekly().Phase(Server().NowMs()); }
  void NextPhase() { gameserver::WeeklyContestControl(Server().Weekly()).NextPhase(Server().NowMs()); }
  /// Moves the double to a contest that takes entries and has `others` entries of other players.
  std::int32_t FreshContestInPreparation(int others) {
    // The phases alternate, so from an active contest one extra step leads to the next one's
    // preparation. Two steps then pass through its active phase into a contest nobody has used: A
    // active, B preparing, B active, C preparing. From A preparing the two steps give A active, B
    // preparing.
    if (Phase().phase == gameserver::WeeklyPhase::Active) NextPhase();
    NextPhase();
    NextPhase();
    const std::int32_t id = Phase().contestId;
    const auto pictures = gameserver::WeeklyContestControl::ReadPictures(content_->HostDir() + "/contest");
    EXPECT_FALSE(pictures.empty());
    gameserver::WeeklyContestControl(Server().Weekly()).SeedContestants(id, pictures, others);
    return id;
  }

  static ContestManager& Manager(GameLaunch& game) { return *game.Scene().weeklyContest.manager; }
  // Needs answers from the contest server, so a test whose server fails from the start must wait
  // on AllWasLoaded alone.
  static bool Started(GameLaunch& game) {
    return game.AllWasLoaded() && Manager(game).ContestData().StatusLoaded() &&
           Manager(game).ContestData().ContestantsLoaded();
  }
  static ContestPopUp& PopUp(GameLaunch& game) { return *game.Scene().weeklyContestPopUps.contest; }
  /// Taps `target` (a leaderboard row or a pedestal) and checks that the detail viewer shows her: her
  /// likes as the server counts them and her live doll; then closes it with its button.
  void SeeHerInDetail(GameLaunch& game, std::int32_t contestId, engine::GameObject& target, int participantId,
                      DollDetailViewer& viewer) {
    std::string error;
    // An assertion in a helper returns from that helper alone. A caller whose next steps rest on
    // the result has to ask HasFatalFailure afterwards.
    ASSERT_TRUE(game.Tap(target, error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return viewer.IsShowing(); }));
    const auto entries = Server().Weekly().Contestants(contestId);
    const auto her = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& e) { return e.participantId == participantId; });
    ASSERT_NE(her, entries.end());
    EXPECT_EQ(viewer.likesCount.Get()->Text->text, std::to_string(her->score));
    // Her picture carries her record: the viewer builds her live doll.
    DollPreviewImageAndSpine& doll = *viewer.dollPreviewAndSpine.Get();
    // Both must hold: the status reports that picture and live doll are there, and the spinner's
    // end that nothing is still loading over them.
    ASSERT_TRUE(game.RunUntil([&] {
      return doll.LoadingStatus == DollPreviewImageAndSpineLoadingStatus::ImageAndSpine && !doll.Spinning();
    }));
    ASSERT_TRUE(game.Tap(viewer.closeButton.Get()->gameObject(), error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return !viewer.IsShowing(); }));
  }
  // Goes through the menu's own button, so the main menu must be in front. It returns once the
  // pop-up manager reports the pop-up; the panels inside may still be loading, and callers wait
  // for the one they need.
  void OpenContest(GameLaunch& game) {
    std::string error;
    ASSERT_TRUE(game.Tap(game.Scene().menuButtons.contest->gameObject(), error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().popUps->IsShowingPopUp(PopUpName::Contest); }));
  }
  // Keeps requests the double refused as well, in the log's order, so a failed upload and its
  // retry come out as entries 0 and 1.
  std::vector<gameserver::RecordedRequest> ContestRequests(const std::string& type) {
    std::vector<gameserver::RecordedRequest> out;
    for (const auto& r : Server().Recorder().Requests()) {
      if (r.path != kContest) continue;
      for (const auto& p : r.parts) {
        if (p.name == "request_type" && p.value == type) out.push_back(r);
      }
    }
    return out;
  }
  static bool On(GameLaunch& game, ScreenNames screen) {
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == screen;
  }
  /// Taps the carousel's front doll and pages on with the next button, through the care and dress-up
  /// screens, to the photo screen, where the send button shows while the contest takes entries.
  /// Taps the carousel's front doll once the menu is at rest; her game opens on the care or dress-up screen.
  static void OpenFrontDoll(GameLaunch& game) {
    ASSERT_TRUE(game.RunUntilSteady(
        [&] {
          // The order of the && chain matters: the controller is tested for null before its dolls
          // are asked for, and the carousel must have stopped moving because the tap below goes to
          // a fixed point.
          DollsStateController* dolls = game.Scene().mainMenu->dollsStateController();
          return game.AllWasLoaded() && dolls != nullptr &&
                 dolls->createdDollsController().MainDoll() != nullptr &&
                 !game.Scene().mainMenu->moveMoveCoroutineController->isStartNow();
        },
        30))
        << game.StartupError();
    std::string error;
    // Hits whatever stands at this point, which is the front doll only while the carousel rests.
    ASSERT_TRUE(game.Play("tap 540 1150\n", error)) << error;
    ASSERT_TRUE(game.RunUntil([&] {
      // Which of the two screens opens is up to the game, so either is taken.
      return (On(game, ScreenNames::SkinCare) || On(game, ScreenNames::DressUp)) &&
             !game.Scene().root->IsMainDollAlreadyLoaded();
    })) << "the game did not open";
  }
  static void DressTheFrontDollUpToThePhoto(GameLaunch& game) {
    OpenFrontDoll(game);
    // Without this the loop below could spend up to 60 waits of five seconds, five minutes in all,
    // on a game that never opened.
    if (::testing::Test::HasFatalFailure()) return;
    UpButtonsController& top = *game.Scene().dressUp.upButtons;
    // Each pass waits up to five seconds for the next button, clicks it if it came, and runs ten
    // frames for the screen to change. A pass without a button is no failure; what counts is the
    // screen reached, asserted after the loop.
    for (int i = 0; i < 60 && !On(game, ScreenNames::ScreenShot); ++i) {
      if (game.RunUntil([&] { return top.nextButton->gameObject().activeInHierarchy(); },
                        std::chrono::seconds(5)))
        top.OnNextButtonClick();
      game.RunFrames(10);
    }
    ASSERT_TRUE(On(game, ScreenNames::ScreenShot));
  }
  static engine::GameObject& SendButton(GameLaunch& game) {
    return *game.Scene().photo.controller->sendDollButtonController.Get()->sendDollButton.Get();
  }
  static ChooseDollPopUp& Entry(GameLaunch& game) { return *game.Scene().weeklyContestPopUps.choose; }
  /// Opens the entry pop-up from the photo screen's send button.
  static void OpenEntry(GameLaunch& game) {
    // Needs a contest in preparation, since in another phase the button stays hidden and the wait
    // runs out.
    ASSERT_TRUE(game.RunUntil([&] { return SendButton(game).activeInHierarchy(); }));
    std::string error;
    ASSERT_TRUE(game.Tap(SendButton(game), error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().popUps->IsShowingPopUp(PopUpName::ChooseDoll); }));
    // The manager's word is not enough: the pop-up's object must be active before its button can
    // be tapped.
    ASSERT_TRUE(game.RunUntil([&] { return Entry(game).gameObject().activeInHierarchy(); }));
  }
  static void TapSend(GameLaunch& game) {
    std::string error;
    // Waiting for the button also makes the helper fit for a retry, when a first send has only
    // just ended.
    ASSERT_TRUE(game.RunUntil([&] { return Entry(game).sendButton.Get()->interactable(); }));
    ASSERT_TRUE(game.Tap(Entry(game).sendButton.Get()->gameObject(), error)) << error;
  }
  static int Stars(GameLaunch& game) { return game.Scene().progression.controller->CurrentProgress(); }
  // Opens the device's stored data anew, so a test sees what was saved and not what the running
  // game holds. The manager is handed the preferences kept in prefs_, and a second call replaces
  // them: let go of an earlier manager first.
  std::unique_ptr<GameDataManager> StoredData() {
    prefs_ = std::make_unique<engine::Preferences>(options_.paths.preferencesFile, clock_);
    return std::make_unique<GameDataManager>(*prefs_, options_.paths.persistentData, backup_, clock_);
  }

  // Declared ahead of prefs_, which is built on it, so that it is destroyed after it.
  engine::SystemClock clock_;
  RemoteItemsBackup backup_;
  std::unique_ptr<engine::Preferences> prefs_;
};

TEST_F(WeeklyContestE2eTest, AnEntryGoesUpWithItsFiveSectionsAndTokenAndTheEntryPanelShowsTheSentDoll) {
  const std::int32_t contestId = FreshContestInPreparation(3);
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  const auto pictures = gameserver::WeeklyContestControl::ReadPictures(content_->HostDir() + "/contest");
  // Built by hand from a served contest picture and the first sample doll and given straight to
  // the manager, so this test covers the upload without the photo screen or the entry pop-up.
  Data::DollPreviewWithDollData entry;
  entry.Texture = engine::Texture::FromImage(
      std::span(reinterpret_cast<const std::uint8_t*>(pictures[0].data()), pictures[0].size()));
  ASSERT_NE(entry.Texture, nullptr);
  entry.DollData = DollData(content_->Dolls().front());
  // The call hands back a task, and running frames is what lets it finish. Its result is the
  // contest's id as text.
  auto sent = Manager(game).SendDoll(entry);
  ASSERT_TRUE(game.RunUntil([&] { return sent.IsCompleted(); }));
  EXPECT_EQ(sent.GetResult(), std::to_string(contestId));

  const auto uploads = ContestRequests("2");
  ASSERT_EQ(uploads.size(), 1u);
  const auto& parts = uploads[0].parts;
  ASSERT_EQ(parts.size(), 5u);
  const char* names[] = {"request_type", "user_id", "image_data", "code", "user_level"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(parts[i].name, names[i]);
  EXPECT_EQ(parts[2].fileName, "dollimage.png");
  // The token is worked out over the picture bytes as they arrived, so anything that changes the
  // bytes after the game has computed it breaks this match.
  EXPECT_EQ(parts[3].value, *gameserver::ContestToken::Compute(
                                gameserver::ServerSecrets::FromBuild().contestSalt, parts[2].value));
  const auto entries = Saves::Preview::DollPreviewService::GetDataFromPreview(
      std::span(reinterpret_cast<const std::uint8_t*>(parts[2].value.data()), parts[2].value.size()));
  EXPECT_TRUE(entries.count("dolldata"));

  const engine::Json prefs = ReadPreferences(options_);
  ASSERT_TRUE(prefs.contains("ContestManagerState"));
  // The state is a JSON text kept as a string within the preferences' JSON, so it needs a second
  // parse.
  const auto state = engine::ParseJson(prefs["ContestManagerState"].get<std::string>());
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["ContestId"], contestId);
  EXPECT_NE((*state)["SendDollUrl"].get<std::string>().find("/contest_images/"), std::string::npos);
  EXPECT_EQ(prefs["PENDING_REWARD_CONTEST_ID"], contestId);

  OpenContest(game);
  ChooseDollPanel& panel = *PopUp(game).chooseDollPanel.Get();
  ASSERT_TRUE(game.RunUntil([&] { return panel.dollImage.Get()->enabled(); }))
      << "url '" << panel.CurrentImageUrl() << "' registered '" << panel.RequaredImageName() << "' held "
      << game.Scene().weeklyContest.images->HeldCount() << " downloads "
      << game.Scene().weeklyContest.images->DownloadCount();
  EXPECT_TRUE(panel.afterChooseDoll.Get()->activeSelf());
  EXPECT_FALSE(panel.beforeChooseDoll.Get()->activeSelf());
}

TEST_F(WeeklyContestE2eTest, TheSendButtonOfThePhotoScreenEntersTheDressedDollAndTheContestPopUpShowsHer) {
  const std::int32_t contestId = FreshContestInPreparation(3);
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  DressTheFrontDollUpToThePhoto(game);
  DollData* dressed = game.Scene().root->GetCurrentDollData();
  ASSERT_NE(dressed, nullptr);
  // Copied before sending, which takes the game back to the main menu; the later checks then do
  // not lean on the current doll.
  const std::string name = dressed->DollName();
  OpenEntry(game);
  ChooseDollPopUp& entry = Entry(game);
  ASSERT_NE(entry.DollPreview().Texture, nullptr);
  EXPECT_EQ(entry.DollPreview().Texture->Width(), 1024);
  EXPECT_TRUE(entry.dollImage.Get()->enabled());
  // Taken before the send because sending pays points. The upload's user_level must still equal
  // this number: starting from 0, the upload says 0 and the count afterwards is 2.
  const int starsBefore = Stars(game);
  TapSend(game);
  // The entry pop-up gives way to two things, the menu screen and the contest pop-up; the send
  // task may end later and is waited for separately.
  ASSERT_TRUE(game.RunUntil([&] {
    return On(game, ScreenNames::MainMenu) && game.Scene().popUps->IsShowingPopUp(PopUpName::Contest);
  }));
  EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::ChooseDoll));
  ASSERT_TRUE(game.RunUntil([&] { return entry.SendTask().IsCompleted(); }));

  // The upload: its five sections in order, the token over the bytes sent, the doll's record inside.
  const auto uploads = ContestRequests("2");
  ASSERT_EQ(uploads.size(), 1u);
  const auto& parts = uploads[0].parts;
  ASSERT_EQ(parts.size(), 5u);
  const char* names[] = {"request_type", "user_id", "image_data", "code", "user_level"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(parts[i].name, names[i]);
  EXPECT_EQ(parts[3].value, *gameserver::ContestToken::Compute(
                                gameserver::ServerSecrets::FromBuild().contestSalt, parts[2].value));
  EXPECT_EQ(parts[4].value, std::to_string(starsBefore));
  const auto sentEntries = Saves::Preview::DollPreviewService::GetDataFromPreview(
      std::span(reinterpret_cast<const std::uint8_t*>(parts[2].value.data()), parts[2].value.size()));
  ASSERT_TRUE(sentEntries.count("dolldata"));
  EXPECT_NE(sentEntries.at("dolldata").find(name), std::string::npos);
  // Three seeded entries and hers.
  ASSERT_EQ(Server().Weekly().Contestants(contestId).size(), 4u);

  // Two star points for a first entry; the doll is kept with her preview; the entry panel shows her.
  EXPECT_EQ(Stars(game), starsBefore + 2);
  ASSERT_EQ(Saves::SaveManager::Instance()->GetAllDolls().size(), 1u);
  EXPECT_EQ(Saves::SaveManager::Instance()->GetAllDolls().begin()->second.DollName(), name);
  ChooseDollPanel& panel = *PopUp(game).chooseDollPanel.Get();
  ASSERT_TRUE(game.RunUntil([&] { return panel.dollImage.Get()->enabled(); }));
  EXPECT_TRUE(panel.afterChooseDoll.Get()->activeSelf());
  EXPECT_EQ(panel.CurrentImageUrl(), Manager(game).GetSendedDollUrl());
  const engine::Json prefs = ReadPreferences(options_);
  EXPECT_EQ(prefs["PENDING_REWARD_CONTEST_ID"], contestId);
  // Kept as text, unlike the pending id above, which is a number.
  EXPECT_EQ(prefs["REWARDED_CONTEST_ID"].get<std::string>(), std::to_string(contestId));
}

TEST_F(WeeklyContestE2eTest, AFailedUploadKeepsThePopUpWithTheNoticeAndTheDollSavedAndItsRetryEntersHer) {
  FreshContestInPreparation(3);
  // Refuses one request only: an upload, action "2", on the contest's address. The game's other
  // contest calls go through, and so does the second upload, because the rule is spent by then.
  Server().Failures().Add({.path = kContest, .action = "2", .status = 500, .body = "down", .times = 1});
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  DressTheFrontDollUpToThePhoto(game);
  OpenEntry(game);
  ChooseDollPopUp& entry = Entry(game);
  const int starsBefore = Stars(game);
  TapSend(game);
  // Waits on the task, not on a pop-up, because after a failure the entry pop-up stays where it
  // is.
  ASSERT_TRUE(game.RunUntil([&] { return entry.SendTask().IsCompleted(); }));
  EXPECT_TRUE(entry.FailedToSend());
  EXPECT_TRUE(entry.failNotice.Get()->activeInHierarchy());
  EXPECT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::ChooseDoll));
  EXPECT_TRUE(On(game, ScreenNames::ScreenShot));
  EXPECT_TRUE(entry.sendButton.Get()->interactable());
  EXPECT_EQ(Manager(game).GetSendedDollUrl(), "");
  EXPECT_EQ(Stars(game), starsBefore + 1) << "the dressed doll's point only";
  EXPECT_EQ(Saves::SaveManager::Instance()->GetAllDolls().size(), 1u);

  // The retry sends the same picture, pays the entry's point and keeps one saved doll.
  TapSend(game);
  ASSERT_TRUE(game.RunUntil([&] { return game.Scene().popUps->IsShowingPopUp(PopUpName::Contest); }));
  ASSERT_TRUE(game.RunUntil([&] { return entry.SendTask().IsCompleted(); }));
  EXPECT_FALSE(entry.FailedToSend());
  const auto uploads = ContestRequests("2");
  ASSERT_EQ(uploads.size(), 2u);
  // Compares decoded pixels and not file bytes, as the picture files carry a doll's record besides
  // the image. A file that can't be decoded gives an empty list, so the first one is checked for
  // emptiness: two empty lists would compare equal.
  auto pixels = [](const std::string& png) {
    auto texture =
        engine::Texture::FromImage(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    return texture ? texture->GetPixels32() : std::vector<engine::Color32>{};
  };
  const auto first = pixels(uploads[0].parts[2].value);
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == pixels(uploads[1].parts[2].value)) << "the retry sends the same picture";
  EXPECT_NE(Manager(game).GetSendedDollUrl(), "");
  // Counted from before the first attempt: the failed send paid 1 and the retry only 1 more, so
  // the saved doll's point is not paid twice.
  EXPECT_EQ(Stars(game), starsBefore + 2);
  EXPECT_EQ(Saves::SaveManager::Instance()->GetAllDolls().size(), 1u);
}

TEST_F(WeeklyContestE2eTest,
       AFullVoteRoundInTheActivePhaseCountsSevenVotesAndShowsTheContinuePanelAndTheLeaderboard) {
  // Entries are seeded while the contest is in preparation; the step after it opens the vote on
  // the same contest.
  const std::int32_t contestId = FreshContestInPreparation(8);
  NextPhase();
  ASSERT_EQ(Phase().phase, gameserver::WeeklyPhase::Active);
  auto before = Server().Weekly().Contestants(contestId);
  const int scoresBefore =
      std::accumulate(before.begin(), before.end(), 0, [](int s, const auto& e) { return s + e.score; });

  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  OpenContest(game);
  VotePanel& vote = *PopUp(game).votePanel.Get();
  ASSERT_TRUE(game.RunUntil([&] { return vote.gameObject().activeInHierarchy(); }));
  // Counts from 1 so that round equals the vote count expected once its vote is in; the checks
  // below put the threshold at 7.
  for (int round = 1; round <= VotePanel::votesToContinueThreshold; ++round) {
    // A new pair has to be loaded and the previous vote finished, or the tap would fall on a
    // contestant who is being replaced.
    ASSERT_TRUE(game.RunUntil([&] {
      return vote.leftImage.Get()->IsContestantLoaded() && vote.rightImage.Get()->IsContestantLoaded() &&
             !vote.AlreadyVoted();
    })) << round;
    // A tap that lands while something passes over the screen (an overlay on its way out) is tapped
    // again, as a player would; the votes sent are counted below, so a tap never votes twice.
    auto voting = [&] { return vote.AlreadyVoted() || vote.CurrentVoteCount() == round; };
    // Up to five taps of five seconds each. The loop stops as soon as a vote is under way or
    // counted, so a slow vote is not tapped a second time.
    for (int attempt = 0; attempt < 5 && !voting(); ++attempt) {
      std::string error;
      ASSERT_TRUE(game.Tap(vote.leftImage.Get()->gameObject(), error)) << error;
      game.RunUntil(voting, std::chrono::seconds(5));
    }
    ASSERT_TRUE(game.RunUntil([&] { return vote.CurrentVoteCount() == round; }))
        << round << " voting " << vote.AlreadyVoted() << " votes sent " << ContestRequests("3").size();
  }
  EXPECT_TRUE(vote.continuePanel.Get()->gameObject().activeSelf());
  EXPECT_EQ(ContestRequests("3").size(), 7u);
  auto after = Server().Weekly().Contestants(contestId);
  const int scoresAfter =
      std::accumulate(after.begin(), after.end(), 0, [](int s, const auto& e) { return s + e.score; });
  // Whom the votes went to does not matter, since the sum over the contestants grows by one per
  // vote; a lost or doubled vote shows here even if the request count is right.
  EXPECT_EQ(scoresAfter - scoresBefore, 7);

  // The results button shows the standings.
  std::string error;
  engine::GameObject* results = nullptr;
  // Searches the panel's direct children only, so the button must stay directly under it.
  for (engine::Transform* child : vote.continuePanel.Get()->transform().children()) {
    if (child->gameObject().name() == "ResultsButton") results = &child->gameObject();
  }
  ASSERT_NE(results, nullptr);
  // The round's star plays its award over the screen first; the button answers once it has gone.
  Leaderboard& board = *PopUp(game).leaderboardPanel.Get();
  for (int attempt = 0; attempt < 20 && !board.gameObject().activeInHierarchy(); ++attempt) {
    ASSERT_TRUE(game.Tap(*results, error)) << error;
    game.RunFrames(30);
  }
  ASSERT_TRUE(board.gameObject().activeInHierarchy());
  ASSERT_TRUE(game.RunUntil([&] {
    const auto& rows = board.contestantListView.Get()->Rows();
    // The size is tested first because front() on an empty list is undefined.
    return rows.size() == 8 && rows.front().Get() != nullptr &&
           rows.front().Get()->dollImage.Get()->enabled();
  }));
  // The rows read by place, each with the rank her star points reach.
  int last = 0;
  std::set<std::string> ranks;
  ProgressController& progress = *game.Scene().progression.controller;
  for (const auto& row : board.contestantListView.Get()->Rows()) {
    const int id = row.Get()->ParticipantId();
    const auto& list = Manager(game).ContestData().contestants;
    // Rows are matched to the manager's data by participant id, so the check does not assume that
    // both lists have the same order.
    const auto it =
        std::find_if(list.begin(), list.end(), [id](const auto& c) { return c.participantId == id; });
    ASSERT_NE(it, list.end());
    // Not strictly greater, so contestants sharing a place pass.
    EXPECT_GE(it->Position, last);
    last = it->Position;
    ProgressStatusText* rank = row.Get()->progressStatusText.Get();
    ASSERT_NE(rank, nullptr);
    // The expected rank follows from dollstars, not from the votes her entry received.
    const ProgressStatus* expected = progress.GetProgressStatusByProgress(it->dollstars);
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(rank->gameObject().activeSelf());
    EXPECT_EQ(rank->status.TextKey, expected->TextKey) << it->dollstars;
    EXPECT_FALSE(rank->Text->text.empty());
    ranks.insert(rank->Text->text);
  }
  EXPECT_GE(ranks.size(), 2u) << "the seeded star points reach more than one rank";
}

TEST_F(WeeklyContestE2eTest, TheContestOfAnEntryOnceOverGivesItsPetWithTheRewardPopUp) {
  const std::int32_t entered = FreshContestInPreparation(4);
  // The served reward config names a pet for the entered contest.
  const std::string configFile = content_->HostDir() + "/config/contestConfig.json";
  // The config is edited on disk before the launch, so the game gets it from the double like the
  // rest of the content. The file belongs to the suite's content, and the added row stays for the
  // tests that follow.
  auto config = engine::ParseJson(*engine::Files::ReadAllText(configFile));
  ASSERT_TRUE(config);
  (*config)["contestRewards"].push_back({{"contestId", entered}, {"rewardId", 2}});
  ASSERT_TRUE(engine::Files::WriteAllText(configFile, engine::DumpJson(*config)));
  {
    // Writes the pending id as if the player had entered. The block ends the manager before the
    // game opens the same folder.
    auto data = StoredData();
    data->SavePendingRewardContestId(entered);
  }
  // The first step makes the entered contest active, the second ends it and begins the next.
  NextPhase();
  NextPhase();
  ASSERT_GT(Phase().contestId, entered);
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  OpenContest(game);
  ASSERT_TRUE(
      game.RunUntil([&] { return game.Scene().popUps->IsShowingPopUp(PopUpName::GiveContestReward); }));
  GiveContestRewardPopUp& reward = *game.Scene().weeklyContestPopUps.reward;
  // The pop-up can show before its pet is set; until then the id is not above zero.
  ASSERT_TRUE(game.RunUntil([&] { return reward.ShownPetId() > 0; }));
  EXPECT_EQ(reward.ShownPetId(), 2);
  game.RunFrames(2);
  // A new reading of the stored data, not of the game's memory: the pet is unlocked there, and the
  // pending id is -1, which stands for no reward waiting.
  auto data = StoredData();
  EXPECT_TRUE(data->IsUnlockItem(Category::pet, reward.ShownPetId(), "global"));
  EXPECT_EQ(data->GetPendingRewardContestId(), -1);
}

TEST_F(WeeklyContestE2eTest, AContestServerThatIsDownOrTalksNonsenseLeavesTheGamePlaying) {
  // The two cases fail at different points: 500 is refused by its status, while 200 looks like
  // success and fails only when the body is parsed.
  for (const int status : {500, 200}) {
    Server().FailEndpoint(kContest, status, "<html>not json");
    GameLaunch game(options_);
    ASSERT_TRUE(game.RunUntil([&] { return game.AllWasLoaded(); })) << game.StartupError();
    game.RunFrames(60);
    EXPECT_FALSE(Manager(game).ContestData().StatusLoaded()) << status;
    OpenContest(game);
    ContestPopUp& popUp = PopUp(game);
    // With no status to go by, the pop-up shows the entry panel with the loading circle turning.
    EXPECT_TRUE(popUp.loadingCircleRotationUI.Get()->IsSpinning()) << status;
    EXPECT_TRUE(popUp.chooseDollPanel.Get()->gameObject().activeInHierarchy()) << status;
    popUp.OnCloseButtonClicked();
    game.RunFrames(2);
    EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::Contest)) << status;
    Server().Failures().Clear();
  }
}

TEST_F(WeeklyContestE2eTest,
       AServerThatGoesDownWhileTheContestIsVotedOnLeavesTheVoteCountingAndTheMenuPlaying) {
  FreshContestInPreparation(6);
  NextPhase();
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  // Has to come after Started: the game needs the first answers to have a contest to vote in, and
  // works from that loaded data afterwards.
  Server().FailEndpoint(kContest, 500, "down");
  OpenContest(game);
  VotePanel& vote = *PopUp(game).votePanel.Get();
  ASSERT_TRUE(game.RunUntil([&] {
    return vote.gameObject().activeInHierarchy() && vote.leftImage.Get()->IsContestantLoaded() &&
           vote.rightImage.Get()->IsContestantLoaded();
  }));
  // The vote's call fails; the round counts it all the same.
  vote.OnClickContestant(*vote.leftImage.Get()->Contestant());
  ASSERT_TRUE(game.RunUntil([&] { return vote.CurrentVoteCount() == 1; }));
  // The double logs the vote even though it answers 500.
  EXPECT_FALSE(ContestRequests("3").empty());
  // The leaderboard keeps the standings it has; the pop-up closes back to the menu.
  PopUp(game).upPanelController.Get()->SetGroup(ContestPanelGroup::Leaderboard, true);
  Leaderboard& board = *PopUp(game).leaderboardPanel.Get();
  ASSERT_TRUE(game.RunUntil([&] { return board.gameObject().activeInHierarchy(); }));
  EXPECT_EQ(board.contestantListView.Get()->Rows().size(), 6u);
  std::string error;
  engine::GameObject* close = nullptr;
  // A std::function because the lambda calls itself. The null test keeps the first match; the walk
  // still goes over the rest of the tree.
  std::function<void(engine::Transform&)> find = [&](engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
      if (child->gameObject().name() == "CloseButton" && close == nullptr) close = &child->gameObject();
      find(*child);
    }
  };
  find(PopUp(game).transform());
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(game.Tap(*close, error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return !game.Scene().popUps->IsShowingPopUp(PopUpName::Contest); }));
  EXPECT_TRUE(On(game, ScreenNames::MainMenu));
  // The game goes on: a doll of the carousel still opens her game.
  OpenFrontDoll(game);
}

// Depth-first search that returns the first match or null; each child is tested before its own
// children, and `under` itself is not tested.
engine::GameObject* Named(engine::Transform& under, const std::string& name) {
  for (engine::Transform* child : under.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = Named(*child, name)) return found;
  }
  return nullptr;
}

/// A pedestal whose doll has come to rest: the live doll when she is built, else her picture.
bool Settled(const ContestantInPedestal& pedestal) {
  const DollPreviewImageAndSpine& doll = *pedestal.dollPreviewAndSpine.Get();
  // A turning spinner outweighs a picture already on show.
  if (doll.Spinning()) return false;
  return doll.LoadingStatus == DollPreviewImageAndSpineLoadingStatus::ImageAndSpine ||
         doll.imageDollPreview.Get()->enabled();
}

// For failure messages: booleans and the status print as numbers, as in " [id 4 status 0 spinning
// 1 picture 0]".
std::string PedestalsState(const Leaderboard& board) {
  std::string out;
  for (const auto& p : board.pedestals) {
    const DollPreviewImageAndSpine& doll = *p.Get()->dollPreviewAndSpine.Get();
    out += " [id " + std::to_string(p.Get()->ParticipantId()) + " status " +
           std::to_string(static_cast<int>(doll.LoadingStatus)) + " spinning " +
           std::to_string(doll.Spinning()) + " picture " +
           std::to_string(doll.imageDollPreview.Get()->enabled()) + "]";
  }
  return out;
}

// The pedestals show the three best dolls alive, built from their pictures' records, in the order of
// their places; a tap on a pedestal opens her in detail. The pop-up closed while the pedestals' dolls
// still load lets every doll and picture go, and the game plays on.
TEST_F(WeeklyContestE2eTest, ThePedestalsShowTheBestDollsAliveAndClosingWhileTheyLoadFreesThem) {
  const std::int32_t contestId = FreshContestInPreparation(5);
  NextPhase();
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  OpenContest(game);
  Leaderboard& board = *PopUp(game).leaderboardPanel.Get();
  ASSERT_EQ(board.pedestals.size(), 3u);
  PopUp(game).upPanelController.Get()->SetGroup(ContestPanelGroup::Leaderboard, true);
  // Id 0 marks an empty pedestal. The wait ends as soon as the three have been given contestants,
  // which leaves their dolls still loading for the step below.
  ASSERT_TRUE(game.RunUntil([&] {
    if (!board.gameObject().activeInHierarchy()) return false;
    for (const auto& p : board.pedestals) {
      if (p.Get()->ParticipantId() == 0) return false;
    }
    return true;
  }));
  // Closed at once: the dolls are still on their way.
  bool loading = false;
  // One unsettled pedestal is enough. With none, closing would not interrupt anything and the test
  // would prove nothing.
  for (const auto& p : board.pedestals) loading = loading || !Settled(*p.Get());
  ASSERT_TRUE(loading) << PedestalsState(board);
  PopUp(game).Close();
  ASSERT_TRUE(game.RunUntil([&] { return !game.Scene().popUps->IsShowingPopUp(PopUpName::Contest); }));
  // The gate lets one doll build through at a time: a count of 1 with no one waiting means that no
  // build is running or queued.
  ASSERT_TRUE(game.RunUntilSteady([&] {
    engine::AsyncGate& gate = DollPreviewImageAndSpine::Semaphore();
    return gate.CurrentCount() == 1 && gate.WaitingCount() == 0;
  })) << "a doll build still holds the gate";
  for (const auto& p : board.pedestals) {
    const DollPreviewImageAndSpine& doll = *p.Get()->dollPreviewAndSpine.Get();
    EXPECT_EQ(p.Get()->ParticipantId(), 0);
    EXPECT_EQ(doll.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
    EXPECT_FALSE(doll.Spinning());
    EXPECT_FALSE(doll.imageDollPreview.Get()->enabled());
    EXPECT_FALSE(static_cast<DollUIPlaceholder*>(doll.dollUIPlaceholder.Get())->IsInitialized())
        << "a doll built late is let go";
  }
  EXPECT_EQ(game.Scene().weeklyContest.images->HeldCount(), 0u) << "every contest picture is given back";

  // Opened again, the pedestals stand in the order of the places, each doll alive.
  OpenContest(game);
  PopUp(game).upPanelController.Get()->SetGroup(ContestPanelGroup::Leaderboard, true);
  // Stricter than Settled, which would accept the picture alone; here each pedestal must hold the
  // live doll.
  ASSERT_TRUE(game.RunUntil([&] {
    if (!board.gameObject().activeInHierarchy()) return false;
    for (const auto& p : board.pedestals) {
      if (p.Get()->dollPreviewAndSpine.Get()->LoadingStatus !=
              DollPreviewImageAndSpineLoadingStatus::ImageAndSpine ||
          p.Get()->dollPreviewAndSpine.Get()->Spinning())
        return false;
    }
    return true;
  })) << PedestalsState(board);
  // A copy, so sorting leaves the manager's list alone; the stable sort keeps contestants with
  // equal places in list order.
  std::vector<ContestContestantData> ranked = Manager(game).ContestData().contestants;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.Position < b.Position; });
  ASSERT_GE(ranked.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(board.pedestals[i].Get()->ParticipantId(), ranked[i].participantId) << "pedestal " << i + 1;
  }

  // A tap on the first pedestal shows her in detail.
  ContestantInPedestal& first = *board.pedestals[0].Get();
  DollDetailViewer& viewer = *first.dollDetailViewer.Get();
  SeeHerInDetail(game, contestId, first.gameObject(), first.ParticipantId(), viewer);
  if (HasFatalFailure()) return;
  EXPECT_EQ(first.dollPreviewAndSpine.Get()->LoadingStatus,
            DollPreviewImageAndSpineLoadingStatus::ImageAndSpine)
      << "her pedestal keeps her";
  // The game goes on.
  PopUp(game).Close();
  ASSERT_TRUE(game.RunUntil([&] { return !game.Scene().popUps->IsShowingPopUp(PopUpName::Contest); }));
  OpenFrontDoll(game);
}

// The rules come up from below and leave the same way; a tapped row of the leaderboard shows her doll in
// detail, with her likes, until its close button is tapped.
TEST_F(WeeklyContestE2eTest, TheRulesSlideInAndOutAndATappedRowShowsHerDollInDetail) {
  const std::int32_t contestId = FreshContestInPreparation(5);
  NextPhase();
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  OpenContest(game);
  std::string error;

  ContestInfo& rules = *game.Scene().weeklyContestPopUps.info;
  engine::GameObject* info = Named(PopUp(game).transform(), "InfoButton");
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(game.Tap(*info, error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return rules.gameObject().activeSelf(); }));
  engine::Transform& panel = rules.panelTransformToAnimate.Get()->transform();
  const float rest = rules.RestingPosition().y;
  float lowest = panel.localPosition().y;
  float highest = lowest;
  // The predicate also records how low and how high the panel goes. The end is an exact
  // comparison, and the wait is a steady one because the panel passes its resting place when it
  // rises beyond it.
  ASSERT_TRUE(game.RunUntilSteady([&] {
    lowest = std::min(lowest, panel.localPosition().y);
    highest = std::max(highest, panel.localPosition().y);
    return panel.localPosition().y == rest;
  }));
  EXPECT_LT(lowest, rest - 500) << "the rules come in from below";
  EXPECT_GT(highest, rest) << "and rise a little past their place";
  engine::GameObject* close = Named(rules.transform(), "CloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(game.Tap(*close, error)) << error;
  // Started afresh, or the low point of the way in would satisfy the check on the way out.
  lowest = panel.localPosition().y;
  ASSERT_TRUE(game.RunUntil([&] {
    lowest = std::min(lowest, panel.localPosition().y);
    return !rules.gameObject().activeSelf();
  }));
  EXPECT_LT(lowest, rest - 500) << "they leave downwards before the pop-up goes";
  EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::ContestInfo));

  PopUp(game).upPanelController.Get()->SetGroup(ContestPanelGroup::Leaderboard, true);
  Leaderboard& board = *PopUp(game).leaderboardPanel.Get();
  ASSERT_TRUE(game.RunUntil([&] {
    // The count is tested before rows[1] is touched.
    const auto& rows = board.contestantListView.Get()->Rows();
    return board.gameObject().activeInHierarchy() && rows.size() == 5 &&
           rows[1].Get()->dollImage.Get()->enabled();
  }));
  ContestantInTable& second = *board.contestantListView.Get()->Rows()[1].Get();
  DollDetailViewer& viewer = *board.contestantListView.Get()->dollDetailViewer.Get();
  SeeHerInDetail(game, contestId, second.gameObject(), second.ParticipantId(), viewer);
  if (HasFatalFailure()) return;
  // The viewer drops its doll on closing, unlike a pedestal, which keeps its own.
  EXPECT_EQ(viewer.dollPreviewAndSpine.Get()->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None) << "the doll shown is let go";
  EXPECT_TRUE(board.gameObject().activeInHierarchy()) << "the leaderboard stays";
}

// The contest pop-up as each phase shows it, and its leaderboard. The countdown's text changes with the
// clock, so it is left out of the comparison.
TEST_F(WeeklyContestE2eTest, GoldenPicturesOfThePopUpInEachPhaseAndOfTheLeaderboard) {
  GoldenImages goldens =
      GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens");
  auto expectGolden = [&](GameLaunch& game, const std::string& name) {
    // Gives movements time to end, so that the picture does not depend on the moment the wait
    // finished.
    game.RunFrames(90);
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    GoldenTolerance tolerance;
    engine::SceneDump dump(game.Engine().scene());
    dump.SetSizes({GameLaunch::kDesignWidth, GameLaunch::kDesignHeight}, {540, 960});
    for (TimePanel* time : game.Engine().scene().FindObjectsOfType<TimePanel>(true)) {
      // A panel without a screen rectangle leaves nothing to mask.
      if (const std::optional<engine::Rect> area = dump.Inspect(time->gameObject()).screenRect) {
        // The rectangles are in design units and the picture is 540 wide, so x, y and both sizes
        // are scaled by the same factor: if the design were 1080 wide, 200 would become 100.
        const float scale = 540 / GameLaunch::kDesignWidth;
        tolerance.ignored.push_back(
            {area->x * scale, area->y * scale, area->width * scale, area->height * scale});
      }
    }
    const GoldenResult result = goldens.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  };

  FreshContestInPreparation(6);
  {
    GameLaunch game(options_);
    ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
    OpenContest(game);
    ChooseDollPanel& entry = *PopUp(game).chooseDollPanel.Get();
    ASSERT_TRUE(game.RunUntil([&] { return entry.gameObject().activeInHierarchy(); }));
    expectGolden(game, "contest-preparation");
  }
  // The phase moves between launches: the first game has ended with its block, and the second
  // loads the active phase at start-up.
  NextPhase();
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  OpenContest(game);
  VotePanel& vote = *PopUp(game).votePanel.Get();
  ASSERT_TRUE(game.RunUntil([&] {
    return vote.gameObject().activeInHierarchy() && vote.leftImage.Get()->IsContestantLoaded() &&
           vote.rightImage.Get()->IsContestantLoaded();
  }));
  expectGolden(game, "contest-vote");

  PopUp(game).upPanelController.Get()->SetGroup(ContestPanelGroup::Leaderboard, true);
  Leaderboard& board = *PopUp(game).leaderboardPanel.Get();
  ASSERT_TRUE(game.RunUntil([&] {
    if (!board.gameObject().activeInHierarchy()) return false;
    // Passes for an empty list too, so the count of 6 at the end is what keeps the wait from
    // finishing early.
    for (const auto& row : board.contestantListView.Get()->Rows()) {
      if (!row.Get()->dollImage.Get()->enabled()) return false;
    }
    // Her live doll comes after her picture: the picture waits for every pedestal to settle.
    for (const auto& pedestal : board.pedestals) {
      if (!Settled(*pedestal.Get())) return false;
    }
    return board.contestantListView.Get()->Rows().size() == 6;
  })) <<
      [&] {
        // Runs only when the wait has failed, as the message is not built otherwise.
        std::string out = "active " + std::to_string(board.gameObject().activeInHierarchy()) + " rows";
        for (const auto& row : board.contestantListView.Get()->Rows())
          out += " " + std::to_string(row.Get()->dollImage.Get()->enabled());
        return out + " pedestals" + PedestalsState(board);
      }();
  // Settled lets a picture without a live doll pass, so the live dolls are checked here before the
  // golden is compared.
  for (const auto& pedestal : board.pedestals) {
    EXPECT_EQ(pedestal.Get()->dollPreviewAndSpine.Get()->LoadingStatus,
              DollPreviewImageAndSpineLoadingStatus::ImageAndSpine)
        << "each pedestal shows her live doll";
  }
  expectGolden(game, "contest-leaderboard");
}

}  // namespace
}  // namespace game::e2e
