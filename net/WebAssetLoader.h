#pragma once
// The one facility through which the game downloads its content (configs, images, videos, bundles).
// It hands out shared requests: callers that ask for the same URL text and method while a request is
// in flight get the same object and receive the results of one transfer. The game-server client has its
// own call frame and does not come through here.
//
// The loader is a scene singleton: its object hosts the routines started with Run, which end when that
// object is destroyed. The table of shared requests and the settings are class-wide.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetContext.h"
#include "engine/async/CancellationToken.h"
#include "engine/net/IHttpTransport.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/DebugLog.h"
#include "net/WebAssetRequest.h"

namespace engine {
class BundleDownloadCache;
}

namespace game {

class WebAssetRequestBatch;

/// What the loader works with; set once at start (tests set their own).
/// What one reply may cost: its size by kind, and how slow a content transfer may get before it counts
/// as stalled. A reply past its size, or a stalled transfer, fails like any other failed download.
struct WebAssetReplyLimits {
  /// Configs, texts and other plain replies.
  std::uint64_t textBytes = 8u << 20;
  std::uint64_t pictureBytes = 32u << 20;
  std::uint64_t soundBytes = 64u << 20;
  /// Bundles and files streamed into the cache.
  std::uint64_t bundleBytes = 256u << 20;
  /// Content transfers (everything but the game server's calls) slower than this for this long fail.
  long lowSpeedBytesPerSecond = 1024;
  long lowSpeedSeconds = 20;
  /// The whole-transfer time-out of pictures, sounds, bundles and cached files that set none.
  int contentTimeoutSeconds = 300;

  std::uint64_t BytesFor(WebAssetContentType type) const;
};

struct WebAssetLoaderSettings {
  /// Pumped by the frame loop; must outlive every request.
  engine::IHttpTransport* transport = nullptr;
  /// The device's temporary-cache folder, for the temporary files of streamed downloads.
  std::string temporaryCacheFolder;
  /// The scene and registries downloaded bundles are loaded with (borrowed).
  engine::AssetContext bundleContext;
  /// Keeps downloaded bundles by version; null downloads every bundle every time.
  engine::BundleDownloadCache* bundleCache = nullptr;
  WebAssetReplyLimits limits;
};

class WebAssetLoader : public AbstractMonoSingleton<WebAssetLoader> {
  GAME_LOGS_DISABLED();

 public:
  using Settings = WebAssetLoaderSettings;

  static void Configure(Settings settings);
  static const Settings& CurrentSettings() { return settings_; }

  /// The shared request for (url, method). Throws std::invalid_argument for a blank url.
  static WebAssetRequest::Ptr Request(const std::string& url, HttpMethod method);
  static WebAssetRequest::Ptr Request(const engine::Uri& uri) { return Request(uri.AbsoluteUri(), HttpMethod::Get); }
  static WebAssetRequest::Ptr Get(const std::string& url) { return Request(url, HttpMethod::Get); }
  static WebAssetRequest::Ptr Head(const std::string& url) { return Request(url, HttpMethod::Head); }
  static WebAssetRequest::Ptr Post(const std::string& url, std::string body);
  static WebAssetRequest::Ptr Post(const std::string& url, std::vector<std::uint8_t> body);
  static WebAssetRequest::Ptr Post(const std::string& url, WebAssetRequest::FormSections body);
  static WebAssetRequest::Ptr Put(const std::string& url, std::vector<std::uint8_t> body);
  static WebAssetRequest::Ptr Put(const std::string& url, std::string body);
  /// A batch running at most maxActive requests at once; 0 throws std::invalid_argument.
  static WebAssetRequestBatch Batch(std::uint32_t maxActive);

  /// The request held for the key, or null.
  static WebAssetRequest::Ptr Find(const std::string& url, HttpMethod method);
  /// Drops the key's entry if there is one (a request completing under that key).
  static void Remove(const std::string& url, HttpMethod method);
  static std::size_t TaskCount() { return taskList_.size(); }
  /// The token routines started on the loader's object wait on: cancelled when the object is destroyed.
  static engine::CancellationToken RoutineToken();
  /// Forgets every entry and the singleton's state (tests that start over).
  static void ResetForTests();

 private:
  static inline Settings settings_;
  static inline std::unordered_map<RequestKey, WebAssetRequest::Ptr, RequestKeyHash> taskList_;
};

}  // namespace game
