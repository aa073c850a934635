/*
 * Checks the life of a component singleton: it is found in the scene or created on first use, and
 * once destroyed it stays null until reset. Each test gets a fresh current scene and a frame loop,
 * whose ticks carry out queued destruction. A plain singleton without a scene is checked at the
 * end.
 */
#include "foundation/helpers/AbstractMonoSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"

namespace game {
namespace {

class Registry : public AbstractMonoSingleton<Registry> {
 public:
  int value = 0;

 protected:
  void OnSingletonDestroy() override { ++teardowns; }

 public:
  static inline int teardowns = 0;
};

class PlacedOne : public AbstractMonoSingleton<PlacedOne> {};

class Counter : public AbstractSingleton<Counter> {
 public:
  int hits = 0;
};

class SingletonTest : public ::testing::Test {
 protected:
  // The singleton state outlives a scene, so without these resets a test that destroys Registry
  // would leave Instance() null for the next one.
  SingletonTest() {
    Registry::ResetForTests();
    PlacedOne::ResetForTests();
  }
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  engine::FrameLoop loop{scene};
};

TEST_F(SingletonTest, CreatesExactlyOneObjectNamedAfterTheType) {
  Registry* first = Registry::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "Registry");
  EXPECT_EQ(Registry::Instance(), first);
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(SingletonTest, FindsTheOnePlacedInTheSceneAndCreatesNothing) {
  PlacedOne& placed = scene.CreateGameObject("Root").AddComponent<PlacedOne>();
  EXPECT_EQ(PlacedOne::Instance(), &placed);
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(SingletonTest, AfterDestructionInstanceStaysNullEvenWithANewComponent) {
  Registry* first = Registry::Instance();
  // The teardown count is static and not reset between tests, so only its increase can be
  // compared.
  const int before = Registry::teardowns;
  engine::Destroy(first->gameObject());
  loop.Tick(0.016);
  EXPECT_TRUE(Registry::Destroyed());
  EXPECT_EQ(Registry::teardowns, before + 1);
  scene.CreateGameObject("again").AddComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), nullptr);
}

TEST_F(SingletonTest, DestroyingASecondComponentAlsoEndsTheSingleton) {
  Registry* first = Registry::Instance();
  Registry& other = scene.CreateGameObject("other").AddComponent<Registry>();
  engine::Ref<Registry> firstRef(first);
  engine::Destroy(other.gameObject());
  loop.Tick(0.016);
  // Two ticks are needed: the first removes the second component, whose end queues the registered
  // one for the next.
  loop.Tick(0.016);  // the registered one is destroyed in turn
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(Registry::Instance(), nullptr);
}

TEST_F(SingletonTest, PlainSingletonIsOneInstanceForTheProcess) {
  Counter::Instance().hits++;
  Counter::Instance().hits++;
  // Counter is not reset, so repeated runs in one process keep adding hits; an exact 2 would fail
  // then.
  EXPECT_GE(Counter::Instance().hits, 2);
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

}  // namespace
}  // namespace game
