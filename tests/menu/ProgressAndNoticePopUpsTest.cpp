/*
 * Covers three pop-ups that live in the scene and are shown in place, not copied from a template:
 * the loading bar, the connection notice and the start-over question. Each test builds its pop-up
 * inactive, registers it with the manager and then opens it by name. The loading bar is hidden by
 * deactivation, while the other two slide between x = 0 and a parked place at x = 50 and stay
 * active. Some checks reach the pop-up through the event bus, as other parts of the game can.
 */
#include <optional>
#include <vector>

#include "engine/ui/Slider.h"
#include "menu/FailConnectionPopUp.h"
#include "menu/LoadingProgressPopUp.h"
#include "menu/StartOverPopUp.h"
#include "tests/menu/PopUpFixture.h"

namespace game::testing {
namespace {

class NoticesTest : public PopUpTest {
 protected:
  // The object is inactive before the component is added, so the caller can fill in the parts
  // before anything wakes.
  template <class T>
  T& Scene(const char* name) {
    engine::GameObject& go = Ui(name, &holder->transform());
    go.SetActive(false);
    T& popUp = go.AddComponent<T>();
    return popUp;
  }
  LoadingProgressPopUp& Loading() {
    auto& popUp = Scene<LoadingProgressPopUp>("LoadingProgress");
    popUp.progressBar = &Ui("Bar", &popUp.transform()).AddComponent<engine::Slider>();
    manager->AddPopUp(popUp);
    return popUp;
  }
  ActionButton& Button(engine::Component& parent) {
    return engine.scene().CreateGameObject("button", &parent.transform()).AddComponent<ActionButton>();
  }
};

TEST_F(NoticesTest, LoadingBarFollowsACountedSeries) {
  LoadingProgressPopUp& popUp = Loading();
  // The manager must return the very object that was registered, which lets the test keep using
  // its own reference.
  ASSERT_EQ(manager->OnCallPopUp(PopUpName::LoadingProgress), &popUp);
  engine::Slider& bar = *popUp.progressBar;
  popUp.SetCount(4);
  struct Step {
    float report;
    float shown;
    int completed;
  };
  // The bar shows (completed + report) / count, with the steps completed before the report: after
  // one step, 0.5 gives (1 + 0.5) / 4 = 0.375. A report of 1 also completes a step, so the last
  // column is the count afterwards. The count itself is not clamped and reaches 5 of 4.
  const Step steps[] = {{0.5f, 0.125f, 0}, {1.0f, 0.25f, 1}, {0.5f, 0.375f, 1}, {1.0f, 0.5f, 2},
                        {1.0f, 0.75f, 3},  {1.0f, 1.0f, 4},  {1.0f, 1.0f, 5}};  // the last: the range clamps 1.25
  for (const Step& s : steps) {
    popUp.Report(s.report);
    EXPECT_FLOAT_EQ(bar.value(), s.shown) << s.report << " after " << s.completed;
    EXPECT_EQ(popUp.countCompleted(), s.completed);
  }
}

TEST_F(NoticesTest, LoadingShowForgetsTheCountAndRawReportsShowThemselves) {
  LoadingProgressPopUp& popUp = Loading();
  manager->OnCallPopUp(PopUpName::LoadingProgress);
  // Leaves one of two steps done and the bar at 0.5, so the zeros after reopening can only come
  // from a reset.
  popUp.SetCount(2);
  popUp.Report(1);
  popUp.Close();
  EXPECT_FALSE(popUp.gameObject().activeSelf());
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::LoadingProgress));

  manager->OnCallPopUp(PopUpName::LoadingProgress);
  EXPECT_TRUE(popUp.gameObject().activeSelf());
  EXPECT_EQ(popUp.countMax(), std::nullopt);
  EXPECT_EQ(popUp.countCompleted(), 0);
  EXPECT_FLOAT_EQ(popUp.progressBar->value(), 0.0f);
  popUp.Report(0.7f);
  EXPECT_FLOAT_EQ(popUp.progressBar->value(), 0.7f);
  popUp.Report(1);
  EXPECT_EQ(popUp.countCompleted(), 0) << "no count, no steps";
}

TEST_F(NoticesTest, LoadingClosingCompletesTheAwaitableAndTheBusReachesIt) {
  LoadingProgressPopUp& popUp = Loading();
  PopUp* shown = manager->OnCallPopUp(PopUpName::LoadingProgress);
  engine::Task<void> closed = shown->GetAwaitClosingTask();
  // The pop-up must be on the bus while it is shown, so that code without a reference to it can
  // report progress.
  ILoadingProgressPopUp* onBus = EventBus::GetSubscribers<ILoadingProgressPopUp>().FirstOrDefault();
  ASSERT_EQ(onBus, &popUp);
  onBus->SetCount(1);
  onBus->Report(0.25f);
  EXPECT_FLOAT_EQ(popUp.progressBar->value(), 0.25f);
  EXPECT_FALSE(closed.IsCompleted());
  manager->OnClosePopUp(PopUpName::LoadingProgress);
  EXPECT_TRUE(closed.IsCompleted());
}

TEST_F(NoticesTest, ConnectionNoticeMovesInAndParksAndItsRetryDoesNothing) {
  auto& popUp = Scene<FailConnectionPopUp>("FailConnection");
  popUp.actionButton = &Button(popUp);
  manager->AddPopUp(popUp);
  // Each coordinate differs from its target, so every move is visible: showing sets x and z to 0
  // and keeps y at 7, while closing sets y to 0 as well.
  popUp.transform().SetLocalPosition({50, 7, 3});
  manager->OnCallPopUp(PopUpName::FailConnection);
  EXPECT_EQ(popUp.transform().localPosition(), (engine::Vec3{0, 7, 0})) << "the local y is kept";
  // The task is complete although the notice is open, so awaiting it does not tell when the notice
  // closes.
  EXPECT_TRUE(popUp.GetAwaitClosingTask().IsCompleted()) << "no closing awaitable is made";

  popUp.actionButton->ClickWithoutSound();
  Frames(10);
  EXPECT_TRUE(manager->IsShowingPopUp(PopUpName::FailConnection));
  EXPECT_EQ(popUp.transform().localPosition(), (engine::Vec3{0, 7, 0}));

  // The download manager closes it by name after a successful request.
  manager->OnClosePopUp(PopUpName::FailConnection);
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::FailConnection));
  EXPECT_EQ(popUp.transform().localPosition(), (engine::Vec3{50, 0, 0}));
  EXPECT_TRUE(popUp.gameObject().activeSelf()) << "parked, not hidden";
}

TEST_F(NoticesTest, StartOverRecordsTheAnswerAndIsAwaitedOffTheScreen) {
  auto& popUp = Scene<StartOverPopUp>("StartOver");
  popUp.acceptButton = &Button(popUp);
  popUp.noButton = &Button(popUp);
  popUp.closeButton = &Button(popUp);
  manager->AddPopUp(popUp);
  struct Case {
    const char* how;
    std::function<void()> answer;
    bool goToMenu;
  };
  // Answers that lead to the menu alternate with answers that do not, so each one has to overwrite
  // the one before. A stale value would fail the next row.
  const Case cases[] = {
      {"accept", [&] { popUp.acceptButton->ClickWithoutSound(); }, true},
      {"no", [&] { popUp.noButton->ClickWithoutSound(); }, false},
      {"accept again", [&] { popUp.acceptButton->ClickWithoutSound(); }, true},
      {"close", [&] { popUp.closeButton->ClickWithoutSound(); }, false},
      {"accept once more", [&] { popUp.acceptButton->ClickWithoutSound(); }, true},
      {"square", [&] { popUp.OnSquareClick(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Cleared before each showing, so that exactly one start_over sound is expected from it.
    audio.heard.clear();
    manager->OnCallPopUp(PopUpName::StartOverPopUp);
    EXPECT_EQ(audio.heard, std::vector<SoundName>{SoundName::start_over});
    EXPECT_TRUE(popUp.IsOnScreen());
    EXPECT_EQ(popUp.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    IStartOverPopUp* onBus = EventBus::GetSubscribers<IStartOverPopUp>().FirstOrDefault();
    ASSERT_EQ(onBus, &popUp);
    // Despite its name, this task completes when the pop-up has left the screen. It stays pending
    // over two idle frames and is done one frame after the answer.
    engine::Task<void> gone = onBus->IsAlreadyOnScreen();
    Frames(2);
    EXPECT_FALSE(gone.IsCompleted());
    c.answer();
    Frames(1);
    EXPECT_TRUE(gone.IsCompleted());
    EXPECT_EQ(onBus->IsGoToMainMenu(), c.goToMenu);
    EXPECT_FALSE(popUp.IsOnScreen());
    EXPECT_EQ(popUp.transform().localPosition(), (engine::Vec3{50, 0, 0}));
    EXPECT_TRUE(onBus->IsAlreadyOnScreen().IsCompleted()) << "at once while off the screen";
  }
}

}  // namespace
}  // namespace game::testing
