/*
 * Checks how views share downloaded contest pictures through ContestImageController, with a fake
 * loader in place of the network. Views register an address and get a task for its picture; the
 * cache counts users per address and destroys the texture when the last one lets go. The loader
 * keeps its own reference to each texture it made, so a test can still ask whether the cache
 * destroyed it. The cases cover sharing, failure, release during a download, registering again,
 * and teardown while a download is still running.
 */
#include <map>
#include <stdexcept>

#include "contests/weekly/ContestImageController.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "tests/contests/ContestFixture.h"

namespace game::testing {
namespace {

class Viewer final : public engine::ComponentT<Viewer, ContestDollHandler> {};

/// A download that takes a few frames; failing addresses throw like the content loader.
struct SlowLoader {
  int frames = 3;
  std::map<std::string, int> calls;
  std::vector<std::shared_ptr<engine::Texture>> made;
  ContestImageController::Loader Make() {
    return [this](std::string url) -> engine::Task<Data::DollPreviewWithTextData> {
      // Counted when asked for, before the wait, so failed downloads count too.
      ++calls[url];
      // A coroutine lambda's captures live in the closure, not in the coroutine frame. Everything
      // needed after the wait is copied into locals first, so the resumed code does not depend on
      // the closure still existing. The SlowLoader itself must outlive the download, since out
      // points into it.
      const int wait = frames;
      const bool fails = url.find("broken") != std::string::npos;
      std::vector<std::shared_ptr<engine::Texture>>* out = &made;
      co_await engine::DelayFrame(wait);
      if (fails) throw std::runtime_error("Failed to load texture: 404");
      Data::DollPreviewWithTextData record;
      record.Texture = engine::Texture::Create(8, 8, {1, 2, 3, 255});
      record.Data["dolldata"] = R"({"dollName":"lia"})";
      record.IsTextureNeedDestroy = true;
      out->push_back(record.Texture);
      co_return record;
    };
  }
};

class ContestImageTest : public ContestTest {
 protected:
  ContestImageTest() {
    engine::GameObject& go = engine.scene().CreateGameObject("ContestImages");
    // Inactive until the loader is set, so the cache does not become active without one.
    go.SetActive(false);
    cache = &go.AddComponent<ContestImageController>();
    cache->loader = loader.Make();
    go.SetActive(true);
  }
  // Each viewer gets its own GameObject, so destroying one leaves the others alone.
  Viewer& NewViewer() { return engine.scene().CreateGameObject("Viewer").AddComponent<Viewer>(); }
  SlowLoader loader;
  ContestImageController* cache = nullptr;
};

TEST_F(ContestImageTest, ViewsOfOneAddressShareOneDownloadAndTheLastToLetGoFreesIt) {
  Viewer& a = NewViewer();
  Viewer& b = NewViewer();
  Viewer& c = NewViewer();
  // All three register before any frame runs, so the second and third join a download that is
  // still pending.
  auto ra = a.Register("http://pics.test/1.png");
  auto rb = b.Register("http://pics.test/1.png");
  auto rc = c.Register("http://pics.test/1.png");
  ASSERT_TRUE(Finish(rc));
  // No extra frames are run here: one arrival must answer all the waiters.
  ASSERT_TRUE(ra.IsCompleted() && rb.IsCompleted());
  EXPECT_EQ(loader.calls["http://pics.test/1.png"], 1);
  ASSERT_TRUE(ra.GetResult() && rb.GetResult() && rc.GetResult());
  EXPECT_EQ(ra.GetResult()->Texture, rc.GetResult()->Texture);
  ASSERT_TRUE(ra.GetResult()->DollData);
  EXPECT_EQ(ra.GetResult()->DollData->DollName(), "lia");
  EXPECT_EQ(ra.GetResult()->Texture->Name(), "1.png");
  a.Unregister();
  b.Unregister();
  // Two of the three users are gone, and the texture has to survive for the third.
  EXPECT_FALSE(loader.made[0]->IsDestroyed());
  c.Unregister();
  EXPECT_TRUE(loader.made[0]->IsDestroyed());
  EXPECT_EQ(cache->HeldCount(), 0u);
}

TEST_F(ContestImageTest, AViewRegisteredTwiceMustLetGoTwice) {
  // A bare user that does nothing itself. A Viewer cannot be used here, because registering it
  // again releases its earlier registration, while this test needs two uses by the same user to
  // add up.
  struct Holder final : IHaveContestDollImage {
    const std::string& RequaredImageName() const override { return name; }
    void SetRequaredImageName(std::string n) override { name = std::move(n); }
    engine::Task<std::optional<Data::DollPreviewWithDollData>> Register(std::string) override {
      co_return std::nullopt;
    }
    void Unregister() override {}
    void Unregister(const std::string&) override {}
    std::string name;
  } holder;
  auto first = cache->RegisterCallImage("http://pics.test/2.png", &holder);
  auto second = cache->RegisterCallImage("http://pics.test/2.png", &holder);
  ASSERT_TRUE(Finish(second));
  cache->RemoveUseImage("http://pics.test/2.png", &holder);
  EXPECT_FALSE(loader.made[0]->IsDestroyed());
  cache->RemoveUseImage("http://pics.test/2.png", &holder);
  EXPECT_TRUE(loader.made[0]->IsDestroyed());
  engine::ScopedLogCapture log;
  // The count is already zero and the entry gone; one release too many is logged and changes
  // nothing.
  cache->RemoveUseImage("http://pics.test/2.png", &holder);
  EXPECT_TRUE(log.Contains("[ContestImageController] RemoveUseImage: key not found: http://pics.test/2.png"));
}

TEST_F(ContestImageTest, AFailingAddressGivesEveryViewThePlaceholderAndReleasingItFreesNothing) {
  Viewer& a = NewViewer();
  Viewer& b = NewViewer();
  engine::ScopedLogCapture log;
  auto ra = a.Register("http://pics.test/broken.png");
  auto rb = b.Register("http://pics.test/broken.png");
  ASSERT_TRUE(Finish(rb));
  ASSERT_TRUE(ra.GetResult() && rb.GetResult());
  // A failure still gives a result: the shared placeholder texture, without doll data.
  // ContestImages in the log line is the name of the cache's GameObject.
  EXPECT_EQ(ra.GetResult()->Texture, cache->PlaceholderDollPreview().Texture);
  EXPECT_FALSE(ra.GetResult()->DollData);
  EXPECT_TRUE(log.Contains("RegisterImage[ContestImages] fail: Failed to load texture: 404"));
  a.Unregister();
  b.Unregister();
  // The placeholder belongs to the cache and serves every failed address, so letting go of it must
  // not destroy it.
  EXPECT_FALSE(cache->PlaceholderDollPreview().Texture->IsDestroyed());
}

TEST_F(ContestImageTest, APictureReleasedWhileItDownloadsIsFreedWhenItArrivesAndItsWaiterIsAnswered) {
  Viewer& a = NewViewer();
  auto ra = a.Register("http://pics.test/3.png");
  // One frame of the loader's three, so the download is still under way at the release.
  Frames(1);
  a.Unregister();
  EXPECT_EQ(cache->UserCount("http://pics.test/3.png"), 0u);
  ASSERT_TRUE(Finish(ra));
  EXPECT_FALSE(ra.GetResult()) << "a released registration gets no picture";
  // The release does not cancel the download: the texture is still made, then destroyed on arrival
  // because nobody uses it.
  ASSERT_EQ(loader.made.size(), 1u);
  EXPECT_TRUE(loader.made[0]->IsDestroyed());
  EXPECT_EQ(cache->HeldCount(), 0u);
}

TEST_F(ContestImageTest, ASecondRegistrationDuringTheWaitReleasesTheFirstAndOnlyTheLastIsShown) {
  Viewer& a = NewViewer();
  auto first = a.Register("http://pics.test/4.png");
  Frames(1);
  auto second = a.Register("http://pics.test/5.png");
  EXPECT_EQ(cache->UserCount("http://pics.test/4.png"), 0u);
  EXPECT_EQ(cache->UserCount("http://pics.test/5.png"), 1u);
  ASSERT_TRUE(Finish(second));
  // Extra frames let the abandoned download of 4.png arrive too, so a leak would show in
  // HeldCount.
  Frames(5);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.GetResult());
  ASSERT_TRUE(second.GetResult());
  EXPECT_EQ(cache->HeldCount(), 1u) << "the first picture leaked";
  EXPECT_EQ(a.RequaredImageName(), "http://pics.test/5.png");
}

TEST_F(ContestImageTest, AViewThatRegistersTheSameAddressAgainLoadsItAnew) {
  Viewer& a = NewViewer();
  auto first = a.Register("http://pics.test/6.png");
  ASSERT_TRUE(Finish(first));
  // The view releases its old registration before taking the new one. It was the only user, so the
  // count drops to zero, the first texture is destroyed and a second download starts.
  auto again = a.Register("http://pics.test/6.png");
  ASSERT_TRUE(Finish(again));
  EXPECT_EQ(loader.calls["http://pics.test/6.png"], 2);
  EXPECT_TRUE(loader.made[0]->IsDestroyed());
  EXPECT_FALSE(loader.made[1]->IsDestroyed());
}

TEST_F(ContestImageTest, AViewThatIsDestroyedGivesItsPictureBack) {
  Viewer& a = NewViewer();
  auto r = a.Register("http://pics.test/7.png");
  ASSERT_TRUE(Finish(r));
  engine::Destroy(a.gameObject());
  // The count is read after a frame has passed, not right after Destroy.
  Frames(1);
  EXPECT_EQ(cache->HeldCount(), 0u);
}

// A download that never answers (the game closes while it runs): once the cache and the download are
// gone, the views still waiting on the picture are let go rather than kept alive by their own wait.
TEST_F(ContestImageTest, ViewsWaitingOnADownloadThatIsDroppedAreLetGoWithTheCache) {
  using Source = engine::CompletionSource<Data::DollPreviewWithTextData>;
  auto hang = std::make_unique<Source>();
  Source* answer = hang.get();
  cache->loader = [answer](std::string) { return answer->Task(); };
  // Lives in the coroutine frame, so its destructor reports when that frame is destroyed, even if
  // the wait never finished.
  struct Gone {
    bool* flag;
    ~Gone() { *flag = true; }
  };
  bool firstGone = false;
  bool secondGone = false;
  // The lambda captures nothing and takes its pointers as parameters, which are copied into the
  // frame. The frame also owns the registration it awaits, which is how a wait could end up
  // keeping itself alive.
  auto watchOne = [](Viewer* v, bool* gone) -> engine::Task<void> {
    Gone guard{gone};
    auto registration = v->Register("http://pics.test/never.png");
    co_await registration;
  };
  watchOne(&NewViewer(), &firstGone).Forget();
  watchOne(&NewViewer(), &secondGone).Forget();
  Frames(3);
  ASSERT_FALSE(firstGone || secondGone) << "the download is still running";
  // Destroyed at once, with no frame in between, and before the download source. The pointer is
  // cleared because it would dangle.
  engine.scene().DestroyImmediate(cache->gameObject());
  cache = nullptr;
  // The download itself goes last, as when the scene's waits are torn down.
  hang.reset();
  EXPECT_TRUE(firstGone) << "the first view's wait kept itself alive";
  EXPECT_TRUE(secondGone) << "the second view's wait kept itself alive";
}

}  // namespace
}  // namespace game::testing
