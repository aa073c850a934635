// The daily date played through, headless, on the served sample content: the menu's date button opens
// the date pop-up with the first boy, its button starts the date, the doll goes through care, dress-up
// and the photo screen where the boy meets her, and the complete button finishes the date, which is
// stored, reported and followed by the countdown to the next one; with the game server down the date
// still finishes and the game goes on in the main menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/root/GManager.h"
#include "contests/dating/BoyOnDateSpineAnimation.h"
#include "contests/dating/DailyChallengeManager.h"
#include "contests/dating/DatingButtons.h"
#include "contests/dating/DatingPopUps.h"
#include "dressup/flow/UpButtonsController.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/photo/BackGroundChangeController.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

class DatingE2eTest : public ServedDeviceTest<DatingE2eTest> {
 public:
  static constexpr const char* kSuite = "dating-e2e";

 protected:
  DatingE2eTest() : ServedDeviceTest(20) {}

  static DailyChallengeManager& Manager(GameLaunch& game) { return *game.Scene().dating.manager; }
  static bool On(GameLaunch& game, ScreenNames screen) {
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == screen;
  }
  static bool MenuAtRest(GameLaunch& game) {
    DollsStateController* dolls = game.Scene().mainMenu->dollsStateController();
    return game.AllWasLoaded() && dolls != nullptr && dolls->createdDollsController().MainDoll() != nullptr &&
           !game.Scene().mainMenu->moveMoveCoroutineController->isStartNow();
  }
  /// Started, with the date on offer and the menu's date button showing its boy.
  static bool DateOffered(GameLaunch& game) {
    MainMenuOpenDatingWindowButton* button = game.Scene().dating.menuButton;
    return MenuAtRest(game) && Manager(game).CurrentStatus() == DatingStatus::CurrentDateReady &&
           button != nullptr && button->gameObject().activeInHierarchy() && button->boyPreview.Get()->sprite;
  }
  /// The event reports of completed actions posted to the server, their data as sent.
  std::vector<std::string> CompletedActions() {
    std::vector<std::string> out;
    for (const auto& request : content_->Server().Recorder().Requests()) {
      if (request.method != "POST" || request.path != "/track_event.php") continue;
      std::string type, data;
      for (const auto& part : request.parts) {
        if (part.name == "event_type") type = part.value;
        if (part.name == "event_data") data = part.value;
      }
      if (type == "completed_action") out.push_back(data);
    }
    return out;
  }
  static std::vector<std::string> Statuses(const engine::ScopedLogCapture& log) {
    std::vector<std::string> out;
    const std::string prefix = "DailyChallengeManager: status ";
    for (const auto& line : log.Lines()) {
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
    }
    return out;
  }

  /// From the menu to the photo screen of a started date: the care pages, then the dress-up pages.
  void PlayTheDateToThePhoto(GameLaunch& game) {
    std::string error;
    ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
    ASSERT_TRUE(game.Play("tap 540 1150\n", error)) << error;
    ASSERT_TRUE(game.RunUntil([&] {
      return On(game, ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded();
    })) << "the date's game did not open on the care screen";
    UpButtonsController& top = *game.Scene().dressUp.upButtons;
    EXPECT_EQ(top.CurrentGameMode(), GameMode::Dating);
    // While the date is on, the game screens carry the date button with the boy.
    GameOpenDatingWindowButton* dateButton = game.Scene().dating.gameButton;
    ASSERT_NE(dateButton, nullptr);
    EXPECT_TRUE(game.RunUntil([&] { return dateButton->gameObject().activeInHierarchy(); }));
    EXPECT_NE(dateButton->boyPreview.Get()->sprite, nullptr);
    for (int i = 0; i < 60 && !On(game, ScreenNames::ScreenShot); ++i) {
      game.RunUntil([&] { return top.nextButton->gameObject().activeInHierarchy(); });
      top.OnNextButtonClick();
      game.RunFrames(10);
    }
    ASSERT_TRUE(On(game, ScreenNames::ScreenShot));
    EXPECT_FALSE(dateButton->gameObject().activeInHierarchy()) << "the photo page shows no date button";
  }

};

TEST_F(DatingE2eTest, ADateFromTheMenuButtonThroughThePhotoWithTheBoyIsStoredReportedAndCountedDown) {
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return DateOffered(game); })) << game.StartupError();
  const auto& parts = game.Scene().dating;
  EXPECT_EQ(Manager(game).GetCurrentDatingChallengeStateInfo()->CurrentDatingInfo->Id(), "leo");
  EXPECT_TRUE(parts.menuButton->notificationIcon.Get()->activeSelf());
  EXPECT_TRUE(parts.menuButton->mailIcon.Get()->activeSelf());
  EXPECT_FALSE(parts.menuButton->datingTimer.Get()->gameObject().activeSelf());
  EXPECT_FALSE(log.Contains("the daily dating challenge is not in the game yet"));
  EXPECT_FALSE(log.Contains("dating group"));

  // The date pop-up: the boy, his place and the button that starts the date.
  std::string error;
  ASSERT_TRUE(game.Tap(parts.menuButton->gameObject(), error)) << error;
  DatingChallengePopUp& popUp = *parts.datePopUp;
  ASSERT_TRUE(game.RunUntil([&] { return popUp.FilledViews() > 0; }));
  EXPECT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::DailyDatingChallenge));
  const std::string message = popUp.messageText.Get()->Text.Get()->text;
  EXPECT_NE(message.find("Leo"), std::string::npos) << message;
  EXPECT_NE(message.find("\u201Cat the corner caf"), std::string::npos) << message;
  EXPECT_EQ(message.find("{0}"), std::string::npos) << message;
  EXPECT_EQ(popUp.buttonText.Get()->Text.Get()->text, "Dress up");
  ASSERT_NE(popUp.spineBoy.Get(), nullptr);
  EXPECT_TRUE(popUp.spineBoy.Get()->HasBoy());
  EXPECT_EQ(popUp.spineBoy.Get()->CurrentAnimation(), "idle");
  game.RunFrames(30);
  std::shared_ptr<engine::Texture> frame = game.Frame();
  ASSERT_NE(frame, nullptr);
  // The carousel dolls beside the panel breathe in their idle loops, whose phase follows when each
  // finished loading (later under the sanitizers); the strips beside the panel where they stand are left
  // out, the panel and the menu's buttons are compared.
  ASSERT_EQ(frame->Width(), 540);
  GoldenTolerance tolerance;
  tolerance.ignored = {{0, 300, 48, 540}, {492, 300, 48, 540}};
  GoldenResult golden = goldens_.Check("dating-popup", *frame, tolerance);
  EXPECT_TRUE(golden.ok) << golden.message;

  ASSERT_TRUE(game.Tap(popUp.buttonStartDating.Get()->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return Manager(game).CurrentStatus() == DatingStatus::OnDate; }));
  EXPECT_EQ(game.Scene().mainMenu->currentMode(), MenuMode::Dating);
  EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::DailyDatingChallenge));
  EXPECT_FALSE(popUp.spineBoy.Get()->HasBoy()) << "closing the pop-up takes its boy away";
  EXPECT_TRUE(game.RunUntil([&] { return parts.quitButton->gameObject().activeInHierarchy(); }));

  const int starsBefore = ReadPreferences(options_).value("global_dollstar", 0);
  PlayTheDateToThePhoto(game);
  // The boy meets the doll before the date's background.
  BoyOnDateSpineAnimationInPhotoScreen& boy = *parts.photoBoy;
  EXPECT_EQ(game.Scene().root->fields.dailyChallengeManager, parts.manager) << "the root holds the challenge";
  ASSERT_TRUE(game.RunUntil([&] { return boy.HasBoy(); }));
  EXPECT_TRUE(Manager(game).CurrentDatingTargetAchieved());
  game.RunFrames(5);
  EXPECT_NE(boy.CurrentAnimation(), "");
  EXPECT_NE(boy.CurrentBoySpineAnimation()->GetComponent<engine::BoxCollider2D>(), nullptr);
  ASSERT_TRUE(game.RunUntil([&] {
    return ReadPreferences(options_).value("global_dollstar", 0) == starsBefore + 1;
  })) << "the date's star";
  // A tap on the boy: the touch reaction (once the star's award has left the screen to the taps).
  bool touched = false;
  for (int attempt = 0; attempt < 20 && !touched; ++attempt) {
    ASSERT_TRUE(game.Tap(*boy.CurrentBoySpineAnimation(), error)) << error;
    game.RunFrames(2);
    touched = boy.CurrentAnimation() == "touch";
    if (!touched) game.RunFrames(30);
  }
  EXPECT_TRUE(touched);
  // The date's photo: the boy strikes his photo pose at once, cutting his touch reaction short.
  ScreenShotButton& shot = *game.Scene().photo.controller->screenShotButtonOnDate.Get();
  ASSERT_TRUE(shot.gameObject().activeInHierarchy()) << "the date's own photo button";
  ASSERT_EQ(boy.CurrentAnimation(), "touch");
  ASSERT_TRUE(game.Tap(shot.gameObject(), error)) << error;
  EXPECT_EQ(boy.CurrentAnimation(), "photo");

  UpButtonsController& top = *game.Scene().dressUp.upButtons;
  ASSERT_TRUE(game.RunUntil([&] { return top.completeButton->gameObject().activeInHierarchy(); }));
  for (int attempt = 0; attempt < 20 && !On(game, ScreenNames::MainMenu); ++attempt) {
    ASSERT_TRUE(game.Tap(top.completeButton->gameObject(), error)) << error;
    game.RunFrames(30);
  }
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::MainMenu) && !top.CompleteInProgress(); }));
  EXPECT_FALSE(boy.HasBoy()) << "the photo screen closed with the game";
  EXPECT_EQ(Manager(game).CurrentStatus(), DatingStatus::WaitingForNextDate);
  EXPECT_EQ(game.Scene().mainMenu->currentMode(), MenuMode::Default);

  const engine::Json prefs = ReadPreferences(options_);
  EXPECT_EQ(prefs.value("DatingCountFinished", 0), 1);
  EXPECT_EQ(prefs.value("LastDatingId", ""), "leo");
  EXPECT_TRUE(std::regex_match(prefs.value("LastDatingFinished", ""),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}([+-]\d\d:\d\d|Z)?)")))
      << prefs.value("LastDatingFinished", "");
  ASSERT_TRUE(game.RunUntil([&] { return !CompletedActions().empty(); }));
  bool reported = false;
  for (const std::string& data : CompletedActions()) {
    auto event = engine::ParseJson(data);
    if (event && event->value("action", "") == "dating") {
      reported = true;
      EXPECT_EQ(event->value("count", ""), "1");
      EXPECT_EQ(event->value("datingid", ""), "leo");
    }
  }
  EXPECT_TRUE(reported);
  EXPECT_EQ(Statuses(log), (std::vector<std::string>{"CurrentDateReady", "OnDate", "WaitingForNextDate"}));

  // Waiting: the menu button counts down to the next boy, and opens the waiting pop-up.
  ASSERT_TRUE(
      game.RunUntil([&] { return parts.menuButton->datingTimer.Get()->gameObject().activeInHierarchy(); }));
  EXPECT_FALSE(parts.menuButton->notificationIcon.Get()->activeSelf());
  ASSERT_TRUE(game.RunUntil([&] { return !parts.menuButton->datingTimer.Get()->Shown().empty(); }));
  EXPECT_TRUE(std::regex_match(parts.menuButton->datingTimer.Get()->Shown(), std::regex(R"(19:59:\d\d)")))
      << parts.menuButton->datingTimer.Get()->Shown();
  ASSERT_TRUE(game.Tap(parts.menuButton->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil(
      [&] { return game.Scene().popUps->IsShowingPopUp(PopUpName::DailyDatingChallengeTimer); }));
  NewDatingChallengeTimer& countdown = *parts.timerPopUp->timer.Get();
  ASSERT_TRUE(game.RunUntil([&] { return !countdown.Shown().empty(); }));
  EXPECT_TRUE(std::regex_match(countdown.Shown(), std::regex(R"(19:59:\d\d)"))) << countdown.Shown();
  EXPECT_EQ(Manager(game).GetCurrentDatingChallengeStateInfo()->NextDatingInfo->Id(), "max");
}

TEST_F(DatingE2eTest, WithTheGameServerDownTheDateStillFinishesAndTheGameGoesOnInTheMenu) {
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntil([&] { return DateOffered(game); })) << game.StartupError();
  content_->Server().Failures().Add({.path = "/track_event.php", .status = 503});
  std::string error;
  ASSERT_TRUE(game.Tap(game.Scene().dating.menuButton->gameObject(), error)) << error;
  DatingChallengePopUp& popUp = *game.Scene().dating.datePopUp;
  ASSERT_TRUE(game.RunUntil([&] { return popUp.FilledViews() > 0; }));
  ASSERT_TRUE(game.Tap(popUp.buttonStartDating.Get()->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return Manager(game).CurrentStatus() == DatingStatus::OnDate; }));
  PlayTheDateToThePhoto(game);
  ASSERT_TRUE(game.RunUntil([&] { return Manager(game).CurrentDatingTargetAchieved(); }));
  // Home leaves the date too: with the photo taken, it is finished.
  UpButtonsController& top = *game.Scene().dressUp.upButtons;
  ASSERT_TRUE(game.RunUntil([&] { return top.homeButton->gameObject().activeInHierarchy(); }));
  for (int attempt = 0; attempt < 20 && !On(game, ScreenNames::MainMenu); ++attempt) {
    ASSERT_TRUE(game.Tap(top.homeButton->gameObject(), error)) << error;
    game.RunFrames(30);
  }
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::MainMenu) && !top.HomeInProgress(); }));
  EXPECT_EQ(Manager(game).CurrentStatus(), DatingStatus::WaitingForNextDate);
  EXPECT_EQ(ReadPreferences(options_).value("DatingCountFinished", 0), 1);
  game.RunFrames(120);
  EXPECT_TRUE(On(game, ScreenNames::MainMenu));
  EXPECT_TRUE(MenuAtRest(game));
  EXPECT_TRUE(game.Scene().dating.menuButton->datingTimer.Get()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace game::e2e
