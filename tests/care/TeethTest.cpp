// The teeth game's parts: the diseased teeth read their number from their parent and form their box
// when made, the jaw gives them their pictures, food pulses, shakes and pops once, the food creator
// places food only on distinct overlaps of neighbouring teeth, and the four tools: foam only inside the
// jaw, the lamp's rays and the spray's pumping while dragged.

#include <gtest/gtest.h>

#include <set>

#include "care/BadGeneration.h"
#include "care/SkinCareSettings.h"
#include "care/TeethParts.h"
#include "care/TeethTools.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

class Teeth : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    // The recorder has to be on the bus before a tooth or tool makes a sound, otherwise the Count
    // checks would miss it.
    EventBus::Subscribe(&audio);
  }
  /// A diseased tooth of kind T under a parent named `parentName`, its 1 x 1 picture at (x, y).
  template <class T>
  T* Tooth(const std::string& parentName, float x, float y, engine::GameObject* under = nullptr) {
    engine::GameObject& parent = engine.scene().CreateGameObject(parentName, under ? &under->transform() : nullptr);
    engine::GameObject& go = engine.scene().CreateGameObject("disease", &parent.transform());
    go.transform().SetPosition({x, y, 0});
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = SquareSprite(100);
    // The tooth is added while its object is inactive, so its renderer and box margin are set
    // before activation, when it reads its number and forms its box. Adding it to an active object
    // would form the box without them.
    go.SetActive(false);
    T& tooth = go.AddComponent<T>();
    tooth.spriteRenderer = &renderer;
    tooth.boxAreaSize = {0.1f, 0.1f};
    go.SetActive(true);
    return &tooth;
  }
  RecordingAudio audio;
};

TEST(ToothNumber, IsTheFirstNumberInParentheses) {
  struct Case {
    const char* name;
    std::optional<int32_t> number;
  };
  // Only digits directly inside parentheses count: a bare 7, empty parentheses and "(x1)" give no
  // number, zero is a valid number, and of two candidates the first is taken.
  for (const Case& c : {Case{"tooth (7)", 7}, Case{"a (12) b (3)", 12}, Case{"(0)", 0}, Case{"tooth 7", std::nullopt},
                        Case{"tooth ()", std::nullopt}, Case{"tooth (x1)", std::nullopt}}) {
    EXPECT_EQ(ToothNumberFromName(c.name), c.number) << c.name;
  }
}

TEST_F(Teeth, AToothJoinsTheListWithItsNumberAndBoxAtOnceAndOneWithoutANumberStaysOut) {
  // The 100 pixel picture is 1 unit wide, so half of it plus the 0.1 margin puts the edge at 0.6,
  // between the two points tested.
  Caries* numbered = Tooth<Caries>("tooth (5)", 0, 0);
  // Formed when made, before any frame: the picture plus the margin.
  EXPECT_TRUE(numbered->InArea(engine::Vec2{0.59f, 0}));
  EXPECT_FALSE(numbered->InArea(engine::Vec2{0.61f, 0}));
  EXPECT_EQ(numbered->ToothNumber, 5);
  Tooth<Caries>("tooth", 3, 0);
  ASSERT_NE(list.GetBadByType(BadType::Caries), nullptr);
  // Both teeth were made, but the one whose parent has no number in its name did not join.
  EXPECT_EQ(list.GetBadByType(BadType::Caries)->size(), 1u);
  // The box stays as it was made even when the tooth moves.
  numbered->transform().SetPosition({4, 4, 0});
  Frames(1);
  EXPECT_TRUE(numbered->InArea(engine::Vec2{0, 0}));
}

TEST_F(Teeth, TheJawGivesEachToothItsAtlasPictureAndLeavesTheOthers) {
  engine::GameObject& jawObject = engine.scene().CreateGameObject("jaw");
  // The jaw stays inactive until its atlas and its teeth are set, because it hands out the
  // pictures once it becomes active.
  jawObject.SetActive(false);
  YellowTooth* yellow = Tooth<YellowTooth>("tooth (4)", 0, 0, &jawObject);
  yellow->toothDiseaseType = ToothDiseaseType::Yellow;
  Caries* brown = Tooth<Caries>("tooth (9)", 2, 0, &jawObject);
  const auto plain = brown->spriteRenderer->sprite;
  auto atlas = std::make_shared<engine::SpriteAtlas>("teeth");
  auto picture = SquareSprite(100, "tooth_yellow_4");
  // The atlas name is built from the disease and the tooth number, here yellow and 4. No picture
  // is added for tooth 9, so that one has to keep the sprite it was made with.
  atlas->Add(picture);
  auto& jaw = jawObject.AddComponent<Jaw>();
  jaw.spriteAtlas = atlas;
  jaw.badTeeth = {yellow, brown};
  jawObject.SetActive(true);
  Frames(1);
  EXPECT_EQ(yellow->SpriteNameInAtlas(), "tooth_yellow_4");
  EXPECT_EQ(yellow->spriteRenderer->sprite, picture);
  EXPECT_EQ(brown->spriteRenderer->sprite, plain);
}

TEST_F(Teeth, FoodShakesOnEachPickPopsOnceAtZeroAndJumpsOut) {
  FoodInTooth& food = Spawn<FoodInTooth>(0, 0);
  Frames(1);
  // Its box is twice the picture around its centre, without a margin.
  EXPECT_TRUE(food.InArea(engine::Vec2{0.99f, 0}));
  EXPECT_FALSE(food.InArea(engine::Vec2{1.01f, 0}));
  food.OnStruck();
  // A few frames are needed for the shake to turn the food, as the strike itself only starts it.
  Frames(3);
  EXPECT_NE(food.transform().localEulerAngles().z, 0.0f);
  EXPECT_NEAR(food.spriteRenderer->color.a, 1.0f, 1e-6) << "food does not fade";
  food.OnStruck();
  food.OnStruck();
  // The pop has sounded by the third strike, and the fourth, on food that is already popped, must
  // not sound it again.
  EXPECT_EQ(audio.Count(SoundName::food_pop), 1);
  EXPECT_TRUE(food.IsPopped());
  food.OnStruck();
  EXPECT_EQ(audio.Count(SoundName::food_pop), 1);
  // The popped food is still in flight after half a second and has left the list by 1.1 seconds,
  // so the removal waits for the jump.
  Seconds(0.5);
  EXPECT_NE(food.transform().position().y, 0.0f) << "it jumps out";
  Seconds(0.6);
  EXPECT_TRUE(list.GetBadByType(BadType::FoodInTooth)->empty());
}

TEST_F(Teeth, APulseRunsThreeTimesAndIsNeitherRestartedNorExtended) {
  FoodInTooth& food = Spawn<FoodInTooth>(0, 0);
  Frames(1);
  food.Animate();
  // Half a second is about the peak of the first pulse, when both the brightness and the scale are
  // high.
  Seconds(0.5);
  EXPECT_GT(food.spriteRenderer->material.brightness, 0.9f);
  EXPECT_GT(food.transform().localScale().x, 1.1f);
  food.Animate();  // ignored: the sequence still ends after three pulses
  // This makes 2.9 seconds since the start and the next wait 3.1, which brackets three pulses of
  // about a second each. A restart by the second Animate call would keep it running until about
  // 3.5.
  Seconds(2.4);
  EXPECT_TRUE(food.IsAnimating());
  Seconds(0.2);
  EXPECT_FALSE(food.IsAnimating());
  EXPECT_NEAR(food.spriteRenderer->material.brightness, 0.0f, 0.05f);
  EXPECT_NEAR(food.transform().localScale().x, 1.0f, 0.02f);
  // Picking the toothpick up pulses the food through the list.
  list.SetAgainst(BadType::FoodInTooth);
  EXPECT_TRUE(food.IsAnimating());
}

TEST_F(Teeth, OverlapsAreTakenBetweenNeighboursInNumberOrderOnly) {
  // 1 and 2 overlap, 2 and 4 overlap, 4 and 7 are far apart.
  std::vector<BadTooth*> teeth = {Tooth<Caries>("(1)", 0, 0), Tooth<Caries>("(2)", 1.0f, 0),
                                  Tooth<YellowTooth>("(4)", 2.0f, 0), Tooth<Caries>("(7)", 9, 0)};
  const auto overlaps = ToothOverlaps(teeth);
  ASSERT_EQ(overlaps.size(), 2u);
  // Each box reaches 0.6 from its centre: tooth 1 covers -0.6 to 0.6 and tooth 2 covers 0.4 to
  // 1.6, so they share 0.4 to 0.6. Teeth 2 and 4 count as neighbours although number 3 is absent,
  // and share 1.4 to 1.6.
  EXPECT_NEAR(overlaps[0].first.x, 0.4f, 1e-5);
  EXPECT_NEAR(overlaps[0].second.x, 0.6f, 1e-5);
  EXPECT_NEAR(overlaps[1].first.x, 1.4f, 1e-5);
}

class FoodPlacing : public Teeth {
 protected:
  /// Teeth 1, 2 and 4 overlapping pairwise (given out of order), and the food creator run on them.
  std::vector<engine::Vec3> Run(int minCount, int maxCount, bool teeth = true) {
    if (teeth) {
      // The teeth are made in the order 4, 2, 1, so the creator has to sort them by number before
      // it looks for neighbours.
      Tooth<YellowTooth>("tooth (4)", 2.0f, 0);
      Tooth<Caries>("tooth (2)", 1.0f, 0);
      Tooth<Caries>("tooth (1)", 0, 0);
    }
    engine::GameObject& food = engine.scene().CreateTemplate("food");
    auto& r = food.AddComponent<engine::SpriteRenderer>();
    r.sprite = SquareSprite(10);
    food.AddComponent<FoodInTooth>().spriteRenderer = &r;
    FoodInToothCreator creator({&food, minCount, maxCount}, list);
    creator.CreateSomethingBadOnFace();
    // The new pieces need some frames to become active and join the live list, from which the
    // result is read.
    Frames(4);
    std::vector<engine::Vec3> placed;
    // A kind that nothing has joined may have no list at all, and the result is then empty.
    if (BadListPtr live = list.GetBadByType(BadType::FoodInTooth)) {
      for (const BadRef& f : *live) placed.push_back(dynamic_cast<FoodInTooth*>(f.Get())->transform().position());
    }
    return placed;
  }
};

TEST_F(FoodPlacing, PiecesGoOnDistinctOverlapsAndTheUpperEndIsNotReached) {
  std::set<int> counts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // The reset drops every subscriber, so the list and the audio recorder have to be subscribed
    // again before the next run makes its teeth.
    EventBus::ResetForTests();
    EventBus::Subscribe(&list);
    EventBus::Subscribe(&audio);
    // A fixed seed for each round makes the piece counts repeatable, and twelve seeds are enough
    // to see both possible counts.
    engine::Random::InitState(seed);
    const std::vector<engine::Vec3> placed = Run(1, 3);
    counts.insert(static_cast<int>(placed.size()));
    std::set<float> xs;
    for (const engine::Vec3& p : placed) {
      // The pieces sit in the middle of an overlap: 0.4 to 0.6 gives 0.5, and 1.4 to 1.6 gives
      // 1.5.
      EXPECT_TRUE(std::abs(p.x - 0.5f) < 1e-4 || std::abs(p.x - 1.5f) < 1e-4) << p.x;
      xs.insert(p.x);
    }
    EXPECT_EQ(xs.size(), placed.size()) << "two pieces on one overlap";
    // The scene is emptied between seeds, otherwise the teeth and food of earlier rounds would be
    // counted with the new ones.
    for (auto* root : engine.scene().roots()) engine.scene().Destroy(root->gameObject());
    Frames(1);
  }
  // The upper end is exclusive, so a range of 1 to 3 gives one or two pieces and never three.
  EXPECT_EQ(counts, (std::set<int>{1, 2}));
}

TEST_F(FoodPlacing, ARangeWithNothingAboveItsLowerEndGivesTheLowerEndAndMoreThanTheOverlapsGivesOnePerOverlap) {
  // With an exclusive upper end the range 1 to 1 holds no value, and the lower end is used as the
  // count.
  EXPECT_EQ(Run(1, 1).size(), 1u);
}

// At least five pieces are asked for, but three teeth in a row have only two overlaps and each
// takes one piece.
TEST_F(FoodPlacing, MoreThanTheOverlapsGivesOnePerOverlap) { EXPECT_EQ(Run(5, 9).size(), 2u); }

TEST_F(FoodPlacing, WithoutTeethNothingIsPlaced) { EXPECT_TRUE(Run(2, 3, false).empty()); }

TEST_F(Teeth, TheJawIsMadeWhenOnlyTheYellowTeethOrTheFoodAreTreated) {
  for (BadType only : {BadType::YellowTooth, BadType::FoodInTooth, BadType::Caries}) {
    engine::GameObject& settingsObject = engine.scene().CreateGameObject("settings");
    auto& settings = settingsObject.AddComponent<SkinCareSettings>();
    engine::GameObject& jawTemplate = engine.scene().CreateTemplate("jaw");
    jawTemplate.AddComponent<Jaw>();
    settings.badToothCreatorData.Jaw = &jawTemplate;
    BadOnFaceController controller;
    controller.SubscribeComponent();
    engine::GameObject& point = engine.scene().CreateGameObject("jawPoint");
    // The marker is set while the point is inactive, so that the point is already a jaw point when
    // it becomes active and the controller learns of it.
    point.SetActive(false);
    point.AddComponent<SomethingBadOnFacePoint>().marker = SpawnMarker::JawPoint;
    point.SetActive(true);
    // The point has to be known to the controller before CreateBad, which places the jaw under it.
    Frames(1);
    controller.CreateBad(settings, {only});
    Frames(4);
    EXPECT_EQ(point.transform().childCount(), 1) << BadTypeName(only);
    // The controller lives for one round only, so it must leave the bus before it goes out of
    // scope, or the bus would keep a pointer to a dead object.
    controller.UnsubscribeComponent();
    engine.scene().Destroy(point);
    engine.scene().Destroy(settingsObject);
    Frames(1);
  }
}

// ---- tools

class TeethTools : public Teeth {
 protected:
  void SetUp() override {
    Teeth::SetUp();
    EventBus::Subscribe(&selected);
    EventBus::Subscribe(&mover);
    EventBus::Subscribe(&finder);
  }
  template <class Tool, class Icon>
  ToolPair<Tool, Icon> Make() {
    auto pair = ToolPair<Tool, Icon>::Make(engine.scene(), {0, -8, 0});
    engine::Transform& toolTransform = pair.tool->transform();
    // The picture gets an object of its own under the tool, so it moves and turns along with the
    // tool.
    engine::GameObject& pictureObject = engine.scene().CreateGameObject("picture", &toolTransform);
    auto& picture = pictureObject.AddComponent<engine::SpriteRenderer>();
    picture.sprite = SquareSprite(20);
    pair.tool->spriteRenderer = &picture;
    return pair;
  }
  void PickUp(FaceCareToolOnTable& icon, ToolsActive& tool) {
    EntityBehaviour* moving = nullptr;
    mover.SetEntity(&icon, moving);
    ASSERT_EQ(moving, &tool);
    mover.OnBeginDrag({0, 0, 0});
  }
  void MoveTo(ToolsActive& tool, engine::Vec2 p) {
    // The displacement is measured from the working point, not from the tool's position, because
    // the two can differ. Shifting the tool by it brings the working point onto p.
    const engine::Vec2 at = tool.WorkingPoint();
    mover.OnDrag({p.x - at.x, p.y - at.y, 0});
  }
  CurrentSelectedTool selected;
  ToolsMover mover{ToolsMoverData{}, selected};
  FounderBadEntity finder;
};

TEST_F(TeethTools, TheToothbrushFoamsOnlyInsideTheJawAndStrikesCariesEitherWay) {
  engine::GameObject& jaw = engine.scene().CreateGameObject("jaw");
  auto& jawPicture = jaw.AddComponent<engine::SpriteRenderer>();
  jawPicture.sprite = SquareSprite(300);  // x and y in [-1.5, 1.5]
  engine::GameObject& row = engine.scene().CreateGameObject("row", &jaw.transform());
  Caries* inside = Tooth<Caries>("tooth (1)", 0, 0, &row);
  // This tooth hangs under the jaw as well but lies beyond the jaw picture's edge at 1.5, so foam
  // has to depend on the picture's area and not on the parent.
  Caries* outside = Tooth<Caries>("tooth (2)", 5, 0, &row);
  auto pair = Make<ToothbrushActive, ToothbrushOnTable>();
  engine::GameObject& bubbleObject = engine.scene().CreateGameObject("bubble", &pair.tool->transform());
  // The bubble is only a pattern to copy, and staying inactive keeps it from drifting away itself.
  bubbleObject.SetActive(false);
  auto& bubblePicture = bubbleObject.AddComponent<engine::SpriteRenderer>();
  bubblePicture.sprite = SquareSprite(5);
  auto& bubble = bubbleObject.AddComponent<Bubble>();
  bubble.spriteRenderer = &bubblePicture;
  pair.tool->bubble = &bubble;
  Frames(1);
  PickUp(*pair.icon, *pair.tool);
  EXPECT_EQ(pair.tool->_jaw.Get(), &jawPicture);
  EXPECT_EQ(pair.tool->transform().localEulerAngles().z, 90.0f);
  auto bubbles = [&] { return pair.point->transform().childCount() - 1; };  // the tool itself is a child
  MoveTo(*pair.tool, {5, 0});
  MoveTo(*pair.tool, {5.1f, 0});  // over the outer caries: a strike, no foam
  // The second move tested (5, 0): the outer caries lost one health, yet neither foam nor sound
  // started.
  EXPECT_EQ(bubbles(), 0);
  EXPECT_EQ(audio.Count(SoundName::tooth_brushing), 0);
  EXPECT_EQ(outside->CurrentHealth, 2);
  MoveTo(*pair.tool, {0, 0});
  MoveTo(*pair.tool, {0.1f, 0});  // the test runs one move behind: this one is inside
  // One test inside the jaw makes ten bubbles at once.
  EXPECT_EQ(bubbles(), 10);
  EXPECT_EQ(inside->CurrentHealth, 2);
  // Child 0 is the tool, so the bubbles start at 1. They have to lie within half a unit of (0, 0),
  // the point that was tested.
  for (int i = 1; i < pair.point->transform().childCount(); ++i) {
    const engine::Vec3 p = pair.point->transform().GetChild(i)->position();
    EXPECT_LE(std::abs(p.x - 0.0f), 0.5f + 1e-4);
    EXPECT_LE(std::abs(p.y - 0.0f), 0.5f + 1e-4);
  }
  EXPECT_GE(audio.Count(SoundName::tooth_brushing), 1);
  mover.OnEndDrag({0, 0, 0});
  EXPECT_EQ(audio.stopped, (std::vector<SoundName>{SoundName::tooth_brushing}));
  // Six seconds cover the life of the bubbles and also the tool's turn back from the 90 degrees it
  // took at the pickup.
  Seconds(6);
  EXPECT_EQ(bubbles(), 0) << "bubbles go when they have drifted";
  EXPECT_NEAR(pair.tool->transform().localEulerAngles().z, 0.0f, 0.01f);
}

TEST_F(TeethTools, TheLampStrikesWhatItsRaysCoverAndItsRaysFinishTheirPassAfterTheRelease) {
  auto pair = Make<TeethWhitenerActive, TeethWhitenerOnTable>();
  engine::GameObject& rays = engine.scene().CreateGameObject("rays", &pair.tool->transform());
  auto& raysPicture = rays.AddComponent<engine::SpriteRenderer>();
  pair.tool->raysRenderer = &raysPicture;
  pair.tool->pointForOffset = &rays;
  engine::GameObject& lit = engine.scene().CreateGameObject("lit", &pair.tool->transform());
  pair.tool->teethwhitener_on = &lit.AddComponent<engine::SpriteRenderer>();
  auto atlas = std::make_shared<engine::SpriteAtlas>("kit");
  for (int i = 1; i <= 3; ++i) atlas->Add(SquareSprite(200, "ray_" + std::to_string(i)));
  // Frames are gathered from number 1 upwards until one is absent, so ray_5 is not reached once
  // ray_4 fails.
  atlas->Add(SquareSprite(100, "ray_5"));  // after a gap: not a frame
  pair.tool->SetSprite(atlas.get());
  EXPECT_EQ(pair.tool->_rays.size(), 3u);
  YellowTooth* a = Tooth<YellowTooth>("(1)", 0, 3);
  YellowTooth* b = Tooth<YellowTooth>("(2)", 1.2f, 3);
  Frames(1);
  EXPECT_FALSE(lit.activeSelf());
  PickUp(*pair.icon, *pair.tool);
  EXPECT_TRUE(lit.activeSelf());
  EXPECT_EQ(audio.Count(SoundName::whitening), 1);
  MoveTo(*pair.tool, {0.6f, 3});
  // The repeated move shifts nothing; it is there because the first one still tested the slot. The
  // rays now span -0.4 to 1.6 in x, which covers the teeth at 0 and 1.2.
  MoveTo(*pair.tool, {0.6f, 3});  // the 2 x 2 rays over both teeth
  EXPECT_EQ(a->CurrentHealth, 2);
  EXPECT_EQ(b->CurrentHealth, 2);
  Seconds(0.25);  // into the second frame of the pass
  mover.OnEndDrag({0, 0, 0});
  // The release clears the lit look and the rays at once; the running pass still shows its last frame.
  EXPECT_FALSE(lit.activeSelf());
  EXPECT_EQ(raysPicture.sprite, nullptr);
  // The pass sets the sprite again when its next frame is due, which is why the rays come back
  // after the release had cleared them.
  Seconds(0.2);
  EXPECT_EQ(raysPicture.sprite, pair.tool->_rays[2]) << "the pass goes on";
  Seconds(0.3);
  EXPECT_EQ(raysPicture.sprite, nullptr);
  EXPECT_FALSE(pair.tool->_isAnimating);
  // The sound is heard three times over the one pass of three frames, the first time at the
  // pickup.
  EXPECT_EQ(audio.Count(SoundName::whitening), 3);
}

TEST_F(TeethTools, TheLampWithoutRayFramesWaitsAFramePerPass) {
  auto pair = Make<TeethWhitenerActive, TeethWhitenerOnTable>();
  pair.tool->raysRenderer = &engine.scene().CreateGameObject("rays", &pair.tool->transform()).AddComponent<engine::SpriteRenderer>();
  Frames(1);
  PickUp(*pair.icon, *pair.tool);  // would never return if a pass took no time
  Frames(5);
  EXPECT_TRUE(pair.tool->_isAnimating);
  mover.OnEndDrag({0, 0, 0});
  // The loop sees the release only when it resumes from its wait, so it needs a frame or two to
  // stop.
  Frames(2);
  EXPECT_FALSE(pair.tool->_isAnimating);
}

TEST_F(TeethTools, TheSprayPumpsWhileDraggedAndItsCapReturnsAfterTheRelease) {
  auto pair = Make<TeethFreshenerActive, TeethFreshenerOnTable>();
  engine::GameObject& cap = engine.scene().CreateGameObject("cap", &pair.tool->transform());
  cap.transform().SetLocalPosition({0, 0.5f, 0});
  pair.tool->freshenerCap = &cap.AddComponent<engine::SpriteRenderer>();
  engine::GameObject& cloud = engine.scene().CreateGameObject("cloud", &pair.tool->transform());
  auto& cloudPicture = cloud.AddComponent<engine::SpriteRenderer>();
  pair.tool->spraysRenderer = &cloudPicture;
  auto atlas = std::make_shared<engine::SpriteAtlas>("kit");
  for (int i = 1; i <= 2; ++i) atlas->Add(SquareSprite(100, "spray_" + std::to_string(i)));
  pair.tool->SetSprite(atlas.get());
  Frames(1);
  EXPECT_NEAR(cloud.transform().position().y, -8.2f, 1e-4) << "the cloud starts below its place by the push";
  PickUp(*pair.icon, *pair.tool);
  Seconds(0.55);
  // The cap is pushed 0.2 down from 0.5, and the spray sounds at the bottom of the stroke.
  EXPECT_NEAR(cap.transform().localPosition().y, 0.3f, 0.01f);
  EXPECT_EQ(audio.Count(SoundName::spray), 1);
  EXPECT_NE(cloudPicture.sprite, nullptr);
  Seconds(0.2);
  EXPECT_EQ(cloudPicture.sprite, nullptr) << "two frames of 0.1 s";
  // Back up, with no spray at the top.
  int frames = 0;
  // The frame limit turns a cap that never comes back into a failure instead of an endless loop.
  while (cap.transform().localPosition().y < 0.499f && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 60);
  EXPECT_EQ(audio.Count(SoundName::spray), 1);
  // This runs into the next stroke, so the release comes while the cap is off its place and has to
  // bring it back to 0.5.
  Seconds(0.2);
  mover.OnEndDrag({0, 0, 0});
  Seconds(0.6);
  EXPECT_NEAR(cap.transform().localPosition().y, 0.5f, 1e-4);
  EXPECT_FALSE(pair.tool->IsPumping());
}

}  // namespace
}  // namespace game::testing
