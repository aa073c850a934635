/*
 * Carries one web asset request from its source to a decoded result. Send chooses among a local
 * file, the bundle cache and the HTTP transport; file and transport replies both end in Finish,
 * which stores the reply, decodes it and only then marks the transfer done. A bundle found in the
 * cache skips Finish and fills in the result itself. The reply's outcome and the decoding result
 * are kept apart, and Failed combines them. The object must be owned by a shared_ptr before Send,
 * because the transport callbacks find it through a weak pointer.
 */
#include "net/WebTransfer.h"

#include <utility>

#include "engine/assets/BundleDownloadCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/Uri.h"
#include "engine/platform/Compression.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

WebTransfer::WebTransfer(engine::HttpRequest request, Decoding decoding)
    : request_(std::move(request)), decoding_(std::move(decoding)) {}

WebTransfer::~WebTransfer() {
  // A transfer dropped while running must not call back into freed memory, and its bytes are unwanted.
  if (!done_ && transport_ != nullptr && id_ != 0) transport_->Abort(id_);
}

void WebTransfer::Send(engine::IHttpTransport* transport) {
  auto uri = engine::Uri::Parse(request_.url);
  if (uri && uri->IsFile()) {
    // From here on the URL is a plain path: ReadLocalFile opens it as such, and Url() returns it
    // in this form.
    request_.url = uri->LocalPath();
    ReadLocalFile();
    return;
  }
  // Tried before the transport is checked, so a cached bundle loads even when there is no
  // transport.
  if (decoding_.contentType == WebAssetContentType::AssetBundle && LoadCachedBundle()) return;
  if (transport == nullptr) {
    engine::HttpResponse response;
    response.outcome = engine::HttpOutcome::ConnectionError;
    response.error = "no HTTP transport is configured";
    Finish(std::move(response));
    return;
  }
  transport_ = transport;
  // With a weak pointer a pending request does not keep the transfer alive, and a callback
  // arriving after its destruction does nothing.
  std::weak_ptr<WebTransfer> weak = weak_from_this();
  engine::HttpCallbacks callbacks;
  callbacks.onProgress = [weak](const engine::HttpProgress& progress) {
    if (auto self = weak.lock()) self->progress_ = progress.fraction;
  };
  callbacks.onComplete = [weak](engine::HttpResponse response) {
    if (auto self = weak.lock()) self->Finish(std::move(response));
  };
  // The request is passed without being moved from, since decoding and the bundle cache still need
  // its URL.
  id_ = transport->Send(request_, std::move(callbacks));
}

void WebTransfer::Abort() {
  // done_ is left alone: Finish sets it when the transport delivers the aborted reply. File reads
  // and cached bundles never set transport_, so there is nothing to stop for them.
  if (!done_ && transport_ != nullptr && id_ != 0) transport_->Abort(id_);
}

void WebTransfer::ReadLocalFile() {
  engine::HttpResponse response;
  const std::string& path = request_.url;
  if (!engine::Files::Exists(path)) {
    response.outcome = engine::HttpOutcome::ConnectionError;
    response.error = "Cannot open file: " + path;
    Finish(std::move(response));
    return;
  }
  const auto length = engine::Files::Length(path).value_or(0);
  // Size and date are given as headers, as a server would, so a HEAD on a file can be compared
  // with one on a URL. A 2048-byte file gives Content-Length "2048" even though a HEAD leaves the
  // body empty and bytesReceived 0.
  response.headers.Add("Content-Length", std::to_string(length));
  if (auto written = engine::Files::LastWriteTimeUtc(path)) {
    response.headers.Add("Last-Modified", engine::FormatHttpDate(*written));
  }
  if (request_.method != engine::HttpMethod::Head) {
    std::string error;
    auto bytes = engine::Files::ReadAllBytes(path, &error);
    if (!bytes) {
      response.outcome = engine::HttpOutcome::ConnectionError;
      response.error = "Cannot read file: " + error;
      Finish(std::move(response));
      return;
    }
    response.body = std::move(*bytes);
  }
  response.bytesReceived = response.body.size();
  response.outcome = engine::HttpOutcome::Success;
  Finish(std::move(response));
}

void WebTransfer::Finish(engine::HttpResponse response) {
  response_ = std::move(response);
  // Copied before Decode, which may replace it with its own message.
  error_ = response_.error;
  if (response_.Succeeded()) {
    progress_ = 1.0f;
    Decode();
  }
  // Set last, so whoever sees IsDone() also sees the decoded object or the decoding error.
  done_ = true;
}

void WebTransfer::Decode() {
  // A HEAD reply has no body, and decoding nothing as a texture or clip would fail the transfer.
  // This tests the method in the decoding settings, which must agree with the one in the request.
  if (decoding_.method == HttpMethod::Head) return;
  const std::vector<std::uint8_t>& body = response_.body;
  std::string error;
  switch (decoding_.contentType) {
    case WebAssetContentType::Texture:
      texture_ = engine::Texture::FromImage(body, &error);
      if (!texture_) {
        decodeFailed_ = true;
        error_ = "Failed to decode texture: " + error;
      }
      break;
    case WebAssetContentType::AudioClip: {
      auto uri = engine::Uri::Parse(request_.url);
      // The clip is named by the unescaped last URL segment, so "my%20song.ogg" becomes "my
      // song.ogg"; a URL that does not parse is used whole.
      auto result = engine::AudioClip::Decode(uri ? engine::Uri::Unescape(uri->LastSegment()) : request_.url, body);
      clip_ = result.clip;
      if (!clip_) {
        decodeFailed_ = true;
        error_ = "Failed to decode audio clip: " + result.error;
      }
      break;
    }
    case WebAssetContentType::AssetBundle:
      DecodeBundle();
      break;
    case WebAssetContentType::Default:
      if (decoding_.checkBody) {
        if (std::string reason = decoding_.checkBody(body); !reason.empty()) {
          decodeFailed_ = true;
          error_ = "Unusable reply: " + reason;
        }
      }
      break;
    case WebAssetContentType::PreCacheFile:
      break;
  }
}

// A valid hash wins over the version. With no hash, version 7 becomes the key {0, 7}, and version
// 0 gives no key, which turns off both loading from and storing in the cache.
std::optional<engine::Hash128> WebTransfer::BundleCacheKey() const {
  if (decoding_.bundleCache == nullptr) return std::nullopt;
  if (decoding_.bundleHash.IsValid()) return decoding_.bundleHash;
  if (decoding_.bundleVersion == 0) return std::nullopt;
  // A plain version number is kept as the hash 00..0<version>: the cache knows only hashes.
  return engine::Hash128{0, decoding_.bundleVersion};
}

bool WebTransfer::LoadCachedBundle() {
  const auto key = BundleCacheKey();
  if (!key) return false;
  const std::string name = engine::BundleDownloadCache::NameFromUrl(request_.url);
  if (!decoding_.bundleCache->IsCached(name, *key)) return false;
  std::string error;
  auto bytes = decoding_.bundleCache->Load(name, *key, &error);
  if (!bytes) {
    DebugLog::LogWarning(Format("WebTransfer: cached bundle {0} {1} unreadable, downloading it: {2}", name,
                                key->ToString(), error));
    return false;
  }
  // Taken now because the bytes are moved into the loader next. The body stays empty for a cached
  // bundle, so this size is all that BytesReceived() has to report.
  const size_t cachedBytes = bytes->size();
  auto loaded = engine::AssetBundle::LoadFromMemory(std::move(*bytes), decoding_.bundleContext);
  if (!loaded) {
    // A damaged copy is replaced by the download that follows.
    DebugLog::LogWarning(Format("WebTransfer: cached bundle {0} {1} does not load, downloading it: {2}", name,
                                key->ToString(), loaded.error));
    return false;
  }
  // Members change only after loading has succeeded, so each earlier return leaves the transfer
  // ready for the normal download.
  bundle_ = std::move(loaded.bundle);
  bundleFromCache_ = true;
  response_.outcome = engine::HttpOutcome::Success;
  response_.bytesReceived = cachedBytes;
  progress_ = 1.0f;
  done_ = true;
  return true;
}

void WebTransfer::DecodeBundle() {
  const std::vector<std::uint8_t>& body = response_.body;
  // A crc of 0 turns the check off. On a mismatch the bundle is neither loaded nor stored.
  if (decoding_.bundleCrc != 0 && engine::Compression::Crc32(body) != decoding_.bundleCrc) {
    decodeFailed_ = true;
    error_ = "Failed to load content bundle: CRC mismatch";
    return;
  }
  auto loaded = engine::AssetBundle::LoadFromMemory(body, decoding_.bundleContext);
  if (!loaded) {
    decodeFailed_ = true;
    error_ = "Failed to load content bundle: " + loaded.error;
    return;
  }
  bundle_ = std::move(loaded.bundle);
  // Storing comes after loading, so bytes that do not load never enter the cache.
  if (const auto key = BundleCacheKey()) {
    const std::string name = engine::BundleDownloadCache::NameFromUrl(request_.url);
    if (auto status = decoding_.bundleCache->Store(name, *key, body); !status) {
      // The bundle is loaded all the same; the next run downloads it again.
      DebugLog::LogWarning("WebTransfer: bundle " + name + " not kept: " + status.Message());
    }
  }
}

// A reply can succeed and still hold a body that does not decode; its outcome stays Success, so
// both parts must be asked.
bool WebTransfer::Failed() const { return !response_.Succeeded() || decodeFailed_; }

bool WebTransfer::IsConnectionError() const {
  switch (response_.outcome) {
    case engine::HttpOutcome::ConnectionError:
    case engine::HttpOutcome::TimedOut:
    case engine::HttpOutcome::Aborted:
      return true;
    // An error status lands here because the server did answer, and so does a decoding failure.
    default:
      return false;
  }
}

}  // namespace game
