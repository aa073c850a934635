/*
 * Runs CurlTransport against a loopback HTTP server and checks the outcome, status, body, progress
 * and files of real transfers. The fixture registers the routes and starts the server; a test then
 * sends a request and pumps on its own thread until a Recorder has the completion. Gates hold
 * chosen replies back, so a test can act while a transfer is still running. What the server
 * received comes back through seen_, which its threads and the test share under a mutex. TearDown
 * opens the gates before it stops the server.
 */
#include "engine/net/CurlTransport.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/net/Uri.h"
#include "tests/engine/net/LoopbackServer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The HEAD test compares this as text, so the header has to come through character for character.
constexpr const char* kLastModified = "Wed, 21 Oct 2015 07:28:00 GMT";

struct SeenPart {
  std::string name, content, fileName, contentType;
};

// What the server saw, written on its threads and read by the test after the reply arrived.
struct Seen {
  // Guards the fields below. A test must hold it too when it reads them, since a handler runs on a
  // server thread.
  std::mutex mutex;
  std::string body;
  std::string contentType;
  std::vector<std::string> multiHeader;
  std::vector<SeenPart> parts;
  bool slowEntered = false;
};

// Collects callbacks and notes any that ran outside Pump or on another thread.
struct Recorder {
  // Points at the fixture's insidePump_. Check dereferences it without a test for null, so set it
  // before the first callback can run.
  const bool* insidePump = nullptr;
  // Taken when the Recorder is constructed, so construct it on the thread that pumps.
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<float> progress;
  std::vector<HttpResponse> completions;
  int misplacedCalls = 0;

  // Both callbacks capture this, so the Recorder must stay at its address until its requests have
  // completed or the transport is destroyed.
  HttpCallbacks Callbacks() {
    return HttpCallbacks{[this](const HttpProgress& p) {
                           Check();
                           progress.push_back(p.fraction);
                         },
                         [this](HttpResponse r) {
                           Check();
                           completions.push_back(std::move(r));
                         }};
  }
  // Counts instead of failing on the spot, so one expectation at the end covers every callback
  // this recorder got.
  void Check() {
    if (!*insidePump || std::this_thread::get_id() != mainThread) ++misplacedCalls;
  }
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Text(const HttpBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class CurlTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& http = server_.Http();
    http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    http.Get("/asset", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Last-Modified", kLastModified);
      res.set_content("0123456789A", "application/octet-stream");
    });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    http.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // The lock has its own scope and is released before the wait. SlowEntered takes the same mutex
    // while this handler is still blocked, so holding it through the wait would block the test
    // thread as well.
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard lock(seen_.mutex);
        seen_.slowEntered = true;
      }
      slowGate_.Wait();
      res.set_content("late", "text/plain");
    });
    http.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
      // The length of 1000 is announced up front, which lets the client work out a fraction. The
      // first call sends 500 bytes of 'a'; the call at offset 500 waits for the gate, so progress
      // rests at 500 / 1000 = 0.5 until the test opens it.
      res.set_content_provider(1000, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 500) halfGate_.Wait();
                                 const std::string half(500, offset == 0 ? 'a' : 'b');
                                 sink.write(half.data(), half.size());
                                 return true;
                               });
    });
    // No length: 64 KB pieces until the client hangs up (or the test ends).
    http.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
        const std::string piece(64 * 1024, 'x');
        // A wait of zero only polls the gate, so pieces follow each other without a pause.
        // Returning false, through an open gate or a failed write, ends the stream.
        return !endlessGate_.Wait(std::chrono::milliseconds(0)) && sink.write(piece.data(), piece.size());
      });
    });
    // One byte every 200 ms: a host that never quite stalls.
    http.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
        // The wait is also the pause between bytes: when it runs out a byte is sent, and when the
        // gate opens first the stream ends at once, so teardown need not sit through the delay.
        if (trickleGate_.Wait(std::chrono::milliseconds(200))) return false;
        return sink.write("t", 1);
      });
    });
    http.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seen_.mutex);
      // The range holds the values of this one header name in the order they were received,
      // whatever other headers stood between them.
      const auto range = req.headers.equal_range("X-Multi");
      for (auto it = range.first; it != range.second; ++it) seen_.multiHeader.push_back(it->second);
      res.set_content("ok", "text/plain");
    });
    http.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seen_.mutex);
      seen_.body = req.body;
      seen_.contentType = req.get_header_value("Content-Type");
      res.set_content("{\"ok\":true}", "application/json");
    });
    http.Post("/upload", [this](const httplib::Request&, httplib::Response& res,
                                const httplib::ContentReader& reader) {
      std::lock_guard lock(seen_.mutex);
      // The first callback opens a part and the second appends to the newest one, so content may
      // arrive in several pieces. The append relies on the part having been opened before its data
      // comes.
      reader(
          [this](const httplib::MultipartFormData& file) {
            seen_.parts.push_back({file.name, "", file.filename, file.content_type});
            return true;
          },
          [this](const char* data, std::size_t length) {
            seen_.parts.back().content.append(data, length);
            return true;
          });
      res.set_content("stored", "text/plain");
    });
    http.Put("/put", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seen_.mutex);
      seen_.body = req.body;
      seen_.contentType = req.get_header_value("Content-Type");
      res.status = 201;
    });
    // The routes are all registered by now, so no server thread can look one up while the table is
    // still being filled.
    ASSERT_TRUE(server_.Start());

    // Process id and test name keep tests that run side by side out of each other's folder. The
    // remove_all clears what an earlier run with the same id may have left.
    tempDir_ = fs::temp_directory_path() / ("curl-transport-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tempDir_);
    fs::create_directories(tempDir_);
    recorder_.insidePump = &insidePump_;
  }

  void TearDown() override {
    // The order matters. Handlers blocked on a gate must be able to return before the server is
    // stopped, and the transport goes first so that no client is still connected to it.
    slowGate_.Open();
    halfGate_.Open();
    endlessGate_.Open();
    trickleGate_.Open();
    transport_.reset();
    server_.Stop();
    fs::remove_all(tempDir_);
    // Checked after the transport is gone, so a callback made from its destructor would be counted
    // too: insidePump_ is false by then.
    EXPECT_EQ(recorder_.misplacedCalls, 0) << "a callback ran outside Pump or off the main thread";
  }

  // The flag is true only for the length of this one call, so a callback made from Send, Abort or
  // the destructor shows up as misplaced.
  void PumpOnce() {
    insidePump_ = true;
    transport_->Pump();
    insidePump_ = false;
  }

  // Pumps as the frame loop would until the condition holds; false when the deadline passed first.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // The steady clock keeps a change of the system time from cutting the wait short or stretching
    // it. The condition is tested after each pump, not before the first, so a successful call has
    // pumped at least once.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      PumpOnce();
      if (done()) return true;
      std::this_thread::yield();
    }
    return false;
  }

  // Sends one request and pumps until it completes.
  HttpResponse Exchange(HttpRequest request) {
    // The count is taken before sending so that a test can make several exchanges in a row, as the
    // file URL test does, and each waits for its own completion.
    const std::size_t before = recorder_.completions.size();
    transport_->Send(std::move(request), recorder_.Callbacks());
    // An ASSERT would not compile here, because it returns without a value. After a timeout the
    // code therefore goes on, and the next line must cope with an empty list.
    EXPECT_TRUE(PumpUntil([&] { return recorder_.completions.size() > before; }));
    return recorder_.completions.empty() ? HttpResponse{} : recorder_.completions.back();
  }

  bool SlowEntered() {
    std::lock_guard lock(seen_.mutex);
    return seen_.slowEntered;
  }

  testing::LoopbackServer server_;
  testing::Gate slowGate_;
  testing::Gate halfGate_;
  testing::Gate endlessGate_;
  testing::Gate trickleGate_;
  Seen seen_;
  // Held by pointer so that a test can destroy it while requests are running. TearDown resets it
  // again, which does nothing when it is already null.
  std::unique_ptr<CurlTransport> transport_ = std::make_unique<CurlTransport>();
  bool insidePump_ = false;
  Recorder recorder_;
  fs::path tempDir_;
};

TEST_F(CurlTransportTest, GetDeliversStatusBodyAndHeadersOnlyFromPump) {
  transport_->Send(HttpRequest::Get(server_.Url("/hello")), recorder_.Callbacks());
  // Send must not call back, however quickly the server answers. The request counts as active from
  // here until its completion has been handed out.
  EXPECT_TRUE(recorder_.completions.empty());
  EXPECT_EQ(transport_->ActiveCount(), 1u);

  ASSERT_TRUE(PumpUntil([&] { return !recorder_.completions.empty(); }));
  const HttpResponse& response = recorder_.completions.front();
  EXPECT_EQ(response.outcome, HttpOutcome::Success);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Text(), "hello world");
  EXPECT_EQ(response.bytesReceived, 11u);
  EXPECT_TRUE(response.error.empty());
  // The two spellings differ on purpose: header lookup ignores case.
  ASSERT_TRUE(response.headers.Find("content-type").has_value());
  EXPECT_EQ(*response.headers.Find("CONTENT-TYPE"), "text/plain");
  ASSERT_FALSE(recorder_.progress.empty());
  EXPECT_EQ(recorder_.progress.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(recorder_.progress.begin(), recorder_.progress.end()));
  EXPECT_EQ(transport_->ActiveCount(), 0u);
}

// The Content-Length of 11 describes the body a GET would bring. bytesReceived counts what really
// arrived, which is 0 for a HEAD.
TEST_F(CurlTransportTest, HeadReportsLastModifiedAndContentLengthWithoutBody) {
  const HttpResponse response = Exchange(HttpRequest::Head(server_.Url("/asset")));
  EXPECT_EQ(response.outcome, HttpOutcome::Success);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.headers.Find("last-modified").value_or(""), kLastModified);
  EXPECT_EQ(response.headers.Find("Content-Length").value_or(""), "11");
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(response.bytesReceived, 0u);
}

TEST_F(CurlTransportTest, MultipartPostSendsEveryPartInOrderWithItsTypeAndFileName) {
  // The zero byte, the 0xFF and the CR LF pair would be cut off or altered by any step that
  // treated the file as text.
  const HttpBytes image{0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x0D, 0x0A};
  const HttpResponse response = Exchange(HttpRequest::PostMultipart(
      server_.Url("/upload"), {MultipartPart::Text("user_id", "u-17"), MultipartPart::Text("stars", "-3"),
                               MultipartPart::File("image_data", image, "dollimage.png"),
                               MultipartPart::Text("note", "caf\xC3\xA9 & co")}));
  EXPECT_EQ(response.outcome, HttpOutcome::Success);
  EXPECT_EQ(response.Text(), "stored");

  // The server sends its reply after the handler has returned, so the parts are complete by now.
  // The lock also makes the server thread's writes visible to this one.
  std::lock_guard lock(seen_.mutex);
  // Fatal on a mismatch, because the loop below indexes up to four parts.
  ASSERT_EQ(seen_.parts.size(), 4u);
  const std::string text(kMultipartTextContentType);
  const std::string file(kMultipartFileContentType);
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> expected = {
      {"user_id", "u-17", "", text},
      {"stars", "-3", "", text},
      {"image_data", Text(image), "dollimage.png", file},
      {"note", "caf\xC3\xA9 & co", "", text},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen_.parts[i].name, std::get<0>(expected[i]));
    EXPECT_EQ(seen_.parts[i].content, std::get<1>(expected[i]));
    EXPECT_EQ(seen_.parts[i].fileName, std::get<2>(expected[i]));
    EXPECT_EQ(seen_.parts[i].contentType, std::get<3>(expected[i]));
  }
}

TEST_F(CurlTransportTest, FormPostSendsTheTextAsUrlEncodedForm) {
  const HttpResponse response =
      Exchange(HttpRequest::PostForm(server_.Url("/form"), "a=" + Uri::UrlEncode("x y&z") + "&b=2"));
  EXPECT_EQ(response.outcome, HttpOutcome::Success);
  EXPECT_EQ(response.Text(), "{\"ok\":true}");
  std::lock_guard lock(seen_.mutex);
  // Only the value was escaped, by the caller: in "x y&z" the space becomes '+' and the '&'
  // becomes %26, while the '&' before b still separates fields. The transport must pass the text
  // on without escaping it a second time.
  EXPECT_EQ(seen_.body, "a=x+y%26z&b=2");
  EXPECT_EQ(seen_.contentType, kFormUrlEncodedContentType);
}

TEST_F(CurlTransportTest, PutSendsRawBytesAndAContentTypeHeaderOverridesTheBodys) {
  HttpRequest request = HttpRequest::Put(server_.Url("/put"), HttpBytes{'r', 0x00, 'w'});
  // The body brings a content type of its own; the explicit header has to replace it.
  request.headers.Add("Content-Type", "image/png");
  const HttpResponse response = Exchange(std::move(request));
  EXPECT_EQ(response.outcome, HttpOutcome::Success);
  EXPECT_EQ(response.status, 201);
  std::lock_guard lock(seen_.mutex);
  // The length is given because a plain C string would end at the zero byte and compare as "r".
  EXPECT_EQ(seen_.body, std::string("r\0w", 3));
  EXPECT_EQ(seen_.contentType, "image/png");
}

TEST_F(CurlTransportTest, RepeatedCustomHeadersAreSentInOrder) {
  HttpRequest request = HttpRequest::Get(server_.Url("/headers"));
  request.headers.Add("X-Multi", "first");
  // Placed between the two equal names to show that another header in the middle neither merges
  // nor reorders them.
  request.headers.Add("X-Other", "between");
  request.headers.Add("X-Multi", "second");
  EXPECT_EQ(Exchange(std::move(request)).outcome, HttpOutcome::Success);
  std::lock_guard lock(seen_.mutex);
  EXPECT_EQ(seen_.multiHeader, (std::vector<std::string>{"first", "second"}));
}

// A reply did arrive, so its status and body stay available to the caller although the outcome is
// a failure. A refused connection, by contrast, has status 0.
TEST_F(CurlTransportTest, ErrorStatusIsAProtocolErrorThatKeepsStatusAndBody) {
  const HttpResponse response = Exchange(HttpRequest::Get(server_.Url("/missing")));
  EXPECT_EQ(response.outcome, HttpOutcome::ProtocolError);
  EXPECT_EQ(response.status, 404);
  EXPECT_NE(response.error.find("404"), std::string::npos) << response.error;
  EXPECT_EQ(response.Text(), "no such thing");
}

TEST_F(CurlTransportTest, RefusedConnectionIsAConnectionErrorWithoutStatus) {
  // A port that was free a moment ago and has nobody listening on it.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(probe, 0);
  // The port stays zero, so bind picks a free one and getsockname reads back which. Closing the
  // socket, which never listened, leaves a port that refuses connections.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  ::close(probe);

  const HttpResponse response =
      Exchange(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/hello"));
  EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
  // No HTTP reply was received, so there is no status to report.
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(CurlTransportTest, ReplyLaterThanTheTimeOutIsTimedOutWhileNoTimeOutWaits) {
  HttpRequest limited = HttpRequest::Get(server_.Url("/slow"));
  limited.timeoutSeconds = 0.2;
  // A second recorder keeps the two outcomes apart. TearDown looks only at recorder_, so this
  // one's misplaced calls are checked at the end of the test.
  Recorder unlimitedRecorder;
  unlimitedRecorder.insidePump = &insidePump_;
  transport_->Send(std::move(limited), recorder_.Callbacks());
  // Both requests wait on the same closed gate, so the time limit is what sets them apart.
  transport_->Send(HttpRequest::Get(server_.Url("/slow")), unlimitedRecorder.Callbacks());

  ASSERT_TRUE(PumpUntil([&] { return !recorder_.completions.empty(); }));
  EXPECT_EQ(recorder_.completions[0].outcome, HttpOutcome::TimedOut);
  EXPECT_EQ(recorder_.completions[0].status, 0);
  EXPECT_FALSE(recorder_.completions[0].error.empty());
  // Taken at the moment the limited request has expired: its timeout must not take the other one
  // with it.
  EXPECT_TRUE(unlimitedRecorder.completions.empty());

  slowGate_.Open();
  ASSERT_TRUE(PumpUntil([&] { return !unlimitedRecorder.completions.empty(); }));
  EXPECT_EQ(unlimitedRecorder.completions[0].outcome, HttpOutcome::Success);
  EXPECT_EQ(unlimitedRecorder.completions[0].Text(), "late");
  EXPECT_EQ(unlimitedRecorder.misplacedCalls, 0);
}

TEST_F(CurlTransportTest, AReplyPastItsSizeLimitFailsWithoutKeepingItsBody) {
  struct Case {
    const char* path;  // announced length or none
    std::string downloadTo;
  };
  // The first reply announces its 11 bytes, so the limit of 5 can be judged from the header. The
  // endless ones announce nothing, so the excess shows only as data comes in: three 64 KB pieces
  // make 192 KB, and the fourth passes 200 KB.
  const Case cases[] = {{"/asset", ""}, {"/endless", ""}, {"/endless", (tempDir_ / "big.bin").string()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.downloadTo.empty() ? " in memory" : " to a file"));
    // Fresh for each case, so completions[0] belongs to the request just sent.
    Recorder recorder;
    recorder.insidePump = &insidePump_;
    HttpRequest request = HttpRequest::Get(server_.Url(c.path));
    request.maxBodyBytes = std::string_view(c.path) == "/asset" ? 5 : 200 * 1024;
    request.downloadPath = c.downloadTo;
    transport_->Send(std::move(request), recorder.Callbacks());
    ASSERT_TRUE(PumpUntil([&] { return !recorder.completions.empty(); }));
    const HttpResponse& reply = recorder.completions[0];
    EXPECT_EQ(reply.outcome, HttpOutcome::DataProcessingError);
    EXPECT_NE(reply.error.find("larger than"), std::string::npos) << reply.error;
    EXPECT_TRUE(reply.body.empty() || reply.body.size() <= 200 * 1024u) << reply.body.size();
    if (!c.downloadTo.empty()) {
      EXPECT_FALSE(fs::exists(c.downloadTo));
      // An empty folder proves more than the missing target: the working file written during the
      // transfer must be gone as well.
      EXPECT_TRUE(fs::is_empty(tempDir_)) << "no temporary left";
    }
  }
  // Within the limit the reply is whole.
  HttpRequest fits = HttpRequest::Get(server_.Url("/asset"));
  // The limit is inclusive: 11 bytes against a limit of 11 still succeed.
  fits.maxBodyBytes = 11;
  transport_->Send(std::move(fits), recorder_.Callbacks());
  ASSERT_TRUE(PumpUntil([&] { return !recorder_.completions.empty(); }));
  EXPECT_EQ(recorder_.completions[0].outcome, HttpOutcome::Success);
  EXPECT_EQ(recorder_.completions[0].Text(), "0123456789A");
}

TEST_F(CurlTransportTest, ATransferSlowerThanItsLowSpeedLimitTimesOut) {
  // One path sends nothing at all, the other about 5 bytes a second. Both stay under 100 bytes a
  // second for longer than the one second allowed, and a trickle must not count as being alive.
  for (const char* path : {"/slow", "/trickle"}) {
    SCOPED_TRACE(path);
    Recorder recorder;
    recorder.insidePump = &insidePump_;
    HttpRequest request = HttpRequest::Get(server_.Url(path));
    request.lowSpeedBytesPerSecond = 100;
    request.lowSpeedSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    transport_->Send(std::move(request), recorder.Callbacks());
    // The wait of 8 seconds is longer than the 6 checked below, so a transfer that ends late still
    // completes and fails on its duration.
    ASSERT_TRUE(PumpUntil([&] { return !recorder.completions.empty(); }, 8s));
    EXPECT_EQ(recorder.completions[0].outcome, HttpOutcome::TimedOut) << recorder.completions[0].error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
  }
}

TEST_F(CurlTransportTest, AbortCompletesAsAbortedExactlyOnceOnTheNextPump) {
  const HttpRequestId id = transport_->Send(HttpRequest::Get(server_.Url("/slow")), recorder_.Callbacks());
  // Waits until the server is handling the request, so the abort hits a running transfer and not
  // one that has yet to connect.
  ASSERT_TRUE(PumpUntil([&] { return SlowEntered(); }));

  EXPECT_TRUE(transport_->Abort(id));
  EXPECT_TRUE(recorder_.completions.empty());
  // An aborted request stays active until the next pump delivers its completion, yet it can't be
  // aborted twice.
  EXPECT_EQ(transport_->ActiveCount(), 1u);
  EXPECT_FALSE(transport_->Abort(id)) << "a second abort of the same request";

  PumpOnce();
  ASSERT_EQ(recorder_.completions.size(), 1u);
  EXPECT_EQ(recorder_.completions[0].outcome, HttpOutcome::Aborted);
  EXPECT_EQ(transport_->ActiveCount(), 0u);

  // Lets the server finish its late reply. The pumps that follow give that reply a chance to cause
  // a second completion, which must not happen.
  slowGate_.Open();
  for (int i = 0; i < 20; ++i) PumpOnce();
  EXPECT_EQ(recorder_.completions.size(), 1u);
  EXPECT_FALSE(transport_->Abort(id));
  EXPECT_FALSE(transport_->Abort(9999));
}

TEST_F(CurlTransportTest, DownloadToFileAppearsWholeUnderItsNameWithNoTemporaryLeft) {
  HttpRequest request = HttpRequest::Get(server_.Url("/asset"));
  // The folder "sub" doesn't exist yet, so the transport has to create it.
  request.downloadPath = (tempDir_ / "sub" / "asset.bin").string();
  const HttpResponse response = Exchange(request);
  EXPECT_EQ(response.outcome, HttpOutcome::Success);
  EXPECT_EQ(response.downloadPath, request.downloadPath);
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(response.bytesReceived, 11u);
  EXPECT_EQ(ReadFile(request.downloadPath), "0123456789A");
  // Counts the entries of the folder. Exactly one means that nothing but the finished file is
  // left.
  const auto entries = std::distance(fs::directory_iterator(tempDir_ / "sub"), fs::directory_iterator());
  EXPECT_EQ(entries, 1);
}

TEST_F(CurlTransportTest, FailedDownloadLeavesTheOldFileAndRemovesTheTemporary) {
  const fs::path target = tempDir_ / "kept.bin";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the request starts.
  std::ofstream(target) << "old copy";
  HttpRequest request = HttpRequest::Get(server_.Url("/missing"));
  request.downloadPath = target.string();
  const HttpResponse response = Exchange(request);
  EXPECT_EQ(response.outcome, HttpOutcome::ProtocolError);
  // An empty path tells the caller that no file was delivered. The 404 page must not replace the
  // copy already there.
  EXPECT_TRUE(response.downloadPath.empty());
  EXPECT_EQ(ReadFile(target), "old copy");
  const auto entries = std::distance(fs::directory_iterator(tempDir_), fs::directory_iterator());
  EXPECT_EQ(entries, 1);
}

TEST_F(CurlTransportTest, ProgressReportsThePartReceivedAndEndsAtOne) {
  transport_->Send(HttpRequest::Get(server_.Url("/halves")), recorder_.Callbacks());
  // Comparing floats for equality works because 500 / 1000 is exactly representable, and the
  // closed gate keeps the value from moving on before it is seen.
  ASSERT_TRUE(PumpUntil([&] { return !recorder_.progress.empty() && recorder_.progress.back() == 0.5f; }));
  EXPECT_TRUE(recorder_.completions.empty());
  halfGate_.Open();
  ASSERT_TRUE(PumpUntil([&] { return !recorder_.completions.empty(); }));
  EXPECT_EQ(recorder_.completions[0].outcome, HttpOutcome::Success);
  EXPECT_EQ(recorder_.completions[0].Text(), std::string(500, 'a') + std::string(500, 'b'));
  EXPECT_EQ(recorder_.progress.back(), 1.0f);
  // Progress may never go backwards, so a bar driven by it doesn't jump.
  EXPECT_TRUE(std::is_sorted(recorder_.progress.begin(), recorder_.progress.end()));
  // Only changes are reported.
  EXPECT_EQ(std::adjacent_find(recorder_.progress.begin(), recorder_.progress.end()), recorder_.progress.end());
}

TEST_F(CurlTransportTest, FileUrlsAreReadThroughTheSameTransport) {
  // The space in the name has to be escaped in the URL and turned back when the file is opened.
  const fs::path file = tempDir_ / "cached copy.json";
  std::ofstream(file) << "{\"v\":1}";
  const std::string url = Uri::FromLocalPath(file.string())->AbsoluteUri();

  const HttpResponse read = Exchange(HttpRequest::Get(url));
  EXPECT_EQ(read.outcome, HttpOutcome::Success);
  EXPECT_EQ(read.Text(), "{\"v\":1}");
  // The text {"v":1} is 7 bytes long. File replies carry this header too, so callers can treat
  // them like HTTP ones.
  EXPECT_EQ(read.headers.Find("Content-Length").value_or(""), "7");
  EXPECT_TRUE(read.headers.Find("Last-Modified").has_value());

  const HttpResponse head = Exchange(HttpRequest::Head(url));
  EXPECT_EQ(head.outcome, HttpOutcome::Success);
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(head.headers.Find("Content-Length").value_or(""), "7");

  const HttpResponse missing = Exchange(HttpRequest::Get(url + "-gone"));
  // There is no 404 for a file: a missing one fails as a connection error.
  EXPECT_EQ(missing.outcome, HttpOutcome::ConnectionError);
}

TEST_F(CurlTransportTest, RedirectsAreFollowedButNeverIntoLocalFiles) {
  const HttpResponse followed = Exchange(HttpRequest::Get(server_.Url("/old")));
  EXPECT_EQ(followed.outcome, HttpOutcome::Success);
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.Text(), "hello world");

  const HttpResponse refused = Exchange(HttpRequest::Get(server_.Url("/to-file")));
  // Any failure outcome is accepted here. What matters is that the reply is no success and holds
  // nothing of the local file.
  EXPECT_NE(refused.outcome, HttpOutcome::Success);
  EXPECT_EQ(refused.Text().find("root:"), std::string::npos);
}

TEST_F(CurlTransportTest, RequestsThatCannotBeSentFailOnTheNextPumpNotInsideSend) {
  // A plain file stands where the download path needs a folder, so creating "below" fails whatever
  // rights the test runs with.
  std::ofstream(tempDir_ / "plain-file") << "x";
  HttpRequest badHeader = HttpRequest::Get(server_.Url("/hello"));
  // Sent as it stands, the line break would start a second header line, so the request has to be
  // refused.
  badHeader.headers.Add("X-Evil", "a\r\nHost: elsewhere");
  HttpRequest unwritable = HttpRequest::Get(server_.Url("/hello"));
  unwritable.downloadPath = (tempDir_ / "plain-file" / "below" / "x.bin").string();

  // Each row can be judged without a server: no scheme, an unsupported scheme, a port above 65535,
  // a line break in a header value and a path that can't be created. The last is a problem with
  // storing the data, hence its different outcome.
  const std::vector<std::pair<HttpRequest, HttpOutcome>> cases = {
      {HttpRequest::Get("not a url"), HttpOutcome::ConnectionError},
      {HttpRequest::Get("ftp://127.0.0.1/x"), HttpOutcome::ConnectionError},
      {HttpRequest::Get("http://127.0.0.1:99999/x"), HttpOutcome::ConnectionError},
      {badHeader, HttpOutcome::ConnectionError},
      {unwritable, HttpOutcome::DataProcessingError},
  };
  for (const auto& [request, outcome] : cases) {
    SCOPED_TRACE(request.url);
    recorder_.completions.clear();
    transport_->Send(request, recorder_.Callbacks());
    EXPECT_TRUE(recorder_.completions.empty());
    // A single pump without waiting, so the failure must already be queued when Send returns.
    PumpOnce();
    ASSERT_EQ(recorder_.completions.size(), 1u);
    EXPECT_EQ(recorder_.completions[0].outcome, outcome);
    EXPECT_FALSE(recorder_.completions[0].error.empty());
  }
}

TEST_F(CurlTransportTest, CallbacksMaySendFollowUpRequests) {
  std::vector<std::string> texts;
  // The progress callback is left empty, which the transport must accept.
  HttpCallbacks second{nullptr, [&](HttpResponse r) { texts.push_back(r.Text()); }};
  HttpCallbacks first{nullptr, [&](HttpResponse r) {
                        texts.push_back(r.Text());
                        // Sends from inside Pump, while the transport is still handing out
                        // completions, so its own bookkeeping has to bear a new request at this
                        // point.
                        transport_->Send(HttpRequest::Get(server_.Url("/asset")), second);
                      }};
  transport_->Send(HttpRequest::Get(server_.Url("/hello")), first);
  ASSERT_TRUE(PumpUntil([&] { return texts.size() == 2; }));
  EXPECT_EQ(texts, (std::vector<std::string>{"hello world", "0123456789A"}));
}

TEST_F(CurlTransportTest, DestroyingWithRequestsInFlightDropsThemAndTheirTemporaries) {
  HttpRequest request = HttpRequest::Get(server_.Url("/slow"));
  request.downloadPath = (tempDir_ / "video.mp4").string();
  transport_->Send(request, recorder_.Callbacks());
  // Once the handler has been entered the request is truly in flight, and the temporary file can
  // be expected on disk.
  ASSERT_TRUE(PumpUntil([&] { return SlowEntered(); }));
  EXPECT_FALSE(fs::is_empty(tempDir_)) << "the temporary download file exists while it runs";

  // The gate is still closed, so the destructor can't wait for the reply. It must drop the request
  // without a callback and delete the unfinished file itself.
  transport_.reset();
  EXPECT_TRUE(recorder_.completions.empty());
  EXPECT_TRUE(fs::is_empty(tempDir_));
}

}  // namespace
}  // namespace engine
