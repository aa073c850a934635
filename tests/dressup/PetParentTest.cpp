// The pet's anchor takes its place and size from the dress-up layout of the screen's shape when it is
// first enabled: the ordinary values, or the date's when it is the date's anchor; z is always 1.

#include <gtest/gtest.h>

#include "dressup/pets/PetParent.h"
#include "engine/runtime/Engine.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/layout/Screen.h"

namespace game {
namespace {

TEST(PetParentTest, TheAnchorStandsWhereTheLayoutOfTheScreensShapePutsThePetOnceFirstEnabled) {
  engine::Engine engine{engine::EngineOptions{.width = 540, .height = 960, .render = false, .silentAudio = true}};
  PositionsSettings list;
  list.ratio9X16.ratioValue = PositionsSettingsEnum::ratio9x16;
  list.ratio9X20.ratioValue = PositionsSettingsEnum::ratio9x20;
  // Each entry and each date variant gets its own numbers, so a value taken from the wrong place
  // shows up in the comparison.
  list.ratio9X16.dressUpSettings.petParentPos = {1.5f, 0.25f};
  list.ratio9X16.dressUpSettings.petParentScale = 0.65f;
  list.ratio9X16.dressUpSettings.petParentPosOnDate = {-0.9f, -0.2f};
  list.ratio9X16.dressUpSettings.petParentScaleOnDate = 0.5f;
  list.ratio9X20.dressUpSettings.petParentPos = {1.2f, 0};
  list.ratio9X20.dressUpSettings.petParentScale = 0.55f;

  struct Case {
    int width, height;
    bool onDate;
    engine::Vec3 position;
    float scale;
  };
  // 1080x1920 is exactly 9:16. 1080x2340 is about 0.462 wide to high, not quite the 0.45 of 9:20,
  // and still takes the 9x20 values.
  for (const Case& c : {Case{1080, 1920, false, {1.5f, 0.25f, 1}, 0.65f}, Case{1080, 1920, true, {-0.9f, -0.2f, 1}, 0.5f},
                        Case{1080, 2340, false, {1.2f, 0, 1}, 0.55f}}) {
    Screen::Set(c.width, c.height, 0);
    // The layout lives in static state that outlasts a case, so it is cleared and set up again
    // once the screen has its new shape.
    ScaleAndPosOnStartSetter::ResetForTests();
    ScaleAndPosOnStartSetter::Init(list);
    engine::GameObject& place = engine.scene().CreateGameObject("PetPlace");
    // Inactive while it is built, so that isOnDate is set before the first enabling reads it.
    place.SetActive(false);
    place.transform().SetLocalPosition({3, 3, -0.5f});
    auto& anchor = place.AddComponent<PetParent>();
    anchor.isOnDate = c.onDate;
    EXPECT_EQ(place.transform().localPosition(), (engine::Vec3{3, 3, -0.5f})) << "nothing before it is enabled";
    place.SetActive(true);
    EXPECT_EQ(place.transform().localPosition(), c.position) << c.width << "x" << c.height << " date " << c.onDate;
    EXPECT_EQ(place.transform().localScale(), (engine::Vec3{c.scale, c.scale, 1}));
    // Placed once: moved away and enabled again, it stays where it was moved.
    place.SetActive(false);
    place.transform().SetLocalPosition({0, 0, 0});
    place.SetActive(true);
    EXPECT_EQ(place.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    engine.scene().Destroy(place);
  }
  // Screen and layout are shared by the whole process; later tests must not inherit the last
  // case's shape.
  Screen::Set(1080, 1920, 0);
  ScaleAndPosOnStartSetter::ResetForTests();
}

TEST(PetParentTest, WithoutTheLayoutsTheAnchorStaysWhereTheScenePutIt) {
  engine::Engine engine{engine::EngineOptions{.width = 540, .height = 960, .render = false, .silentAudio = true}};
  ScaleAndPosOnStartSetter::ResetForTests();
  engine::GameObject& place = engine.scene().CreateGameObject("PetPlace");
  place.transform().SetLocalPosition({1, 2, 0});
  // The object is active, so the anchor is enabled as it is added. With no layout set up nothing
  // is written, not even the z of 1: it stays 0.
  place.AddComponent<PetParent>();
  EXPECT_EQ(place.transform().localPosition(), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(place.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace game
