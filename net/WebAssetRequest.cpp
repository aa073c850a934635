/*
 * Collects what a shared download needs before it is sent: address, method, headers, body, cache
 * and bundle options, and the callbacks for its outcome. Setters return the request so calls can
 * be chained. Because several callers may hold the same object, most options are locked once
 * active_ is set, while callbacks and cancellation tokens can still be added. Run takes the
 * loader's lifetime token and starts the routine that does the work.
 */
#include "net/WebAssetRequest.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "net/WebAssetLoader.h"

namespace game {

namespace {

// Parses url or throws std::invalid_argument with the parser's reason, so callers never hold a
// request with an unparsed address.
engine::Uri ParseAbsolute(const std::string& url) {
  std::string error;
  auto uri = engine::Uri::Parse(url, &error);
  if (!uri) throw std::invalid_argument("Invalid URI: " + error);
  return *uri;
}

}  // namespace

// The id is read from the shared counter first, but the counter moves on only after the URL has
// parsed, so a throwing constructor uses up no id. With ids_ at 5 the new request gets id 5 and
// the counter becomes 6.
WebAssetRequest::WebAssetRequest(std::string url, HttpMethod method)
    : id_(ids_), url_(std::move(url)), method_(method), parrentId_(0) {
  if (url_.empty()) throw std::invalid_argument("Value cannot be null. (Parameter 'url')");
  uri_ = ParseAbsolute(url_);
  ++ids_;
  // A request starts as its own parent, until SetParrentRequestId names another.
  parrentId_ = id_;
}

// Parsing comes first: if it throws, both the old text and the old URI stay in place and still
// match.
void WebAssetRequest::SetURL(const std::string& url) {
  uri_ = ParseAbsolute(url);
  url_ = url;
}

// The common guard of the option setters. While the request is active it logs the message and
// returns true; the setter then leaves its value alone but still returns the request, so a
// caller's chain goes on and can attach its callbacks.
bool WebAssetRequest::Refused(const char* message) const {
  if (!active_) return false;
  DebugLog::LogError(message);
  return true;
}

WebAssetRequest& WebAssetRequest::SetMethod(HttpMethod method) {
  if (!Refused("WebAssetRequest.SetMethod non-critical error: can't change method of sent request.")) method_ = method;
  return *this;
}

// Not guarded, so the parent can be set while the request is active.
WebAssetRequest& WebAssetRequest::SetParrentRequestId(std::uint32_t id) {
  parrentId_ = id;
  return *this;
}

WebAssetRequest& WebAssetRequest::SetHeader(std::string name, std::string value) {
  if (!Refused("WebAssetRequest.SetHeader non-critical error: can't change headers of sent request.")) {
    headers_.emplace_back(std::move(name), std::move(value));
  }
  return *this;
}

// Text and raw bytes replace each other: setting one clears the other, and both are marked
// PostBodyType::String.
WebAssetRequest& WebAssetRequest::Body(std::string text) {
  if (!Refused("WebAssetRequest.Body non-critical error: can't change body of sent request.")) {
    body_ = std::move(text);
    bodyBytes_.reset();
    postBodyType_ = PostBodyType::String;
  }
  return *this;
}

WebAssetRequest& WebAssetRequest::Body(std::vector<std::uint8_t> bytes) {
  if (!Refused("WebAssetRequest.Body non-critical error: can't change body of sent request.")) {
    bodyBytes_ = std::move(bytes);
    body_.reset();
    postBodyType_ = PostBodyType::String;
  }
  return *this;
}

// The sections have their own field; postBodyType_ records that they were the last kind given.
WebAssetRequest& WebAssetRequest::Body(FormSections sections) {
  if (!Refused("WebAssetRequest.Body non-critical error: can't change body of sent request.")) {
    bodyIMultipartFormSectionList_ = std::move(sections);
    postBodyType_ = PostBodyType::IMultipartFormSectionList;
  }
  return *this;
}

// The equal value is let through before the guard, so callers sharing a running request may repeat
// its time-out without an error in the log. With 30 set, another 30 passes quietly, while 60 on an
// active request is logged and 30 stays.
WebAssetRequest& WebAssetRequest::Timeout(int seconds) {
  if (seconds == requestTimeout_) return *this;
  if (!Refused("WebAssetRequest.Timeout non-critical error: can't change timeout for sent request.")) {
    requestTimeout_ = seconds;
  }
  return *this;
}

// The provider is called here, not at sending, so the cache path comes from the URL text held at
// this moment. A strategy other than None needs a provider, otherwise this throws.
WebAssetRequest& WebAssetRequest::Caching(CachingStrategy strategy, CachePathProvider cachePathProvider) {
  if (Refused("WebAssetRequest.Caching non-critical error: can't caching strategy for sent request.")) return *this;
  cachePathGenerator_ = std::move(cachePathProvider);
  cacheStrategy_ = strategy;
  // None needs no path, so a null provider is accepted with it.
  if (strategy == CachingStrategy::None) return *this;
  if (!cachePathGenerator_) throw std::invalid_argument("Value cannot be null. (Parameter 'cachePathProvider')");
  // The text as the caller wrote it, so a URL that climbs with dot segments is seen (and refused)
  // before any normalisation has removed them.
  cachePath_ = cachePathGenerator_(url_);
  if (cachePath_.empty()) {
    // The provider refused the URL (it would leave the cache folder or hit the game's own files):
    // download as usual and keep no copy.
    DebugLog::LogError("WebAssetRequest.Caching: no safe cache path for " + url_ + "; the download is not cached.");
    cacheStrategy_ = CachingStrategy::None;
  }
  return *this;
}

// Version, hash and checksum change together or not at all, so a refused call cannot leave a mixed
// set.
WebAssetRequest& WebAssetRequest::Version(std::uint32_t bundleVersion, engine::Hash128 bundleHash128, std::uint32_t bundleCrc) {
  if (!Refused("WebAssetRequest.Version non-critical error: can't set asset bundle crc & version for sent request.")) {
    version_ = bundleVersion;
    hash128_ = bundleHash128;
    crc_ = bundleCrc;
  }
  return *this;
}

WebAssetRequest& WebAssetRequest::AssetType(WebAssetContentType contentType) {
  if (!Refused("WebAssetRequest.ContentType non-critical error: can't change asset type for sent request.")) {
    contentType_ = contentType;
  }
  return *this;
}

WebAssetRequest& WebAssetRequest::AudioClipType(int audioType) {
  if (!Refused("WebAssetRequest.AudioClipType non-critical error: can't change audio clip type for sent request.")) {
    audioType_ = audioType;
  }
  return *this;
}

// Replaces the earlier check instead of adding to it, so callers sharing the request share the
// last check set.
WebAssetRequest& WebAssetRequest::CheckBody(BodyCheck check) {
  if (!Refused("WebAssetRequest.CheckBody non-critical error: can't change the body check of sent request.")) {
    checkBody_ = std::move(check);
  }
  return *this;
}

// Tokens add up, one or more per caller, and are accepted while the request is active.
WebAssetRequest& WebAssetRequest::CancellationToken(engine::CancellationToken token) {
  cancellationTokens_.push_back(std::move(token));
  return *this;
}

// A caller joining an active request has missed the start, so its callback runs at once, inside
// this call; otherwise it waits in the list.
WebAssetRequest& WebAssetRequest::OnStart(std::function<void()> callback) {
  if (active_) {
    if (callback) callback();
  } else {
    actionOnStart_.Add(std::move(callback));
  }
  return *this;
}
// Like the other outcome callbacks below, it is added to those already there and is not guarded,
// so a caller that joins during the transfer can still register.
WebAssetRequest& WebAssetRequest::OnSuccess(std::function<void(const WebTransfer*)> callback) {
  actionOnSuccess_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnBytesReceived(std::function<void(const std::vector<std::uint8_t>&)> callback) {
  actionOnBytesReceived_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnTextReceived(std::function<void(const std::string&)> callback) {
  actionOnTextReceived_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnTextureReceived(std::function<void(std::shared_ptr<engine::Texture>)> callback) {
  actionOnTextureReceived_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnAssetBundleReceived(std::function<void(std::shared_ptr<engine::AssetBundle>)> callback) {
  actionOnAssetBundleReceived_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnAudioClipReceived(
    std::function<void(std::shared_ptr<const engine::AudioClip>)> callback) {
  actionOnAudioClipReceived_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnDownloadingProgress(std::function<void(float)> callback) {
  actionOnDownloadingProgress_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnError(std::function<void(const WebTransfer*)> callback) {
  actionOnRequestError_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnCompleted(std::function<void()> callback) {
  actionOnCompleted_.Add(std::move(callback));
  return *this;
}
// An empty routine is dropped here, so it never enters the list.
WebAssetRequest& WebAssetRequest::AfterError(AfterErrorRoutine routine) {
  if (routine) afterError_.push_back(std::move(routine));
  return *this;
}
WebAssetRequest& WebAssetRequest::AfterSuccess(AfterSuccessFactory factory) {
  if (factory) afterSuccess_.push_back(std::move(factory));
  return *this;
}
// The inner callbacks have lists of their own, apart from those filled by OnCompleted and
// OnSuccess.
WebAssetRequest& WebAssetRequest::OnRequestCompleted_Inner(std::function<void(const WebTransfer*)> callback) {
  actionOnRequestCompletedInner_.Add(std::move(callback));
  return *this;
}
WebAssetRequest& WebAssetRequest::OnRequestSuccess_Inner(std::function<void(const WebTransfer*)> callback) {
  actionOnRequestSuccessInner_.Add(std::move(callback));
  return *this;
}
// Copies the factories behind those already registered, keeping their order; the caller's vector
// is unchanged.
WebAssetRequest& WebAssetRequest::AfterSuccess_Inner(const std::vector<AfterSuccessFactory>& factories) {
  for (const auto& factory : factories) afterSuccess_.push_back(factory);
  return *this;
}

// The token is stored before Routine() is called, so it is in place when the routine begins.
// Fetching it may create the loader's scene object; if that object was already destroyed, the
// token comes back cancelled.
void WebAssetRequest::Run() {
  // Runs on by itself; an error escaping a callback ends the chain and is written to the platform log.
  routineToken_ = WebAssetLoader::RoutineToken();
  Routine().Forget();
}

}  // namespace game
