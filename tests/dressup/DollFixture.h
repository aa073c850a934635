#pragma once
// A small dress-up doll built in code: a skeleton from slot names, the settings records she needs, and a
// scene to place her in.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dressup/doll/DollDressUp.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "foundation/bus/EventBus.h"

namespace game::dressuptest {

struct SlotSpec {
  std::string name;
  bool shown = false;
};

inline std::shared_ptr<const engine::SkeletonData> MakeSkeletonData(
    const std::vector<SlotSpec>& slots, const std::vector<std::string>& animations = {}) {
  engine::SkeletonBuilder builder;
  builder.AddBone("root");
  for (const SlotSpec& slot : slots) {
    // Each slot's attachment has the slot's own name, as the dress-up content names them.
    builder.AddSlot(slot.name, "root", engine::Color::White(), slot.shown ? slot.name : "");
    engine::RegionAttachment region;
    region.name = slot.name;
    region.width = 1;
    region.height = 1;
    builder.AddRegion(slot.name, region);
  }
  for (const std::string& name : animations) builder.AddAnimation(name, 1.0f);
  engine::SkeletonDataResult built = builder.Build();
  EXPECT_TRUE(built) << built.error;
  return built.data;
}

inline engine::Color Rgb(float r, float g, float b) {
  return engine::Color{r, g, b, 1};
}

inline std::shared_ptr<ColorsForItems> Colours(std::vector<IndexWithHVSColorListByCategories> lists) {
  auto colours = std::make_shared<ColorsForItems>();
  colours->itemColorsList = std::move(lists);
  return colours;
}

class DollFixture : public ::testing::Test {
 protected:
  DollFixture() : current_(scene) { EventBus::ResetForTests(); }
  ~DollFixture() override { EventBus::ResetForTests(); }

  /// A doll object with the skeleton; the doll component is configured by `setup` before it wakes.
  template <class Setup>
  DollDressUp& MakeDoll(std::shared_ptr<const engine::SkeletonData> data, Setup setup) {
    engine::GameObject& go = scene.CreateGameObject("doll");
    go.SetActive(false);
    auto& skeleton = go.AddComponent<engine::SkeletonAnimation>();
    skeleton.skeletonData = std::move(data);
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetSize({2, 6});
    box.SetOffset({0, 3});
    DollDressUp& doll = go.AddComponent<DollDressUp>();
    setup(doll);
    go.SetActive(true);
    return doll;
  }

  static bool Shows(DollDressUp& doll, const std::string& slot) {
    const engine::Slot* s = doll.SpineSkeleton().Skeleton()->FindSlot(slot);
    return s != nullptr && s->HasAttachment();
  }
  static engine::Color SlotColour(DollDressUp& doll, const std::string& slot) {
    return doll.SpineSkeleton().Skeleton()->FindSlot(slot)->GetColor();
  }

  engine::Scene scene;
  engine::Scene::ScopedCurrent current_;
};

}  // namespace game::dressuptest
