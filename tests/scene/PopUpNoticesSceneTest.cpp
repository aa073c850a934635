/*
 * Opens the game's pop-ups by name in a started scene and checks what the player sees and what the
 * game hears back. The shared helper stores an age answer first, so the start-up runs to its end
 * without stopping at the privacy question. The tests then ask the scene's pop-up manager for a
 * copy, tap it at a screen position or feed it progress, and let frames pass before they look at
 * the answer and at whether the copy has gone.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "menu/AgeConfirmation.h"
#include "menu/LoadingProgressPopUp.h"
#include "menu/StartOverPopUp.h"
#include "tests/scene/PopUpSceneFixture.h"

namespace game::testing {
namespace {

class RecordingChildAgreement final : public IChildAgreement {
 public:
  void OnSetAge(AgeStatus status) override { answers.push_back(status); }
  std::vector<AgeStatus> answers;
};

class PopUpNoticesTest : public PopUpSceneTest {
 protected:
  GameScene& Started() {
    AnswerPrivacyEarlier(15);
    GameScene& g = Launch();
    // The limit is 60 * 30 = 1800 frames, or 30 seconds of game time. A method that returns a
    // value cannot use an ASSERT macro, so a start-up that does not end is noted here and the
    // scene is returned anyway.
    EXPECT_TRUE(RunUntil([&] { return g.root->RunStartupState().finished; }, 60 * 30));
    return g;
  }
};

TEST_F(PopUpNoticesTest, EveryNamedPopUpOpensAsACopyUnderTheMainMenuHolderAndIsSeen) {
  GameScene& g = Started();
  for (PopUpName name : {PopUpName::AgeConfirm, PopUpName::SettingsPopUp, PopUpName::LoadingProgress,
                         PopUpName::FailConnection, PopUpName::StartOverPopUp}) {
    SCOPED_TRACE(PopUpNameText(name));
    PopUp* popUp = g.popUps->OnCallPopUp(name);
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->gameObject().isTemplate());
    EXPECT_EQ(popUp->transform().parent(), &g.mainMenuPopUps->transform());
    Frames(2);
    ShotIfAsked(PopUpNameText(name));
    EXPECT_TRUE(popUp->gameObject().activeInHierarchy());
    // Both references are taken before the close, because closing may destroy the copy; afterwards
    // they turn false where the plain pointer would dangle.
    engine::Ref<PopUp> live(popUp);
    engine::Ref<engine::CanvasGroup> group(popUp->gameObject().GetComponent<engine::CanvasGroup>());
    EXPECT_TRUE(!group || group->alpha == 1.0f) << "not parked while showing";
    EXPECT_TRUE(Showing(name));
    g.popUps->OnClosePopUp(name);
    Frames(15);
    EXPECT_FALSE(Showing(name));
    // Closed is out of sight, whichever way the pop-up goes: destroyed, hidden or parked.
    const bool gone = !live || !live->gameObject().activeInHierarchy() ||
                      (group && group->alpha == 0.0f && !group->blocksRaycasts);
    EXPECT_TRUE(gone);
  }
}

TEST_F(PopUpNoticesTest, TheAgeQuestionTellsTheChildAgreementTheTappedAnswer) {
  GameScene& g = Started();
  RecordingChildAgreement agreement;
  agreement.Subscribe();
  for (const auto& [button, answer] : std::vector<std::pair<std::string, AgeStatus>>{
           {"AcceptButton", AgeStatus::More16}, {"NoButton", AgeStatus::Under16}}) {
    SCOPED_TRACE(button);
    auto* question = dynamic_cast<AgeConfirmation*>(g.popUps->OnCallPopUp(PopUpName::AgeConfirm));
    ASSERT_NE(question, nullptr);
    Frames(1);
    engine::GameObject& tapped =
        button == "AcceptButton" ? question->acceptButton->gameObject() : question->noButton->gameObject();
    // Cleared right before the tap, so the comparison below demands exactly one report and a
    // doubled answer would fail.
    agreement.answers.clear();
    Tap(tapped);
    Frames(15);
    EXPECT_EQ(agreement.answers, std::vector<AgeStatus>{answer});
    EXPECT_FALSE(Showing(PopUpName::AgeConfirm));
    EXPECT_EQ(Live<AgeConfirmation>(), nullptr) << "destroyed after either answer";
  }
  agreement.Unsubscribe();
}

TEST_F(PopUpNoticesTest, TheStartOverAnswerComesFromTheTappedButtonOrTheAreaAround) {
  GameScene& g = Started();
  struct Case {
    const char* what;
    bool answer;
  };
  // The button's and the backdrop's refusals each follow an accepted round, so a true left over
  // from the round before would show up as a wrong answer.
  for (const Case& c : {Case{"AcceptButton", true}, Case{"NoButton", false}, Case{"CloseButton", false},
                        Case{"AcceptButton", true}, Case{"Backdrop", false}}) {
    SCOPED_TRACE(c.what);
    auto* question = dynamic_cast<StartOverPopUp*>(g.popUps->OnCallPopUp(PopUpName::StartOverPopUp));
    ASSERT_NE(question, nullptr);
    Frames(1);
    ASSERT_TRUE(question->IsOnScreen());
    const std::string what = c.what;
    if (what == "Backdrop") {
      TapAt({4, 4});  // a corner of the screen, outside the panel
    } else {
      engine::GameObject& b = what == "AcceptButton" ? question->acceptButton->gameObject()
                              : what == "NoButton"   ? question->noButton->gameObject()
                                                     : question->closeButton->gameObject();
      Tap(b);
    }
    Frames(15);
    EXPECT_FALSE(question->IsOnScreen());
    EXPECT_EQ(question->IsGoToMainMenu(), c.answer);
    EXPECT_FALSE(Showing(PopUpName::StartOverPopUp));
  }
}

TEST_F(PopUpNoticesTest, TheLoadingBarFillsWithTheCountedReports) {
  GameScene& g = Started();
  auto* loading = dynamic_cast<LoadingProgressPopUp*>(g.popUps->OnCallPopUp(PopUpName::LoadingProgress));
  ASSERT_NE(loading, nullptr);
  engine::Slider& bar = *loading->progressBar;
  engine::RectTransform& fill = *bar.fillRect;
  // Four loads share the bar, so half of the first gives 0.5 / 4 = 0.125. Once that load reports
  // 1, the next half counts for the second load: (1 + 0.5) / 4 = 0.375.
  loading->SetCount(4);
  loading->Report(0.5f);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.125f);
  loading->Report(1);
  loading->Report(0.5f);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.375f);
  // A tap on the bar does not move it: only the loads do.
  Frames(1);
  Tap(bar.gameObject());
  EXPECT_FLOAT_EQ(bar.value(), 0.375f);
  loading->Close();
  Frames(1);
  EXPECT_FALSE(loading->gameObject().activeSelf());
  // Closing only deactivates this pop-up, so the fill reference taken earlier is still good here,
  // and opening it again empties the bar.
  ASSERT_EQ(g.popUps->OnCallPopUp(PopUpName::LoadingProgress), loading) << "the same copy again";
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.0f);
}

}  // namespace
}  // namespace game::testing
