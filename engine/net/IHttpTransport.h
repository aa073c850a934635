#pragma once
// The game's view of HTTP: send a described request, learn how it went through callbacks. Every callback
// runs inside Pump(), which the frame loop calls once per frame on the main thread, so game code never
// sees another thread and never gets a callback from inside Send or Abort.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

/// Identifies one sent request; never 0, never reused by the same transport.
using HttpRequestId = std::uint32_t;

struct HttpCallbacks {
  /// Called when the download fraction changes (only on change); the last call of a success is 1.
  std::function<void(const HttpProgress&)> onProgress;
  /// Called exactly once per request, after its last progress call.
  std::function<void(HttpResponse)> onComplete;
};

class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;

  /// Starts the request. Problems found at once (a malformed URL, an unwritable download path) are
  /// reported through onComplete on the next Pump like any failure.
  virtual HttpRequestId Send(HttpRequest request, HttpCallbacks callbacks) = 0;
  /// Stops a request whose completion has not been reported yet; it completes as Aborted on the next
  /// Pump. Returns false (and changes nothing) for an unknown or already finished request.
  virtual bool Abort(HttpRequestId id) = 0;
  /// Advances every exchange without blocking and runs the callbacks that are due. Callbacks may Send
  /// and Abort; what they start is first advanced by the next Pump.
  virtual void Pump() = 0;
  /// Requests sent whose completion has not been reported yet.
  virtual std::size_t ActiveCount() const = 0;
};

}  // namespace engine
