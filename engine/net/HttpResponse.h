#pragma once
// What the transport reports when an exchange ends, and how far a running one has got.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpRequest.h"

namespace engine {

enum class HttpOutcome {
  Success,              ///< a reply arrived with a status below 400 (or a file was read)
  ConnectionError,      ///< no reply: refused, unresolvable, TLS failure, missing local file, ...
  ProtocolError,        ///< a reply arrived with status 400 or more
  DataProcessingError,  ///< a reply arrived but its body could not be received in full or stored
  TimedOut,             ///< the request's time-out ran out before the exchange ended
  Aborted,              ///< the caller aborted the request
};

/// "Success", "ConnectionError", ... (for log lines).
std::string_view HttpOutcomeName(HttpOutcome outcome);

/// How far the body of a running exchange has got.
struct HttpProgress {
  float fraction = 0.0f;         ///< 0..1; stays 0 while the length is unknown, 1 once it succeeded
  std::uint64_t bytesReceived = 0;
  std::int64_t bytesExpected = -1;  ///< Content-Length of the reply, -1 when unknown
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::ConnectionError;
  /// HTTP status of the final reply (after redirects); 0 when none arrived and for file reads.
  int status = 0;
  /// Why it failed, in the transport's words; empty on success.
  std::string error;
  /// Header lines of the final reply; file reads report Content-Length and Last-Modified.
  HttpHeaders headers;
  /// Body bytes received (also when they went to a file).
  std::uint64_t bytesReceived = 0;
  /// The body when it was kept in memory; empty for HEAD and for downloads to a file.
  HttpBytes body;
  /// The file the body was stored in, when the request asked for one and it succeeded.
  std::string downloadPath;

  bool Succeeded() const { return outcome == HttpOutcome::Success; }
  /// The body decoded as UTF-8: a leading byte-order mark is dropped and every invalid sequence becomes
  /// U+FFFD, so the text is always valid UTF-8.
  std::string Text() const;
};

/// Decodes bytes as UTF-8 the way HttpResponse::Text does.
std::string DecodeUtf8Lossy(const std::uint8_t* data, std::size_t size);

}  // namespace engine
