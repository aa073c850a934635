/*
 * Checks how the root opens the game for a doll and how it returns to the main menu, using doubles
 * that record calls in journals. The menu's calls land in s.journal and the game screens' calls in
 * screens->journal, so a test can pin the order within each. Start-up may write to them too, so
 * the fixture waits for loading to end and then clears both. OpenGame and OpenMainMenu return
 * tasks, and a test that can't expect one to finish at once drives the scene with RunUntil.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/app/RootFixture.h"
#include "tests/app/ScreenDoubles.h"

namespace game::testing {
namespace {

using Lines = std::vector<std::string>;

// A root whose start-up has ended, with every game screen in the scene and only the main menu answering
// among the other services.
class OpenGameTest : public ::testing::Test {
 protected:
  OpenGameTest() : s(folder.Path(), /*withNeighbours=*/false) {
    EventBus::Subscribe(&s.menu);
    s.AcceptedBefore(14);
    s.Build();
    screens = std::make_unique<GameScreensSet>(s.engine.scene());
    screens->Wire(*s.game);
    // gtest's ASSERT macros return from the function, which a constructor doesn't allow, so a
    // start-up that misses the limit is recorded as a failure here and the test body still runs.
    EXPECT_TRUE(s.RunUntil([&] { return s.root->AllWasLoaded(); }, 600));
    s.journal.clear();
    screens->journal->clear();
  }

  std::shared_ptr<DollData> Doll(const std::string& name) { return std::make_shared<DollData>(name); }

  // The order of these members matters: s is built from folder.Path(), so folder must come first,
  // and destruction in reverse order removes the folder last.
  TempFolder folder;
  RootScene s;
  std::unique_ptr<GameScreensSet> screens;
};

TEST_F(OpenGameTest, WithoutSettingsTheGameOpensInDressUpOnTheCareScreenWithThePetCategory) {
  engine::Task<void> open = s.root->OpenGame(Doll("Lily"), std::nullopt);
  ASSERT_TRUE(open.IsCompleted());
  open.GetResult();
  EXPECT_EQ(*screens->journal,
            (Lines{"reset", "dressup 1", "care Lily", "photo 1 with holder", "buttons 1", "sequence 1 1 0"}));
  EXPECT_EQ(screens->dressUp->lastParams.StartCategory, Category::pet);
  EXPECT_FALSE(screens->dressUp->lastParams.ActiveItems.has_value());
  EXPECT_EQ(s.journal, (Lines{"menu.ShowLoading", "menu.HideLoading"}));
  EXPECT_FALSE(s.root->IsMainDollAlreadyLoaded());
  EXPECT_EQ(s.root->GetCurrentDollData(), screens->dressUp->current.get());
  EXPECT_EQ(s.root->GetCurrentDollData()->DollName(), "Lily");
}

TEST_F(OpenGameTest, ASecondOpenWhilePreparingIsIgnoredButNamesTheDoll) {
  screens->dressUp->preparation.hold = true;
  engine::Task<void> first = s.root->OpenGame(Doll("Lily"), std::nullopt);
  // The flag is true while an opening is in progress and false again once it ends. The held
  // preparation keeps the first opening in that state, so the call for Rose returns a finished
  // task, changes the name and starts no second "dressup 1".
  EXPECT_TRUE(s.root->IsMainDollAlreadyLoaded());
  engine::Task<void> second = s.root->OpenGame(Doll("Rose"), std::nullopt);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(s.root->CurrentDollName(), "Rose");
  EXPECT_EQ(std::count(screens->journal->begin(), screens->journal->end(), "dressup 1"), 1);
  screens->dressUp->preparation.pending->TrySetResult();
  ASSERT_TRUE(s.RunUntil([&] { return first.IsCompleted(); }, 5));
  EXPECT_FALSE(s.root->IsMainDollAlreadyLoaded());
  EXPECT_EQ(s.menu.loadingShown, s.menu.loadingHidden);
}

// Without the recovery a failed preparation left the loading state and the circle set, and every later
// tap on a doll was ignored.
TEST_F(OpenGameTest, AFailedOpeningReturnsToTheMainMenuSoTheNextTapWorks) {
  screens->care->preparation.failWith = "the care bundle is damaged";
  engine::ScopedLogCapture log;
  engine::Task<void> open = s.root->OpenGame(Doll("Lily"), std::nullopt);
  ASSERT_TRUE(s.RunUntil([&] { return open.IsCompleted(); }, 5));
  // The opening handles the failure itself: the task ends normally, and the error and the doll's
  // name are found in the log instead.
  EXPECT_NO_THROW(open.GetResult());
  EXPECT_FALSE(s.root->IsMainDollAlreadyLoaded());
  EXPECT_EQ(s.menu.loadingShown, s.menu.loadingHidden);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the care bundle is damaged"));
  EXPECT_TRUE(log.Contains("Lily"));
  // Back on the main menu: the menu initialised again and the game screens reset.
  EXPECT_EQ(s.journal, (Lines{"menu.ShowLoading", "menu.HideLoading", "menu.Init"}));
  EXPECT_EQ(screens->journal->back(), "reset");
  EXPECT_EQ(s.screens->CurrentScreen(), s.menuScreen);

  screens->care->preparation.failWith.clear();
  screens->journal->clear();
  engine::Task<void> again = s.root->OpenGame(Doll("Lily"), std::nullopt);
  ASSERT_TRUE(s.RunUntil([&] { return again.IsCompleted(); }, 5));
  EXPECT_EQ(screens->journal->back(), "sequence 1 1 0");
}

TEST_F(OpenGameTest, OpeningTheMainMenuInitialisesItAndResetsTheGameScreensFirst) {
  engine::Task<void> open = s.root->OpenMainMenu(SreenSwitchAllowAction::All);
  // Both journals are checked before RunUntil, so the menu's Init and the reset must happen inside
  // the call itself, not in a later frame.
  EXPECT_EQ(s.journal, (Lines{"menu.Init"}));
  EXPECT_EQ(*screens->journal, (Lines{"reset"}));
  ASSERT_TRUE(s.RunUntil([&] { return open.IsCompleted(); }, 5));
  open.GetResult();
  EXPECT_EQ(s.screens->CurrentScreen(), s.menuScreen);
}

TEST_F(OpenGameTest, TheRootAnswersOnTheBus) {
  IGManager* root = EventBus::GetSubscribers<IGManager>().FirstOrDefault();
  ASSERT_EQ(root, s.root);
  EXPECT_TRUE(root->AllWasLoaded());
  EXPECT_EQ(GManager::Instance(), s.root);
}

}  // namespace
}  // namespace game::testing
