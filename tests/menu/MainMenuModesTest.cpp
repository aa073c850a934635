/*
 * Checks how the main menu's mode moves its button groups, how the mode follows from the event
 * statuses, and what a picked doll opens in each mode, along with the loading circle and the
 * menu's bus subscriptions. Each test first calls the fixture's Build, then acts on the menu and
 * advances it in frames of 1/60 s. Groups are addressed by the order in which the fixture creates
 * them: 0 default, 1 dating, 2 contest.
 */
#include "tests/menu/MenuFixture.h"

namespace game::testing {
namespace {

using Mode = UIControllerMainMenu::UIControllerMainMenuMode;

class MainMenuModesTest : public MenuTest {
 protected:
  bool Shown(int group) { return views[group]->IsActive(); }
  // Drops z, so a position can be compared with a Vec2 in one expectation.
  engine::Vec2 Top(int group) {
    engine::Vec3 p = views[group]->topPart->transform().localPosition();
    return {p.x, p.y};
  }
  engine::Vec2 Bottom(int group) {
    engine::Vec3 p = views[group]->bottomPart->transform().localPosition();
    return {p.x, p.y};
  }
};

TEST_F(MainMenuModesTest, TheDefaultGroupShowsAtOnceAndHiddenGroupsRestOffTheScreen) {
  Build({"A"});
  EXPECT_EQ(menu->uiController()->UIMode(), Mode::Default);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Top(0), (engine::Vec2{0, 700}));
  EXPECT_EQ(Bottom(0), (engine::Vec2{0, 800})) << "a shown bottom part stands at its rest y";
  // Hidden parts rest at 960 either side of the centre, half the 1920 pixel height: the top part
  // above, the bottom part below.
  EXPECT_EQ(Top(1), (engine::Vec2{0, 960}));
  EXPECT_EQ(Bottom(1), (engine::Vec2{0, -960}));
}

TEST_F(MainMenuModesTest, FromDefaultToDatingThreeHalfSecondSlidesRunOneAfterTheOther) {
  Build({"A"});
  menu->SetMode(MenuMode::Dating);
  EXPECT_EQ(menu->uiController()->UIMode(), Mode::DateMode);
  Frames(15);  // 0.25 s: the default group is half way out
  EXPECT_GT(Top(0).y, 700);
  EXPECT_LT(Top(0).y, 960);
  Frames(30);  // 0.75 s: the hidden contest group plays its motionless slide
  EXPECT_FLOAT_EQ(Top(0).y, 960);
  EXPECT_FLOAT_EQ(Top(1).y, 960);
  Frames(15);  // 1 s: the dating group starts in
  // 75 frames have now run, 1.25 s, so the dating group is half way in.
  Frames(15);
  EXPECT_LT(Top(1).y, 960);
  EXPECT_GT(Top(1).y, 700);
  // Brings the total to 95 frames, about 1.58 s, just past the 1.5 s that the three slides take
  // together.
  Frames(20);
  EXPECT_FLOAT_EQ(Top(1).y, 700);
  EXPECT_FLOAT_EQ(Bottom(1).y, 800);
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(0));
}

TEST_F(MainMenuModesTest, SettingTheModeWhoseGroupIsCurrentAnimatesNothing) {
  Build({"A"});
  // Nudged off its place: a mode animation would slide it back.
  views[0]->topPart->transform().SetLocalPosition({0, 100, 0});
  menu->SetMode(MenuMode::Default);
  // Two seconds, longer than a full mode change of three half-second slides, so a late animation
  // would show as well.
  Frames(120);
  EXPECT_EQ(Top(0), (engine::Vec2{0, 100}));
}

// A date wins even while a contest is selecting its doll. A contest status other than selecting,
// such as 1, leaves the menu in its default mode.
TEST_F(MainMenuModesTest, TheModeComesFromTheDatingStatusFirstThenTheInstantContest) {
  struct Case {
    int dating;
    std::optional<int> contest;
    MenuMode mode;
  };
  const Case cases[] = {
      {kDatingStatusOnDate, kInstaContestStatusSelectingDoll, MenuMode::Dating},
      {0, kInstaContestStatusSelectingDoll, MenuMode::InstaContest},
      {0, std::nullopt, MenuMode::Default},
      {kDatingStatusOnDate, std::nullopt, MenuMode::Dating},
      {0, 1, MenuMode::Default},
  };
  Build({"A"});
  for (const Case& c : cases) {
    statuses.dating = c.dating;
    statuses.instaContest = c.contest;
    // Init reads the statuses again, so one menu can go through all the cases.
    menu->Init();
    EXPECT_EQ(menu->currentMode(), c.mode);
  }
}

// The calls are recorded in the order of the picks. Dating disables no category, the contest
// disables pets, and the default mode passes no settings at all.
TEST_F(MainMenuModesTest, APickOpensTheGameAsTheModeNeeds) {
  Build({"A"});
  menu->SetMode(MenuMode::Dating);
  menu->OnDollChoosen("A");
  menu->SetMode(MenuMode::InstaContest);
  menu->OnDollChoosen("A");
  menu->SetMode(MenuMode::Default);
  menu->OnDollChoosen("A");
  ASSERT_EQ(opener.calls.size(), 3u);
  ASSERT_TRUE(opener.calls[0].settings);
  EXPECT_EQ(opener.calls[0].settings->GameMode, kGameModeDating);
  EXPECT_EQ(opener.calls[0].settings->StartScreen, kStartScreenSkinCare);
  EXPECT_EQ(opener.calls[0].settings->StartCategory, kCategoryPet);
  EXPECT_TRUE(opener.calls[0].settings->DisabledCategories.empty());
  ASSERT_TRUE(opener.calls[1].settings);
  EXPECT_EQ(opener.calls[1].settings->GameMode, kGameModeInstaContestDressup);
  EXPECT_EQ(opener.calls[1].settings->StartScreen, kStartScreenDressUp);
  EXPECT_EQ(opener.calls[1].settings->DisabledCategories, std::vector<int>{kCategoryPet});
  EXPECT_FALSE(opener.calls[2].settings);
}

TEST_F(MainMenuModesTest, TheLoadingCircleSpinsOnceHowEverOftenItIsShownAndHidesWithItsRotationReset) {
  Build({"A"});
  LoadingCircle& circle = *settings->loadingCircle;
  menu->ShowLoading();
  Frames(9);  // 0.15 s of a 0.6 s turn
  menu->ShowLoading();
  Frames(9);
  // 18 frames are 0.3 s, half of the 0.6 s turn, hence -180. Had the second show restarted it, the
  // angle would be near -90, outside the tolerance of 20.
  const float z = circle.spriteRenderer->transform().rawLocalEulerAngles().z;
  EXPECT_NEAR(z, -180, 20) << "the second show did not restart the turn";
  EXPECT_TRUE(circle.spriteRenderer->enabled());
  menu->HideLoading();
  EXPECT_FALSE(circle.activeNow());
  EXPECT_FALSE(circle.spriteRenderer->enabled());
  EXPECT_FLOAT_EQ(circle.spriteRenderer->transform().rawLocalEulerAngles().z, 0);
}

TEST_F(MainMenuModesTest, TheMenuIsOnTheBusOnceWhicheverOfEnablingAndInitialisingComesFirst) {
  Build({"A"});
  auto count = [] { return EventBus::GetSubscribers<IMainMenuController>().ToList().size(); };
  EXPECT_EQ(count(), 1u);
  menu->SetEnabled(false);
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(EventBus::GetSubscribers<ICreatedDollsController>().ToList().size(), 0u);
  menu->SetEnabled(true);
  // Build has already initialised the menu and enabling has just subscribed it, so this repeat
  // must add neither a second subscriber nor a second copy of the start dolls.
  menu->InitializeComponents();
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(EventBus::GetSubscribers<ICreatedDollsController>().ToList().size(), 1u);
  EXPECT_EQ(menu->dollsOnStart(), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace game::testing
