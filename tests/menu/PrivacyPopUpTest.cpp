/*
 * Drives the pop-ups that ask for privacy acceptance and age, and the button that opens the
 * privacy address, through the engine's own click handlers. Tests of the age slider build a live
 * pop-up by hand, while tests of opening and closing register a template and let the pop-up
 * manager show a copy of it. Animations and destruction take effect only as frames pass, so the
 * checks depend on where the Frames calls stand. Outcomes are read from the widgets, from the list
 * of opened addresses and from preferences loaded again.
 */
#include <string>

#include "app/root/PrivacyPolicy.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/buttons/AbstractButton.h"
#include "menu/AgeConfirmation.h"
#include "menu/PrivacyPolicyPopUp.h"
#include "tests/menu/PopUpFixture.h"

namespace game::testing {
namespace {

class PrivacyTest : public PopUpTest {
 protected:
  /// The pop-up's parts under `root` (a template, or a live object that is still inactive).
  PrivacyPolicyPopUp& Fill(engine::GameObject& root) {
    // The component is added before its fields are filled, so the root must not be active yet.
    // Otherwise the pop-up could wake with parts that are still null.
    auto& popUp = root.AddComponent<PrivacyPolicyPopUp>();
    auto animated = [&](const char* name) {
      engine::GameObject& go = Ui(name, &root.transform());
      // The plain button has to share the object with the animated one, whose UiButton is what
      // Click presses.
      go.AddComponent<engine::Button>();
      return &go.AddComponent<DefaultAnimatedButton>();
    };
    popUp.acceptButton = animated("Accept");
    popUp.leftArrow = animated("Left");
    popUp.rightArrow = animated("Right");
    popUp.privacyButton = &Ui("Privacy", &root.transform()).AddComponent<engine::Button>();
    popUp.termsButton = &Ui("Terms", &root.transform()).AddComponent<engine::Button>();
    popUp.privacyText = &Ui("PrivacyText", &root.transform()).AddComponent<engine::Text>();
    popUp.ageText = &Ui("AgeText", &root.transform()).AddComponent<engine::Text>();
    popUp.ageSlider = &Ui("AgeSlider", &root.transform()).AddComponent<engine::Slider>();
    popUp.services = Services();
    return popUp;
  }
  /// A live pop-up, awake and started.
  PrivacyPolicyPopUp& Live() {
    engine::GameObject& root = engine.scene().CreateGameObject("Privacy", &holder->transform());
    // Kept inactive until Fill has set every part. Activation then wakes the pop-up, and the
    // single frame lets it start.
    root.SetActive(false);
    PrivacyPolicyPopUp& popUp = Fill(root);
    root.SetActive(true);
    Frames(1);
    return popUp;
  }
  /// The template the pop-up manager copies on each opening.
  void RegisterTemplate() {
    engine::GameObject& root = engine.scene().CreateTemplate("PrivacyPolicyPopUp");
    manager->AddPopUp(Fill(root));
  }
  // Finds live pop-ups and not the registered template, so null means that the copy is gone even
  // though the manager can still open another.
  PrivacyPolicyPopUp* Showing() { return engine.scene().FindFirstObjectOfType<PrivacyPolicyPopUp>(); }
  static void Click(DefaultAnimatedButton* button) {
    engine::PointerEventData e;
    button->UiButton()->OnPointerClick(e);
  }
  // Asks for the state in the hierarchy, so a part under a hidden parent counts as hidden too.
  static bool Shown(const engine::Component* c) { return c->gameObject().activeInHierarchy(); }
};

// The start ages lie on both sides of 13, the age from which the links show: 12 on PlayMarket
// hides them, 16 on Amazon and IOS shows them. Neither is an end of the 1 to 25 range, so both
// arrows stay usable.
TEST_F(PrivacyTest, StartAgeDependsOnTheStoreAndIsNotTakenAsAChange) {
  struct Case {
    PlatformEnum store;
    int age;
    bool links;
  };
  for (const Case& c : {Case{PlatformEnum::PlayMarket, 12, false}, Case{PlatformEnum::Amazon, 16, true},
                        Case{PlatformEnum::IOS, 16, true}}) {
    // The platform has to be chosen before the pop-up is made, because the start age is already in
    // place when Live returns.
    UsePlatform(c.store);
    PrivacyPolicyPopUp& popUp = Live();
    EXPECT_EQ(popUp.currentAgeValue(), c.age);
    EXPECT_EQ(popUp.ageSlider->value(), static_cast<float>(c.age));
    EXPECT_EQ(popUp.ageSlider->minValue(), 1.0f);
    EXPECT_EQ(popUp.ageSlider->maxValue(), 25.0f);
    EXPECT_EQ(popUp.ageText->text, std::to_string(c.age));
    EXPECT_EQ(Shown(popUp.privacyButton.Get()), c.links);
    EXPECT_EQ(Shown(popUp.termsButton.Get()), c.links);
    EXPECT_EQ(popUp.privacyText->enabled(), c.links);
    EXPECT_TRUE(popUp.leftArrow->Interactable());
    EXPECT_TRUE(popUp.rightArrow->Interactable());
    // The old pop-up is destroyed and a frame passes, so that the next store begins without it.
    engine::Destroy(popUp.gameObject());
    Frames(1);
  }
}

TEST_F(PrivacyTest, SliderValuesGiveTheAgeItsLabelArrowsAndLinks) {
  PrivacyPolicyPopUp& popUp = Live();
  struct Case {
    float value;
    int age;
    std::string label;
    bool left, right, links;
  };
  // The values sit at the edges where something switches: 1 turns the left arrow off, 25 turns the
  // right one off and adds the plus sign, and the links appear between 12 and 13.
  const Case cases[] = {
      {1, 1, "1", false, true, false},     {2, 2, "2", true, true, false},   {12, 12, "12", true, true, false},
      {13, 13, "13", true, true, true},    {24, 24, "24", true, true, true}, {25, 25, "25+", true, false, true},
      {12.9f, 12, "12", true, true, false},  // a fraction is cut to the whole age
  };
  // One pop-up serves every row, so state must also switch back: going from 25 to 12.9 has to drop
  // the plus sign, enable the right arrow and hide the links again.
  for (const Case& c : cases) {
    popUp.ageSlider->SetValue(c.value);
    EXPECT_EQ(popUp.currentAgeValue(), c.age) << c.value;
    EXPECT_EQ(popUp.ageText->text, c.label) << c.value;
    EXPECT_EQ(popUp.leftArrow->Interactable(), c.left) << c.value;
    EXPECT_EQ(popUp.rightArrow->Interactable(), c.right) << c.value;
    EXPECT_EQ(Shown(popUp.privacyButton.Get()), c.links) << c.value;
    EXPECT_EQ(popUp.privacyText->enabled(), c.links) << c.value;
  }
}

TEST_F(PrivacyTest, ArrowsTweenTheSliderOneWholeAgeAndStopAtTheTop) {
  // PlayMarket starts at 12, so a single step to the right crosses the age from which the links
  // show.
  UsePlatform(PlatformEnum::PlayMarket);
  PrivacyPolicyPopUp& popUp = Live();
  Click(popUp.rightArrow.Get());
  // Three frames end inside the 0.2 s tween, where the age must still read 12.
  Frames(3);
  EXPECT_EQ(popUp.currentAgeValue(), 12) << "the tween snaps: no age between 12 and 13";
  Frames(15);  // past 0.2 s
  EXPECT_EQ(popUp.currentAgeValue(), 13);
  EXPECT_TRUE(Shown(popUp.privacyButton.Get())) << "the links show from 13";
  Click(popUp.leftArrow.Get());
  Frames(15);
  EXPECT_EQ(popUp.currentAgeValue(), 12);
  EXPECT_FALSE(Shown(popUp.termsButton.Get()));

  popUp.ageSlider->SetValue(25);
  // MoveSlider is called directly because the right arrow is not interactable at 25. The step
  // would lead to 26, above the slider's maximum.
  popUp.MoveSlider(1);
  Frames(15);
  EXPECT_EQ(popUp.ageSlider->value(), 25.0f);
  popUp.ageSlider->SetValue(1);
  popUp.MoveSlider(-1);  // 0 is allowed as a target, the slider's range keeps it at 1
  Frames(15);
  EXPECT_EQ(popUp.currentAgeValue(), 1);
}

TEST_F(PrivacyTest, LinksOpenThePlatformsAddresses) {
  PrivacyPolicyPopUp& popUp = Live();
  engine::PointerEventData e;
  popUp.privacyButton->OnPointerClick(e);
  popUp.termsButton->OnPointerClick(e);
  // Comparing the whole list checks the order of the two addresses and that neither press opened
  // anything more.
  EXPECT_EQ(urls.opened, (std::vector<std::string>{kPrivacyUrl, kTermsUrl}));
}

TEST_F(PrivacyTest, AcceptStoresAgeAndAcceptanceThenClosesAndDestroys) {
  RegisterTemplate();
  PopUp* opened = manager->OnCallPopUp(PopUpName::PrivacyPolicyPopUp);
  Frames(1);
  // The closing task is taken while the pop-up is open. The accept click must complete it at once,
  // with no frame in between, whereas the object itself is gone only after the next frame.
  engine::Task<void> closed = opened->GetAwaitClosingTask();
  auto* popUp = dynamic_cast<PrivacyPolicyPopUp*>(opened);
  ASSERT_NE(popUp, nullptr);
  // 9 is neither of the start ages, 12 and 16, so finding it in the preferences proves that the
  // slider's value was stored.
  popUp->ageSlider->SetValue(9);
  Click(popUp->acceptButton.Get());
  EXPECT_TRUE(closed.IsCompleted());
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  Frames(1);
  EXPECT_EQ(Showing(), nullptr) << "destroyed on close";
  engine::Preferences stored = Reloaded();
  // The fallback of -1 tells a key that was never written from a stored value.
  EXPECT_EQ(stored.GetInt("USER_AGE", -1), 9);
  EXPECT_EQ(stored.GetInt("privacy_policy_accept", -1), 1);
}

// Only the player's acceptance may end this pop-up: neither a screen switch nor a close by name
// gets rid of it, and nothing is stored until the button is pressed.
TEST_F(PrivacyTest, ScreenSwitchBeforeAcceptingLeavesThePopUpOpen) {
  RegisterTemplate();
  PopUp* opened = manager->OnCallPopUp(PopUpName::PrivacyPolicyPopUp);
  Frames(1);
  engine::Task<void> closed = opened->GetAwaitClosingTask();
  // The first switch of start-up closes every pop-up that is open.
  manager->OnScreenSwitched(ScreenNames::MainMenu, SreenSwitchAllowAction::All);
  // The request by name is ignored as well. The two frames that follow would reveal a closing that
  // was merely delayed.
  manager->OnClosePopUp(PopUpName::PrivacyPolicyPopUp);
  Frames(2);
  EXPECT_FALSE(closed.IsCompleted());
  EXPECT_TRUE(manager->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  // The same instance must still be there, which rules out its being destroyed and replaced by a
  // fresh copy.
  ASSERT_EQ(Showing(), opened);
  EXPECT_FALSE(gameData.CheckPrivacyPolicy());
  Click(Showing()->acceptButton.Get());
  EXPECT_TRUE(closed.IsCompleted());
}

// The simple privacy pop-up stores the acceptance only: the start-up's check still wants an age.
TEST_F(PrivacyTest, TheSimplePopUpStoresTheAcceptanceOnlyThenClosesAndGoes) {
  engine::GameObject& root = engine.scene().CreateTemplate("PrivacyPolicy");
  auto& simple = root.AddComponent<PrivacyPolicy>();
  // Registered under the same name as the pop-up with the age slider, so the same manager call
  // opens this one here.
  simple.popUpName = PopUpName::PrivacyPolicyPopUp;
  simple.actionButton = &Ui("Accept", &root.transform()).AddComponent<engine::Button>();
  simple.gameData = &gameData;
  manager->AddPopUp(simple);

  PopUp* opened = manager->OnCallPopUp(PopUpName::PrivacyPolicyPopUp);
  ASSERT_NE(opened, nullptr);
  Frames(1);
  auto* live = dynamic_cast<PrivacyPolicy*>(opened);
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->IsDestroyOnClose());
  engine::Task<void> closed = opened->GetAwaitClosingTask();
  EXPECT_FALSE(closed.IsCompleted());
  engine::PointerEventData e;
  live->actionButton->OnPointerClick(e);
  EXPECT_TRUE(closed.IsCompleted());
  EXPECT_TRUE(gameData.CheckPrivacyPolicy());
  EXPECT_FALSE(gameData.AgeObtained());
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  Frames(1);
  EXPECT_EQ(engine.scene().FindFirstObjectOfType<PrivacyPolicy>(), nullptr) << "destroyed on close";
}

TEST_F(PrivacyTest, ThePrivacyPolicyButtonOpensTheStoresAddressOrSaysThereIsNone) {
  engine::Scene::ScopedCurrent current{engine.scene()};
  // MarketSettings keeps state beyond the life of its scene object. It is therefore reset before
  // the first set-up, between the two and at the end, so that no other test inherits it.
  MarketSettings::ResetForTests();
  engine::GameObject& market = engine.scene().CreateGameObject("MarketSettings");
  auto& settings = market.AddComponent<MarketSettings>();
  settings.currentBuildPlatform = PlatformEnum::IOS;
  PlatformServices services;
  services.urlOpener = &urls;
  services.serverAddresses.privacyPolicyUrl = "https://example.org/ios-privacy";
  settings.SetServices(services);

  engine::GameObject& link = Ui("PrivacyLink");
  auto& button = link.AddComponent<engine::Button>();
  link.AddComponent<PrivacyPolicyButton>();
  Frames(1);
  engine::PointerEventData e;
  button.OnPointerClick(e);
  EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://example.org/ios-privacy"}));

  // A platform without the address: the tap opens nothing and says so at the default log level.
  engine::Destroy(market);
  // Lets the destruction of the first settings object finish before the state is reset and a
  // second one is created.
  Frames(1);
  MarketSettings::ResetForTests();
  engine::GameObject& bare = engine.scene().CreateGameObject("MarketSettings");
  bare.AddComponent<MarketSettings>().SetServices(PlatformServices{.urlOpener = &urls});
  engine::ScopedLogCapture log;
  // The same button is pressed again. It must look the address up at each press, since an address
  // remembered from the first settings would be opened a second time.
  button.OnPointerClick(e);
  EXPECT_EQ(urls.opened.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No address to open for the privacy policy"));
  engine::Destroy(bare);
  Frames(1);
  MarketSettings::ResetForTests();
}

// Records the answers in the order they arrive, and hears them only between Subscribe and
// Unsubscribe.
class ChildAgreement final : public IChildAgreement {
 public:
  void OnSetAge(AgeStatus status) override { answers.push_back(status); }
  std::vector<AgeStatus> answers;
};

TEST_F(PrivacyTest, AgeQuestionTellsTheChildAgreementAndGoes) {
  ChildAgreement agreement;
  agreement.Subscribe();
  engine::GameObject& t = engine.scene().CreateTemplate("AgeConfirm");
  auto& age = t.AddComponent<AgeConfirmation>();
  // Both slots get a button under the template, so the copy has buttons of its own to press.
  for (auto* slot : {&age.acceptButton, &age.noButton}) {
    *slot = &engine.scene().CreateGameObject("b", &t.transform()).AddComponent<ActionButton>();
  }
  manager->AddPopUp(age);
  struct Case {
    bool accept;
    AgeStatus expected;
  };
  for (const Case& c : {Case{true, AgeStatus::More16}, Case{false, AgeStatus::Under16}}) {
    // Cleared for each case, so the comparison with a one-element list also catches an answer sent
    // twice.
    agreement.answers.clear();
    auto* shown = dynamic_cast<AgeConfirmation*>(manager->OnCallPopUp(PopUpName::AgeConfirm));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, &age) << "a copy of the template";
    (c.accept ? shown->acceptButton : shown->noButton)->ClickWithoutSound();
    EXPECT_EQ(agreement.answers, std::vector<AgeStatus>{c.expected});
    EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::AgeConfirm));
    // The copy disappears only after a frame, and the next case must be given a new one.
    Frames(1);
    EXPECT_EQ(engine.scene().FindFirstObjectOfType<AgeConfirmation>(), nullptr);
  }
  // The listener lives on the stack, so it leaves the subscribers before the test returns.
  agreement.Unsubscribe();
}

}  // namespace
}  // namespace game::testing
