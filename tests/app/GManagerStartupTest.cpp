/*
 * Runs the application root through its start-up in a RootScene, whose doubles write their calls
 * into one journal. Two chains run side by side: one creates the trackers and waits at the
 * tracking check, the other goes on to configs, server registration, privacy, consent and the
 * game's managers. Tests open the waiting points by completing the doubles' tasks, then run frames
 * until a condition holds. Build already starts both chains, so an earlier acceptance or held-back
 * configs must be set before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/app/RootFixture.h"

namespace game::testing {
namespace {

class GManagerStartupTest : public ::testing::Test {
 protected:
  // Held by the fixture so that it outlives the RootScene made in the test body; each test gets a
  // new one, so no stored acceptance carries over.
  TempFolder folder;
};

// Looks for the path anywhere in the address, whatever the host, and counts a request as soon as
// it is sent, answered or not.
bool SentTo(const engine::FakeHttpTransport& http, const std::string& path) {
  for (const auto& sent : http.Sent()) {
    if (sent.request.url.find(path) != std::string::npos) return true;
  }
  return false;
}

// The chains stop at three points in turn: the tracking status, the consent form's dismissal and
// the entry award. Each is released by hand, so the checks between them show that nothing runs
// ahead.
TEST_F(GManagerStartupTest, BothChainsCallTheirStepsInOrderOnASecondLaunch) {
  RootScene s(folder.Path());
  s.AcceptedBefore(14);
  s.Build();
  // Creation runs up to the tracking check and waits there, while the start chain goes its own way.
  EXPECT_EQ(s.journal, (Journal{"factory.CreateTracker", "menu.ApplyStartLayout", "att.CheckTrackingStatus"}));
  s.tracking.status.TrySetResult();
  ASSERT_TRUE(s.RunUntil([&] { return s.Logged("consent.RequestConsent 14"); }, 600));
  EXPECT_TRUE(SentTo(*s.http, "/get_user.php"));
  EXPECT_FALSE(s.root->AllWasLoaded());
  s.consent.dismissed.TrySetResult();
  // The award has been asked for but not finished, so the root must not yet report itself loaded;
  // the referrer and pending-reward steps follow only after it.
  ASSERT_TRUE(s.RunUntil([&] { return s.Logged("progress.TryAwardEnterGame"); }, 600));
  EXPECT_FALSE(s.root->AllWasLoaded());
  s.progress.award.TrySetResult();
  ASSERT_TRUE(s.RunUntil([&] { return s.root->RunStartupState().finished; }, 60));
  EXPECT_EQ(s.root->RunStartupState().error, "");
  EXPECT_TRUE(s.root->AllWasLoaded());

  // The whole journal is compared, so an extra, missing or swapped step fails. The 14 given to
  // AcceptedBefore must arrive unchanged at the consent request.
  const Journal expected = {
      "factory.CreateTracker",          "menu.ApplyStartLayout",      "att.CheckTrackingStatus",
      "menu.InitializeComponents",      "factory.CreateRateUsManager with pop-ups",
      "appsflyer.Init 2",               "firebase.Init",              "referrer.CollectDataGp",
      "menu.ShowLoading",               "consent.RequestConsent 14",  "contest.Init",
      "progress.Init",                  "rewards.Init 7",             "stickers.Init",
      "menu.HideLoading",               "ads.Init",                   "menu.Init",
      "progress.TryAwardEnterGame",     "referrer.SendReferrer",      "rewards.TryGivePendingRewards"};
  EXPECT_EQ(s.journal, expected);
  EXPECT_FALSE(s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  EXPECT_EQ(s.privacy->shows, 0);
  EXPECT_EQ(s.engine.loop().targetFrameRate(), 60);
}

// The tracking status is released straight away, which leaves the configs as the only thing
// holding the chain. Neither the request nor the loading screen may come before them.
TEST_F(GManagerStartupTest, TheStartChainWaitsForTheConfigsBeforeRegisteringWithTheServer) {
  RootScene s(folder.Path());
  s.AcceptedBefore(20);
  s.downloads.configsIn = false;
  s.Build();
  s.tracking.status.TrySetResult();
  s.Frames(30);
  EXPECT_FALSE(SentTo(*s.http, "/get_user.php"));
  EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "menu.ShowLoading"), 0);
  s.downloads.configsIn = true;
  ASSERT_TRUE(s.RunUntil([&] { return SentTo(*s.http, "/get_user.php"); }, 10));
}

TEST_F(GManagerStartupTest, FirstLaunchHoldsAtThePrivacyPopUpUntilAgeAndAcceptanceAreStored) {
  RootScene s(folder.Path());
  s.Build();
  s.tracking.status.TrySetResult();
  ASSERT_TRUE(s.RunUntil([&] { return s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp); }, 30));
  // Seeing the pop-up once is not enough: these extra frames show that the chain really stays
  // there, with no logo and no attribution set-up.
  s.Frames(120);
  EXPECT_TRUE(s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  EXPECT_EQ(s.LogoPlayed(), "");
  EXPECT_FALSE(s.Logged("appsflyer.Init 2"));

  s.privacy->Accept(12);
  // The age typed into the pop-up is the one the consent request gets, so it must be stored before
  // the chain moves on.
  ASSERT_TRUE(s.RunUntil([&] { return s.Logged("consent.RequestConsent 12"); }, 600));
  EXPECT_TRUE(s.gameData.CheckPrivacyPolicy());
  EXPECT_EQ(s.privacy->shows, 1);
}

// The screen switcher's first switch closes every open pop-up once its listeners hear it; a privacy
// pop-up opened before then would be closed, and the start-up would go on unaccepted.
TEST_F(GManagerStartupTest, TheFirstScreenSwitchDoesNotLetTheStartUpPastThePrivacyCheck) {
  RootScene s(folder.Path());
  s.Build(/*screensActive=*/false);
  s.tracking.status.TrySetResult();
  s.Frames(20);
  EXPECT_FALSE(s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  s.screens->gameObject().SetActive(true);  // the screens start late: their first switch is still to come
  ASSERT_TRUE(s.RunUntil([&] { return s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp); }, 30));
  s.Frames(60);
  EXPECT_TRUE(s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  // A count of 1 tells a pop-up that stayed open from one that was closed by the switch and opened
  // again.
  EXPECT_EQ(s.privacy->shows, 1);
  EXPECT_FALSE(s.Logged("appsflyer.Init 2"));
  EXPECT_EQ(s.LogoPlayed(), "");
}

TEST_F(GManagerStartupTest, APrivacyPopUpClosedWithoutAnAnswerIsShownAgain) {
  RootScene s(folder.Path());
  s.Build();
  s.tracking.status.TrySetResult();
  ASSERT_TRUE(s.RunUntil([&] { return s.popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp); }, 30));
  engine::ScopedLogCapture log;
  // A later screen switch closes every pop-up; so does a pop-up that only stores the acceptance.
  s.screens->OpenScreen(ScreenNames::MainMenu, SreenSwitchAllowAction::All).Forget();
  ASSERT_TRUE(s.RunUntil([&] { return s.privacy->shows == 2; }, 30));
  // Stores the acceptance but no age. The start needs both, so closing the pop-up now brings it
  // back a third time.
  s.gameData.OnAcceptPrivacyPolicyClick();
  s.privacy->Close();
  ASSERT_TRUE(s.RunUntil([&] { return s.privacy->shows == 3; }, 30));
  EXPECT_TRUE(log.Contains("shown again"));
  EXPECT_FALSE(s.Logged("appsflyer.Init 2"));
  s.privacy->Accept(30);
  ASSERT_TRUE(s.RunUntil([&] { return s.Logged("appsflyer.Init 2"); }, 30));
  EXPECT_EQ(s.privacy->shows, 3);
}

TEST_F(GManagerStartupTest, WithNothingElseOfTheGameInTheSceneTheStartUpStillEndsAndSaysWhatItSkipped) {
  // Made before the scene, so that messages logged during Build are captured too.
  engine::ScopedLogCapture log;
  RootScene s(folder.Path(), /*withNeighbours=*/false);
  s.AcceptedBefore(40);
  s.Build();
  // The tracking status is never completed here: with no neighbour to ask, the step is skipped
  // instead of waited for.
  ASSERT_TRUE(s.RunUntil([&] { return s.root->RunStartupState().finished; }, 600));
  EXPECT_EQ(s.root->RunStartupState().error, "");
  EXPECT_TRUE(s.root->PrepareStartupState().finished);
  EXPECT_TRUE(s.root->AllWasLoaded());
  EXPECT_TRUE(s.journal.empty());
  // Every step left out has to be named in the log, as the start-up itself reports no error.
  // Registering with the server needs none of the neighbours and still happens.
  for (const char* step : {"the tracking-consent check", "the notifications' set-up", "the main menu's components",
                           "the rate-us manager's creation", "the attribution set-up", "the start-up configs",
                           "the consent request", "the weekly contest", "the star points", "the advertisements",
                           "the daily entry star", "the pending rewards"}) {
    EXPECT_TRUE(log.Contains(step)) << step;
  }
  EXPECT_TRUE(SentTo(*s.http, "/get_user.php"));
  EXPECT_TRUE(log.Contains("no logo animation"));
}

// The store is taken away after Build but before the tracking status is released, so the chain is
// already under way when it fails. It then counts as finished with an error text, and AllWasLoaded
// stays false: "finished" alone doesn't mean success.
TEST_F(GManagerStartupTest, AnErrorInAStepEndsTheStartChainThere) {
  RootScene s(folder.Path());
  s.AcceptedBefore(40);
  s.Build();
  s.root->gameDataManager = nullptr;  // a scene without its preference store
  s.tracking.status.TrySetResult();
  engine::ScopedLogCapture log;
  ASSERT_TRUE(s.RunUntil([&] { return s.root->RunStartupState().finished; }, 60));
  EXPECT_NE(s.root->RunStartupState().error, "");
  EXPECT_FALSE(s.Logged("appsflyer.Init 2"));
  EXPECT_FALSE(s.root->AllWasLoaded());
}

TEST_F(GManagerStartupTest, TheRootIsOnTheBusOnceAndLeavesItWhenDisabled) {
  RootScene s(folder.Path());
  s.AcceptedBefore(40);
  s.Build();
  s.tracking.status.TrySetResult();
  s.Frames(2);
  // Asks the bus afresh on each call, so joining twice on re-enabling would show as 2.
  auto count = [] { return EventBus::GetSubscribers<IGManager>().ToList().size(); };
  EXPECT_EQ(count(), 1u);
  s.root->gameObject().SetActive(false);
  EXPECT_EQ(count(), 0u);
  s.root->gameObject().SetActive(true);
  EXPECT_EQ(count(), 1u);
}

}  // namespace
}  // namespace game::testing
