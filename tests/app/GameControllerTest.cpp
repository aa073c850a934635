/*
 * Drives GameController::Init against doubles that write one line per call into a shared journal.
 * Init resets first, prepares the screens its mode needs one after the other, then sets up the
 * buttons and starts the screen sequence. The journal shows the order, while the doubles' last
 * arguments show what is handed on, such as the doll holder and the copy-look parts. Init returns
 * a task, so a failure stays in the task until GetResult rethrows it, and a test can look at a
 * half-finished preparation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/root/GameController.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/app/ScreenDoubles.h"

namespace game::testing {
namespace {

using Lines = std::vector<std::string>;

// Supplies just enough for a copy-look game. The player's doll is null here, yet Init completes
// with this source as long as the example has a doll record.
struct CopyLookSource final : ICopyLookDataManager {
  std::vector<float> MatchThreshold() const override { return {0.2F, 0.4F, 0.6F, 0.8F, 1.0F}; }
  const Data::DollPreviewWithDollData& ExampleDollData() const override { return example; }
  std::shared_ptr<DollData> PlayerDollData() override { return nullptr; }
  PopUpName PopupAfterCompleteDressing() const override { return PopUpName::None; }
  void OnChallangeQuit() override {}
  void OnChallangeComplete() override {}
  void SetDressedStarsCount(int /*stars*/) override {}
  int GetDeltaFromLastSavedStarsCount() override { return 0; }
  // Starts without a doll record, which is the state that makes a copy-look Init fail; a test that
  // needs a valid game fills it first.
  Data::DollPreviewWithDollData example;
};

class GameControllerTest : public ::testing::Test {
 protected:
  GameControllerTest() {
    // The bus is shared by the whole process, so it is emptied before the controller is made; a
    // subscriber left by an earlier test could otherwise be found first.
    EventBus::ResetForTests();
    controller = &engine.scene().CreateGameObject("game controller").AddComponent<GameController>();
    set.Wire(*controller);
  }
  // The body runs before the members are destroyed, so the bus is emptied while the engine and the
  // screens still exist.
  ~GameControllerTest() override { EventBus::ResetForTests(); }

  // Hands the task back without waiting for it, so tests can inspect the journal midway. The
  // doll's name, Lily, is what the care screen's journal line shows.
  engine::Task<void> Open(AdditionalGameSceneSettings settings) { return controller->Init(doll, std::move(settings)); }

  // Must stay above the screen set, which takes its scene: members are built in this order and
  // destroyed in reverse.
  engine::Engine engine{engine::EngineOptions{.render = false}};
  GameScreensSet set{engine.scene()};
  GameController* controller = nullptr;
  std::shared_ptr<DollData> doll = std::make_shared<DollData>("Lily");
};

TEST(ScreensOfModeTest, EachModePreparesItsScreens) {
  struct Case {
    GameMode mode;
    ScreensOfMode screens;
  };
  // The four flags stand for dress-up, care, photo and podium, in that order. Copy-look, for
  // example, has dress-up and photo but neither care nor podium.
  const Case cases[] = {
      {GameMode::Unknown, {false, false, false, false}},
      {GameMode::DressUp, {true, true, true, false}},
      {GameMode::InstaContestDressup, {true, false, false, true}},
      {GameMode::InstaContestVote, {false, false, false, true}},
      {GameMode::CopyLook, {true, false, true, false}},
      {GameMode::Dating, {true, true, true, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreensOfMode::For(c.mode), c.screens) << static_cast<int>(c.mode);
}

TEST_F(GameControllerTest, EachModePreparesItsScreensInOrderThenStartsTheSequence) {
  struct Case {
    GameMode mode;
    Lines expected;
  };
  // The number after a screen's name is the mode. In the sequence line the mode comes first, then
  // the start screen, then the start page. Even the unknown mode gets its buttons and sequence.
  // Copy-look is absent because it can't run without a data manager and has its own test.
  const Case cases[] = {
      {GameMode::Unknown, {"reset", "buttons 0", "sequence 0 1 0"}},
      {GameMode::DressUp, {"reset", "dressup 1", "care Lily", "photo 1 with holder", "buttons 1", "sequence 1 1 0"}},
      {GameMode::InstaContestDressup, {"reset", "dressup 2", "podium", "buttons 2", "sequence 2 1 0"}},
      {GameMode::InstaContestVote, {"reset", "podium", "buttons 3", "sequence 3 1 0"}},
      {GameMode::Dating, {"reset", "dressup 5", "care Lily", "photo 5 with holder", "buttons 5", "sequence 5 1 0"}},
  };
  for (const Case& c : cases) {
    // One controller serves all the modes in turn, so this also shows that Init can be called
    // again; without clearing, the lines would pile up.
    set.journal->clear();
    engine::Task<void> init = Open(AdditionalGameSceneSettings(c.mode));
    // The doubles finish at once unless told to hold, so the task must be complete without a
    // single engine tick.
    ASSERT_TRUE(init.IsCompleted()) << static_cast<int>(c.mode);
    init.GetResult();
    EXPECT_EQ(*set.journal, c.expected) << static_cast<int>(c.mode);
  }
}

// The comparer line must come straight after the reset, because the screens and the buttons are
// then handed the copy-look parts.
TEST_F(GameControllerTest, CopyLookComparesTheExampleWithThePlayersDollBeforeAnyScreen) {
  auto source = std::make_shared<CopyLookSource>();
  source->example.DollData = DollData("Example");
  AdditionalGameSceneSettings settings(GameMode::CopyLook);
  settings.CopyLookDataManager = source;
  engine::Task<void> init = Open(settings);
  ASSERT_TRUE(init.IsCompleted());
  init.GetResult();
  EXPECT_EQ(*set.journal, (Lines{"reset", "comparer", "dressup 4", "photo 4 with holder", "buttons 4", "sequence 4 1 0"}));
  // One set of copy-look parts goes to the dress-up screen, the photo screen and the buttons.
  ASSERT_TRUE(set.buttons->lastCopyLook);
  EXPECT_EQ(set.buttons->lastCopyLook->CopyLookManager, source);
  EXPECT_EQ(set.dressUp->lastDependencies.CopyLookDependencies, set.buttons->lastCopyLook);
  EXPECT_EQ(set.photo->lastDependencies.CopyLookDependencies, set.buttons->lastCopyLook);
}

TEST_F(GameControllerTest, ACopyLookGameWithoutItsExampleIsAnError) {
  AdditionalGameSceneSettings settings(GameMode::CopyLook);
  settings.CopyLookDataManager = std::make_shared<CopyLookSource>();  // no doll record in the example
  engine::Task<void> init = Open(settings);
  ASSERT_TRUE(init.IsFaulted());
  EXPECT_THROW(init.GetResult(), std::invalid_argument);
  // The example is checked after the reset but before the first screen, so no screen is left half
  // prepared.
  EXPECT_EQ(*set.journal, (Lines{"reset"}));
}

TEST_F(GameControllerTest, TheDressUpScreenGetsTheSettingsAndTheStartPageComesFromIt) {
  set.dressUp->startIndex = 3;
  AdditionalGameSceneSettings settings(GameMode::DressUp);
  settings.StartScreen = ScreenNames::DressUp;
  settings.StartCategory = Category::hair;
  settings.ActiveItems = std::map<Category, int>{{Category::dress, 12}};
  settings.DisabledCategories = std::vector<Category>{Category::pet};
  engine::Task<void> init = Open(settings);
  ASSERT_TRUE(init.IsCompleted());
  // The default line would be "sequence 1 1 0": the start screen turns the middle number to 2, and
  // the last one is the index the dress-up double was given.
  EXPECT_EQ(set.journal->back(), "sequence 1 2 3");
  const DressUpScreenParams& params = set.dressUp->lastParams;
  EXPECT_EQ(params.DollData, doll);
  EXPECT_EQ(params.StartCategory, Category::hair);
  EXPECT_EQ(params.ActiveItems, (std::map<Category, int>{{Category::dress, 12}}));
  EXPECT_EQ(params.DisabledCategories, (std::vector<Category>{Category::pet}));
  // The photo screen works with the holder of the dress-up screen, which is why dress-up has to be
  // prepared before it.
  EXPECT_EQ(set.photo->lastDependencies.DollHolder.Get(), set.dressUp->holder.Get());
}

TEST_F(GameControllerTest, EachScreenWaitsForTheOneBefore) {
  set.dressUp->preparation.hold = true;
  set.care->preparation.hold = true;
  engine::Task<void> init = Open(AdditionalGameSceneSettings(GameMode::DressUp));
  EXPECT_EQ(*set.journal, (Lines{"reset", "dressup 1"}));
  // Completing the task lets Init go on; the tick after it gives the continuation its chance to
  // run.
  set.dressUp->preparation.pending->TrySetResult();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(set.journal->back(), "care Lily");
  EXPECT_FALSE(init.IsCompleted());
  set.care->preparation.pending->TrySetResult();
  engine.Tick(1.0 / 60);
  ASSERT_TRUE(init.IsCompleted());
  // With care released nothing else holds, so photo, buttons and sequence all follow within that
  // one tick.
  EXPECT_EQ(set.journal->back(), "sequence 1 1 0");
}

// An error in a screen that is present stops everything behind it: photo, buttons and sequence
// never appear. A screen that is merely absent is passed over, as the next test shows.
TEST_F(GameControllerTest, AFailedScreenEndsThePreparationThere) {
  set.care->preparation.failWith = "care bundle broken";
  engine::Task<void> init = Open(AdditionalGameSceneSettings(GameMode::DressUp));
  ASSERT_TRUE(init.IsFaulted());
  EXPECT_THROW(init.GetResult(), std::runtime_error);
  EXPECT_EQ(*set.journal, (Lines{"reset", "dressup 1", "care Lily"}));
}

// A null screen reference costs only its own line; the rest keep their order and the log names the
// care screen.
TEST_F(GameControllerTest, AScreenNotInTheSceneIsSkippedAndSaidSo) {
  controller->skinCareController = nullptr;
  engine::ScopedLogCapture log;
  engine::Task<void> init = Open(AdditionalGameSceneSettings(GameMode::DressUp));
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_EQ(*set.journal, (Lines{"reset", "dressup 1", "photo 1 with holder", "buttons 1", "sequence 1 1 0"}));
  EXPECT_TRUE(log.Contains("care screen"));
}

// Ending the controller is what takes the sequence off the bus. The tick lets the destruction take
// effect before the bus is asked again.
TEST_F(GameControllerTest, TheSequenceIsOnTheBusWhileTheControllerLives) {
  EXPECT_EQ(EventBus::GetSubscribers<IGameScreensController>().FirstOrDefault(), set.sequence.get());
  engine::Destroy(controller->gameObject());
  engine.Tick(1.0 / 60);
  EXPECT_EQ(EventBus::GetSubscribers<IGameScreensController>().FirstOrDefault(), nullptr);
}

}  // namespace
}  // namespace game::testing
