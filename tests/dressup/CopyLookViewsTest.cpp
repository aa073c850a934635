// The copy-look views and the complete button of a copy-look game: the result stars filled one after
// another and cleared mid-fill, the example toggle's events, and the order of award, completion, main
// menu and the source's pop-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/root/IProgressAwards.h"
#include "dressup/copylook/CopyLookViews.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "engine/async/CompletionSource.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

class CopyLookViewsTest : public ::testing::Test {
 protected:
  CopyLookViewsTest() { EventBus::ResetForTests(); }
  ~CopyLookViewsTest() override {
    // The destructor body runs before the members are destroyed, so the scene's objects go while
    // the engine and both sprites still exist.
    engine.scene().Clear();
    EventBus::ResetForTests();
  }
  // The panel is left inactive at the end, so a test can see SetResult switch it on. The stars are
  // its children, so they are hidden and shown with it.
  ScanningResultPanel& MakePanel() {
    engine::GameObject& object = engine.scene().CreateGameObject("Panel");
    auto& panel = object.AddComponent<ScanningResultPanel>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& starObject = engine.scene().CreateGameObject("Star", &object.transform());
      auto& star = starObject.AddComponent<ResultStar>();
      star.starImage = &starObject.AddComponent<engine::Image>();
      star.activeSprite = on;
      star.inactiveSprite = off;
      panel.stars.push_back(&star);
    }
    object.SetActive(false);
    return panel;
  }
  // Counts a star from the moment it is active, even while it is still growing in.
  int Lit(const ScanningResultPanel& panel) const {
    int n = 0;
    for (const auto& star : panel.stars) n += star->IsActive() ? 1 : 0;
    return n;
  }
  void Frames(int n) {
    engine.RunUntil([] { return false; }, n);
  }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  std::shared_ptr<engine::Sprite> on = engine::Sprite::Create(engine::Texture::Create(4, 4));
  std::shared_ptr<engine::Sprite> off = engine::Sprite::Create(engine::Texture::Create(4, 4));
};

TEST_F(CopyLookViewsTest, TheStarsFillOneAfterAnotherAndAClearStopsTheFill) {
  ScanningResultPanel& panel = MakePanel();
  panel.SetResult(3);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  EXPECT_TRUE(panel.Filling());
  Frames(6);  // 0.1 s: the first star grows in
  EXPECT_EQ(Lit(panel), 1);
  EXPECT_TRUE(panel.stars[0]->IsAnimating());
  panel.Clear();
  EXPECT_FALSE(panel.Filling());
  EXPECT_EQ(Lit(panel), 0);
  // Six frames are 0.1 s, so these sixty are a full second for a leftover fill to show itself.
  Frames(60);
  EXPECT_EQ(Lit(panel), 0) << "a cleared fill lights no further star";
  // The clear caught the first star part-way through its growth; it must be back at full size, not
  // frozen small. The z of 0 belongs to the resting scale and is expected on the stars that were
  // never lit as well.
  for (const auto& star : panel.stars) {
    EXPECT_FALSE(star->IsAnimating());
    EXPECT_EQ(star->starImage->transform().localScale(), (engine::Vec3{1, 1, 0}));
  }

  panel.SetResult(3);
  Frames(80);
  EXPECT_FALSE(panel.Filling());
  EXPECT_EQ(Lit(panel), 3);
  EXPECT_FALSE(panel.stars[3]->IsActive());

  // A result of zero still shows the panel but leaves the three lit stars alone, so a caller has
  // to clear before showing a lower result.
  panel.SetResult(0);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  EXPECT_EQ(Lit(panel), 3) << "a new fill does not clear by itself";
  panel.Clear();
  panel.SetResult(0);
  Frames(5);
  EXPECT_EQ(Lit(panel), 0);
  EXPECT_FALSE(panel.Filling());
}

TEST_F(CopyLookViewsTest, TheExampleToggleTellsWhileItIsHeld) {
  engine::GameObject& object = engine.scene().CreateGameObject("Toggle");
  auto& toggle = object.AddComponent<ExampleDollToggle>();
  toggle.dollPreviewImage =
      &engine.scene().CreateGameObject("Picture", &object.transform()).AddComponent<engine::Image>();
  std::vector<bool> told;
  const int listener = toggle.Toggle.Add([&told](bool held) { told.push_back(held); });
  // The 30 by 60 size lets the sprite's height of 60 prove that it was made from this picture at
  // full height.
  auto picture = engine::Texture::Create(30, 60);
  toggle.Init(picture);
  toggle.Enable();
  ASSERT_NE(toggle.dollPreviewImage->sprite, nullptr);
  EXPECT_EQ(toggle.dollPreviewImage->sprite->GetRect().height, 60);
  EXPECT_TRUE(toggle.dollPreviewImage->preserveAspect);
  engine::PointerEventData press;
  toggle.OnPointerDown(press);
  EXPECT_TRUE(toggle.Held());
  // Twelve frames are 0.2 s, enough for the press to shrink the toggle to 0.9 and, after the
  // release, to bring it back to 1.
  Frames(12);
  EXPECT_NEAR(object.transform().localScale().x, 0.9f, 1e-4);
  toggle.OnPointerUp(press);
  Frames(12);
  EXPECT_NEAR(object.transform().localScale().x, 1.0f, 1e-4);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  toggle.Toggle.Remove(listener);
  toggle.Disable();
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(toggle.dollPreviewImage->sprite, nullptr);
  EXPECT_FALSE(picture->IsDestroyed()) << "the picture stays its owner's";
}

/// A challenge that notes the order of the calls the complete button makes.
class Source final : public ICopyLookDataManager {
 public:
  std::vector<float> MatchThreshold() const override { return {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}; }
  const Data::DollPreviewWithDollData& ExampleDollData() const override { return example; }
  std::shared_ptr<DollData> PlayerDollData() override { return nullptr; }
  PopUpName PopupAfterCompleteDressing() const override { return after; }
  void OnChallangeQuit() override { calls->push_back("quit"); }
  void OnChallangeComplete() override { calls->push_back("complete"); }
  void SetDressedStarsCount(int stars) override { scanned = stars; }
  // Never negative: with 5 scanned and a best of 3 it gives 2, with 2 scanned it gives 0.
  int GetDeltaFromLastSavedStarsCount() override { return std::max(0, scanned - best); }
  Data::DollPreviewWithDollData example;
  PopUpName after = PopUpName::None;
  int scanned = 0, best = 0;
  // Not owned, and dereferenced without a check, so a test sets it before the first call.
  std::vector<std::string>* calls = nullptr;
};

class Awards final : public IProgressAwards {
 public:
  // Notes the points at once, then hands back a task that stays pending until the test completes
  // the gate, which is how the test holds the flow at the award.
  engine::Task<void> Award(int points) override {
    calls->push_back("award " + std::to_string(points));
    return gate.Task();
  }
  engine::Task<void> AwardOne() override { return Award(1); }
  engine::CompletionSource<void> gate;
  std::vector<std::string>* calls = nullptr;
};

class PopUps final : public IPopUpManager {
 public:
  bool HasActivePopUps() const override { return false; }
  PopUp* OnCallPopUp(PopUpName name) override {
    calls->push_back(std::string("popup ") + PopUpNameText(name));
    return nullptr;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName) override {}
  bool IsShowingPopUp(PopUpName) const override { return false; }
  std::vector<std::string>* calls = nullptr;
};

TEST_F(CopyLookViewsTest, CompleteWaitsForTheAwardThenCompletesOpensTheMenuAndThenTheSourcesPopUp) {
  std::vector<std::string> calls;
  Awards awards;
  awards.calls = &calls;
  PopUps popUps;
  popUps.calls = &calls;
  // CompleteCopyLook is not given these two; it reaches them through the bus. They are locals that
  // die before the fixture's destructor resets the bus, so the test unsubscribes them itself.
  EventBus::Subscribe(&awards);
  EventBus::Subscribe(&popUps);
  for (PopUpName after : {PopUpName::StickersDollSets, PopUpName::None}) {
    SCOPED_TRACE(PopUpNameText(after));
    calls.clear();
    // A gate completes only once, so each round needs a fresh one.
    awards.gate = engine::CompletionSource<void>();
    Source source;
    source.calls = &calls;
    source.after = after;
    source.best = 3;
    source.SetDressedStarsCount(5);
    engine::Task<void> done = CompleteCopyLook(source, [&calls] {
      calls.push_back("menu");
      return engine::Task<void>::Completed();
    });
    // Checked before a frame has run: the award is asked for inside the call itself, with 5 - 3 =
    // 2 points, and the rest waits on its task.
    EXPECT_EQ(calls, std::vector<std::string>{"award 2"}) << "nothing goes on before the award is over";
    awards.gate.TrySetResult();
    Frames(2);
    ASSERT_TRUE(done.IsCompleted());
    std::vector<std::string> expected = {"award 2", "complete", "menu"};
    if (after != PopUpName::None) expected.push_back("popup StickersDollSets");
    EXPECT_EQ(calls, expected);
  }
  EventBus::Unsubscribe(&awards);
  EventBus::Unsubscribe(&popUps);
}

}  // namespace
}  // namespace game
