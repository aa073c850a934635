// The start-up logo: which of its two plays it picks, its sound, and when it ends and goes.

#include <gtest/gtest.h>

#include <vector>

#include "app/root/CompanyLogo.h"
#include "app/root/StartupServices.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

class RecordingAudio final : public engine::ComponentT<RecordingAudio, AudioManager> {
 public:
  explicit RecordingAudio(engine::AudioSystem& system) : ComponentT(system) {}
  void PlaySound(SoundName name) override {
    // Notes the name first and then calls the base class, so the normal sound handling still runs.
    played.push_back(name);
    AudioManager::PlaySound(name);
  }
  std::vector<SoundName> played;
};

// Gives a fixed answer to whether referrer data was collected; the other calls do nothing.
class Referrer final : public IStoreInstallReferrer {
 public:
  explicit Referrer(bool collected) : collected_(collected) {}
  void CollectDataGp() override {}
  bool HasCollectedDataAny() const override { return collected_; }
  void SendReferrer() override {}

 private:
  bool collected_;
};

// Two plays of distinct lengths, so the one chosen shows in how long the logo lasts.
std::shared_ptr<const engine::SkeletonData> TwoPlays() {
  // The bone's turn only gives each animation some content; what the tests rely on is the lengths,
  // 2.5 and 1 second.
  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddAnimation(CompanyLogo::LONG_VERSION, 2.5f).Rotate("root", {{0, 0}, {2.5f, 10}});
  b.AddAnimation(CompanyLogo::SHORT_VERSION, 1.0f).Rotate("root", {{0, 0}, {1.0f, 10}});
  return b.Build().data;
}

class CompanyLogoTest : public ::testing::Test {
 protected:
  CompanyLogoTest() {
    // The bus is shared by the whole process, so it is reset before and after each test to keep
    // subscribers from carrying over.
    EventBus::ResetForTests();
    audio = &engine.scene().CreateGameObject("audio").AddComponent<RecordingAudio>(engine.audio());
    engine::GameObject& object = engine.scene().CreateGameObject("logo");
    engine::GameObject& art = engine.scene().CreateGameObject("art", &object.transform());
    // The art is inactive while its data and loop flag are filled in, so it first becomes active
    // with both in place. The logo object below is handled the same way for its skeleton
    // reference.
    art.SetActive(false);
    skeleton = &art.AddComponent<engine::SkeletonAnimation>();
    skeleton.Get()->skeletonData = TwoPlays();
    // Without looping the play has an end, which the task and Destroy wait for.
    skeleton.Get()->loop = false;
    art.SetActive(true);
    object.SetActive(false);
    logo = &object.AddComponent<CompanyLogo>();
    logo.Get()->skeletonAnimation = skeleton.Get();
    object.SetActive(true);
  }
  ~CompanyLogoTest() override { EventBus::ResetForTests(); }

  // Frames from the start of the play until its task completes.
  int FramesToEnd(engine::Task<void>& play) {
    // The limit of 600 frames is ten seconds, so a play that never finishes fails the length check
    // instead of hanging the test.
    int frames = 0;
    while (!play.IsCompleted() && frames < 600) {
      engine.Tick(1.0 / 60);
      ++frames;
    }
    return frames;
  }

  engine::Engine engine{engine::EngineOptions{.width = 540, .height = 960, .render = false, .silentAudio = true}};
  RecordingAudio* audio = nullptr;
  engine::Ref<engine::SkeletonAnimation> skeleton;
  engine::Ref<CompanyLogo> logo;
};

TEST_F(CompanyLogoTest, HiddenUntilItPlaysThenPlaysTheVersionTheReferrerChoosesWithItsSound) {
  struct Case {
    // Empty means that no referrer is subscribed at all, which must choose the long version just
    // as a referrer without data does.
    std::optional<bool> referrerCollected;
    const char* version;
    float seconds;
  };
  for (const Case& c : {Case{std::nullopt, CompanyLogo::LONG_VERSION, 2.5f},
                        Case{false, CompanyLogo::LONG_VERSION, 2.5f}, Case{true, CompanyLogo::SHORT_VERSION, 1.0f}}) {
    SCOPED_TRACE(c.version);
    std::unique_ptr<Referrer> referrer;
    if (c.referrerCollected) {
      referrer = std::make_unique<Referrer>(*c.referrerCollected);
      EventBus::Subscribe(referrer.get());
    }
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(skeleton.Get()->visible);
    // All cases use the same logo and audio, so the sounds of the previous round are dropped
    // first.
    audio->played.clear();
    engine::Task<void> play = logo.Get()->PlayAnim();
    EXPECT_TRUE(skeleton.Get()->visible);
    EXPECT_EQ(logo.Get()->PlayedVersion(), c.version);
    EXPECT_TRUE(audio->played.empty()) << "the sound comes a frame after the picture";
    engine.Tick(1.0 / 60);
    EXPECT_EQ(audio->played, std::vector<SoundName>{SoundName::logo_sound});
    // Adds the frame already ticked for the sound. The long play should take about 150 frames and
    // the short one about 60, give or take three.
    const int frames = FramesToEnd(play) + 1;
    EXPECT_NEAR(frames / 60.0, c.seconds, 3.0 / 60);
    EXPECT_FALSE(skeleton.Get()->visible);
    EXPECT_TRUE(logo.Get()->AnimationEnded());
    // The bus was given a plain pointer, so it must let go before the referrer is destroyed at the
    // end of this round.
    if (referrer) EventBus::Unsubscribe(referrer.get());
  }
}

TEST_F(CompanyLogoTest, DestroyWaitsForTheEndOfThePlayThenRemovesTheLogo) {
  engine::Task<void> play = logo.Get()->PlayAnim();
  // Called while the play is still running. With no referrer subscribed this is the long version,
  // so the logo must outlive the 60 frames that follow.
  logo.Get()->Destroy();
  for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60);
  ASSERT_NE(logo.Get(), nullptr) << "still playing after a second of its 2.5";
  // Up to two more seconds bring the total to three, enough for the 2.5 second play to end and the
  // objects to go.
  for (int i = 0; i < 120 && logo.Get() != nullptr; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(logo.Get(), nullptr);
  EXPECT_EQ(skeleton.Get(), nullptr) << "its art goes with it";
}

}  // namespace
}  // namespace game
