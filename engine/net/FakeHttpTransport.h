#pragma once
// A scripted transport for tests of game code: replies are looked up by method and URL, every request is
// recorded, and nothing happens outside Pump(), exactly as with the real transport. A request whose reply
// is "never answers" waits until the test releases it or its time-out runs out on the fake's clock.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/IHttpTransport.h"

namespace engine {

class FakeHttpTransport final : public IHttpTransport {
 public:
  struct Reply {
    int status = 200;
    HttpHeaders headers;
    HttpBytes body;
    /// A failure instead of a reply (ConnectionError, TimedOut, DataProcessingError, ...).
    std::optional<HttpOutcome> failure;
    std::string error;
    /// The request waits until Release, Abort or its time-out.
    bool neverAnswers = false;

    /// A reply with status 200 and this body.
    static Reply Ok(std::string_view body = {}, HttpHeaders headers = {});
    /// A reply with this status (400 and above complete as ProtocolError).
    static Reply Status(int status, std::string_view body = {});
    /// No reply, failing with this outcome and error text.
    static Reply Failure(HttpOutcome outcome, std::string error = {});
    static Reply NeverAnswers();
  };

  struct SentRequest {
    HttpRequestId id = 0;
    HttpRequest request;
  };

  /// Every later request with this method and URL (compared exactly) gets this reply.
  void Script(HttpMethod method, std::string url, Reply reply);
  /// The next request with this method and URL gets this reply, before the standing one; several queue.
  void ScriptOnce(HttpMethod method, std::string url, Reply reply);
  /// Gives a waiting request its reply; it completes on the next Pump. False when it is not waiting.
  bool Release(HttpRequestId id, Reply reply);
  /// Moves the fake's clock on: waiting requests whose time-out (if any) has run out complete as
  /// TimedOut on the next Pump.
  void AdvanceTime(double seconds);
  /// Queues a progress report for a request that has not completed; it is delivered on the next Pump.
  bool SimulateProgress(HttpRequestId id, float fraction);

  /// Every request sent, in order.
  const std::vector<SentRequest>& Sent() const { return sent_; }
  /// The requests sent with this method and URL, in order.
  std::vector<SentRequest> SentTo(HttpMethod method, std::string_view url) const;
  /// Ids of the requests that wait for Release.
  std::vector<HttpRequestId> Waiting() const;
  void ClearSent() { sent_.clear(); }

  HttpRequestId Send(HttpRequest request, HttpCallbacks callbacks) override;
  bool Abort(HttpRequestId id) override;
  void Pump() override;
  std::size_t ActiveCount() const override { return inFlight_.size(); }

 private:
  struct InFlight {
    HttpRequest request;
    HttpCallbacks callbacks;
    Reply reply;
    bool waiting = false;
    bool delivering = false;
    double elapsed = 0.0;
    float reportedFraction = -1.0f;
    std::vector<float> progress;
  };

  HttpResponse MakeResponse(InFlight& entry) const;

  std::map<std::pair<HttpMethod, std::string>, Reply> standing_;
  std::map<std::pair<HttpMethod, std::string>, std::vector<Reply>> once_;
  std::map<HttpRequestId, InFlight> inFlight_;
  std::vector<SentRequest> sent_;
  HttpRequestId nextId_ = 1;
};

}  // namespace engine
