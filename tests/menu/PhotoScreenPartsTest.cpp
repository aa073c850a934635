// The photo screen's parts on their own: the backdrop cycle, the contest buttons following the weekly
// contest, the celebration's rise, stay and fade, and the white flash.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/Image.h"
#include "menu/photo/BackGroundChangeController.h"
#include "menu/photo/CelebrationAnimationController.h"
#include "menu/photo/ContestButtonControllers.h"
#include "menu/photo/WhiteScreenForPhoto.h"
#include "tests/menu/PopUpFixture.h"

namespace game::testing {
namespace {

class PhotoScreenPartsTest : public PopUpTest {
 protected:
  // The name is what `Shown` reads back, so it identifies the picture in the expectations.
  std::shared_ptr<engine::Sprite> Sprite(const char* name) {
    return engine::Sprite::Create(engine::Texture::Create(2, 2), {}, {0.5f, 0.5f}, 100, name);
  }
  // Builds a cycler with the given number of renderers and one button. The object stays inactive
  // until both lists are filled, so the controller is enabled with its references in place.
  BackGroundChangeController& Backdrops(int pictures, BackGroundButton** buttonOut) {
    engine::GameObject& go = engine.scene().CreateGameObject("Backdrops");
    go.SetActive(false);
    auto& controller = go.AddComponent<BackGroundChangeController>();
    for (int i = 0; i < pictures; ++i) {
      controller.backgrounds.emplace_back(&engine.scene()
                                               .CreateGameObject("Picture", &go.transform())
                                               .AddComponent<engine::SpriteRenderer>());
    }
    engine::GameObject& buttonObject = Ui("NextBackdrop");
    buttonObject.AddComponent<engine::Button>();
    *buttonOut = &buttonObject.AddComponent<BackGroundButton>();
    controller.changeBackGroundsButton.emplace_back(*buttonOut);
    go.SetActive(true);
    return controller;
  }
  // Gives one entry per renderer, each followed by a space, with "-" for a renderer without a
  // sprite: two renderers showing "a" read "a a ".
  std::string Shown(BackGroundChangeController& c) {
    std::string names;
    for (auto& ref : c.backgrounds) names += (ref.Get()->sprite ? ref.Get()->sprite->Name() : "-") + " ";
    return names;
  }
  void Seconds(double s) {
    // Steps of 0.05 add up with rounding errors; the small slack stops a sum just under the goal
    // from costing an extra tick, so 0.5 seconds are ten ticks.
    for (double t = 0; t < s - 1e-6; t += 0.05) engine.Tick(0.05);
  }
};

TEST_F(PhotoScreenPartsTest, EachTapShowsTheNextBackdropAndANewGameStartsOnItsFirst) {
  BackGroundButton* button = nullptr;
  BackGroundChangeController& backdrops = Backdrops(2, &button);
  // Two renderers and three sprites: the renderers are not given one sprite each but all show the
  // current one.
  backdrops.SetData({Sprite("a"), Sprite("b"), Sprite("c")});
  EXPECT_EQ(Shown(backdrops), "a a ");
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    button->UiButton()->onClick.Invoke();
    // Two characters are the first renderer's letter and its space, so three taps from "a" collect
    // "b c a " and show the wrap to the start.
    seen += Shown(backdrops).substr(0, 2);
  }
  EXPECT_EQ(seen, "b c a ");
  // Leaving for the main menu takes the sprites off the renderers as well, so no backdrop of the
  // last game remains until new data comes.
  backdrops.OnExitToMainMenu();
  EXPECT_EQ(Shown(backdrops), "- - ");
  backdrops.SetData({Sprite("d"), Sprite("e")});
  EXPECT_EQ(Shown(backdrops), "d d ");
  button->UiButton()->onClick.Invoke();
  EXPECT_EQ(Shown(backdrops), "e e ");
  // A backdrop that could not be had is left out of the cycle; none at all shows nothing.
  backdrops.SetData({nullptr, Sprite("f")});
  // The null entry is dropped before the first picture is chosen; otherwise the cycle would open
  // on an empty backdrop.
  EXPECT_EQ(Shown(backdrops), "f f ");
  backdrops.SetData({});
  // With an empty list a tap has nothing to advance to and must do no harm.
  button->UiButton()->onClick.Invoke();
  EXPECT_EQ(Shown(backdrops), "- - ");
  // A disabled cycler no longer hears the button.
  backdrops.SetData({Sprite("g"), Sprite("h")});
  backdrops.SetEnabled(false);
  button->UiButton()->onClick.Invoke();
  EXPECT_EQ(Shown(backdrops), "g g ");
}

TEST_F(PhotoScreenPartsTest, TheSendButtonShowsWhileTheContestPreparesAndThePlayButtonWhileItRuns) {
  engine::GameObject& send = Ui("Send");
  engine::GameObject& play = Ui("Play");
  auto& sendController =
      engine.scene().CreateGameObject("SendController").AddComponent<SendDollButtonController>();
  sendController.sendDollButton = &send;
  auto& playController =
      engine.scene().CreateGameObject("PlayController").AddComponent<PlayICOnlineButtonController>();
  playController.playButton = &play;
  // The two controllers start differently: the send button's mark is off, the play button's is on,
  // before anyone has called `MarkAsEnabled`.
  EXPECT_FALSE(sendController.MarkEnabled());
  EXPECT_TRUE(playController.MarkEnabled()) << "the play controller starts as its own object is";
  struct Case {
    bool offered;  // dress-up mode offers them; copy-look and dating do not
    std::optional<ContestStatus> status;
    bool sendShown;
    bool playShown;
  };
  // The rows share the same controllers and run in order. The row without a status must come
  // first, since a status once heard is remembered and cannot be taken back here.
  const Case cases[] = {
      {true, std::nullopt, false, false},
      {true, ContestStatus::Preparation, true, false},
      {true, ContestStatus::Active, false, true},
      {true, ContestStatus::None, false, false},
      {false, ContestStatus::Preparation, false, false},
      {false, ContestStatus::Active, false, false},
  };
  for (const Case& c : cases) {
    if (c.status) {
      const ContestStatus status = *c.status;
      // The status arrives first and the mark after it, so the buttons must follow from both
      // together, whichever changed last. In the fifth row Preparation comes while the buttons are
      // still offered, and the mark then hides the send button.
      EventBus::RaiseEvent<IContestStatusListener>(
          [status](IContestStatusListener* l) { l->OnContestStatusChanged(true, status); });
    }
    sendController.MarkAsEnabled(c.offered);
    playController.MarkAsEnabled(c.offered);
    EXPECT_EQ(send.activeSelf(), c.sendShown)
        << static_cast<int>(c.status.value_or(ContestStatus::None)) << c.offered;
    EXPECT_EQ(play.activeSelf(), c.playShown)
        << static_cast<int>(c.status.value_or(ContestStatus::None)) << c.offered;
  }
  // A status that comes while the controllers are disabled is missed.
  sendController.MarkAsEnabled(true);
  sendController.gameObject().SetActive(false);
  EventBus::RaiseEvent<IContestStatusListener>(
      [](IContestStatusListener* l) { l->OnContestStatusChanged(true, ContestStatus::Preparation); });
  // Active is left from the table's last row, where it was heard although the buttons were not
  // offered; the Preparation just raised did not reach the disabled controller.
  EXPECT_EQ(sendController.Status(), ContestStatus::Active);
}

// Sets up a label resting at y = 300 on a canvas, a skeleton with two animations and a controller
// joining them. The controller is activated last, when its references are set.
class CelebrationTest : public PhotoScreenPartsTest {
 protected:
  CelebrationTest() {
    engine::GameObject& canvas = Ui("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& labelObject = Ui("Label", &canvas.transform());
    labelObject.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 300});
    engine::Text& label = labelObject.AddComponent<engine::Text>();
    // The order in which the animations are added is the order the controller is expected to list
    // them in.
    engine::SkeletonBuilder b;
    b.AddBone("root");
    b.AddAnimation("stars", 1.0f).Rotate("root", {{0, 0}, {1, 90}});
    b.AddAnimation("hearts", 1.0f).Rotate("root", {{0, 0}, {1, -90}});
    engine::GameObject& spineObject = engine.scene().CreateGameObject("Celebration");
    auto& spine = spineObject.AddComponent<engine::SkeletonAnimation>();
    spine.skeletonData = b.Build().data;
    spine.Initialize(true);
    engine::GameObject& go = engine.scene().CreateGameObject("CelebrationController");
    go.SetActive(false);
    celebration = &go.AddComponent<CelebrationAnimationController>();
    celebration->lable = &label;
    celebration->skeletonAnimation = &spine;
    // A single phrase leaves no choice, so the label's text is known beforehand.
    celebration->celebratePhrases.Phrases = {{"key.celebrate_style", nullptr}};
    go.SetActive(true);
    this->label = &label;
    this->rect = labelObject.GetComponent<engine::RectTransform>();
  }
  CelebrationAnimationController* celebration = nullptr;
  engine::Text* label = nullptr;
  engine::RectTransform* rect = nullptr;
};

TEST_F(CelebrationTest, ThePhraseRisesOneUnitWhileFadingInStaysAndFadesOutThenIsPutBack) {
  EXPECT_EQ(celebration->AnimationList(), (std::vector<std::string>{"stars", "hearts"}));
  // The rise begins 100 below the label's resting place: 300 - 100 = 200.
  EXPECT_FLOAT_EQ(celebration->StartPosition(), 200);
  celebration->ShowAnimation();
  EXPECT_EQ(audio.heard, std::vector<SoundName>{SoundName::magic});
  EXPECT_EQ(label->text, "key.celebrate_style");  // no translation of it in this test
  EXPECT_TRUE(celebration->skeletonAnimation.Get()->gameObject().activeSelf());
  // A tiny first step shows the label near its start; a longer one would already have moved it
  // visibly.
  engine.Tick(0.01);
  EXPECT_NEAR(rect->anchoredPosition().y, 200, 2);
  // About 0.51 seconds in, the label is partway in both height and opacity. The bounds are loose
  // so that they do not depend on the exact easing.
  Seconds(0.5);
  EXPECT_GT(rect->anchoredPosition().y, 200);
  EXPECT_LT(rect->anchoredPosition().y, 300);
  EXPECT_GT(label->color.a, 0.1f);
  EXPECT_LT(label->color.a, 0.95f);
  // At about 1.11 seconds the rise is over, and the label is exactly at rest and fully opaque.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(label->color.a, 1) << "it stays a second";
  // At about 2.21 seconds the stay has ended and the fade has begun, but the label is still
  // active.
  Seconds(0.5);
  EXPECT_LT(label->color.a, 1);
  EXPECT_TRUE(label->gameObject().activeSelf());
  // By about 2.71 seconds the fade is done: the label is hidden and stands at its resting height,
  // ready for the next showing.
  Seconds(0.5);
  EXPECT_FALSE(label->gameObject().activeSelf());
  EXPECT_FALSE(celebration->TextAnimating());
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300);
}

TEST_F(CelebrationTest, HidingDuringTheRiseStopsItAndPutsTheLabelBackAtOnce) {
  celebration->ShowAnimation();
  Seconds(0.4);
  // The call comes at 0.4 seconds, with the label still below 300, so the resting height has to be
  // set and not merely reached.
  celebration->HideAnimation();
  EXPECT_FALSE(celebration->TextAnimating());
  EXPECT_FALSE(label->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300);
  EXPECT_FLOAT_EQ(label->color.a, 0);
  EXPECT_FALSE(celebration->skeletonAnimation.Get()->gameObject().activeSelf());
  // Two more seconds outlast the rest of the rise; a leftover animation would move the label again
  // in that time.
  Seconds(2);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300);
}

TEST_F(PhotoScreenPartsTest, TheFlashFadesInAndOutAndHidesItsCover) {
  engine::GameObject& cover = Ui("White");
  engine::Image& image = cover.AddComponent<engine::Image>();
  image.color = {1, 1, 1, 0};
  // The cover starts switched off and transparent, so the flash itself must switch it on and off
  // again.
  image.SetEnabled(false);
  cover.AddComponent<WhiteScreenForPhoto>();
  // The flash is asked for over the bus, so this also shows that the component subscribes itself
  // once added.
  EventBus::RaiseEvent<IWhiteScreenForPhoto>([](IWhiteScreenForPhoto* w) { w->TakeScreenShot(); });
  EXPECT_TRUE(image.enabled());
  Seconds(0.2);
  engine.Tick(0.02);
  // After 0.22 seconds the cover is close to its peak. Another 0.27 seconds, 0.49 in all, must be
  // enough for it to fade out and be switched off.
  EXPECT_GT(image.color.a, 0.8f);
  Seconds(0.25);
  engine.Tick(0.02);
  EXPECT_FALSE(image.enabled());
  EXPECT_FLOAT_EQ(image.color.a, 0);
}

}  // namespace
}  // namespace game::testing
