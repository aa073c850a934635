/*
 * Does the part of a server call that does not depend on the reply's type. The header's Request
 * template takes a number, awaits Exchange and passes the response to ReadReply, which uses
 * ReadExchange for the code and text and WrapArrayBody before parsing a record. Configure has to
 * run before the first call, since without a transport each exchange ends as a connection error.
 */
#include <functional>

#include "net/APIWrapper.h"

#include <memory>

#include "engine/async/FrameWait.h"

namespace game {

std::string ResponceCodeName(ResponceCode code) {
  // Switching on the number also covers codes without a name here: 404 gives NOT_FOUND, while 502
  // comes back as its digits.
  switch (static_cast<std::int64_t>(code)) {
    case 0: return "NONE";
    case 4: return "TIME_OUT";
    case 200: return "OK";
    case 300: return "HTTP_3XX";
    case 400: return "BAD_REQUEST";
    case 403: return "FORBIDDEN";
    case 404: return "NOT_FOUND";
    case 500: return "INTERNAL_ERROR";
    case 600: return "HTTP_6XX";
    default: return std::to_string(static_cast<std::int64_t>(code));
  }
}

void APIWrapper::Configure(Settings settings) { settings_ = std::move(settings); }

// Runs before Request raises the index, so this line carries the same number as the request line
// that follows it. Files are logged by name and length only.
void APIWrapper::LogPostParams(const FormSections& body) {
  if (!DebugLog::Enable()) return;
  logBodySb_.clear();
  for (const auto& section : body) {
    logBodySb_ += section.name;
    logBodySb_ += '=';
    if (section.kind == engine::MultipartPart::Kind::File) {
      logBodySb_ += "file[" + section.fileName + "]" + Format("len={0}", section.data.size());
    } else if (section.contentType == engine::kMultipartTextContentType) {
      logBodySb_ += engine::DecodeUtf8Lossy(section.data.data(), section.data.size());
    } else {
      // Other binary fields show at most ten bytes: a 12-byte field ends in " ... len=12".
      const std::size_t shown = std::min<std::size_t>(section.data.size(), 10);
      for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) logBodySb_ += ' ';
        logBodySb_ += Format("0x{0:X2}", section.data[i]);
      }
      if (section.data.size() > 10) logBodySb_ += " ...";
      logBodySb_ += Format(" len={0}", section.data.size());
    }
    logBodySb_ += " | ";
  }
  // Drops the separator after the last section. The size test keeps an empty form from
  // underflowing.
  if (logBodySb_.size() > 3) logBodySb_.resize(logBodySb_.size() - 3);
  DebugLog::Log(Format("POST #{0}: {1}", requestIndex_, logBodySb_));
}

// Only the first non-blank character decides: [1,2] becomes {"objectslist":[1,2]}, while an object
// or an empty body is returned unchanged.
std::string APIWrapper::WrapArrayBody(const std::string& body) {
  for (char c : body) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    if (c == '[') return "{\"objectslist\":" + body + "}";
    break;
  }
  return body;
}

namespace {

// Shared by the transport's callback and the waiting coroutine, so it lives until both have let go
// of it.
struct PendingExchange {
  bool done = false;
  engine::HttpResponse response;
};

engine::Task<engine::HttpResponse> AwaitExchange(std::shared_ptr<PendingExchange> pending) {
  if (!pending->done) {
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    std::function<bool()> predicate = [pending] { return pending->done; };
    auto wait = engine::WaitUntil(std::move(predicate));
    co_await std::move(wait);
  }
  co_return std::move(pending->response);
}

}  // namespace

engine::Task<engine::HttpResponse> APIWrapper::Exchange(engine::HttpRequest request) {
  // The server's replies are small records; a larger one is refused before it fills the memory.
  if (request.maxBodyBytes == 0) request.maxBodyBytes = kMaxReplyBytes;
  auto pending = std::make_shared<PendingExchange>();
  engine::IHttpTransport* transport = settings_.transport;
  if (transport == nullptr) {
    pending->response.outcome = engine::HttpOutcome::ConnectionError;
    pending->response.error = "no HTTP transport is configured";
    pending->done = true;
  } else {
    engine::HttpCallbacks callbacks;
    callbacks.onComplete = [pending](engine::HttpResponse response) {
      // The response is stored before done is set, because the waiter moves it out once it sees
      // the flag.
      pending->response = std::move(response);
      pending->done = true;
    };
    transport->Send(std::move(request), std::move(callbacks));
  }
  return AwaitExchange(std::move(pending));
}

std::optional<std::string> APIWrapper::ReadExchange(int number, const engine::HttpResponse& response,
                                                    ResponceCode* code) {
  // The time-out is set first so that the status cannot replace it; the status only fills a code
  // that is still NONE. A 404 reply thus gives code 404 and no text.
  if (response.outcome == engine::HttpOutcome::TimedOut) *code = ResponceCode::TIME_OUT;
  if (*code == ResponceCode::NONE) *code = static_cast<ResponceCode>(response.status);
  if (response.outcome == engine::HttpOutcome::Success) {
    std::string text = response.Text();
    DebugLog::Log(Format("<color=lime><<< #{0} {1}</color>", number, text));
    return text;
  }
  const bool noReply = response.outcome == engine::HttpOutcome::ConnectionError ||
                       response.outcome == engine::HttpOutcome::TimedOut ||
                       response.outcome == engine::HttpOutcome::Aborted;
  if (noReply) {
    DebugLog::Log(Format("<color=red><<< #{0} (NoInternet[{1}]) '{2}'</color>", number, "ConnectionError", response.error));
  } else {
    DebugLog::Log(Format("<color=red><<< #{0} ({1}) '{2}'</color>", number, ResponceCodeName(*code), response.error));
  }
  return std::nullopt;
}

}  // namespace game
