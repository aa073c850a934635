// The copy-look challenges in the headless game against the game-server double: a sticker set played from
// its main-menu button to its stars (the sets pop-up opens again after the round), and a dress-like-the-
// winner round on a top look of the weekly contest, with the stars awarded and stored and the completion
// reported to the server.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "contests/dresslike/DressLikeWinnerManager.h"
#include "contests/dresslike/DressLikeWinnerPopUp.h"
#include "dressup/copylook/CopyLookViews.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "dressup/screen/DressUpController.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/MainMenuController.h"
#include "progression/NewProgressStatusAnimation.h"
#include "progression/ProgressController.h"
#include "progression/stickers/StickersDollSetsManager.h"
#include "progression/stickers/StickersDollSetsPopup.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tools/contentgen/DollBuilder.h"
#include "tools/contentgen/DollLook.h"
#include "tools/contentgen/ExtraArt.h"
#include "tools/contentgen/PngText.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// Both tests share one served content, started once for the suite, while each test gets its own
// device directory and launches its own game. The static helpers are the steps both rounds have in
// common: wait for the menu, recognise the copy-look screen, page to the scan, complete back to
// the menu.
class CopyLookE2eTest : public ::testing::Test {
 protected:
  // A start that fails leaves content_ null. The failure recorded here does not keep the tests
  // from running, so SetUp checks the pointer again before using it.
  static void SetUpTestSuite() {
    content_ = new ServedContent(Root());
    const engine::Status started = content_->Start();
    if (!started) {
      ADD_FAILURE() << started.Message();
      delete content_;
      content_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    // The content goes before the directory it was built on. After a failed start the pointer is
    // null and the delete does nothing.
    delete content_;
    content_ = nullptr;
    std::error_code ignored;
    // With the error_code overload a failed removal does not throw out of the teardown.
    fs::remove_all(Root(), ignored);
  }
  // The process id keeps test processes running side by side out of each other's files. The path
  // is rebuilt on each call and stays the same within one process.
  static fs::path Root() {
    return fs::temp_directory_path() / ("copylook-e2e-" + std::to_string(::getpid()));
  }
  void SetUp() override {
    ASSERT_NE(content_, nullptr) << "the served content did not start";
    device_ = (Root() / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    // A directory left under the same test name would bring stored progress into this run, so it
    // is emptied before the options are made for it.
    fs::remove_all(device_);
    options_ = content_->OptionsFor(device_);
    // The server outlives a single test, so requests recorded during the previous one are dropped
    // here.
    content_->Server().Recorder().Clear();
    StoreEarlierPrivacyAnswers(options_, 15);
  }

  // No screen may be current yet, for instance early in start-up; that counts as not being on the
  // asked one, so this can be polled from the first frame.
  static bool On(GameLaunch& game, ScreenNames screen) {
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == screen;
  }
  static bool Started(GameLaunch& game) {
    return game.AllWasLoaded() && game.DownloadsDone() && On(game, ScreenNames::MainMenu);
  }
  // The running total, not the stars of one round: the tests read it before and after a round and
  // compare the difference.
  static int Stars(GameLaunch& game) { return game.Scene().progression.controller->CurrentProgress(); }
  /// The copy-look game is open on its dress-up screen, the example doll placed beside the player's.
  static bool DressingLikeTheExample(GameLaunch& game) {
    // The chain below tests the example for null before reaching into its holder, so it can be
    // polled while the game is still opening.
    DressUpByExampleController* example = game.Scene().copyLook.example;
    return On(game, ScreenNames::DressUp) && !game.Scene().root->IsMainDollAlreadyLoaded() &&
           example != nullptr && example->exampleDollHolder->Doll() != nullptr;
  }
  /// Next to the photo screen, where the look is scanned; the scanned stars.
  static int ScanOnThePhotoScreen(GameLaunch& game) {
    // Returns -1 when the photo screen never opens, which callers tell apart from a valid scan of
    // 0 stars with ASSERT_GE(scanned, 0). It returns a value, so the fatal ASSERT macros, which
    // need a void function, cannot be used inside.
    UpButtonsController& top = *game.Scene().dressUp.upButtons;
    // The next button pages through the category pages before it moves on to the photo screen.
    for (int i = 0; i < 20 && !On(game, ScreenNames::ScreenShot); ++i) {
      // The result of this wait is not used: the click follows either way, the loop gives up after
      // 20 rounds, and the wait for the photo screen below decides on failure.
      game.RunUntil([&] { return top.nextButton->gameObject().activeInHierarchy(); });
      top.OnNextButtonClick();
      // Gives the page or screen change time to show before the loop condition looks at the
      // current screen again.
      game.RunFrames(20);
    }
    if (!game.RunUntil([&] { return On(game, ScreenNames::ScreenShot); })) {
      ADD_FAILURE() << "the photo screen did not open";
      return -1;
    }
    ScanningResultPanel* panel = game.Scene().copyLook.resultPanel;
    // Stars counted while the panel is still filling would come out too low, so the count waits
    // for the filling to end.
    EXPECT_TRUE(game.RunUntil([&] { return panel->gameObject().activeInHierarchy() && !panel->Filling(); }));
    int lit = 0;
    for (auto& star : panel->stars) lit += star->IsActive() ? 1 : 0;
    return lit;
  }

  /// Complete on the photo screen; a rank-up on the way is closed as a player would.
  static bool CompleteToTheMainMenu(GameLaunch& game) {
    // The completion is started without waiting for its result; its end is seen through
    // CompleteInProgress in the condition below.
    game.Scene().dressUp.upButtons->OnCompleteButtonClick().Forget();
    NewProgressStatusAnimation* rankUp = game.Scene().progression.rankUpOverlay;
    // The menu alone is not enough, as the completion may still be running when it becomes the
    // current screen. Both must hold before stored results are read.
    auto back = [&] {
      return On(game, ScreenNames::MainMenu) && !game.Scene().dressUp.upButtons->CompleteInProgress();
    };
    // Ends on whichever comes first, the menu or the rank-up overlay; waiting for the menu alone
    // would stall behind an overlay that needs a tap.
    if (!game.RunUntil(
            [&] { return back() || (rankUp != nullptr && rankUp->infoBlock->activeInHierarchy()); }))
      return false;
    if (!back()) {
      std::string error;
      // A failed script is not reported here; if the overlay stays open, the last wait returns
      // false and the caller's assertion fails.
      game.Play("wait 1s\ntap-object ProgressOverlays/NewProgressStatusAnimation/CloseButton\nwait 5", error);
    }
    return game.RunUntil(back);
  }

  // A missing frame ends only this helper, since a fatal assertion returns from the function it
  // stands in; the calling test records the failure and goes on.
  void ExpectGolden(GameLaunch& game, const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    // The carousel dolls behind the dimmed pop-up breathe in their idle loops; their edges may move by a
    // pixel. The pop-up's stickers, stars and buttons cover far more of the frame than this allowance.
    GoldenTolerance tolerance;
    // A fraction of the frame, so up to 12 pixels in every 1000 may differ.
    tolerance.maxDifferingFraction = 0.012;
    const GoldenResult result = goldens_.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  }

  // Owned by the suite's set-up and tear-down; null means the content did not start.
  static ServedContent* content_;
  GoldenImages goldens_ =
      GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens");
  std::string device_;
  GameSceneOptions options_;
};

ServedContent* CopyLookE2eTest::content_ = nullptr;

TEST_F(CopyLookE2eTest, AStickerSetIsPlayedFromItsButtonToItsStars) {
  // Made before the game so that the lines logged during launch are captured for the checks below.
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  EXPECT_FALSE(log.Contains("nothing in the scene answers the sticker doll sets"));
  EXPECT_FALSE(log.Contains("the copy-look scanner is not in the game yet"));
  StickersDollSetsManager& sets = *game.Scene().copyLook.stickers;
  // The built-in sets at 10 and 20, the served ones at 5, 15 and 25.
  const std::vector<std::string> dolls = content_->Dolls();
  // The loop below indexes the first five dolls, so a shorter list has to stop the test here.
  ASSERT_GE(dolls.size(), 5u);
  std::vector<std::string> expected;
  for (size_t i = 0; i < 5; ++i) expected.push_back(dolls[i] + "_sticker");
  // Compares order as well as content: the sets must come in the order of the served dolls.
  EXPECT_EQ(sets.DollSets(), expected);

  // The main-menu button shows the first set whose sticker is not got.
  StickerDollSetsMainMenuButtonController& button = *game.Scene().copyLook.stickersButton;
  // The served sets arrive after the start-up chose from the built-in ones; the button follows them.
  ASSERT_TRUE(game.RunUntil([&] {
    return button.button->gameObject().activeInHierarchy() && button.currentStickerSet == expected[0];
  })) << "the button shows "
      << button.currentStickerSet.value_or("nothing");
  ASSERT_NE(button.button->dollImage->sprite, nullptr);
  std::string error;
  ASSERT_TRUE(game.Tap(button.button->gameObject(), error)) << error;
  StickersDollSetsPopup& popUp = *game.Scene().copyLook.stickersPopUp;
  ASSERT_TRUE(game.RunUntil([&] { return popUp.gameObject().activeInHierarchy() && !popUp.Loading(); }));
  std::vector<StickerDollSetElement*> stickers = popUp.Elements();
  ASSERT_EQ(stickers.size(), 5u);
  EXPECT_EQ(stickers[1]->Id, expected[1]);
  EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::LoadingProgress));
  std::string wait;
  ASSERT_TRUE(game.Play("wait 1s", wait)) << wait;
  ExpectGolden(game, "sticker-sets-popup");

  const int before = Stars(game);
  // Plays the second set, not the first one that the menu button showed, so every later check uses
  // expected[1].
  ASSERT_TRUE(game.Tap(stickers[1]->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return DressingLikeTheExample(game); }))
      << "the copy-look game did not open";
  EXPECT_FALSE(popUp.gameObject().activeSelf());
  EXPECT_TRUE(game.Scene().copyLook.example->exampleDollToggle->gameObject().activeInHierarchy());
  const int scanned = ScanOnThePhotoScreen(game);
  ASSERT_GE(scanned, 0);
  ASSERT_NE(sets.CurrentStickerProgress, nullptr);
  EXPECT_EQ(sets.CurrentStickerProgress->NewDressStars, scanned);

  ASSERT_TRUE(CompleteToTheMainMenu(game)) << "the round did not end in the main menu";
  // Nothing is tapped here: the pop-up has to come back by itself once the round is over.
  ASSERT_TRUE(game.RunUntil([&] { return popUp.gameObject().activeInHierarchy() && !popUp.Loading(); }))
      << "the sets pop-up did not open after the round";
  // With 7 stars before and 4 scanned, the total must be 11.
  EXPECT_EQ(Stars(game), before + scanned);
  std::map<std::string, StickerProgressData> stored =
      game.Scene().root->gameDataManager->GdmStickers()->LoadProgressData();
  // Checked first because operator[] on the map would add an empty entry for a missing key, and
  // the checks below would then read defaults.
  ASSERT_TRUE(stored.contains(expected[1]));
  // The flag follows the scan: 4 stars expect true, 3 expect false.
  EXPECT_EQ(stored[expected[1]].getted, scanned >= 4)
      << "a set of four stars is handed over as the pop-up opens";
  EXPECT_EQ(stored[expected[1]].stars, scanned);
  EXPECT_FALSE(stored[expected[1]].dollStateB64.empty());
  EXPECT_EQ(sets.CurrentStickerProgress, nullptr);
}

TEST_F(CopyLookE2eTest, ARoundOfDressLikeTheWinnerEarnsItsStarsAndKeepsThem) {
  // The weekly contest's best entries: a picture of a served doll that carries her record, and one that
  // carries none (it is never the example, whichever the random order tries first).
  const std::vector<contentgen::DollLook> looks = contentgen::SampleDolls(1);
  ASSERT_GE(looks.size(), 2u);
  // Entry 0 gets the record and score 10, entry 1 no record and score 9. Both are added before the
  // launch, so the contest already has them when the game starts.
  for (int i = 0; i < 2; ++i) {
    contentgen::DollBuilder doll(looks[static_cast<size_t>(i)]);
    gameserver::WeeklyContestantSeed seed;
    seed.contestId = 1;
    std::vector<std::uint8_t> png = doll.Portrait(0.5f)->EncodeToPNG();
    if (i == 0)
      png = contentgen::AddPngTextChunk(png, "dolldata", engine::DumpJson(contentgen::ExampleDollData(doll)));
    seed.picture.assign(png.begin(), png.end());
    seed.score = 10 - i;
    content_->Server().Weekly().AddContestant(std::move(seed));
  }
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return Started(game); })) << game.StartupError();
  DressLikeWinnerManager& winner = *game.Scene().copyLook.dressLikeWinner;
  ASSERT_TRUE(game.RunUntil([&] { return winner.HasExample(); })) << "no example was chosen";
  const std::string example = winner.LastExampleDollUrl();
  GameDataManager& data = *game.Scene().root->gameDataManager;
  EXPECT_EQ(data.DressLikeWinnerData().GetLastExampleUrl(), example);
  EXPECT_EQ(data.DressLikeWinnerData().GetUsedExampleUrls().back(), example);
  ASSERT_TRUE(winner.ExampleDollData().DollData.has_value());
  // Only the first picture carries a record, so this name shows that the example was read from
  // that entry.
  EXPECT_EQ(winner.ExampleDollData().DollData->DollName(), looks[0].name);

  DressLikeWinnerButtonController& button = *game.Scene().copyLook.dressLikeWinnerButton;
  ASSERT_TRUE(game.RunUntil([&] { return button.dressLikeWinnerButton->gameObject().activeInHierarchy(); }));
  std::string error;
  ASSERT_TRUE(game.Tap(button.dressLikeWinnerButton->gameObject(), error)) << error;
  DressLikeWinnerPopUp& popUp = *game.Scene().copyLook.dressLikeWinnerPopUp;
  ASSERT_TRUE(game.RunUntil([&] { return popUp.gameObject().activeInHierarchy() && popUp.DollShown(); }));
  EXPECT_TRUE(popUp.startButton->gameObject().activeSelf());
  EXPECT_FALSE(popUp.nextButton->gameObject().activeSelf());
  EXPECT_FALSE(popUp.replaceButton->gameObject().activeSelf()) << "no stars yet: nothing to replace";
  ASSERT_TRUE(popUp.startButton->Interactable()) << "the example's animated doll did not become ready";
  ASSERT_TRUE(game.Play("wait 1s", error)) << error;
  ExpectGolden(game, "dress-like-winner-popup");

  const int before = Stars(game);
  ASSERT_TRUE(game.Tap(popUp.startButton->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return DressingLikeTheExample(game); }))
      << "the copy-look game did not open";
  const int scanned = ScanOnThePhotoScreen(game);
  ASSERT_GE(scanned, 0);
  EXPECT_EQ(winner.CurrentDressedStars(), scanned);
  // From here only requests sent by the completion are recorded, so an earlier one that mentions
  // the same word cannot satisfy the report check below.
  content_->Server().Recorder().Clear();
  ASSERT_TRUE(CompleteToTheMainMenu(game)) << "the round did not end in the main menu";
  // A fixed run of frames, not a condition, leaves time for work that trails the return to the
  // menu before the totals and requests are read.
  game.RunFrames(30);
  EXPECT_EQ(Stars(game), before + scanned);
  // The manager's own value and the stored one on the next line must both equal the scan.
  EXPECT_EQ(winner.LastSavedStars(), scanned);
  EXPECT_EQ(data.DressLikeWinnerData().GetLastStarCount(), scanned);
  ASSERT_TRUE(data.DressLikeWinnerData().GetMyDoll().has_value());
  EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::DressLikeWinner))
      << "dress like the winner opens nothing after";
  // A scan of 0 stars is a valid round here, and no report is demanded for it.
  if (scanned > 0) {
    bool reported = false;
    for (const auto& request : content_->Server().Recorder().Requests()) {
      if (request.path.find("track_event") == std::string::npos) continue;
      for (const auto& part : request.parts) {
        // Looks for the word anywhere in a part's value, whatever the part is called, so the check
        // does not depend on the layout of the event data.
        if (part.value.find("dresslikewinner") != std::string::npos) reported = true;
      }
    }
    EXPECT_TRUE(reported) << "the completion was not reported";
  }
}

}  // namespace
}  // namespace game::e2e
