#pragma once
// HTTP over libcurl's multi interface, advanced only by Pump(): no worker thread, no blocking call, so
// every callback runs on the thread that pumps (the main thread). file:// URLs go through the same path,
// which lets cache reads look like any other request. Server certificates are always verified.
//
// Destroying the transport with requests in flight drops them: their transfers stop, their temporary
// download files are removed and none of their callbacks runs (at shutdown the receivers may be gone).

#include <memory>
#include <string>

#include "engine/net/IHttpTransport.h"

namespace engine {

class CurlTransport final : public IHttpTransport {
 public:
  struct Options {
    /// PEM file of trusted certificate authorities; empty uses libcurl's built-in store. Platforms
    /// without a system store (Android) ship a bundle and set this. Verification is never turned off.
    std::string caBundlePath;
    /// Sent as User-Agent unless a request sets its own.
    std::string userAgent = "dollsalon";
    /// Redirects followed (http and https only; a redirect to file:// is refused).
    long maxRedirects = 10;
  };

  CurlTransport();
  explicit CurlTransport(Options options);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  HttpRequestId Send(HttpRequest request, HttpCallbacks callbacks) override;
  bool Abort(HttpRequestId id) override;
  void Pump() override;
  std::size_t ActiveCount() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
