/*
 * Runs one set of checks against both WebRequestLoader and WWWLoader, then some that concern
 * WebRequestLoader alone. A test scripts a reply on the fake transport, starts a download, and
 * steps the frame driver, which pumps the transport until the callbacks have filled an Outcome.
 * The loaders keep static state, so the fixture resets them before and after each test, while a
 * current scene is in place. The last test leaves the fixture out to show what happens when there
 * is no scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "net/WWWLoader.h"
#include "net/WebRequestLoader.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;

constexpr const char* kUrl = "http://cdn.test/old/list.json";

// What the two loaders have in common, so each behaviour is checked once for both.
template <class L>
struct LoaderTraits;
// The primary template has no body, so adding a loader to the type list without a specialization
// fails to compile.
template <>
struct LoaderTraits<WebRequestLoader> {
  // Goes into the expected log lines, so it has to match the loader's own spelling exactly.
  static constexpr const char* kName = "WebRequestLoader";
  static constexpr bool kCacheReadByFileUri = false;
};
template <>
struct LoaderTraits<WWWLoader> {
  static constexpr const char* kName = "WWWLoader";
  static constexpr bool kCacheReadByFileUri = true;
};

// The NetTest base is built first and destroyed last, so the transport is configured before the
// loader is reset here, and it still exists when the destructor resets the loader again.
template <class L>
class OlderLoaderTest : public testing::NetTest {
 protected:
  using Callback = typename L::Callback;
  OlderLoaderTest() {
    // Some tests match log lines, so logging is switched on before any download starts.
    DebugLog::SetEnable(true);
    L::ResetForTests();
  }
  ~OlderLoaderTest() override { L::ResetForTests(); }

  // The callbacks hold a reference to this object, so a test must keep it alive until its download
  // has ended.
  struct Outcome {
    int starts = 0;
    std::vector<std::string> successes;  // the bodies
    std::vector<std::string> errors;
  };
  Callback Success(Outcome& o) {
    return [&o](const typename L::DownloadType* d) { o.successes.push_back(d->Text()); };
  }
  Callback Failure(Outcome& o) {
    return [&o](const typename L::DownloadType* d) { o.errors.push_back(d->Error()); };
  }
  std::function<void()> Start(Outcome& o) {
    return [&o] { ++o.starts; };
  }
  std::size_t Gets(const std::string& url = kUrl) const { return fake_.SentTo(engine::HttpMethod::Get, url).size(); }

  // Declared before current_ because members are destroyed in reverse: the scope that makes the
  // scene current ends while the scene still exists.
  engine::Scene scene_;
  engine::Scene::ScopedCurrent current_{scene_};
};

using Loaders = ::testing::Types<WebRequestLoader, WWWLoader>;
TYPED_TEST_SUITE(OlderLoaderTest, Loaders);

// The first download claims the address in TaskList, and the second returns without a request or a
// callback. Fixture members need this-> in these tests, because the base class depends on
// TypeParam.
TYPED_TEST(OlderLoaderTest, ASecondDownloadOfARunningUrlDoesNothingAtAll) {
  using L = TypeParam;
  this->fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("[1,2]"));
  typename TestFixture::Outcome first;
  typename TestFixture::Outcome second;
  L::Download(kUrl, this->Start(first), this->Success(first), this->Failure(first));
  L::Download(kUrl, this->Start(second), this->Success(second), this->Failure(second));
  EXPECT_EQ(L::TaskList().size(), 1u);
  EXPECT_EQ(L::TaskList().count(kUrl), 1u);
  // No task is held here, so a fixed number of frames is stepped instead of calling Finish.
  this->driver_.Step(5);
  EXPECT_EQ(this->Gets(), 1u);
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(first.successes, std::vector<std::string>{"[1,2]"});
  // None of the three counts can be negative, so a sum of 0 means that no callback of the second
  // caller ran.
  EXPECT_EQ(second.starts + second.successes.size() + second.errors.size(), 0u);
  EXPECT_TRUE(L::TaskList().empty());
}

TYPED_TEST(OlderLoaderTest, FailuresAreLoggedAndReportedOnce) {
  using L = TypeParam;
  const std::string name = LoaderTraits<L>::kName;
  struct Case {
    const char* label;
    FakeHttpTransport::Reply reply;
  };
  const std::vector<Case> cases = {
      {"error status", FakeHttpTransport::Reply::Status(404)},
      {"no reply", FakeHttpTransport::Reply::Failure(engine::HttpOutcome::ConnectionError, "refused")},
  };
  // Each case scripts one reply and captures its own log, so a line from one case cannot satisfy
  // the next. All cases use the same address, which also shows that a failed download does not
  // block a later one.
  for (const Case& c : cases) {
    this->fake_.ScriptOnce(engine::HttpMethod::Get, kUrl, c.reply);
    engine::ScopedLogCapture log;
    typename TestFixture::Outcome outcome;
    auto task = L::StartDownload(kUrl, this->Start(outcome), this->Success(outcome), this->Failure(outcome));
    ASSERT_TRUE(this->Finish(task)) << c.label;
    // An assertion that stops the test, since errors[0] is read right after it.
    ASSERT_EQ(outcome.errors.size(), 1u) << c.label;
    EXPECT_FALSE(outcome.errors[0].empty()) << c.label;
    EXPECT_TRUE(outcome.successes.empty()) << c.label;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\t " + name + " Task error: \"" + outcome.errors[0] + "\" on " +
                                                          kUrl + " "))
        << c.label;
  }
  this->fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("ok"));
  engine::ScopedLogCapture log;
  typename TestFixture::Outcome outcome;
  // The start callback may be null.
  auto task = L::StartDownload(kUrl, nullptr, this->Success(outcome), this->Failure(outcome));
  ASSERT_TRUE(this->Finish(task));
  EXPECT_TRUE(log.Contains("\t " + name + " Task completed: " + std::string(kUrl) + " "));
}

TYPED_TEST(OlderLoaderTest, CachingWritesTheFileBeforeSuccessThenReadsItInsteadOfTheNetwork) {
  using L = TypeParam;
  const std::string cacheFile = this->Path("persistent/old/list.json");
  this->fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("fresh"));
  std::string onDiskAtSuccess;
  typename TestFixture::Outcome first;
  typename L::Callback success = [&](const typename L::DownloadType* d) {
    onDiskAtSuccess = engine::Files::ReadAllText(cacheFile).value_or("<none>");
    first.successes.push_back(d->Text());
  };
  auto fetch = L::StartDownloadWithCaching(kUrl, nullptr, success, this->Failure(first), cacheFile);
  ASSERT_TRUE(this->Finish(fetch));
  EXPECT_EQ(onDiskAtSuccess, "fresh");
  EXPECT_EQ(first.successes, std::vector<std::string>{"fresh"});

  // The scripted reply is still "fresh", so changing the file to "kept" tells a cache read from a
  // second download.
  ASSERT_TRUE(engine::Files::WriteAllText(cacheFile, "kept"));
  engine::ScopedLogCapture log;
  typename TestFixture::Outcome second;
  auto read = L::StartDownloadWithCaching(kUrl, this->Start(second), this->Success(second), this->Failure(second),
                                          cacheFile);
  // Checked before any frame is stepped, so the line has to be logged during the call itself.
  if (LoaderTraits<L>::kCacheReadByFileUri) {
    EXPECT_TRUE(log.Contains("\t WWWLoader cache: reading " + std::string(kUrl) + " from file://" + cacheFile));
  }
  ASSERT_TRUE(this->Finish(read));
  EXPECT_EQ(this->Gets(), 1u) << "the second load comes from the file";
  // The start callback runs for a cache read too.
  EXPECT_EQ(second.starts, 1);
  EXPECT_EQ(second.successes, std::vector<std::string>{"kept"});
}

TYPED_TEST(OlderLoaderTest, DestroyingTheLoaderObjectEndsItsDownloadsWithoutCallbacks) {
  using L = TypeParam;
  // A reply that never comes keeps the transfer open, so there is something to abort.
  this->fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  typename TestFixture::Outcome outcome;
  auto task = L::StartDownload(kUrl, this->Start(outcome), this->Success(outcome), this->Failure(outcome));
  this->driver_.Step(2);
  ASSERT_EQ(this->fake_.Waiting().size(), 1u);
  // The object is only marked here; processing the queue on the next line carries out the
  // destruction.
  engine::Destroy(L::Instance()->gameObject());
  this->scene_.ProcessDestroyQueue();
  ASSERT_TRUE(this->Finish(task));
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_TRUE(this->fake_.Waiting().empty()) << "the transfer was aborted";
  EXPECT_EQ(outcome.starts, 1);
  EXPECT_TRUE(outcome.successes.empty());
  EXPECT_TRUE(outcome.errors.empty());
  EXPECT_TRUE(L::TaskList().empty());

  // A download asked for after the loader is gone does nothing.
  auto late = L::StartDownload("http://cdn.test/late.json", this->Start(outcome), nullptr, nullptr);
  ASSERT_TRUE(this->Finish(late));
  // Still 1 from the first download: the late one completes its task without calling start.
  EXPECT_EQ(outcome.starts, 1);
  EXPECT_EQ(this->Gets("http://cdn.test/late.json"), 0u);
}

class WebRequestLoaderTest : public OlderLoaderTest<WebRequestLoader> {};

// Calls the handler directly with a transfer that was never sent. It deletes the file, logs the
// path and passes the same transfer on to the caller's error callback.
TEST_F(WebRequestLoaderTest, ABrokenCacheFileIsDeletedAndReportedWithoutADownload) {
  const std::string cacheFile = Path("persistent/old/list.json");
  ASSERT_TRUE(engine::Files::WriteAllText(cacheFile, "damaged"));
  std::vector<const WebTransfer*> errors;
  auto handler = WebRequestLoader::CreateCacheErrorHandler(kUrl, [&](const WebTransfer* t) { errors.push_back(t); },
                                                           cacheFile);
  WebTransfer failed(engine::HttpRequest{}, {});
  engine::ScopedLogCapture log;
  handler(&failed);
  EXPECT_FALSE(engine::Files::Exists(cacheFile));
  EXPECT_EQ(errors, std::vector<const WebTransfer*>{&failed});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\t WebRequestLoader cache error on reading " + std::string(kUrl) +
                                                        " from " + cacheFile));
  EXPECT_TRUE(fake_.Sent().empty());
}

// With two slots, downloads 0 and 1 start and 2 waits. Answering 1 frees a slot, so 2 starts and
// the active count is back at two, now 0 and 2.
TEST_F(WebRequestLoaderTest, QueueOfTwoStartsTheThirdWhenOneOfTheFirstTwoEnds) {
  EXPECT_THROW(WebRequestLoader::CreateQueue(0), std::invalid_argument);
  auto queue = WebRequestLoader::CreateQueue(2);
  std::vector<std::string> urls;
  std::vector<std::string> done;
  for (int i = 0; i < 3; ++i) {
    urls.push_back("http://cdn.test/q/" + std::to_string(i));
    fake_.Script(engine::HttpMethod::Get, urls.back(), FakeHttpTransport::Reply::NeverAnswers());
    // The index is captured by value because the loop variable is gone by the time the callback
    // runs.
    queue.Add(urls.back(), nullptr, [&, i](const WebTransfer*) { done.push_back(std::to_string(i)); }, nullptr);
  }
  driver_.Step(2);
  EXPECT_EQ(queue.NumActive(), 2u);
  EXPECT_TRUE(queue.Busy());
  ASSERT_EQ(fake_.Waiting().size(), 2u);
  EXPECT_EQ(Gets(urls[2]), 0u);

  ASSERT_TRUE(fake_.Release(fake_.SentTo(engine::HttpMethod::Get, urls[1])[0].id, FakeHttpTransport::Reply::Ok("1")));
  driver_.Step(3);
  EXPECT_EQ(done, std::vector<std::string>{"1"});
  EXPECT_EQ(Gets(urls[2]), 1u) << "the third starts once a slot is free";
  EXPECT_EQ(queue.NumActive(), 2u);

  for (const auto id : fake_.Waiting()) fake_.Release(id, FakeHttpTransport::Reply::Ok("x"));
  driver_.Step(3);
  EXPECT_EQ(done.size(), 3u);
  EXPECT_FALSE(queue.Busy());
}

// Uses no fixture, so no scene is current. The task comes back already completed, without a frame
// being stepped.
TEST(OlderLoaderWithoutSceneTest, RefusesToDownloadWithoutALoaderObject) {
  DebugLog::SetEnable(true);
  WebRequestLoader::ResetForTests();
  engine::testing::FrameDriver driver;
  engine::FakeHttpTransport fake;
  WebAssetLoader::Configure({&fake, ""});
  engine::ScopedLogCapture log;
  bool started = false;
  auto task = WebRequestLoader::StartDownload(kUrl, [&] { started = true; }, nullptr, nullptr);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(started);
  EXPECT_TRUE(fake.Sent().empty());
  EXPECT_TRUE(WebRequestLoader::TaskList().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene object"));
  // Drops the pointer to the local transport before that object goes out of scope.
  WebAssetLoader::Configure({});
}

}  // namespace
}  // namespace game
