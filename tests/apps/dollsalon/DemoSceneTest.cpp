#include "apps/dollsalon/DemoScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/runtime/SceneDump.h"

namespace dollsalon {
namespace {

engine::Color32 At(const engine::Texture& frame, float designX, float designY) {
  // Design pixels (1080 x 1920, origin top-left) to the picture (origin bottom-left).
  const int x = static_cast<int>(designX * frame.Width() / 1080);
  const int y = frame.Height() - 1 - static_cast<int>(designY * frame.Height() / 1920);
  return frame.GetPixel32(x, y);
}

TEST(DemoScene, DrawsTheDollOverTheBackgroundAndAnimates) {
  engine::Engine engine(engine::EngineOptions{270, 480, true, true});
  BuildDemoScene(engine, DOLLSALON_CONTENT_DIR);
  engine.Tick(1.0 / 60);
  auto first = engine.device()->ReadPixels();
  // The dress is pink in the middle of the screen; the corners show the pastel background.
  const engine::Color32 dress = At(*first, 540, 1150);
  EXPECT_GT(dress.r, 200);
  EXPECT_LT(dress.g, 120);
  const engine::Color32 corner = At(*first, 20, 1900);
  EXPECT_GT(corner.r, 200);
  EXPECT_GT(corner.b, 200);

  engine::SceneDump dump(engine.scene());
  dump.SetSizes({1080, 1920}, {270, 480});
  const auto json = dump.Dump();
  bool sawDoll = false;
  for (const auto& o : json["objects"]) {
    if (o["path"] == "Doll") {
      sawDoll = true;
      ASSERT_TRUE(o.contains("rect"));
      EXPECT_NEAR(o["rect"][0].get<float>() + o["rect"][2].get<float>() / 2, 540, 20);
    }
  }
  EXPECT_TRUE(sawDoll);

  // Half a second later the stars have turned: the picture differs.
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  auto later = engine.device()->ReadPixels();
  const auto a = first->Data();
  const auto b = later->Data();
  EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST(DemoScene, TheBundleFlowerSwaysAndItsEventThrowsSparklesAndChimes) {
  engine::Engine engine(engine::EngineOptions{270, 480, true, true});
  BuildDemoScene(engine, DOLLSALON_CONTENT_DIR);
  engine::GameObject* flower = engine.scene().Find("Flower");
  ASSERT_NE(flower, nullptr) << "the demo bundle did not load";
  auto* skeleton = flower->GetComponent<engine::SkeletonAnimation>();
  auto* sparkles = engine.scene().Find("Flower/Sparkles")->GetComponent<engine::ParticleSystem>();
  auto* chime = flower->GetComponent<engine::AudioSourceComponent>();
  engine.Tick(1.0 / 60);
  // The stem is drawn in green at the flower's foot.
  auto frame = engine.device()->ReadPixels();
  const engine::Color32 stem = At(*frame, 194, 1440);
  EXPECT_GT(stem.g, stem.r);
  EXPECT_GT(stem.g, stem.b);
  const float rotationAtStart = skeleton->Skeleton()->FindBone("head")->rotation;
  EXPECT_EQ(sparkles->particleCount(), 0u);
  EXPECT_FALSE(chime->isPlaying());
  // The "sparkle" event is keyed at one second.
  for (int i = 0; i < 62; ++i) engine.Tick(1.0 / 60);
  EXPECT_GT(sparkles->particleCount(), 0u);
  EXPECT_TRUE(chime->isPlaying());
  EXPECT_NE(skeleton->Skeleton()->FindBone("head")->rotation, rotationAtStart);
}

}  // namespace
}  // namespace dollsalon
