// Stray eyebrow hairs and the tweezers: a hair keeps its box until its last pinch, then falls and goes;
// the tweezers pinch on every move over a hair, each pinch striking once after its forward frames, and
// keep the doll's eyes closed while they are out; the hair creator puts the left group on left points
// and the right group on every other point, with the doll's own groups for her game only.

#include <gtest/gtest.h>

#include "care/BadGeneration.h"
#include "care/EyebrowTools.h"
#include "care/SkinCareSettings.h"
#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

class Eyes final : public IDollSkinningCare {
 public:
  void OnToolsClosingEyes(bool isActiveNow) override { closed.push_back(isActiveNow); }
  void OnActiveSlotsChanged(bool) override {}
  void OnToolRequiresGlasses(bool) override {}
  void OnBlockingObjectEyes(IEyesOpeningBlocker*, bool) override {}
  void ShowBlush() override {}
  void StartShine() override {}
  std::vector<bool> closed;
};

class Eyebrows : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Subscribe(&audio);
    EventBus::Subscribe(&eyes);
    EventBus::Subscribe(&selected);
    EventBus::Subscribe(&mover);
    EventBus::Subscribe(&finder);
  }
  ToolPair<TweezerActive, TweezerOnTable> Tweezers(int frames) {
    auto pair = ToolPair<TweezerActive, TweezerOnTable>::Make(engine.scene(), {0, -8, 0});
    engine::Transform& toolTransform = pair.tool->transform();
    engine::GameObject& pictureObject = engine.scene().CreateGameObject("picture", &toolTransform);
    auto& picture = pictureObject.AddComponent<engine::SpriteRenderer>();
    pair.tool->spriteRenderer = &picture;
    pair.tool->defaultSprite = SquareSprite(10, "rest");
    picture.sprite = pair.tool->defaultSprite;
    for (int i = 0; i < frames; ++i) pair.tool->tweezerStateSprite.push_back(SquareSprite(10, "f" + std::to_string(i)));
    pair.tool->pointForOffset = &engine.scene().CreateGameObject("tip", &pictureObject.transform());
    return pair;
  }
  void PickUp(FaceCareToolOnTable& icon) {
    EntityBehaviour* moving = nullptr;
    mover.SetEntity(&icon, moving);
    mover.OnBeginDrag({0, 0, 0});
  }
  void MoveTo(ToolsActive& tool, engine::Vec2 p) {
    const engine::Vec2 at = tool.WorkingPoint();
    mover.OnDrag({p.x - at.x, p.y - at.y, 0});
  }
  RecordingAudio audio;
  Eyes eyes;
  CurrentSelectedTool selected;
  ToolsMover mover{ToolsMoverData{}, selected};
  FounderBadEntity finder;
};

TEST_F(Eyebrows, AHairKeepsItsBoxUntilItsLastPinchThenFallsAndGoes) {
  EyebrowHair& hair = Spawn<EyebrowHair>(0, 0);
  Frames(1);
  current.SetCurrentBadOnFace(&hair);
  current.OnFightAgainstBadOnFace();
  EXPECT_TRUE(hair.InArea(engine::Vec2{0.5f, 0.5f})) << "a short touch leaves the hair within reach";
  EXPECT_NEAR(hair.spriteRenderer->color.a, 1.0f, 1e-6) << "hairs do not fade";
  current.OnFightAgainstBadOnFace();
  current.OnFightAgainstBadOnFace();
  EXPECT_FALSE(hair.InArea(engine::Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(hair.IsFalling());
  current.OnFightAgainstBadOnFace();  // a late pinch on a falling hair changes nothing
  Seconds(1.0);
  EXPECT_LT(hair.transform().localPosition().y, -4.0f);
  Seconds(1.1);
  EXPECT_TRUE(list.GetBadByType(BadType::EyebrowHair)->empty());
}

TEST_F(Eyebrows, MovesOverAHairStartOverlappingPinchesThatEachStrikeAfterTheirForwardFrames) {
  auto pair = Tweezers(3);
  EyebrowHair& hair = Spawn<EyebrowHair>(0, 0);
  Frames(1);
  // Without a screen layout the picture sits at its built-in place beside the finger.
  EXPECT_EQ(pair.tool->spriteRenderer->transform().localPosition().x, TweezerActive::kDefaultPosOnDrag.x);
  EXPECT_EQ(pair.tool->spriteRenderer->transform().localPosition().y, TweezerActive::kDefaultPosOnDrag.y);
  PickUp(*pair.icon);
  EXPECT_EQ(eyes.closed, (std::vector<bool>{true}));
  MoveTo(*pair.tool, {0, 0});
  MoveTo(*pair.tool, {0.1f, 0});  // the first pinch
  Seconds(0.5);
  MoveTo(*pair.tool, {0.2f, 0});  // a second one, while the first still runs
  EXPECT_EQ(hair.CurrentHealth, 3);
  Seconds(1.05);  // the first pinch's three forward frames of 0.5 s are over
  EXPECT_EQ(hair.CurrentHealth, 2);
  Seconds(0.5);
  EXPECT_EQ(hair.CurrentHealth, 1);
  EXPECT_EQ(audio.Count(SoundName::tweezers), 0);
  Seconds(1.0);  // the first pinch has gone back through its frames, the second not yet
  EXPECT_EQ(audio.Count(SoundName::tweezers), 1);
  mover.OnEndDrag({0, 0, 0});
  EXPECT_EQ(eyes.closed, (std::vector<bool>{true, false}));
  Seconds(1);
  EXPECT_EQ(audio.Count(SoundName::tweezers), 2);
  EXPECT_EQ(pair.tool->spriteRenderer->sprite, pair.tool->defaultSprite);
}

TEST_F(Eyebrows, TheLeftGroupGoesOnLeftPointsTheRightOnAllOthersAndADollsOwnOnlyInHerGame) {
  engine::GameObject& settingsObject = engine.scene().CreateGameObject("settings");
  auto& settings = settingsObject.AddComponent<SkinCareSettings>();
  auto group = [&](const std::string& name) -> engine::GameObject& {
    engine::GameObject& g = engine.scene().CreateTemplate(name);
    g.AddComponent<EyebrowHairs>();
    return g;
  };
  engine::GameObject& left = group("left");
  engine::GameObject& right = group("right");
  engine::GameObject& own = group("own");
  settings.eyebrowHairsCreatorData = {&left, &right};
  BadOnFaceController controller;
  controller.SubscribeComponent();
  auto point = [&](SidesEnum side) -> engine::GameObject& {
    engine::GameObject& p = engine.scene().CreateGameObject("brow");
    p.SetActive(false);
    auto& marker = p.AddComponent<SomethingBadOnFacePoint>();
    marker.marker = SpawnMarker::EyebrowHairsPoint;
    marker.sidesEnum = side;
    p.SetActive(true);
    return p;
  };
  auto childName = [](engine::GameObject& p) {
    return p.transform().childCount() == 1 ? p.transform().GetChild(0)->gameObject().name() : std::string("?");
  };
  engine::GameObject& l = point(SidesEnum::LeftSide);
  engine::GameObject& r = point(SidesEnum::RightSide);
  engine::GameObject& none = point(SidesEnum::None);
  Frames(1);
  controller.SetDollOverrides({{{}, &own}, nullptr});
  controller.CreateBad(settings, {BadType::EyebrowHair});
  Frames(2);
  EXPECT_EQ(childName(l), "left(Clone)");
  EXPECT_EQ(childName(r), "own(Clone)");
  EXPECT_EQ(childName(none), "own(Clone)");
  EXPECT_EQ(settings.eyebrowHairsCreatorData.RightHairs.Get(), &right) << "the scene keeps its own group";
  EXPECT_TRUE(controller.Registry().PointsWithSide(SpawnMarker::EyebrowHairsPoint).empty());
  controller.UnsubscribeComponent();
}

}  // namespace
}  // namespace game::testing
