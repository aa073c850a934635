/*
 * Tests how the progress total grows, is stored and is announced, first without any overlay and
 * then with the award and rank-up overlays in the scene. An award writes the new total to the
 * preferences at once, plays an overlay if there is one, and tells the listeners when that has
 * ended. The listeners therefore see the old and the new total side by side, and afterwards the
 * previous total catches up. The order of setup matters: stored values first, then MakeController,
 * the overlays, and Init.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/NewProgressStatusAnimation.h"
#include "progression/ProgressBars.h"
#include "tests/progression/ProgressFixture.h"

namespace game::testing {
namespace {

// A copy of what the controller reports during the callback. It has to be taken there, because
// PreviousProgress equals CurrentProgress again once the listeners have been told. A statusStart
// of -1 means that there was no status.
struct Notice {
  int previous, current;
  bool statusChanged;
  int statusStart;
};

class ProgressControllerTest : public ProgressTest {
 protected:
  // Called before Init it also records the notice that Init sends; called after Init it records
  // awards alone.
  void Listen() {
    controller->AddProgressChanged([this](IProgressController& pc) {
      notices.push_back({pc.PreviousProgress(), pc.CurrentProgress(),
                         pc.IsLastChangedProgressLedChangedStatus(),
                         pc.ProgressStatus() != nullptr ? pc.ProgressStatus()->StartValue : -1});
    });
  }
  std::vector<Notice> notices;
};

TEST_F(ProgressControllerTest, InitReadsTheStoredTotalAndTellsTheListenersOnce) {
  prefs.SetInt("global_dollstar", 14);
  MakeController();
  Listen();
  controller->Init();
  EXPECT_EQ(controller->CurrentProgress(), 14);
  EXPECT_EQ(controller->PreviousProgress(), 14);
  // 14 lies between the starts at 12 and 30, so the status is the row at 12 and the next one the
  // row at 30.
  EXPECT_EQ(controller->ProgressStatus()->StartValue, 12);
  EXPECT_EQ(controller->NextProgressStatus()->StartValue, 30);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_FALSE(notices[0].statusChanged);
}

TEST_F(ProgressControllerTest, AtTheLastStatusTheNextStatusIsTheSame) {
  prefs.SetInt("global_dollstar", 99);
  MakeController();
  controller->Init();
  // The table itself gives null for the next status after the last row; the controller falls back
  // to the current status, so a caller with a filled table gets a row.
  EXPECT_EQ(controller->NextProgressStatus(), controller->ProgressStatus());
}

TEST_F(ProgressControllerTest, AnAwardStoresTheTotalBacksUpTheRiseAndTellsTheListenersWithTheOldTotal) {
  MakeController();
  controller->Init();
  Listen();
  engine::Task<void> award = controller->Award(3);
  ASSERT_TRUE(award.IsCompleted());  // no overlay in the scene: nothing to wait for
  EXPECT_EQ(prefs.GetInt("global_dollstar"), 3);
  // A second Preferences object reads the file from disk, so this fails if the award changed the
  // value in memory without flushing it.
  EXPECT_EQ(engine::Preferences(folder / "prefs.json", clock).GetInt("global_dollstar"), 3);  // flushed
  ASSERT_EQ(remote.added.size(), 1u);
  EXPECT_EQ(remote.added[0], (std::pair<std::string, int32_t>{"global_dollstar", 3}));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].previous, 0);
  EXPECT_EQ(notices[0].current, 3);
  // The notice above still saw 0 as the previous total; after the callbacks it has moved up to 3.
  EXPECT_EQ(controller->PreviousProgress(), 3);
}

TEST_F(ProgressControllerTest, AnAwardBelowOnePointChangesNothing) {
  MakeController();
  controller->Init();
  Listen();
  for (int points : {0, -3}) {
    EXPECT_TRUE(controller->Award(points).IsCompleted());
  }
  // The key must not even be created: an award of 0 or -3 ends before the store, the backup and
  // the listeners.
  EXPECT_FALSE(prefs.HasKey("global_dollstar"));
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(remote.added.empty());
}

TEST_F(ProgressControllerTest, AnAwardOverAStatusStartChangesTheStatus) {
  prefs.SetInt("global_dollstar", 10);
  MakeController();
  controller->Init();
  Listen();
  // 10 + 2 lands exactly on 12, and a start value belongs to the status that it opens.
  controller->Award(2).Forget();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].statusChanged);
  EXPECT_EQ(notices[0].statusStart, 12);
  EXPECT_EQ(controller->NextProgressStatus()->StartValue, 30);
  // 12 -> 13 stays inside the status, so the flag from the award before must be cleared.
  controller->Award(1).Forget();
  EXPECT_FALSE(controller->IsLastChangedProgressLedChangedStatus());
}

TEST_F(ProgressControllerTest, TheDailyPointComesOncePerLocalDayAndNotOnTheVeryFirstStart) {
  MakeController();
  controller->Init();
  // First start ever: the time is recorded, no point.
  controller->TryAwardEnterGame().Forget();
  EXPECT_EQ(controller->CurrentProgress(), 0);
  EXPECT_TRUE(prefs.HasKey("ENTER_GAME"));
  // Later the same day: nothing.
  clock.Advance(engine::TimeSpan::FromHours(5));
  controller->TryAwardEnterGame().Forget();
  EXPECT_EQ(controller->CurrentProgress(), 0);
  // The next day: one point.
  clock.Advance(engine::TimeSpan::FromHours(20));
  controller->TryAwardEnterGame().Forget();
  EXPECT_EQ(controller->CurrentProgress(), 1);
  // The clock set back by a day also counts.
  clock.Advance(engine::TimeSpan::FromHours(-24));
  controller->TryAwardEnterGame().Forget();
  EXPECT_EQ(controller->CurrentProgress(), 2);
}

TEST_F(ProgressControllerTest, AStoredStartTimeThatIsNotANumberCountsAsAFirstStart) {
  prefs.SetString("ENTER_GAME", "yesterday");
  MakeController();
  controller->Init();
  controller->TryAwardEnterGame().Forget();
  EXPECT_EQ(controller->CurrentProgress(), 0);
  // The unreadable text is replaced by a real time, so the next day's start can earn its point.
  EXPECT_NE(prefs.GetString("ENTER_GAME"), "yesterday");
}

TEST_F(ProgressControllerTest, AContestEntryGivesTwoForANewContestIdAndOneOtherwise) {
  MakeController();
  controller->Init();
  struct Case {
    std::string id;
    // One point comes with each entry and a second one when the contest id differs from the stored
    // id. Just the latest id is remembered, which is why A earns two again after B.
    int points;
  } entries[] = {{"A", 2}, {"A", 1}, {"B", 2}, {"A", 2}, {"", 1}};
  for (const Case& entry : entries) {
    SCOPED_TRACE(entry.id);
    const int before = controller->CurrentProgress();
    // The lambda captures its own copy of the id and a plain pointer to the controller, so neither
    // depends on the loop variable.
    std::string id = entry.id;
    ProgressController* pc = controller;
    controller
        ->TryAwardBatch(
            {[pc] { return pc->CheckDressUp(); }, [pc, id] { return pc->CheckSendToContest(id); }})
        .Forget();
    EXPECT_EQ(controller->CurrentProgress() - before, entry.points);
  }
  // The fourth entry stored A again, and the last entry, worth one point, did not replace it.
  EXPECT_EQ(prefs.GetString("REWARDED_CONTEST_ID"), "A");
}

TEST_F(ProgressControllerTest, AnOnlineInstantContestResultIsAwardedOncePerContest) {
  MakeController();
  controller->Init();
  controller->TryAwardInstaContestResult(7, 3).Forget();
  controller->TryAwardInstaContestResult(7, 3).Forget();
  EXPECT_EQ(controller->CurrentProgress(), 3);
  // A result below one point still uses the id up.
  controller->TryAwardInstaContestResult(8, 0).Forget();
  controller->TryAwardInstaContestResult(8, 4).Forget();
  EXPECT_EQ(controller->CurrentProgress(), 3);
  EXPECT_EQ(prefs.GetInt("rewarded_instacontest_id"), 8);
}

TEST_F(ProgressControllerTest, TheThresholdsAreTheStartValuesInTheDesignersOrder) {
  MakeController({StatusRow(10, 5), StatusRow(0, 5), StatusRow(30, 5)});
  // The thresholds keep the order 10, 0, 30 as entered, while the lookup below works by start
  // value: 12 falls to the row at 10, not to the one at 0.
  EXPECT_EQ(controller->GetProgressThresholds(), (std::vector<int32_t>{10, 0, 30}));
  EXPECT_EQ(controller->GetProgressStatusByProgress(12)->StartValue, 10);
}

TEST_F(ProgressControllerTest, WithoutAStatusTableTheTotalIsStillStoredAndTheStatusIsAbsent) {
  MakeController({});
  controller->Init();
  Listen();
  controller->Award(2).Forget();
  EXPECT_EQ(prefs.GetInt("global_dollstar"), 2);
  EXPECT_EQ(controller->ProgressStatus(), nullptr);
  // The listeners are told even with no status to report, so a listener has to be ready for a null
  // ProgressStatus.
  EXPECT_EQ(notices.size(), 1u);
}

// The overlays, with no skeletons: the star and the rank-up animation have nothing to play.
class ProgressOverlayTest : public ProgressControllerTest {
 protected:
  // A UI object with a RectTransform, placed under the parent, or at the top of the scene if none
  // is given.
  engine::GameObject& Ui(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& go =
        engine.scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    go.AddComponent<engine::RectTransform>();
    return go;
  }
  // Needs the controller from MakeController and has to run before Init, because Init already
  // writes the stored total into the reward bar.
  void MakeOverlays() {
    engine::GameObject& award = Ui("AwardOverlay");
    awardOverlay = &award.AddComponent<AwardProgressAnimation>();
    awardOverlay->canvasGroup = &award.AddComponent<engine::CanvasGroup>();
    awardOverlay->canvasGroup->alpha = 0;
    awardOverlay->backgroundImage = &award.AddComponent<engine::Image>();
    engine::GameObject& barObject = Ui("RewardBar", &award);
    slider = &barObject.AddComponent<engine::Slider>();
    bar = &barObject.AddComponent<RewardProgressBar>();
    bar->progressBar = slider;
    engine::GameObject& label = Ui("Label", &barObject);
    bar->progressText = &label.AddComponent<engine::Text>();
    awardOverlay->rewardProgressBar = bar;

    engine::GameObject& rank = Ui("RankUpOverlay");
    rankUp = &rank.AddComponent<NewProgressStatusAnimation>();
    rankUp->canvasGroup = &rank.AddComponent<engine::CanvasGroup>();
    engine::GameObject& close = Ui("Close", &rank);
    closeButton = &close.AddComponent<engine::Button>();
    rankUp->closeButton = closeButton;
    controller->awardProgressAnimation = awardOverlay;
    controller->newProgressStatusAnimation = rankUp;
  }
  AwardProgressAnimation* awardOverlay = nullptr;
  NewProgressStatusAnimation* rankUp = nullptr;
  engine::Slider* slider = nullptr;
  RewardProgressBar* bar = nullptr;
  engine::Button* closeButton = nullptr;
};

TEST_F(ProgressOverlayTest, TheAwardOverlayFillsTheBarFadesOutAndOnlyThenAreTheListenersTold) {
  prefs.SetInt("global_dollstar", 13);
  MakeController();
  MakeOverlays();
  controller->Init();
  EXPECT_EQ(bar->progressText->text, "3/5");  // (2 + 13 - 12) rem 5
  Listen();
  // 13 -> 15 stays in the status that starts at 12, so the award overlay plays and not the
  // rank-up. The bar goes from 3 to 2 + 15 - 12 = 5, which completes a step.
  engine::Task<void> award = controller->Award(2);
  EXPECT_FALSE(award.IsCompleted());
  EXPECT_EQ(prefs.GetInt("global_dollstar"), 15);  // stored at once
  EXPECT_TRUE(notices.empty());
  ASSERT_TRUE(Until([&] { return bar->progressText->text == "5/5"; }));  // the fill lands on full
  ASSERT_TRUE(Until([&] { return award.IsCompleted(); }));
  // 5 rem 5 is 0, so a completed step is shown full during the fill and empty once the overlay is
  // done.
  EXPECT_EQ(bar->progressText->text, "0/5");  // then the saved state
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_FLOAT_EQ(awardOverlay->canvasGroup->alpha, 0);
}

TEST_F(ProgressOverlayTest, ATapSkipsTheWaitForTheFill) {
  MakeController();
  MakeOverlays();
  controller->Init();
  // Counts the frames after the tap. The two fades take about 60 frames and the fill would add
  // another 60, so the limit of 90 lies between the skipped and the unskipped run.
  int frames = 0;
  engine::Task<void> award = controller->Award(1);
  ASSERT_TRUE(Until([&] { return awardOverlay->IsShowing(); }));
  engine::PointerEventData tap;
  awardOverlay->OnPointerClick(tap);
  Until([&] {
    ++frames;
    return award.IsCompleted();
  });
  EXPECT_TRUE(award.IsCompleted());
  // Fade in 0.5 s + fade out 0.5 s at 60 frames a second, without the 1 s fill.
  EXPECT_LT(frames, 90);
}

TEST_F(ProgressOverlayTest, TheRankUpKeepsTheAwardWaitingUntilThePlayerClosesIt) {
  prefs.SetInt("global_dollstar", 11);
  MakeController();
  MakeOverlays();
  controller->Init();
  Listen();
  engine::Task<void> award = controller->Award(1);
  // More than three seconds at 60 frames a second, long enough for an overlay that closed by
  // itself to have ended. 11 -> 12 reaches a new status, so the rank-up is the one that waits.
  Frames(200);
  EXPECT_FALSE(award.IsCompleted());
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(awardOverlay->IsShowing());  // a rank-up shows no flying star
  closeButton->onClick.Invoke();
  // The click ends the wait, and one frame is enough for the award to finish and for the overlay
  // to be hidden.
  Frames(1);
  EXPECT_TRUE(award.IsCompleted());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].statusChanged);
  EXPECT_FLOAT_EQ(rankUp->canvasGroup->alpha, 0);
}

TEST_F(ProgressOverlayTest, AnAwardDuringAnotherOverlayShowsBothAwardsPointsAndEachPointIsToldOnce) {
  MakeController();
  MakeOverlays();
  controller->Init();
  Listen();
  engine::Task<void> first = controller->Award(1);
  // Five frames are well inside the fade-in of half a second, so the second award arrives while
  // the first is still showing.
  Frames(5);
  engine::Task<void> second = controller->Award(2);
  EXPECT_EQ(prefs.GetInt("global_dollstar"), 3);
  ASSERT_TRUE(Until([&] { return first.IsCompleted() && second.IsCompleted(); }));
  ASSERT_EQ(notices.size(), 2u);
  // The first notice reads the current total when it is sent, so it already covers both awards, 0
  // -> 3. The second then covers 3 -> 3. A listener that counts from previous to current therefore
  // takes no point twice.
  EXPECT_EQ(notices[0].previous, 0);
  EXPECT_EQ(notices[0].current, 3);
  EXPECT_EQ(notices[1].previous, 3);
  EXPECT_EQ(notices[1].current, 3);
}

}  // namespace
}  // namespace game::testing
