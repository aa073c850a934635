// The vote panel on a logic-only engine with the real contest manager and a scripted server: a round of
// seven votes, its continue panel and star point, the forced advertisement on every continue, the taps
// that must do nothing, and the picture swap of a side.

#include <algorithm>

#include "app/root/IInterstitialAds.h"
#include "app/root/IProgressAwards.h"
#include "contests/weekly/BtnTestVote.h"
#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/VotePanel.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/contests/ContestFixture.h"

namespace game::testing {
namespace {

using Reply = engine::FakeHttpTransport::Reply;

// Derives from the text component the panel expects, so it can be assigned to progressBarText, and
// keeps the last string set for the tests to read.
class RecordedText final : public engine::ComponentT<RecordedText, TMPProWithFont> {
 public:
  void SetText(const std::string& t) override { text = t; }
  std::string text;
};

// Records the force flag of each interstitial request in order, and counts rewarded requests
// separately. The task completes without waiting, so an advertisement does not delay the panel.
struct Ads final : IInterstitialAds {
  engine::Task<void> TryShowInterstitialAd(bool force) override {
    requests.push_back(force);
    co_return;
  }
  void TryShowRewardedAdd() override { ++rewarded; }
  std::vector<bool> requests;
  int rewarded = 0;
};

struct Awards final : IProgressAwards {
  engine::Task<void> Award(int points) override {
    awarded += points;
    co_return;
  }
  // Goes through Award, so both ways of awarding end up in the same total.
  engine::Task<void> AwardOne() override { return Award(1); }
  int awarded = 0;
};

/// Pictures that arrive a few frames after they are asked for.
ContestImageController::Loader SlowPictures(std::map<std::string, int>& calls) {
  // The counter map is held by reference and has to outlive the downloads; the fixture passes its
  // own member. The address is taken by value, so it lives in the coroutine frame across the wait.
  return [&calls](std::string url) -> engine::Task<Data::DollPreviewWithTextData> {
    ++calls[url];
    co_await engine::DelayFrame(3);
    Data::DollPreviewWithTextData record;
    record.Texture = engine::Texture::Create(8, 8, {1, 2, 3, 255});
    record.IsTextureNeedDestroy = true;
    co_return record;
  };
}

// Loads eight contestants into a real manager, then builds the panel by hand with its two sides,
// progress text and continue panel. Tests tap a side and wait with Until, because pictures, votes
// and animations need several frames to finish.
class VotePanelTest : public ContestTest {
 protected:
  VotePanelTest() {
    ads.Subscribe();
    awards.Subscribe();
    engine::GameObject& images = engine.scene().CreateGameObject("ContestImages");
    images.SetActive(false);
    cache = &images.AddComponent<ContestImageController>();
    // Set while the object is inactive, so the scripted loader is in place before the component
    // goes live.
    cache->loader = SlowPictures(downloads);
    images.SetActive(true);

    std::vector<Row> rows;
    // Eight rows, from {1, 9} down to {8, 2}, enough to form a new pair after each vote.
    for (int i = 1; i <= 8; ++i) rows.push_back({i, 10 - i});
    server->standing[1] = Reply::Ok(ContestantsReply(9, -1, rows));
    // Request 3 is the vote: the tests count votes sent with server->Count(3).
    server->standing[3] = Reply::Ok(R"({"returnCode":0,"data":{}})");
    ContestManager& m = MakeManager(false);
    m.ContestData().ContestId = 9;
    m.ContestData().ContestStatus = ContestStatus::Active;
    auto loaded = m.UpdateContestantsData();
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(Finish(loaded));
    EXPECT_EQ(m.ContestData().contestants.size(), 8u);

    engine::GameObject& root = Ui("VotePanel");
    root.SetActive(false);
    panel = &root.AddComponent<VotePanel>();
    panel->leftImage = &Side(root, "Left");
    panel->rightImage = &Side(root, "Right");
    text = &Ui("Progress", &root).AddComponent<RecordedText>();
    panel->progressBarText = text;
    engine::GameObject& cont = Ui("Continue", &root);
    continuePanel = &cont.AddComponent<ContinueVotePanel>();
    engine::GameObject& table = Ui("Table", &cont);
    engine::GameObject& rowsObject = Ui("Rows", &table);
    Ui("Row", &rowsObject).AddComponent<ContestantInTable>().gameObject().SetActive(false);
    auto& list = table.AddComponent<ContestansListView>();
    list.parentForContestantRecord = &rowsObject;
    continuePanel->contestantListView = &list;
    cont.SetActive(false);
    panel->continuePanel = continuePanel;
    // Activated only after the sides, text and continue panel are connected. Init follows with the
    // contestants already loaded.
    root.SetActive(true);
    panel->Init(manager, nullptr);
  }
  // Both subscribers are members of this fixture, so they must leave the bus before they are
  // destroyed.
  ~VotePanelTest() override {
    ads.Unsubscribe();
    awards.Unsubscribe();
  }

  engine::GameObject& Ui(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& go =
        engine.scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    go.AddComponent<engine::RectTransform>();
    return go;
  }
  VoteVariant& Side(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = Ui(name, &parent);
    auto& side = go.AddComponent<VoteVariant>();
    side.dollImage = &Ui("Doll", &go).AddComponent<engine::Image>();
    engine::GameObject& heart = Ui("Heart", &go);
    side.heart = &heart.AddComponent<engine::Image>();
    heart.SetActive(false);
    // The swap animates the side's own object, which is why the tests read the fold from the
    // side's localScale.
    side.panelToAnimate = &go;
    side.appearingAnimationDuration = 0.2f;
    return side;
  }
  // A tap counts only when both pictures have loaded and the previous vote is settled, so all
  // three conditions are awaited together.
  bool PairShown() {
    return Until([&] {
      return panel->leftImage->IsContestantLoaded() && panel->rightImage->IsContestantLoaded() &&
             !panel->AlreadyVoted();
    });
  }
  // Waits until the counter moves, since the vote goes through the server first. A failed ASSERT
  // here leaves only this helper; the calling test carries on.
  void VoteLeft() {
    ASSERT_TRUE(PairShown());
    const int before = panel->CurrentVoteCount();
    panel->leftImage->OnPointerClick();
    ASSERT_TRUE(Until([&] { return panel->CurrentVoteCount() == before + 1; }));
  }
  std::string TextOnceTheBarStops() {
    // The text changes while the bar is moving, so 40 frames pass before it is read.
    Frames(40);
    return text->text;
  }

  Ads ads;
  Awards awards;
  std::map<std::string, int> downloads;
  ContestImageController* cache = nullptr;
  VotePanel* panel = nullptr;
  RecordedText* text = nullptr;
  ContinueVotePanel* continuePanel = nullptr;
};

TEST_F(VotePanelTest, SevenVotesShowTheContinuePanelAndEarnOneStarAndContinueStartsARoundWithTheForcedAd) {
  panel->Show();
  EXPECT_EQ(text->text, "0/7");
  for (int vote = 1; vote <= 6; ++vote) VoteLeft();
  EXPECT_EQ(TextOnceTheBarStops(), "6/7");
  EXPECT_FALSE(continuePanel->gameObject().activeSelf());
  EXPECT_EQ(awards.awarded, 0);
  EXPECT_EQ(server->Count(3), 6u);
  VoteLeft();
  EXPECT_TRUE(continuePanel->gameObject().activeSelf());
  ASSERT_TRUE(Until([&] { return awards.awarded == 1; }));
  EXPECT_EQ(TextOnceTheBarStops(), "7/7");
  EXPECT_FLOAT_EQ(panel->BarValue(), 7.0f);
  EXPECT_TRUE(ads.requests.empty());

  // Reopening the finished round shows the continue panel again without a second star.
  panel->Release();
  panel->Show();
  EXPECT_TRUE(continuePanel->gameObject().activeSelf());
  // Long enough for a second star to arrive if reopening the round wrongly earned one.
  Frames(60);
  EXPECT_EQ(awards.awarded, 1);

  // Every continue makes the forced request and starts over at 0/7 with a new pair.
  for (int round = 1; round <= 2; ++round) {
    continuePanel->OnContinueClick();
    // The parentheses select the constructor for a count and a value: round 1 expects one true,
    // round 2 expects two.
    EXPECT_EQ(ads.requests, std::vector<bool>(static_cast<std::size_t>(round), true));
    EXPECT_EQ(panel->CurrentVoteCount(), 0);
    EXPECT_FALSE(continuePanel->gameObject().activeSelf());
    EXPECT_EQ(TextOnceTheBarStops(), "0/7");
    ASSERT_TRUE(PairShown());
    // Only the first new round is played out, so that the second continue also follows a finished
    // round. With the opening round that makes the two stars expected at the end.
    if (round == 1) {
      for (int vote = 1; vote <= 7; ++vote) VoteLeft();
    }
  }
  EXPECT_EQ(awards.awarded, 2);
}

TEST_F(VotePanelTest, TapsDuringTheSwapOrWhileAVoteIsOnItsWayDoNothing) {
  panel->Show();
  // The swap has only started: neither side takes a tap.
  panel->rightImage->OnPointerClick();
  panel->leftImage->OnPointerClick();
  Frames(5);
  EXPECT_FALSE(panel->AlreadyVoted());
  EXPECT_EQ(server->Count(3), 0u);
  ASSERT_TRUE(PairShown());
  panel->leftImage->OnPointerClick();
  EXPECT_TRUE(panel->AlreadyVoted());
  // The left vote has been taken but not yet answered, so this tap must be ignored. The count of
  // requests below would be 2 if it were not.
  panel->rightImage->OnPointerClick();
  ASSERT_TRUE(Until([&] { return panel->CurrentVoteCount() == 1; }));
  EXPECT_EQ(server->Count(3), 1u) << "the second tap voted too";
}

TEST_F(VotePanelTest, TheSwapFoldsThePictureShutAndOpensItAgainAndAZeroLengthSwapStillShowsThePair) {
  VoteVariant& left = *panel->leftImage;
  panel->Show();
  float narrowest = 1;
  ASSERT_TRUE(Until([&] {
    // The lowest width over all frames is kept, because the picture is open both before and after
    // the swap. Frames may miss the exact moment of closing, so the check asks for less than 0.2
    // and not for 0.
    narrowest = std::min(narrowest, left.transform().localScale().x);
    return left.IsContestantLoaded();
  }));
  EXPECT_LT(narrowest, 0.2f);
  EXPECT_FLOAT_EQ(left.transform().localScale().x, 1.0f);
  EXPECT_TRUE(left.dollImage->enabled());
  const std::string shown = left.RequaredImageName();
  EXPECT_FALSE(shown.empty());

  // With no time to animate, the swap must still load the next pair, end at full width and show
  // another picture.
  panel->leftImage->appearingAnimationDuration = 0;
  panel->rightImage->appearingAnimationDuration = 0;
  VoteLeft();
  ASSERT_TRUE(PairShown());
  EXPECT_FLOAT_EQ(left.transform().localScale().x, 1.0f);
  EXPECT_NE(left.RequaredImageName(), shown);
  // The side gave its old picture back: only the two on show are held.
  EXPECT_EQ(cache->HeldCount(), 2u);
}

TEST_F(VotePanelTest, TheHeartPopsOutAndFadesAwayInSixTenthsOfASecond) {
  VoteVariant& left = *panel->leftImage;
  engine::Image& heart = *left.heart;
  // The task is kept so its completion can be polled each frame while the peaks of scale and
  // opacity are recorded.
  auto burst = left.ShowHeart();
  float biggest = 0;
  float mostOpaque = 0;
  int frames = 0;
  ASSERT_TRUE(Until([&] {
    ++frames;
    biggest = std::max(biggest, heart.transform().localScale().x);
    mostOpaque = std::max(mostOpaque, heart.color.a);
    return burst.IsCompleted();
  }));
  EXPECT_GT(biggest, 1.1f);
  EXPECT_FLOAT_EQ(mostOpaque, 1.0f);
  // 0.6 times 60 is 36 frames, and the tolerance accepts 32 to 40.
  EXPECT_NEAR(frames, 36, 4) << "0.6 s at 60 frames a second";
  EXPECT_FALSE(heart.gameObject().activeSelf());
}

// The tester's button asks for a rewarded advertisement on each fifth press, and only while it names its
// advertisement panel.
TEST_F(ContestTest, TheTestVoteButtonAsksForARewardedAdOnEveryFifthPressWhileItsPanelIsSet) {
  Ads ads;
  ads.Subscribe();
  struct Case {
    bool panel;
    int presses;
    int requests;
    int counted;
  };
  // The press count returns to 0 with each request: 11 presses ask at the fifth and tenth and
  // leave 1. Without a panel nothing is asked and the count runs on to 12.
  for (const Case& c :
       {Case{true, 4, 0, 4}, Case{true, 5, 1, 0}, Case{true, 11, 2, 1}, Case{false, 12, 0, 12}}) {
    SCOPED_TRACE(::testing::Message() << "panel " << c.panel << ", presses " << c.presses);
    ads.rewarded = 0;
    engine::GameObject& go = engine.scene().CreateGameObject("BtnTestVote");
    auto& button = go.AddComponent<BtnTestVote>();
    if (c.panel) button.adMobPanel = &engine.scene().CreateGameObject("AdMobPanel");
    for (int i = 0; i < c.presses; ++i) {
      button.ClickWithoutSound();
      Frames(20);  // the bounce ends before the press counts
    }
    EXPECT_EQ(ads.rewarded, c.requests);
    EXPECT_EQ(button.Presses(), c.counted);
  }
  // This Ads object is local to the test, so it has to leave the bus before it goes out of scope.
  ads.Unsubscribe();
}

}  // namespace
}  // namespace game::testing
