/*
 * Writes short synthetic clips to a temporary folder and reads them back, first with the decoder
 * alone and then through a player driven by the frame loop. A frame's colour tells its number
 * modulo three, and a white band at the top tells whether the picture is the right way up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  VideoTest() {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    folder_ =
        (std::filesystem::temp_directory_path() / ("video-test-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder_);
  }
  ~VideoTest() override {
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  /// Frames of one colour each: red, green, blue, red, ...; the top rows white.
  std::string Write(int frames) {
    const std::string path = folder_ + "/clip.mp4";
    // The callback gives the colour for a frame, x and y, with y = 0 at the top of the picture, so
    // rows 0 to 15 are white.
    const std::string error =
        EncodeVideo(path, {.width = 64, .height = 96, .frames = frames, .framesPerSecond = 10},
                    [](int frame, int, int y) -> Color32 {
                      if (y < 16) return {255, 255, 255, 255};
                      const Color32 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
                      return colours[frame % 3];
                    });
    EXPECT_EQ(error, "");
    return path;
  }
  static void ExpectNear(Color32 actual, Color32 expected) {
    // The margin of 40 allows for losses in encoding and colour conversion and still tells 0 from
    // 255 clearly. Alpha must be exact.
    EXPECT_NEAR(actual.r, expected.r, 40);
    EXPECT_NEAR(actual.g, expected.g, 40);
    EXPECT_NEAR(actual.b, expected.b, 40);
    EXPECT_EQ(actual.a, 255);
  }

  std::string folder_;
};

TEST_F(VideoTest, EveryFrameDecodesIntoTheTextureInOrderTheRightWayUp) {
  const std::string path = Write(9);
  std::string error;
  std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(path, &error);
  ASSERT_NE(decoder, nullptr) << error;
  EXPECT_EQ(decoder->Width(), 64);
  EXPECT_EQ(decoder->Height(), 96);
  EXPECT_NEAR(decoder->FrameRate(), 10, 0.01);
  // Deliberately the wrong size: copying a frame has to resize the texture to the clip's 64 x 96.
  auto texture = Texture::Create(4, 4);
  const Color32 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  int frames = 0;
  // Below zero, so that the first frame, at time 0, also counts as later.
  double last = -1;
  while (decoder->DecodeNext()) {
    EXPECT_GT(decoder->FrameTime(), last);
    last = decoder->FrameTime();
    ASSERT_TRUE(decoder->CopyFrameTo(*texture));
    EXPECT_EQ(texture->Width(), 64);
    // Bottom-left origin: the picture's white top rows are the texture's last rows.
    ExpectNear(texture->GetPixel32(32, 90), {255, 255, 255, 255});
    // Texture row 20 is picture row 75, far below the white band; row 90 above is picture row 5,
    // inside it.
    ExpectNear(texture->GetPixel32(32, 20), colours[frames % 3]);
    ++frames;
  }
  EXPECT_EQ(frames, 9);
  // Nine frames at ten a second start at 0.0 to 0.8.
  EXPECT_NEAR(last, 0.8, 0.01);
  // Rewinding must work even after the decoder has run to the end.
  ASSERT_TRUE(decoder->Rewind());
  ASSERT_TRUE(decoder->DecodeNext());
  EXPECT_NEAR(decoder->FrameTime(), 0, 0.01);
}

TEST_F(VideoTest, AFileThatIsNoVideoIsRefusedWithAReason) {
  const std::string path = folder_ + "/broken.mp4";
  ASSERT_TRUE(Files::WriteAllText(path, "this is no video"));
  std::string error;
  EXPECT_EQ(VideoDecoder::Open(path, &error), nullptr);
  EXPECT_NE(error.find("cannot decode"), std::string::npos);
  EXPECT_EQ(VideoDecoder::Open(folder_ + "/missing.mp4", &error), nullptr);
}

TEST_F(VideoTest, ThePlayerTellsPreparedStartedAndEndAndShowsFramesByTheClock) {
  const std::string path = Write(10);
  Scene scene;
  FrameLoop loop(scene);
  VideoPlayer& player = scene.CreateGameObject("Player").AddComponent<VideoPlayer>();
  player.url = "file://" + path;
  std::vector<std::string> events;
  player.prepareCompleted = [&](VideoPlayer& p) {
    events.push_back("prepared");
    // The handler clears the very field it is called from, which the player must survive. This
    // comes last because clearing the field may destroy the lambda with its captures.
    p.prepareCompleted = nullptr;
  };
  player.started = [&](VideoPlayer&) { events.push_back("started"); };
  player.loopPointReached = [&](VideoPlayer&) { events.push_back("end"); };
  player.Prepare();
  // Checked without a tick in between: preparing is finished when Prepare() returns, and the first
  // frame already counts as shown.
  ASSERT_TRUE(player.isPrepared());
  EXPECT_EQ(player.framesShown(), 1);
  player.Play();
  loop.Tick(0.05);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
  // Ten frames a second: after 0.5 s of play, frames 0 to 5 have been shown.
  for (int i = 0; i < 9; ++i) loop.Tick(0.05);
  EXPECT_EQ(player.framesShown(), 6);
  // Another second takes play to 1.5 s, past the end of the one-second clip. The count stops at
  // 10, so the clip has not started again although the loop point was reported.
  for (int i = 0; i < 20; ++i) loop.Tick(0.05);
  EXPECT_EQ(events.back(), "end");
  EXPECT_EQ(player.framesShown(), 10);
  EXPECT_FALSE(player.isPlaying());

  VideoPlayer& broken = scene.CreateGameObject("Broken").AddComponent<VideoPlayer>();
  broken.url = folder_ + "/missing.mp4";
  broken.Prepare();
  EXPECT_FALSE(broken.isPrepared());
}

}  // namespace
}  // namespace engine
