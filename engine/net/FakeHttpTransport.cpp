/*
 * Plays an HTTP transport from scripted replies, without a network. Send looks up the reply by
 * method and exact URL and parks it with the request under a new id. A reply marked as never
 * answering stays parked until Release, AdvanceTime or Abort gives the request an ending.
 * Callbacks run only inside Pump, which reports queued progress first and then builds and delivers
 * the responses that are due. Successful downloads are really written to disk.
 */
#include "engine/net/FakeHttpTransport.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {

FakeHttpTransport::Reply FakeHttpTransport::Reply::Ok(std::string_view body, HttpHeaders headers) {
  Reply reply;
  reply.body.assign(body.begin(), body.end());
  reply.headers = std::move(headers);
  return reply;
}

FakeHttpTransport::Reply FakeHttpTransport::Reply::Status(int status, std::string_view body) {
  Reply reply = Ok(body);
  reply.status = status;
  return reply;
}

// An empty error is replaced by the outcome's name. Status 0 stands for an exchange without an
// HTTP reply.
FakeHttpTransport::Reply FakeHttpTransport::Reply::Failure(HttpOutcome outcome, std::string error) {
  Reply reply;
  reply.status = 0;
  reply.failure = outcome;
  reply.error = error.empty() ? std::string(HttpOutcomeName(outcome)) : std::move(error);
  return reply;
}

FakeHttpTransport::Reply FakeHttpTransport::Reply::NeverAnswers() {
  Reply reply;
  reply.neverAnswers = true;
  return reply;
}

// Answers any number of requests; scripting the same method and URL again replaces the reply.
void FakeHttpTransport::Script(HttpMethod method, std::string url, Reply reply) {
  standing_[{method, std::move(url)}] = std::move(reply);
}

// Replies for one method and URL are used up in the order they were added, ahead of a standing
// one.
void FakeHttpTransport::ScriptOnce(HttpMethod method, std::string url, Reply reply) {
  once_[{method, std::move(url)}].push_back(std::move(reply));
}

HttpRequestId FakeHttpTransport::Send(HttpRequest request, HttpCallbacks callbacks) {
  const HttpRequestId id = nextId_++;
  // Copied before the request is moved into its entry, and recorded even when no reply is scripted
  // for it.
  sent_.push_back(SentRequest{id, request});

  InFlight entry;
  const auto key = std::make_pair(request.method, request.url);
  // A used-up queue stays in the map as an empty one, so finding the key is not enough. With one
  // queued and one standing reply, the first request gets the queued one and the second the
  // standing one.
  if (auto queued = once_.find(key); queued != once_.end() && !queued->second.empty()) {
    entry.reply = std::move(queued->second.front());
    queued->second.erase(queued->second.begin());
  } else if (auto standing = standing_.find(key); standing != standing_.end()) {
    entry.reply = standing->second;
  } else {
    const std::string error = "FakeHttpTransport: no reply scripted for " +
                              std::string(HttpMethodName(request.method)) + " " + request.url;
    PlatformLog::Warning(error);
    // A request without a script still completes, with an error at the next Pump, instead of
    // hanging.
    entry.reply = Reply::Failure(HttpOutcome::ConnectionError, error);
  }
  entry.waiting = entry.reply.neverAnswers;
  entry.request = std::move(request);
  entry.callbacks = std::move(callbacks);
  inFlight_.emplace(id, std::move(entry));
  return id;
}

bool FakeHttpTransport::Release(HttpRequestId id, Reply reply) {
  const auto it = inFlight_.find(id);
  // Only a waiting request can be released; one that already has its reply keeps it.
  if (it == inFlight_.end() || !it->second.waiting || it->second.delivering) return false;
  it->second.reply = std::move(reply);
  it->second.reply.neverAnswers = false;
  it->second.waiting = false;
  return true;
}

// Unlike Release, this also works on a request that is not waiting: a scripted reply not yet
// picked up by Pump is replaced by the abort.
bool FakeHttpTransport::Abort(HttpRequestId id) {
  const auto it = inFlight_.find(id);
  if (it == inFlight_.end() || it->second.delivering) return false;
  it->second.reply = Reply::Failure(HttpOutcome::Aborted, "Request aborted");
  it->second.waiting = false;
  return true;
}

// Only waiting requests with a timeout age here. With a timeout of 10, steps of 4 add up to 4, 8
// and 12, so the third call times the request out; its callback still waits for Pump.
void FakeHttpTransport::AdvanceTime(double seconds) {
  for (auto& [id, entry] : inFlight_) {
    if (!entry.waiting || entry.request.timeoutSeconds <= 0.0) continue;
    entry.elapsed += seconds;
    if (entry.elapsed >= entry.request.timeoutSeconds) {
      entry.reply = Reply::Failure(HttpOutcome::TimedOut, "Request timeout");
      entry.waiting = false;
    }
  }
}

bool FakeHttpTransport::SimulateProgress(HttpRequestId id, float fraction) {
  const auto it = inFlight_.find(id);
  if (it == inFlight_.end() || it->second.delivering) return false;
  it->second.progress.push_back(fraction);
  return true;
}

std::vector<FakeHttpTransport::SentRequest> FakeHttpTransport::SentTo(HttpMethod method,
                                                                      std::string_view url) const {
  std::vector<SentRequest> matching;
  for (const SentRequest& sent : sent_) {
    if (sent.request.method == method && sent.request.url == url) matching.push_back(sent);
  }
  return matching;
}

std::vector<HttpRequestId> FakeHttpTransport::Waiting() const {
  std::vector<HttpRequestId> ids;
  for (const auto& [id, entry] : inFlight_) {
    if (entry.waiting) ids.push_back(id);
  }
  return ids;
}

HttpResponse FakeHttpTransport::MakeResponse(InFlight& entry) const {
  const Reply& reply = entry.reply;
  const bool isHead = entry.request.method == HttpMethod::Head;
  HttpResponse response;
  response.status = reply.status;
  response.headers = reply.headers;
  // A scripted failure ends here, so its body is not passed on and no file is written.
  if (reply.failure) {
    response.outcome = *reply.failure;
    response.error = reply.error;
    return response;
  }
  // A body of exactly the limit passes; 120 bytes against a limit of 100 fail and count as 100
  // received.
  if (!isHead && entry.request.maxBodyBytes > 0 && reply.body.size() > entry.request.maxBodyBytes) {
    // As the real transport: the exchange stops at the limit and keeps nothing.
    response.outcome = HttpOutcome::DataProcessingError;
    response.error = "the reply is larger than " + std::to_string(entry.request.maxBodyBytes) + " bytes";
    response.bytesReceived = entry.request.maxBodyBytes;
    return response;
  }
  if (!isHead) {
    response.body = reply.body;
    response.bytesReceived = reply.body.size();
  }
  // Returning before the download step means an error status writes no file and keeps its body in
  // the response.
  if (reply.status >= 400) {
    response.outcome = HttpOutcome::ProtocolError;
    response.error = "HTTP " + std::to_string(reply.status);
    return response;
  }
  response.outcome = HttpOutcome::Success;
  if (!isHead && !entry.request.downloadPath.empty()) {
    // Same contract as the real transport: the file appears whole or not at all.
    const std::string target = entry.request.downloadPath;
    const std::string temp = target + ".fake.part";
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool written = false;
    {
      // The inner scope closes the stream before the file is renamed.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(response.body.data()),
                static_cast<std::streamsize>(response.body.size()));
      written = static_cast<bool>(out);
    }
    if (written) std::filesystem::rename(temp, target, ec);
    if (!written || ec) {
      std::filesystem::remove(temp, ec);
      response.outcome = HttpOutcome::DataProcessingError;
      response.error = "cannot store the download in \"" + target + "\"";
    } else {
      response.downloadPath = target;
    }
    // The bytes are in the file or given up with it; bytesReceived still tells how many came.
    response.body.clear();
  }
  return response;
}

void FakeHttpTransport::Pump() {
  // Work out what is due before running any callback: what the callbacks send or release waits for
  // the next Pump, as it would with a real transfer.
  std::vector<HttpRequestId> due;
  std::vector<HttpRequestId> withProgress;
  for (auto& [id, entry] : inFlight_) {
    if (!entry.progress.empty()) withProgress.push_back(id);
    if (!entry.waiting) {
      // From here on Abort, Release and SimulateProgress refuse this id, so a callback cannot
      // change a reply that is about to go out.
      entry.delivering = true;
      due.push_back(id);
    }
  }
  for (HttpRequestId id : withProgress) {
    const auto it = inFlight_.find(id);
    if (it == inFlight_.end()) continue;
    // Taken out before any callback runs, so fractions that a callback adds wait for the next
    // Pump.
    std::vector<float> fractions = std::move(it->second.progress);
    it->second.progress.clear();
    for (float fraction : fractions) {
      // Looked up again for each fraction, because a callback that calls Pump itself may have
      // removed the entry.
      const auto current = inFlight_.find(id);
      if (current == inFlight_.end() || current->second.reportedFraction == fraction) continue;
      current->second.reportedFraction = fraction;
      HttpProgress progress;
      progress.fraction = fraction;
      if (current->second.callbacks.onProgress) current->second.callbacks.onProgress(progress);
    }
  }
  for (HttpRequestId id : due) {
    const auto it = inFlight_.find(id);
    if (it == inFlight_.end()) continue;
    // Moved out and erased before its final callbacks run, so they can send new requests and no
    // longer find this one in flight.
    InFlight entry = std::move(it->second);
    inFlight_.erase(it);
    HttpResponse response = MakeResponse(entry);
    // A success ends on a fraction of 1 exactly once: it is added here unless 1 was the last one
    // reported.
    if (response.outcome == HttpOutcome::Success && entry.reportedFraction != 1.0f &&
        entry.callbacks.onProgress) {
      HttpProgress last;
      last.fraction = 1.0f;
      last.bytesReceived = response.bytesReceived;
      last.bytesExpected = static_cast<std::int64_t>(response.bytesReceived);
      entry.callbacks.onProgress(last);
    }
    if (entry.callbacks.onComplete) entry.callbacks.onComplete(std::move(response));
  }
}

}  // namespace engine
