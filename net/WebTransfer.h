#pragma once
// One exchange of a web asset request: sent through the engine's HTTP transport, or, for a file URI,
// read straight from the device's storage (that is how cache reads look like any other transfer). On
// completion the body is decoded into the kind the request asked for; a body that does not decode makes
// the transfer fail, so nobody receives an empty texture, clip or bundle and nothing broken is cached.
// Bundles go through the versioned bundle cache when one is configured: a version already on the device
// is loaded from there without a transfer, and a downloaded one is kept only once it has loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/IHttpTransport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetContext.h"
#include "engine/assets/Hash128.h"
#include "net/WebAssetTypes.h"

namespace engine {
class Texture;
class AudioClip;
class BundleDownloadCache;
}  // namespace engine

namespace game {

class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
 public:
  struct Decoding {
    WebAssetContentType contentType = WebAssetContentType::Default;
    HttpMethod method = HttpMethod::Get;
    /// The bundle's identity: cached by hash when it is valid, else by version; version 0 without
    /// a hash is not cached. A crc other than 0 must match the downloaded bytes.
    std::uint32_t bundleVersion = 0;
    engine::Hash128 bundleHash;
    std::uint32_t bundleCrc = 0;
    engine::AssetContext bundleContext;
    /// Null: bundles are always downloaded and kept nowhere.
    engine::BundleDownloadCache* bundleCache = nullptr;
    /// Plain replies (bytes and text): what the body must be, as the reason it is not ("" when it is).
    /// A body that fails it fails the transfer, so it is neither delivered nor cached.
    std::function<std::string(const std::vector<std::uint8_t>&)> checkBody;
  };

  WebTransfer(engine::HttpRequest request, Decoding decoding);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  /// Starts the exchange; a file URI is read at once and is done when this returns.
  void Send(engine::IHttpTransport* transport);
  /// Stops a running exchange; it completes as aborted on the next pump.
  void Abort();

  bool IsDone() const { return done_; }
  /// Download fraction 0..1 as the transport reports it.
  float Progress() const { return progress_; }
  /// Failed: no reply, an error status, a time-out, an abort, a body not received in full, or a body
  /// that did not decode as the requested kind.
  bool Failed() const;
  /// No reply at all (refused, unreachable, timed out, aborted).
  bool IsConnectionError() const;
  bool IsProtocolError() const { return response_.outcome == engine::HttpOutcome::ProtocolError; }
  /// Why it failed, in the transport's or the decoder's words; empty on success.
  const std::string& Error() const { return error_; }
  /// HTTP status; 0 for file reads and when no reply arrived.
  int Status() const { return response_.status; }
  const engine::HttpResponse& Response() const { return response_; }
  std::optional<std::string_view> Header(std::string_view name) const { return response_.headers.Find(name); }
  std::uint64_t BytesReceived() const { return response_.bytesReceived; }
  const std::vector<std::uint8_t>& Bytes() const { return response_.body; }
  std::string Text() const { return response_.Text(); }
  const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
  const std::shared_ptr<const engine::AudioClip>& AudioClip() const { return clip_; }
  /// Shared by every receiver; the bundle lives while any of them holds it.
  const std::shared_ptr<engine::AssetBundle>& Bundle() const { return bundle_; }
  /// True when the bundle came from the bundle cache instead of the network.
  bool BundleFromCache() const { return bundleFromCache_; }
  const std::string& Url() const { return request_.url; }

 private:
  void ReadLocalFile();
  void Finish(engine::HttpResponse response);
  void Decode();
  void DecodeBundle();
  /// Loads the bundle version from the bundle cache; false (and nothing changed) when it is not there
  /// or no longer loads.
  bool LoadCachedBundle();
  /// The version the bundle cache keeps this bundle under; nothing when it is not to be cached.
  std::optional<engine::Hash128> BundleCacheKey() const;

  engine::HttpRequest request_;
  Decoding decoding_;
  engine::IHttpTransport* transport_ = nullptr;
  engine::HttpRequestId id_ = 0;
  bool done_ = false;
  bool decodeFailed_ = false;
  bool bundleFromCache_ = false;
  float progress_ = 0.0f;
  engine::HttpResponse response_;
  std::string error_;
  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<const engine::AudioClip> clip_;
  std::shared_ptr<engine::AssetBundle> bundle_;
};

}  // namespace game
