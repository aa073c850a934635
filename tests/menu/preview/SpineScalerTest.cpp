// The scaler that sizes a preview's UI skeleton from the rectangle holding it: the scale for each
// setting, when it is set (on enable and when its rectangle changes size, never before), and what it
// does without a rectangle to measure.

#include "menu/preview/SpineScaler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace game::testing {
namespace {

class SpineScalerTest : public ::testing::Test {
 protected:
  // A 300 x 600 frame and, inside it, the skeleton's object stretched over the whole frame.
  SpineScalerTest() {
    engine::GameObject& f = scene.CreateGameObject("Frame");
    frame = &f.AddComponent<engine::RectTransform>();
    frame->SetSizeDelta({300, 600});
    holder = &Stretched("Skeleton");
  }
  engine::Vec3 Scale() const { return holder->transform().localScale(); }
  engine::GameObject& Stretched(const char* name) {
    engine::GameObject& go = scene.CreateGameObject(name, &frame->transform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return go;
  }

  engine::Scene scene;
  engine::RectTransform* frame = nullptr;
  engine::GameObject* holder = nullptr;
};

TEST_F(SpineScalerTest, TheSkeletonSpansTheChosenSideLessItsPadding) {
  struct Case {
    const char* name;
    engine::Vec2 frame;
    bool fitByWidth;
    float padding, designSize, expected;
  };
  const Case cases[] = {
      {"by width, padded", {300, 600}, true, 25, 12, 250.0f / 100 / 12},
      {"by height, padded", {300, 600}, false, 25, 12, 550.0f / 100 / 12},
      {"by height, no padding, a smaller design", {300, 600}, false, 0, 6, 1.0f},
      {"a wide frame by height", {900, 240}, false, 20, 2, 200.0f / 100 / 2},
      {"padding of exactly half the side", {300, 600}, true, 150, 12, 0.0f},
      {"padding over half the side", {300, 600}, true, 151, 12, 0.0f},
      {"padding over half the height", {300, 600}, false, 400, 12, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->SetSizeDelta(c.frame);
    engine::GameObject& skeleton = Stretched(c.name);
    skeleton.transform().SetLocalScale({1, 1, 3});
    auto& scaler = skeleton.AddComponent<SpineScaler>();
    scaler.fitByWidth = c.fitByWidth;
    scaler.padding = c.padding;
    scaler.designSize = c.designSize;
    scaler.Apply();
    const engine::Vec3 scale = skeleton.transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.expected);
    EXPECT_FLOAT_EQ(scale.y, c.expected);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
  }
}

TEST_F(SpineScalerTest, ADesignSizeOfZeroOrLessLeavesTheScaleAsItWas) {
  auto& scaler = holder->AddComponent<SpineScaler>();
  ASSERT_FLOAT_EQ(Scale().x, 600.0f / 100 / 12);
  holder->transform().SetLocalScale({0.7f, 0.7f, 1});
  for (float size : {0.0f, -3.0f}) {
    scaler.designSize = size;
    scaler.Apply();
    EXPECT_FLOAT_EQ(Scale().x, 0.7f) << size;
    EXPECT_FLOAT_EQ(Scale().y, 0.7f) << size;
  }
}

TEST_F(SpineScalerTest, ItScalesWhenEnabledAndAgainWhenItsRectangleChangesSizeButNotBefore) {
  // Added to an object not yet shown: nothing happens until the object is active.
  holder->SetActive(false);
  auto& scaler = holder->AddComponent<SpineScaler>();
  scaler.padding = 50;
  scaler.designSize = 5;
  EXPECT_FLOAT_EQ(Scale().x, 1.0f) << "not before it is enabled";
  holder->SetActive(true);
  EXPECT_FLOAT_EQ(Scale().x, 500.0f / 100 / 5) << "on enable";

  // The frame grows: the stretched rectangle grows with it, and the scale follows at once.
  frame->SetSizeDelta({300, 1100});
  EXPECT_FLOAT_EQ(Scale().x, 1000.0f / 100 / 5);
  EXPECT_FLOAT_EQ(Scale().y, 1000.0f / 100 / 5);

  // A move that keeps the size does not set the scale again.
  holder->transform().SetLocalScale({0.3f, 0.3f, 1});
  frame->SetAnchoredPosition({40, -20});
  EXPECT_FLOAT_EQ(Scale().x, 0.3f);

  // A disabled scaler leaves size changes alone; enabling it again catches up.
  scaler.SetEnabled(false);
  frame->SetSizeDelta({300, 600});
  EXPECT_FLOAT_EQ(Scale().x, 0.3f);
  scaler.SetEnabled(true);
  EXPECT_FLOAT_EQ(Scale().x, 500.0f / 100 / 5);
}

TEST_F(SpineScalerTest, ItsOwnRectangleChangingSizeMeasuresTheParentAgain) {
  // A skeleton object of its own fixed size: a frame change does not reach it, a change of its own does.
  auto* rect = holder->GetComponent<engine::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta({100, 100});
  auto& scaler = holder->AddComponent<SpineScaler>();
  EXPECT_FLOAT_EQ(Scale().x, 600.0f / 100 / 12) << "on enable, with the default design size";
  scaler.designSize = 6;
  scaler.Apply();
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
  frame->SetSizeDelta({300, 1200});
  EXPECT_FLOAT_EQ(Scale().x, 1.0f) << "its own rectangle kept its size";
  rect->SetSizeDelta({120, 100});
  EXPECT_FLOAT_EQ(Scale().x, 2.0f);
}

TEST_F(SpineScalerTest, WithoutAParentRectangleNothingHappensUntilItHasOne) {
  engine::GameObject& plain = scene.CreateGameObject("PlainParent");
  engine::GameObject& skeleton = scene.CreateGameObject("Skeleton", &plain.transform());
  auto& scaler = skeleton.AddComponent<SpineScaler>();
  scaler.Apply();
  EXPECT_EQ(scaler.ParentRect(), nullptr);
  EXPECT_FLOAT_EQ(skeleton.transform().localScale().x, 1.0f);

  // Moved under the frame, the next Apply finds the frame's rectangle.
  skeleton.transform().SetParent(&frame->transform());
  scaler.Apply();
  EXPECT_EQ(scaler.ParentRect(), frame);
  EXPECT_FLOAT_EQ(skeleton.transform().localScale().x, 600.0f / 100 / 12);
}

}  // namespace
}  // namespace game::testing
