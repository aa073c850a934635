/*
 * Follows single web requests through a fake transport: how they are shared, which callbacks run
 * in which order, what is sent, and how cancelling, time-outs and size limits end them. A test
 * usually scripts a reply, attaches callbacks, starts Routine() and lets Finish() drive the task
 * to its end before comparing results. Where a test has to act in the middle of a transfer, the
 * reply is scripted never to answer and is released or aborted later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/FrameWait.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;
using engine::HttpOutcome;
using testing::NetTest;

constexpr const char* kUrl = "http://cdn.test/configs/main.json";

// Records every callback of a request as a line, so a test can compare whole orders.
struct Trace {
  std::vector<std::string> lines;
  // The callbacks keep a pointer to this object, so it must outlive them; the tests declare the
  // Trace before the request and the task. The tag is copied into each callback.
  void Attach(WebAssetRequest& request, const std::string& tag = "") {
    // Progress is cut to three characters: 0.5 prints as 0.500000 and is recorded as "progress
    // 0.5", so differences smaller than a tenth are lost.
    request.OnStart([this, tag] { lines.push_back(tag + "start"); })
        .OnDownloadingProgress([this, tag](float p) { lines.push_back(tag + "progress " + std::to_string(p).substr(0, 3)); })
        .OnSuccess([this, tag](const WebTransfer*) { lines.push_back(tag + "success"); })
        .OnBytesReceived([this, tag](const std::vector<std::uint8_t>& b) { lines.push_back(tag + "bytes " + std::to_string(b.size())); })
        .OnTextReceived([this, tag](const std::string& t) { lines.push_back(tag + "text " + t); })
        .OnTextureReceived([this, tag](std::shared_ptr<engine::Texture> t) {
          lines.push_back(tag + (t ? "texture" : "texture null"));
        })
        .OnError([this, tag](const WebTransfer* t) { lines.push_back(tag + "error " + (t ? t->Error() : "")); })
        .OnCompleted([this, tag] {
          // The count is for the whole table, so "(left table)" appears only if no other request
          // is being shared at that moment.
          lines.push_back(tag + "completed" + (WebAssetLoader::TaskCount() == 0 ? " (left table)" : " (in table)"));
        });
  }
};

TEST_F(NetTest, RequestSharesByExactUrlAndMethodUntilCompletion) {
  // Looking at the next id does not use it up: the request made on the next line gets this same
  // value.
  const std::uint32_t firstId = WebAssetRequest::NextId();
  auto a = WebAssetLoader::Get(kUrl);
  EXPECT_EQ(a->Id(), firstId);
  EXPECT_EQ(a->ParrentId(), a->Id());
  EXPECT_EQ(WebAssetLoader::Get(kUrl), a);
  EXPECT_NE(WebAssetLoader::Head(kUrl), a);
  // The URL is compared as written. Other letter case makes a separate request, and so does %2E,
  // although it is just an escaped dot.
  EXPECT_NE(WebAssetLoader::Get("http://cdn.test/configs/MAIN.json"), a);
  EXPECT_NE(WebAssetLoader::Get("http://cdn.test/configs/main%2Ejson"), a);

  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("{}"));
  auto task = a->Routine();
  ASSERT_TRUE(Finish(task));
  // Completion ended the sharing, so the same URL gives a new object with a higher id even though
  // the test still holds a.
  auto b = WebAssetLoader::Get(kUrl);
  EXPECT_NE(b, a);
  EXPECT_GT(b->Id(), a->Id());
}

TEST_F(NetTest, BlankOrRelativeUrlIsAnArgumentError) {
  // A URL of spaces, tabs or line breaks is refused just like an empty one.
  for (const char* url : {"", "   ", "\t\n"}) {
    EXPECT_THROW(WebAssetLoader::Get(url), std::invalid_argument) << "'" << url << "'";
  }
  // This part is about the wording; the loop above already shows that blank URLs throw.
  try {
    WebAssetLoader::Get(" ");
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("WebAssetLoader new request error: url parameter shouldn't be empty"),
              std::string::npos);
  }
  EXPECT_THROW(WebAssetLoader::Get("configs/main.json"), std::invalid_argument);
  // The constructor refuses an empty URL itself, so a request made without the loader is checked
  // too.
  EXPECT_THROW(WebAssetRequest("", HttpMethod::Get), std::invalid_argument);
}

TEST_F(NetTest, SuccessRaisesCallbacksInTheFixedOrder) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("hello"));
  Trace trace;
  auto request = WebAssetLoader::Get(kUrl);
  trace.Attach(*request);
  // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame.
  // Whoever stores this function must therefore keep it alive across the NextFrame() wait, or the
  // second push_back would go through a dead capture.
  request->AfterSuccess([&trace](const WebTransfer* t) -> engine::Task<void> {
    trace.lines.push_back(std::string("after-success ") + (t ? t->Text() : "none"));
    co_await engine::NextFrame();
    trace.lines.push_back("after-success resumed");
  });
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  // The typed callbacks follow success, bytes before text, and "hello" counts 5 bytes. The request
  // has left the table before OnCompleted runs, so a callback there that asks for the same URL
  // gets a new request. The final progress comes after completion, and the task also covers
  // AfterSuccess with the frame it waits.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start", "progress 0.0", "success", "bytes 5", "text hello",
                                                   "completed (left table)", "progress 1.0", "after-success hello",
                                                   "after-success resumed"}));
  EXPECT_FALSE(request->Active());
}

TEST_F(NetTest, FailureRaisesErrorThenCompletionThenAfterErrorWithoutFinalProgress) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Status(404, "missing"));
  Trace trace;
  auto request = WebAssetLoader::Get(kUrl);
  trace.Attach(*request);
  request->AfterError([&trace]() -> engine::Task<void> {
    trace.lines.push_back("after-error");
    co_return;
  });
  request->AfterSuccess([&trace](const WebTransfer*) -> engine::Task<void> {
    trace.lines.push_back("after-success");
    co_return;
  });
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  // Exactly five lines, each checked below, leave no room for a final progress or for
  // AfterSuccess.
  ASSERT_EQ(trace.lines.size(), 5u);
  EXPECT_EQ(trace.lines[0], "start");
  EXPECT_EQ(trace.lines[1], "progress 0.0");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the error's wording stays free.
  EXPECT_EQ(trace.lines[2].rfind("error", 0), 0u);
  EXPECT_EQ(trace.lines[3], "completed (left table)");
  EXPECT_EQ(trace.lines[4], "after-error");
}

TEST_F(NetTest, SecondCallerOfAnActiveRequestSharesTheOneTransfer) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  std::vector<std::string> seen;
  auto first = WebAssetLoader::Get(kUrl);
  first->OnTextReceived([&](const std::string& t) { seen.push_back("first " + t); });
  auto firstTask = first->Routine();
  driver_.Step();
  ASSERT_TRUE(first->Active());

  auto second = WebAssetLoader::Get(kUrl);
  // While the transfer runs the request stays shared, so the second caller gets the same object.
  // Its callbacks are added behind the first caller's instead of replacing them.
  ASSERT_EQ(second, first);
  int startedNow = 0;
  second->OnStart([&] { ++startedNow; });
  EXPECT_EQ(startedNow, 1) << "OnStart on an active request runs at once";
  second->OnTextReceived([&](const std::string& t) { seen.push_back("second " + t); });
  // A second Routine() on an active request waits for the running transfer rather than sending
  // again, so three steps without a reply leave it unfinished.
  auto secondTask = second->Routine();
  driver_.Step(3);
  EXPECT_FALSE(secondTask.IsCompleted());

  ASSERT_EQ(fake_.Waiting().size(), 1u);
  fake_.Release(fake_.Waiting().front(), FakeHttpTransport::Reply::Ok("shared"));
  ASSERT_TRUE(Finish(firstTask));
  ASSERT_TRUE(Finish(secondTask));
  EXPECT_EQ(fake_.SentTo(engine::HttpMethod::Get, kUrl).size(), 1u);
  EXPECT_EQ(seen, (std::vector<std::string>{"first shared", "second shared"}));
  // The callback that ran at once when it was attached is not run a second time later.
  EXPECT_EQ(startedNow, 1);
}

TEST_F(NetTest, SettersAreRefusedWhileActiveAndTheTransferKeepsItsValues) {
  fake_.Script(engine::HttpMethod::Post, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  auto request = WebAssetLoader::Post(kUrl, std::string("a=1"));
  request->Timeout(7).SetHeader("X-One", "1");
  auto task = request->Routine();
  driver_.Step();
  ASSERT_TRUE(request->Active());

  // A refused setter neither throws nor breaks the chain: it still returns the request, and the
  // values from before the start stay in force.
  request->Body(std::string("b=2")).Timeout(9).SetHeader("X-Two", "2").SetMethod(HttpMethod::Put).Timeout(7);
  request->AssetType(WebAssetContentType::Texture).Caching(CachingStrategy::LocalFirst, [](const std::string&) {
    return std::string("/tmp/never");
  });
  EXPECT_EQ(request->RequestTimeout(), 7);
  EXPECT_EQ(request->Headers().size(), 1u);
  EXPECT_EQ(request->Method(), HttpMethod::Post);
  EXPECT_EQ(request->ContentType(), WebAssetContentType::Default);
  EXPECT_EQ(request->CacheStrategy(), CachingStrategy::None);

  fake_.Release(fake_.Waiting().front(), FakeHttpTransport::Reply::Ok("ok"));
  ASSERT_TRUE(Finish(task));
  const auto sent = fake_.SentTo(engine::HttpMethod::Post, kUrl);
  ASSERT_EQ(sent.size(), 1u);
  // The text is percent-encoded as a whole, so the equals sign of a=1 goes out as %3D. A caller
  // who passes ready-made form pairs will not see them arrive as pairs.
  EXPECT_EQ(std::get<engine::HttpTextBody>(sent[0].request.body).text, "a%3D1");
  EXPECT_EQ(sent[0].request.timeoutSeconds, 7.0);
}

TEST_F(NetTest, BinaryBodiesAreSentAsTheirBytes) {
  // Contains a zero byte and values above 0x7f, so a body that went through a C string, text
  // conversion or escaping on its way would no longer compare equal.
  const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0x00, 0xff, 0xfe, 0x80};
  fake_.Script(engine::HttpMethod::Post, kUrl, FakeHttpTransport::Reply::Ok());
  fake_.Script(engine::HttpMethod::Put, kUrl, FakeHttpTransport::Reply::Ok());
  // The two requests have the same URL but different methods, so they are not shared and can run
  // side by side.
  auto post = WebAssetLoader::Post(kUrl, bytes)->Routine();
  auto put = WebAssetLoader::Put(kUrl, bytes)->Routine();
  ASSERT_TRUE(Finish(post));
  ASSERT_TRUE(Finish(put));
  EXPECT_EQ(std::get<engine::HttpRawBody>(fake_.SentTo(engine::HttpMethod::Post, kUrl)[0].request.body).bytes, bytes);
  EXPECT_EQ(std::get<engine::HttpRawBody>(fake_.SentTo(engine::HttpMethod::Put, kUrl)[0].request.body).bytes, bytes);
}

TEST_F(NetTest, HeadRaisesSuccessButNoBytesOrText) {
  fake_.Script(engine::HttpMethod::Head, kUrl, FakeHttpTransport::Reply::Ok());
  Trace trace;
  auto request = WebAssetLoader::Head(kUrl);
  trace.Attach(*request);
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  // Next to a GET, just the bytes and text lines are missing; the final progress still follows
  // completion.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start", "progress 0.0", "success", "completed (left table)",
                                                   "progress 1.0"}));
}

TEST_F(NetTest, TextureRequestGivesBytesBeforeTheTextureAndEachReceiverItsOwnReference) {
  const auto png = testing::SmallPng();
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok(testing::BytesText(png)));
  Trace trace;
  std::shared_ptr<engine::Texture> kept;
  auto request = WebAssetLoader::Get(kUrl);
  request->AssetType(WebAssetContentType::Texture);
  trace.Attach(*request);
  // The first receiver releases (destroys) its texture; the second must still have a live one.
  request->OnTextureReceived([](std::shared_ptr<engine::Texture> t) { t.reset(); });
  // The pointer arrives by value, so moving it into kept holds the texture beyond the callback.
  request->OnTextureReceived([&kept](std::shared_ptr<engine::Texture> t) { kept = std::move(t); });
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  // Indexes 0 and 1 are the start and the first progress. No text line comes between the bytes and
  // the texture for this content type.
  EXPECT_EQ(trace.lines[2], "success");
  EXPECT_EQ(trace.lines[3], "bytes " + std::to_string(png.size()));
  EXPECT_EQ(trace.lines[4], "texture");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Width(), 2);
  EXPECT_EQ(kept->GetPixel32(0, 0).r, 255);
}

TEST_F(NetTest, BodyThatDoesNotDecodeIsAFailureWithoutTypedCallbacks) {
  struct Case {
    WebAssetContentType type;
  };
  for (Case c : {Case{WebAssetContentType::Texture}, Case{WebAssetContentType::AudioClip},
                 Case{WebAssetContentType::AssetBundle}}) {
    // The kind in the query gives each case its own URL, and with it its own request and scripted
    // reply.
    const std::string url = std::string(kUrl) + "?kind=" + std::string(ContentTypeName(c.type));
    fake_.Script(engine::HttpMethod::Get, url, FakeHttpTransport::Reply::Ok("not an image, clip or bundle"));
    int typed = 0;
    int errors = 0;
    auto request = WebAssetLoader::Get(url);
    // All typed callbacks, bytes included, add to one counter. A result of 0 therefore also shows
    // that the raw bytes are held back when decoding fails, although they did arrive.
    request->AssetType(c.type)
        .OnTextureReceived([&](auto) { ++typed; })
        .OnAudioClipReceived([&](auto) { ++typed; })
        .OnAssetBundleReceived([&](auto) { ++typed; })
        .OnBytesReceived([&](const auto&) { ++typed; })
        .OnError([&](const WebTransfer* t) {
          ++errors;
          EXPECT_FALSE(t->Error().empty());
        });
    auto task = request->Routine();
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(typed, 0) << ContentTypeName(c.type);
    EXPECT_EQ(errors, 1) << ContentTypeName(c.type);
  }
}

TEST_F(NetTest, CancellationCountsOnlyWhenEveryCallerGaveACancelledToken) {
  struct Case {
    const char* name;
    bool firstGivesToken;
    bool secondGivesToken;
    bool expectAborted;
  };
  // One caller without a token is enough to keep the transfer going, whether it came first or
  // second.
  const Case cases[] = {
      {"both cancelled", true, true, true},
      {"second caller gave no token", true, false, false},
      {"first caller gave no token", false, true, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    WebAssetLoader::ResetForTests();
    const std::string url = std::string(kUrl) + "?case=" + std::to_string(index++);
    fake_.Script(engine::HttpMethod::Get, url, FakeHttpTransport::Reply::NeverAnswers());
    engine::CancellationTokenSource a;
    engine::CancellationTokenSource b;
    int errors = 0;
    int successes = 0;
    auto first = WebAssetLoader::Get(url);
    if (c.firstGivesToken) first->CancellationToken(a.Token());
    first->OnError([&](const WebTransfer*) { ++errors; }).OnSuccess([&](const WebTransfer*) { ++successes; });
    // Both calls return the one shared request, yet each counts as a caller of its own. That is
    // why leaving out the token here matters, although no second Routine() is started.
    auto second = WebAssetLoader::Get(url);
    if (c.secondGivesToken) second->CancellationToken(b.Token());
    auto task = first->Routine();
    driver_.Step();
    // Both sources are cancelled in each case, but in the mixed cases one of them was never handed
    // to the request. There one caller of two has cancelled, and the transfer must stay waiting.
    a.Cancel();
    b.Cancel();
    driver_.Step(2);
    // A transfer that was kept would never end by itself, so it is released here for Finish() to
    // succeed.
    if (!c.expectAborted) {
      ASSERT_EQ(fake_.Waiting().size(), 1u) << c.name;
      fake_.Release(fake_.Waiting().front(), FakeHttpTransport::Reply::Ok("kept"));
    }
    ASSERT_TRUE(Finish(task)) << c.name;
    // Aborting a transfer that is under way is reported as an error, once.
    EXPECT_EQ(errors, c.expectAborted ? 1 : 0) << c.name;
    EXPECT_EQ(successes, c.expectAborted ? 0 : 1) << c.name;
    EXPECT_TRUE(fake_.Waiting().empty());
  }
}

TEST_F(NetTest, AllTokensCancelledBeforeSendingSendsNothingAndCallsNothing) {
  engine::CancellationTokenSource source;
  // Cancelled before the start, unlike the case above where a running transfer ends in OnError.
  // Here not even OnCompleted is called, so code that relies on it for tidying up must watch the
  // task, which still ends.
  source.Cancel();
  int callbacks = 0;
  auto request = WebAssetLoader::Get(kUrl);
  request->CancellationToken(source.Token())
      .OnStart([&] { ++callbacks; })
      .OnError([&](const WebTransfer*) { ++callbacks; })
      .OnCompleted([&] { ++callbacks; });
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(fake_.Sent().empty());
}

TEST_F(NetTest, TimeoutIsPassedToTheTransferAndEndsItAsAFailure) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  std::string error;
  auto request = WebAssetLoader::Get(kUrl);
  // The fallback text covers an empty message, so a non-empty string at the end proves that the
  // callback ran, whatever the transport reports.
  request->Timeout(4).OnError([&](const WebTransfer* t) { error = t->Error().empty() ? "timed out" : t->Error(); });
  auto task = request->Routine();
  driver_.Step();
  EXPECT_EQ(fake_.Sent().back().request.timeoutSeconds, 4.0);
  // The limit is 4 seconds: 3.9 stays below it, and the further 0.2 makes 4.1 and ends the
  // transfer.
  fake_.AdvanceTime(3.9);
  driver_.Step();
  EXPECT_FALSE(task.IsCompleted());
  fake_.AdvanceTime(0.2);
  ASSERT_TRUE(Finish(task));
  EXPECT_FALSE(error.empty());
}

TEST_F(NetTest, ProgressIsReportedOnlyWhenItChanges) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  std::vector<float> progress;
  auto request = WebAssetLoader::Get(kUrl);
  request->OnDownloadingProgress([&](float p) { progress.push_back(p); });
  auto task = request->Routine();
  driver_.Step();
  const auto id = fake_.Waiting().front();
  fake_.SimulateProgress(id, 0.5f);
  // Three steps at an unchanged 0.5 must add a single entry.
  driver_.Step(3);
  fake_.Release(id, FakeHttpTransport::Reply::Ok("x"));
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(NetTest, EveryReplyHasASizeLimitByItsKindAndContentTransfersAPace) {
  // The four sizes differ, so a limit applied to the wrong kind shows up as a wrong number.
  WebAssetReplyLimits limits;
  limits.textBytes = 10;
  limits.pictureBytes = 20;
  limits.soundBytes = 30;
  limits.bundleBytes = 40;
  limits.lowSpeedBytesPerSecond = 500;
  limits.lowSpeedSeconds = 7;
  limits.contentTimeoutSeconds = 90;
  WebAssetLoader::Configure({.transport = &fake_, .temporaryCacheFolder = root_ + "/cache", .limits = limits});
  struct Case {
    WebAssetContentType type;
    std::uint64_t bytes;
    double timeout;  // the request sets none
  };
  // Default content is sent with 0 as its time-out, while the three asset kinds get the configured
  // 90 because the request sets none itself.
  const Case cases[] = {{WebAssetContentType::Default, 10, 0},
                        {WebAssetContentType::Texture, 20, 90},
                        {WebAssetContentType::AudioClip, 30, 90},
                        {WebAssetContentType::AssetBundle, 40, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ContentTypeName(c.type)));
    // Forgets earlier cases, so that entry 0 below belongs to this one.
    fake_.ClearSent();
    const std::string url = std::string("http://cdn.test/") + std::string(ContentTypeName(c.type));
    // One byte too many: for Default that is 11 characters against a limit of 10. The check on the
    // message tells this failure from one in decoding, which these bodies would run into as well.
    fake_.Script(engine::HttpMethod::Get, url, FakeHttpTransport::Reply::Ok(std::string(c.bytes + 1, 'x')));
    auto request = WebAssetLoader::Get(url);
    std::string error;
    request->AssetType(c.type).OnError([&](const WebTransfer* t) { error = t ? t->Error() : "?"; });
    auto task = request->Routine();
    ASSERT_TRUE(Finish(task));
    ASSERT_EQ(fake_.Sent().size(), 1u);
    const engine::HttpRequest& sent = fake_.Sent()[0].request;
    EXPECT_EQ(sent.maxBodyBytes, c.bytes);
    EXPECT_EQ(sent.lowSpeedBytesPerSecond, 500);
    EXPECT_EQ(sent.lowSpeedSeconds, 7);
    EXPECT_EQ(sent.timeoutSeconds, c.timeout);
    EXPECT_NE(error.find("larger than"), std::string::npos) << "a reply one byte past the limit fails: " << error;
  }
  // A request's own time-out stands.
  fake_.ClearSent();
  // This body is not an image, which does not matter here, since the test looks just at what was
  // sent.
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("{}"));
  auto timed = WebAssetLoader::Get(kUrl);
  // A texture request would otherwise go out with 90, so a sent value of 4 can come only from the
  // request itself.
  timed->AssetType(WebAssetContentType::Texture).Timeout(4);
  auto task = timed->Routine();
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(fake_.Sent().at(0).request.timeoutSeconds, 4);
}

}  // namespace
}  // namespace game
