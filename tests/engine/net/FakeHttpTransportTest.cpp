/*
 * Checks the scripted transport that takes the place of the network in other tests. A test scripts
 * replies by method and URL, sends requests, and sees callbacks only when it calls Pump; simulated
 * time moves only through AdvanceTime. A Log writes the callbacks down as text in the order they
 * came and keeps the responses beside it. Together the cases pin down the behaviour shared with
 * the real transport: when callbacks run, how replies map to outcomes, and what an abort, a
 * timeout or a download leaves behind.
 */
#include "engine/net/FakeHttpTransport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Log {
  std::vector<std::string> events;
  std::vector<HttpResponse> completions;

  // The tag is copied into both callbacks, so one Log can follow several requests and still tell
  // them apart. The Log itself is captured by pointer and must outlive the requests.
  HttpCallbacks Callbacks(std::string tag = "") {
    return HttpCallbacks{[this, tag](const HttpProgress& p) {
                           // std::to_string writes six decimals, so a fraction of 0.25 is logged
                           // as "progress 0.250000".
                           events.push_back(tag + "progress " + std::to_string(p.fraction));
                         },
                         [this, tag](HttpResponse r) {
                           // The outcome is read before the response is moved away on the next
                           // line.
                           events.push_back(tag + "complete " + std::string(HttpOutcomeName(r.outcome)));
                           completions.push_back(std::move(r));
                         }};
  }
};

TEST(FakeHttpTransport, ScriptedReplyCompletesOnTheNextPumpWithProgressOneFirst) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/config.json",
              FakeHttpTransport::Reply::Ok("{\"a\":1}", {{"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}}));
  Log log;
  fake.Send(HttpRequest::Get("http://h/config.json"), log.Callbacks());
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(fake.ActiveCount(), 1u);

  fake.Pump();
  EXPECT_EQ(log.events, (std::vector<std::string>{"progress 1.000000", "complete Success"}));
  ASSERT_EQ(log.completions.size(), 1u);
  EXPECT_EQ(log.completions[0].status, 200);
  EXPECT_EQ(log.completions[0].Text(), "{\"a\":1}");
  // The text {"a":1} has 7 characters.
  EXPECT_EQ(log.completions[0].bytesReceived, 7u);
  EXPECT_EQ(log.completions[0].headers.Find("last-modified").value_or(""), "Mon, 01 Jan 2024 00:00:00 GMT");
  EXPECT_EQ(fake.ActiveCount(), 0u);

  fake.Send(HttpRequest::Get("http://h/config.json"), log.Callbacks());
  fake.Pump();
  EXPECT_EQ(log.completions.size(), 2u) << "a standing reply answers every request";
}

TEST(FakeHttpTransport, RepliesMapToOutcomesAsTheRealTransportDoes) {
  struct Case {
    HttpMethod method;
    FakeHttpTransport::Reply reply;
    HttpOutcome outcome;
    int status;
    std::string text;
  };
  // The rows cover a status that is an error (404), one that is not (302), failures without any
  // reply, which have status 0, and a HEAD, whose scripted body must not be delivered.
  const std::vector<Case> cases = {
      {HttpMethod::Get, FakeHttpTransport::Reply::Status(404, "nope"), HttpOutcome::ProtocolError, 404, "nope"},
      {HttpMethod::Get, FakeHttpTransport::Reply::Status(302, ""), HttpOutcome::Success, 302, ""},
      {HttpMethod::Get, FakeHttpTransport::Reply::Failure(HttpOutcome::ConnectionError), HttpOutcome::ConnectionError,
       0, ""},
      {HttpMethod::Post, FakeHttpTransport::Reply::Failure(HttpOutcome::TimedOut, "Request timeout"),
       HttpOutcome::TimedOut, 0, ""},
      {HttpMethod::Head, FakeHttpTransport::Reply::Ok("body is dropped"), HttpOutcome::Success, 200, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HttpOutcomeName(c.outcome)) + " " + std::to_string(c.status));
    FakeHttpTransport fake;
    fake.Script(c.method, "http://h/x", c.reply);
    HttpRequest request;
    request.method = c.method;
    request.url = "http://h/x";
    Log log;
    fake.Send(request, log.Callbacks());
    fake.Pump();
    ASSERT_EQ(log.completions.size(), 1u);
    EXPECT_EQ(log.completions[0].outcome, c.outcome);
    EXPECT_EQ(log.completions[0].status, c.status);
    EXPECT_EQ(log.completions[0].Text(), c.text);
    // Ties the two fields together: the error text is empty exactly when the outcome is Success.
    EXPECT_EQ(log.completions[0].outcome == HttpOutcome::Success, log.completions[0].error.empty());
  }
}

TEST(FakeHttpTransport, UnscriptedRequestFailsAsConnectionErrorAndSaysWhy) {
  // Has to exist before the requests are made, so that it catches the warnings whether they are
  // logged on Send or on Pump.
  ScopedLogCapture capture;
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/a", FakeHttpTransport::Reply::Ok("a"));
  Log log;
  // Neither request matches the script: the first differs in method, the second only in the case
  // of the path. A reply is found by the exact pair of method and URL.
  fake.Send(HttpRequest::Head("http://h/a"), log.Callbacks());
  fake.Send(HttpRequest::Get("http://h/A"), log.Callbacks());
  fake.Pump();
  ASSERT_EQ(log.completions.size(), 2u);
  EXPECT_EQ(log.completions[0].outcome, HttpOutcome::ConnectionError);
  EXPECT_EQ(log.completions[1].outcome, HttpOutcome::ConnectionError);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no reply scripted for HEAD http://h/a"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no reply scripted for GET http://h/A"));
}

TEST(FakeHttpTransport, OneShotRepliesQueueAheadOfTheStandingOne) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/x", FakeHttpTransport::Reply::Ok("standing"));
  // Added after the standing reply but used before it. One-shot replies are taken in the order
  // they were scripted, each once, so the three requests get 500, "second" and "standing".
  fake.ScriptOnce(HttpMethod::Get, "http://h/x", FakeHttpTransport::Reply::Status(500));
  fake.ScriptOnce(HttpMethod::Get, "http://h/x", FakeHttpTransport::Reply::Ok("second"));
  Log log;
  for (int i = 0; i < 3; ++i) fake.Send(HttpRequest::Get("http://h/x"), log.Callbacks());
  fake.Pump();
  ASSERT_EQ(log.completions.size(), 3u);
  EXPECT_EQ(log.completions[0].status, 500);
  EXPECT_EQ(log.completions[1].Text(), "second");
  EXPECT_EQ(log.completions[2].Text(), "standing");
}

TEST(FakeHttpTransport, NeverAnsweringRequestWaitsUntilReleased) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/slow", FakeHttpTransport::Reply::NeverAnswers());
  Log log;
  const HttpRequestId id = fake.Send(HttpRequest::Get("http://h/slow"), log.Callbacks());
  for (int i = 0; i < 5; ++i) fake.Pump();
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(fake.Waiting(), std::vector<HttpRequestId>{id});

  EXPECT_TRUE(fake.SimulateProgress(id, 0.25f));
  // Accepted like the others, but a repeated value is no news: the log below holds 0.25 once.
  EXPECT_TRUE(fake.SimulateProgress(id, 0.25f));
  EXPECT_TRUE(fake.SimulateProgress(id, 0.5f));
  fake.Pump();
  EXPECT_EQ(log.events, (std::vector<std::string>{"progress 0.250000", "progress 0.500000"}));

  EXPECT_TRUE(fake.Release(id, FakeHttpTransport::Reply::Ok("done")));
  // The release has already given the request its answer, although the callback has not run yet.
  EXPECT_FALSE(fake.Release(id, FakeHttpTransport::Reply::Ok("twice"))) << "no longer waiting";
  EXPECT_EQ(log.completions.size(), 0u) << "a release completes on the next Pump";
  fake.Pump();
  ASSERT_EQ(log.completions.size(), 1u);
  EXPECT_EQ(log.completions[0].Text(), "done");
  EXPECT_EQ(log.events.back(), "complete Success");
  // Even a released request reports full progress just before it completes.
  EXPECT_EQ(log.events[log.events.size() - 2], "progress 1.000000");
}

TEST(FakeHttpTransport, WaitingRequestTimesOutOnlyWhenItHasATimeOut) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Post, "http://api/x.php", FakeHttpTransport::Reply::NeverAnswers());
  Log limited;
  Log unlimited;
  HttpRequest request = HttpRequest::PostForm("http://api/x.php", "a=1");
  request.timeoutSeconds = 5;
  fake.Send(request, limited.Callbacks());
  // The same object is changed and sent again. The first request must keep its limit of 5 seconds,
  // so the fake can't depend on the caller's copy.
  request.timeoutSeconds = 0;
  fake.Send(request, unlimited.Callbacks());

  fake.AdvanceTime(4.9);
  fake.Pump();
  EXPECT_TRUE(limited.completions.empty());
  fake.AdvanceTime(0.1);
  // The clock reads about 5 and then 1005 seconds before the next Pump. That is well past the
  // limit of the first request, while a limit of 0 means that the second waits on.
  fake.AdvanceTime(1000);
  fake.Pump();
  ASSERT_EQ(limited.completions.size(), 1u);
  EXPECT_EQ(limited.completions[0].outcome, HttpOutcome::TimedOut);
  EXPECT_TRUE(unlimited.completions.empty());
  EXPECT_EQ(fake.ActiveCount(), 1u);
}

TEST(FakeHttpTransport, AbortReportsAbortedOnceAndOnlyBeforeDelivery) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/slow", FakeHttpTransport::Reply::NeverAnswers());
  fake.Script(HttpMethod::Get, "http://h/fast", FakeHttpTransport::Reply::Ok("x"));
  Log log;
  const HttpRequestId slow = fake.Send(HttpRequest::Get("http://h/slow"), log.Callbacks("slow "));
  const HttpRequestId fast = fake.Send(HttpRequest::Get("http://h/fast"), log.Callbacks("fast "));
  EXPECT_TRUE(fake.Abort(slow));
  // This request has a reply scripted, but nothing has been delivered yet, so the abort still
  // wins.
  EXPECT_TRUE(fake.Abort(fast));
  EXPECT_FALSE(fake.Release(slow, FakeHttpTransport::Reply::Ok()));
  fake.Pump();
  fake.Pump();
  // Two pumps yield one completion per request, and an aborted one reports no progress first.
  EXPECT_EQ(log.events, (std::vector<std::string>{"slow complete Aborted", "fast complete Aborted"}));
  EXPECT_FALSE(fake.Abort(slow));
  EXPECT_FALSE(fake.Abort(12345));
}

TEST(FakeHttpTransport, WorkStartedByACallbackWaitsForTheNextPump) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/a", FakeHttpTransport::Reply::Ok("a"));
  fake.Script(HttpMethod::Get, "http://h/b", FakeHttpTransport::Reply::Ok("b"));
  fake.Script(HttpMethod::Get, "http://h/c", FakeHttpTransport::Reply::Ok("c"));
  std::vector<std::string> texts;
  // Captured by reference, because the id is known only after the chain request has been sent. By
  // the time Pump runs the callback it is set.
  HttpRequestId cId = 0;
  HttpCallbacks plain{nullptr, [&](HttpResponse r) { texts.push_back(r.Text()); }};
  HttpCallbacks chain{nullptr, [&](HttpResponse r) {
                        texts.push_back(r.Text());
                        fake.Send(HttpRequest::Get("http://h/b"), plain);
                        // c finished in this same Pump and is only waiting for its turn: too late to abort.
                        EXPECT_FALSE(fake.Abort(cId));
                      }};
  // Must be sent before c: its callback then runs while c is still waiting for its turn.
  fake.Send(HttpRequest::Get("http://h/a"), chain);
  cId = fake.Send(HttpRequest::Get("http://h/c"), plain);
  fake.Pump();
  // The request for b, sent from within the callback, is missing here. Delivering it in the same
  // Pump could keep a chain of requests running without end.
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "c"}));
  fake.Pump();
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "c", "b"}));
}

TEST(FakeHttpTransport, RecordsEveryRequestWithHeadersAndMultipartParts) {
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Post, "http://api/fashion_contest.php", FakeHttpTransport::Reply::Ok("{}"));
  HttpRequest request = HttpRequest::PostMultipart(
      "http://api/fashion_contest.php",
      {MultipartPart::Text("user_id", "42"), MultipartPart::File("image_data", {1, 2, 3}, "dollimage.png")});
  request.headers.Add("X-A", "1");
  request.headers.Add("X-A", "2");
  request.timeoutSeconds = 5;
  Log log;
  fake.Send(request, log.Callbacks());
  fake.Send(HttpRequest::Get("http://api/other"), log.Callbacks());

  ASSERT_EQ(fake.Sent().size(), 2u);
  const auto posts = fake.SentTo(HttpMethod::Post, "http://api/fashion_contest.php");
  ASSERT_EQ(posts.size(), 1u);
  const HttpRequest& sent = posts[0].request;
  EXPECT_EQ(sent.timeoutSeconds, 5);
  // Both values of the repeated header are kept, in the order they were added.
  EXPECT_EQ(sent.headers.All(), (std::vector<HttpHeader>{{"X-A", "1"}, {"X-A", "2"}}));
  // The body is a variant, and get_if gives null when it holds another kind. The fatal check keeps
  // the lines below from dereferencing that.
  const auto* form = std::get_if<HttpMultipartBody>(&sent.body);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->parts.size(), 2u);
  EXPECT_EQ(form->parts[0].name, "user_id");
  EXPECT_EQ(form->parts[0].DataText(), "42");
  EXPECT_EQ(form->parts[0].contentType, kMultipartTextContentType);
  EXPECT_EQ(form->parts[1].kind, MultipartPart::Kind::File);
  EXPECT_EQ(form->parts[1].fileName, "dollimage.png");
  EXPECT_EQ(form->parts[1].data, (HttpBytes{1, 2, 3}));
  EXPECT_EQ(form->parts[1].contentType, kMultipartFileContentType);
  // The URL was used, but only by a POST, so the method has to match as well.
  EXPECT_TRUE(fake.SentTo(HttpMethod::Get, "http://api/fashion_contest.php").empty());
}

TEST(FakeHttpTransport, DownloadToFileWritesTheBodyUnderTheTargetName) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart. Neither this folder nor "cache" below it exists yet,
  // so the fake has to create them.
  const fs::path dir = fs::temp_directory_path() / ("fake-http-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  FakeHttpTransport fake;
  fake.Script(HttpMethod::Get, "http://h/v.mp4", FakeHttpTransport::Reply::Ok("video"));
  fake.Script(HttpMethod::Get, "http://h/gone.mp4", FakeHttpTransport::Reply::Status(404, "x"));
  HttpRequest request = HttpRequest::Get("http://h/v.mp4");
  request.downloadPath = (dir / "cache" / "v.mp4").string();
  HttpRequest failing = HttpRequest::Get("http://h/gone.mp4");
  failing.downloadPath = (dir / "cache" / "gone.mp4").string();
  Log log;
  fake.Send(request, log.Callbacks());
  fake.Send(failing, log.Callbacks());
  fake.Pump();
  ASSERT_EQ(log.completions.size(), 2u);
  EXPECT_EQ(log.completions[0].downloadPath, request.downloadPath);
  // The content went to the file, so it isn't kept in memory too.
  EXPECT_TRUE(log.completions[0].body.empty());
  std::ifstream in(request.downloadPath);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "video");
  EXPECT_FALSE(fs::exists(failing.downloadPath));
  // Just the finished video is in the folder: nothing from the 404 reply and no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cache"), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
