/*
 * Checks the component that plays a clip for a game object: starting on awake, stopping when the
 * object is disabled, releasing its source on destruction and passing its fields on when it plays.
 * The fixture updates a silent audio system from the frame loop, so ticking the loop moves sound
 * time.
 */
#include "engine/audio/AudioSourceComponent.h"

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

class AudioSourceComponentTest : public ::testing::Test {
 protected:
  AudioSourceComponentTest() {
    loop.AddSystem(FrameStage::Update, "audio", [this] { audio.Update(loop.time().unscaledDeltaTime); });
  }
  // Members are destroyed in reverse order, so the loop and the scene with its components go
  // before the audio system they use.
  AudioSystem audio{nullptr};
  AudioSystem::Scope scope{audio};
  Scene scene;
  FrameLoop loop{scene};
  std::shared_ptr<const AudioClip> clip = AudioClip::Silence("chime", 0.5);
};

TEST_F(AudioSourceComponentTest, PlayOnAwakeSoundsForTheClipsLengthThenStops) {
  GameObject& go = scene.CreateTemplate("speaker");
  auto& c = go.AddComponent<AudioSourceComponent>();
  c.clip = clip;
  c.playOnAwake = true;
  // Playback is expected on the live copy, not on the template it was made from.
  AudioSourceComponent& live = scene.Instantiate(c);
  EXPECT_TRUE(live.isPlaying());
  loop.Run(20, 0.02);  // 0.4 s
  EXPECT_TRUE(live.isPlaying());
  // Ten more frames bring the total to 0.6 s, past the 0.5 s clip.
  loop.Run(10, 0.02);
  EXPECT_FALSE(live.isPlaying());
}

TEST_F(AudioSourceComponentTest, DisablingTheObjectStopsItsSoundAndDestroyingReleasesTheSource) {
  GameObject& go = scene.CreateGameObject("speaker");
  auto& c = go.AddComponent<AudioSourceComponent>();
  c.clip = clip;
  c.loop = true;
  c.Play();
  EXPECT_TRUE(c.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(c.isPlaying());
  go.SetActive(true);
  c.Play();
  EXPECT_EQ(audio.SourceCount(), 1u);
  Destroy(go);
  loop.Tick(0.02);
  EXPECT_EQ(audio.SourceCount(), 0u);
}

TEST_F(AudioSourceComponentTest, FieldsReachTheSourceWhenItPlays) {
  GameObject& go = scene.CreateGameObject("speaker");
  auto& c = go.AddComponent<AudioSourceComponent>();
  c.clip = clip;
  c.volume = 0.25f;
  c.mute = true;
  c.Play();
  ASSERT_NE(c.source(), nullptr);
  EXPECT_FLOAT_EQ(c.source()->Volume(), 0.25f);
  EXPECT_TRUE(c.source()->Mute());
  EXPECT_TRUE(c.isPlaying());  // a muted source keeps its timing
}

}  // namespace
}  // namespace engine
