/*
 * Checks the sequence that strings several screens into one run of pages. Recording page states
 * are registered, Init picks the mode with a starting screen and page, and the next and previous
 * clicks walk through it. The sequence asks the current screen to turn its page and moves to the
 * neighbouring screen when that one reports it is at its edge. After a move the tests look at the
 * overall page index and at the set of buttons last announced over the bus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dressup/flow/GameScreensController.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

// A page state that records what the sequence asks of it.
class Pages final : public IScreenPageChanger {
 public:
  Pages(ScreenNames name, int count, UpButtonsAllow allow = UpButtonsAllow::AllAllow)
      : name_(name), count_(count), allow_(allow) {}
  ScreenNames ScreenName() const override { return name_; }
  UpButtonsAllow DefaultButtonsAllow() const override { return allow_; }
  int CurrentIndex() const override { return index; }
  int PageCount() const override { return count_; }
  void SetPageCount(int count) override { count_ = count; }
  GameEvent<>& ScreenEntered() override { return e_; }
  GameEvent<>& ScreenLeft() override { return e_; }
  GameEvent<>& ScreenClosed() override { return e_; }
  GameEvent<int>& PageRequested() override { return i_; }
  GameEvent<int>& NextPageRequested() override { return i_; }
  GameEvent<int>& PreviousPageRequested() override { return i_; }
  void EnableScreen() override { ++entered; }
  void DisableScreen() override { ++left; }
  void SetPage(int page) override { index = page; }
  // On the last page it asks for a screen switch and leaves the index alone. With three pages,
  // index 1 becomes 2, and the next call stays at 2 with `switchScreen` set. The previous-page
  // call mirrors this at index 0.
  void SetNextPage(bool& switchScreen) override {
    switchScreen = index + 1 == count_;
    if (!switchScreen) ++index;
  }
  void SetPreviousPage(bool& switchScreen) override {
    switchScreen = index == 0;
    if (!switchScreen) --index;
  }
  void ResetScreen() override {
    index = 0;
    ++closed;
  }
  // Public so that tests can read the counts and also place a screen on a page directly.
  int index = 0, entered = 0, left = 0, closed = 0;

 private:
  ScreenNames name_;
  int count_;
  UpButtonsAllow allow_;
  GameEvent<> e_;
  GameEvent<int> i_;
};

// Keeps each announcement as a plain number, so it can be compared with a combination of the bits
// below.
struct Buttons final : IGamePageChangeListener {
  void OnScreenChanged(UpButtonsAllow allow) override { heard.push_back(static_cast<int>(allow)); }
  std::vector<int> heard;
};

// Single bits that are combined to describe an expected set of buttons: home, next and date
// together are 1 + 4 + 16 = 21.
constexpr int kHome = 1, kPrev = 2, kNext = 4, kComplete = 8, kDate = 16;

class GameScreensControllerTest : public ::testing::Test {
 protected:
  GameScreensControllerTest() {
    EventBus::ResetForTests();
    EventBus::Subscribe(&buttons);
  }
  ~GameScreensControllerTest() override { EventBus::ResetForTests(); }

  void Register(Pages& pages) { sequence.AddScreenChanger(&pages); }
  // Needs at least one earlier announcement, so call it after Init; on an empty list back() is
  // undefined.
  int Last() const { return buttons.heard.back(); }

  GameScreensController sequence;
  Buttons buttons;
  Pages care{ScreenNames::SkinCare, 1}, dressUp{ScreenNames::DressUp, 3}, photo{ScreenNames::ScreenShot, 1};
};

TEST_F(GameScreensControllerTest, TheDressUpModeRunsOnePageIndexOverItsScreensAndOffersCompleteOnlyAtTheEnd) {
  Register(care);
  Register(dressUp);
  Register(photo);
  // One care page, three dress-up pages and one photo page make five in all. The first page has no
  // previous button and the last has complete in place of next.
  sequence.Init(GameMode::DressUp, ScreenNames::SkinCare, 0);
  EXPECT_EQ(sequence.MaxScreenIndex(), 5);
  EXPECT_EQ(sequence.CurrentPageIndex(), 0);
  EXPECT_EQ(Last(), kHome | kNext | kDate);
  EXPECT_EQ(care.entered, 1);

  // Four steps from page 0: into dress-up, through its pages 1 and 2, then into the photo screen,
  // which is overall page 4.
  for (int i = 0; i < 4; ++i) sequence.OnNextButtonClick();
  EXPECT_EQ(sequence.CurrentPageIndex(), 4);
  EXPECT_EQ(sequence.CurrentScreenChanger(), &photo);
  EXPECT_EQ(dressUp.index, 2) << "left forwards from its last page";
  EXPECT_EQ(Last(), kHome | kPrev | kComplete);
  EXPECT_EQ(care.left, 1);
  EXPECT_EQ(dressUp.left, 1);

  // A next from the last page changes nothing (the buttons are hidden there).
  sequence.OnNextButtonClick();
  EXPECT_EQ(sequence.CurrentPageIndex(), 4);

  // Dress-up was left on its last page and is entered there again, so the overall index is 1 care
  // page + 2 = 3.
  sequence.OnPrevButtonClick();
  EXPECT_EQ(sequence.CurrentScreenChanger(), &dressUp);
  EXPECT_EQ(dressUp.index, 2);
  EXPECT_EQ(sequence.CurrentPageIndex(), 3);
}

TEST_F(GameScreensControllerTest, StartingOnALaterScreenPutsTheScreensBeforeItOnTheirLastPage) {
  Pages twoCarePages{ScreenNames::SkinCare, 2};
  Register(twoCarePages);
  Register(dressUp);
  Register(photo);
  // The two care pages come first, so page 2 of dress-up is overall page 2 + 2 = 4. Care is put on
  // its last page although it was not visited, which makes going back land in the right place.
  sequence.Init(GameMode::DressUp, ScreenNames::DressUp, 2);
  EXPECT_EQ(twoCarePages.index, 1);
  EXPECT_EQ(dressUp.index, 2);
  EXPECT_EQ(sequence.CurrentPageIndex(), 4);

  // Back from the first dress-up page reaches the care screen's last page.
  sequence.OnPrevButtonClick();
  sequence.OnPrevButtonClick();
  EXPECT_EQ(sequence.CurrentPageIndex(), 2);
  sequence.OnPrevButtonClick();
  EXPECT_EQ(sequence.CurrentScreenChanger(), &twoCarePages);
  EXPECT_EQ(twoCarePages.index, 1);
  EXPECT_EQ(sequence.CurrentPageIndex(), 1);
}

TEST_F(GameScreensControllerTest, ASinglePageModeOffersOnlyTheScreensHomeAndComplete) {
  // The screen itself allows home, complete and date, but date is not offered in this mode.
  // Dress-up is registered too, yet the page total stays 1 because the mode does not include it.
  Pages podium{ScreenNames::Podium, 1, static_cast<UpButtonsAllow>(kHome | kComplete | kDate)};
  Register(podium);
  Register(dressUp);
  sequence.Init(GameMode::InstaContestVote, ScreenNames::Podium, 0);
  EXPECT_EQ(sequence.MaxScreenIndex(), 1);
  EXPECT_EQ(Last(), kHome | kComplete);
}

TEST_F(GameScreensControllerTest, ScreensNotInTheGameYetArePassedOverAndTheStartFallsBackToOneThatIs) {
  // Only the dress-up screen exists: the mode's care and photo screens are not in the game yet.
  Register(dressUp);
  // The requested care screen is not registered, so the run starts on dress-up and its three pages
  // are the whole run. Two steps reach the end, and the third changes nothing.
  sequence.Init(GameMode::DressUp, ScreenNames::SkinCare, 0);
  EXPECT_EQ(sequence.CurrentScreenChanger(), &dressUp);
  EXPECT_EQ(sequence.MaxScreenIndex(), 3);
  EXPECT_EQ(Last(), kHome | kNext | kDate);
  sequence.OnNextButtonClick();
  sequence.OnNextButtonClick();
  EXPECT_EQ(Last(), kHome | kPrev | kComplete);
  sequence.OnNextButtonClick();
  EXPECT_EQ(sequence.CurrentPageIndex(), 2);
}

TEST_F(GameScreensControllerTest, ResetClosesEveryScreenOfTheModeOnceAndWithoutAModeDoesNothing) {
  // Called before any Init, when there is no mode whose screens could be closed.
  sequence.Reset();
  Register(care);
  Register(dressUp);
  Register(photo);
  sequence.Init(GameMode::CopyLook, ScreenNames::DressUp, 1);
  dressUp.index = 2;
  sequence.Reset();
  EXPECT_EQ(dressUp.closed, 1);
  EXPECT_EQ(photo.closed, 1);
  EXPECT_EQ(care.closed, 0) << "care is not a screen of copy-look";
  EXPECT_EQ(dressUp.index, 0);
  // The first reset put the mode back to Unknown, so a second one finds nothing to close and the
  // counter stays at 1.
  sequence.Reset();
  EXPECT_EQ(dressUp.closed, 1);
  EXPECT_EQ(sequence.CurrentGameMode(), GameMode::Unknown);
}

TEST_F(GameScreensControllerTest, OnlyTheFourGameScreensRegister) {
  Pages menu{ScreenNames::MainMenu, 4};
  Register(menu);
  Register(dressUp);
  // The main menu's four pages do not enter the total; just the three of dress-up count. The
  // screen list of another mode can be asked for while this one is running.
  sequence.Init(GameMode::InstaContestDressup, ScreenNames::DressUp, 0);
  EXPECT_EQ(sequence.MaxScreenIndex(), 3);
  EXPECT_EQ(sequence.GetScreensByMode(GameMode::CopyLook),
            (std::vector<ScreenNames>{ScreenNames::DressUp, ScreenNames::ScreenShot}));
}

}  // namespace
}  // namespace game
