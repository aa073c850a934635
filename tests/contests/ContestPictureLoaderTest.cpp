/*
 * Loads contest pictures through LoadContestPicture and checks where they came from: the folder
 * copy, the fake web, or the web after a bad copy. A test stages those sources, starts a load,
 * then runs frames until the task completes, because the decoding finishes on other threads while
 * the main thread keeps going. Pictures differ in width, colour or doll name, so the result itself
 * tells which source was used. The last tests close a decoder with work still queued and reach the
 * loader through the picture cache.
 */
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/saves/DollPreviewService.h"
#include "content/configs/AbstractTextLoader.h"
#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestPictureLoader.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "tests/content/FakeContentWeb.h"
#include "tests/contests/ContestFixture.h"

namespace game::testing {
namespace {

/// A contest picture as the server keeps them: a PNG with the doll's record in a text entry.
std::vector<std::uint8_t> Picture(int width, engine::Color32 colour, const std::string& doll) {
  // One flat colour fills the picture, so any pixel shows which picture was decoded. The doll's
  // name goes into the JSON unescaped and so must hold no quotes or backslashes.
  auto texture = engine::Texture::Create(width, 4, colour);
  texture->Apply();
  return Saves::Preview::DollPreviewService::AddDataToPreview(texture->EncodeToPNG(), "dolldata",
                                                              R"({"dollName":")" + doll + R"("})");
}

// Holds the fake web and the decoder shared by the loads of one test.
class ContestPictureLoaderTest : public ContestTest {
 protected:
  // Members are built before this body runs, so the address handed over is that of a finished
  // object.
  ContestPictureLoaderTest() { AbstractTextLoader::SetWeb(&web); }
  // The body runs before `web` is destroyed, so the text loader is never left pointing at a dead
  // member.
  ~ContestPictureLoaderTest() override { AbstractTextLoader::SetWeb(nullptr); }

  /// The pictures come from worker threads: frames are run until `done` holds or ten seconds pass.
  bool Soon(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock, so one that already holds succeeds without running
    // a frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      // The predicate never holds, so the call ends at its limit of 1 and the loop can test `done`
      // and the clock again.
      engine.RunUntil([] { return false; }, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  template <class T>
  bool SoonDone(const engine::Task<T>& task) {
    return Soon([&] { return task.IsCompleted(); });
  }
  static std::string CopyOf(const std::string& url) {
    return LocalPathStorage::GetContestImageCacheLocationFromUrl(url);
  }
  // ASSERT_TRUE leaves only this helper: after a failed write the test is marked failed but runs
  // on.
  static void PutCopy(const std::string& url, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(CopyOf(url), bytes));
  }
  // GetResult rethrows what the load failed with. A load that succeeded gives a text matching none
  // of the expected failures.
  static std::string FailureOf(engine::Task<Data::DollPreviewWithTextData>& task) {
    try {
      task.GetResult();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no failure)";
  }

  contenttest::FakeContentWeb web;
  std::shared_ptr<ContestPictureDecoder> decoder = std::make_shared<ContestPictureDecoder>(2);
};

TEST_F(ContestPictureLoaderTest, TheFolderCopyIsDecodedOffTheMainThreadWithItsRecordAndNothingIsAsked) {
  const std::string url = "http://pics.test/contest/3/17.png";
  PutCopy(url, Picture(6, {200, 10, 20, 255}, "mila"));
  auto load = LoadContestPicture(decoder, url);
  // Read before any frame has run, so a load that decoded inside the call would show up as
  // completed here.
  EXPECT_FALSE(load.IsCompleted()) << "the main thread waited for the decode";
  ASSERT_TRUE(SoonDone(load));
  const Data::DollPreviewWithTextData& picture = load.GetResult();
  ASSERT_NE(picture.Texture, nullptr);
  EXPECT_EQ(picture.Texture->Width(), 6);
  EXPECT_EQ(picture.Texture->GetPixel32(2, 2), (engine::Color32{200, 10, 20, 255}));
  EXPECT_TRUE(picture.IsTextureNeedDestroy);
  EXPECT_EQ(picture.Data.at("dolldata"), R"({"dollName":"mila"})");
  EXPECT_TRUE(web.Requests().empty());
}

TEST_F(ContestPictureLoaderTest, APictureNotInTheFolderIsDownloadedAndItsCopyKept) {
  const std::string url = "http://pics.test/contest/3/18.png";
  const auto served = Picture(5, {1, 200, 3, 255}, "nora");
  web.Serve(url, served);
  auto load = LoadContestPicture(decoder, url);
  ASSERT_TRUE(SoonDone(load));
  EXPECT_EQ(load.GetResult().Texture->Width(), 5);
  EXPECT_EQ(load.GetResult().Data.at("dolldata"), R"({"dollName":"nora"})");
  // Exactly one request is asserted first, since the next lines index the list.
  ASSERT_EQ(web.Details().size(), 1u);
  EXPECT_FALSE(web.Details()[0].asTexture) << "the download is decoded here, off the main thread";
  EXPECT_EQ(web.Details()[0].timeoutSeconds, 10);
  // The load may complete before its copy is written, so the file gets a wait of its own.
  ASSERT_TRUE(Soon([&] { return engine::Files::Exists(CopyOf(url)); }));
  EXPECT_EQ(engine::Files::ReadAllBytes(CopyOf(url)), served);

  // The next showing reads the copy.
  web.ClearRequests();
  // The request list was just cleared, so finding it empty afterwards means this second load asked
  // the web for nothing.
  auto again = LoadContestPicture(decoder, url);
  ASSERT_TRUE(SoonDone(again));
  EXPECT_EQ(again.GetResult().Texture->Width(), 5);
  EXPECT_TRUE(web.Requests().empty());
}

TEST_F(ContestPictureLoaderTest, ADamagedCopyIsReplacedByTheServersPicture) {
  const std::string url = "http://pics.test/contest/3/19.png";
  auto damaged = Picture(7, {9, 9, 9, 255}, "lia");
  // Half the bytes keep the start of the PNG but lose its end: the file exists and still cannot be
  // used.
  damaged.resize(damaged.size() / 2);
  PutCopy(url, damaged);
  const auto served = Picture(7, {90, 90, 90, 255}, "lia");
  web.Serve(url, served);
  engine::ScopedLogCapture log;
  auto load = LoadContestPicture(decoder, url);
  ASSERT_TRUE(SoonDone(load));
  ASSERT_NE(load.GetResult().Texture, nullptr);
  // Both pictures are 7 wide with the same doll; only the colour, 90 against 9, tells the served
  // one from the damaged copy.
  EXPECT_EQ(load.GetResult().Texture->GetPixel32(1, 1), (engine::Color32{90, 90, 90, 255}));
  EXPECT_TRUE(log.Contains("is unusable")) << "the damaged copy is named in the log";
  EXPECT_EQ(web.CountOf(url), 1u);
  // The damaged file already exists, so the wait compares contents instead of asking whether there
  // is a file.
  ASSERT_TRUE(Soon([&] { return engine::Files::ReadAllBytes(CopyOf(url)) == served; }));
}

TEST_F(ContestPictureLoaderTest, AnAnswerThatIsNoPictureFailsAndLeavesNoCopy) {
  struct Case {
    const char* what;
    // An empty string still counts as a value, so the empty answer is served as such, while
    // nullopt serves nothing and gets the 404.
    std::optional<std::string> served;  // none: the server has no such picture
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"an error page", std::string("<html>busy</html>"),
       "Failed to load texture: Failed to decode texture: "},
      {"an empty answer", std::string(), "Failed to load texture: Failed to decode texture: "},
      {"a missing picture", std::nullopt, "Failed to load texture: HTTP/1.1 404 Not Found"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own address, 1.png to 3.png, so no case can find another's copy.
    const std::string url = "http://pics.test/contest/4/" + std::to_string(++n) + ".png";
    if (c.served) web.Serve(url, *c.served);
    auto load = LoadContestPicture(decoder, url);
    ASSERT_TRUE(SoonDone(load));
    EXPECT_TRUE(FailureOf(load).starts_with(c.failure)) << FailureOf(load);
    // A copy written late would appear within these frames, before its absence is checked.
    Frames(5);
    EXPECT_FALSE(engine::Files::Exists(CopyOf(url)));
  }
}

TEST_F(ContestPictureLoaderTest, ClosingTheDecoderAnswersEveryPictureStillWaiting) {
  const auto png = Picture(64, {5, 6, 7, 255}, "zara");
  auto closing = std::make_unique<ContestPictureDecoder>(1);
  std::vector<engine::Task<std::shared_ptr<ContestPictureDecoder::Decoded>>> waits;
  for (int i = 0; i < 40; ++i) waits.push_back(closing->DecodeBytes(png));
  // With 40 decodes just queued, some are likely still waiting when the decoder goes.
  closing.reset();
  for (auto& wait : waits) {
    ASSERT_TRUE(SoonDone(wait));
    const auto& decoded = wait.GetResult();
    // How many finish before the close depends on timing, so either outcome is accepted: an image,
    // or a stated error. A task that never completes fails above.
    EXPECT_TRUE(decoded->image.has_value() || !decoded->error.empty());
  }
}

// The cache uses this loader when the scene gives it none: its views get the folder copy, named after
// the address.
TEST_F(ContestPictureLoaderTest, TheCacheWithoutALoaderShowsTheFolderCopy) {
  class View final : public engine::ComponentT<View, ContestDollHandler> {};
  engine::GameObject& go = engine.scene().CreateGameObject("ContestImages");
  go.SetActive(false);
  go.AddComponent<ContestImageController>();
  go.SetActive(true);
  // The query is part of the address the copy is stored under, but the texture's name leaves it
  // out: "2.png".
  const std::string url = "http://pics.test/contest/5/2.png?v=1";
  PutCopy(url, Picture(3, {40, 50, 60, 255}, "mila"));
  View& view = engine.scene().CreateGameObject("View").AddComponent<View>();
  auto shown = view.Register(url);
  ASSERT_TRUE(SoonDone(shown));
  ASSERT_TRUE(shown.GetResult());
  EXPECT_EQ(shown.GetResult()->Texture->Width(), 3);
  EXPECT_EQ(shown.GetResult()->Texture->Name(), "2.png");
  ASSERT_TRUE(shown.GetResult()->DollData.has_value());
  EXPECT_EQ(shown.GetResult()->DollData->DollName(), "mila");
  EXPECT_TRUE(web.Requests().empty());
}

}  // namespace
}  // namespace game::testing
