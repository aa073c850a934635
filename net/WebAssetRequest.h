#pragma once
// One fluent web request: a caller configures it with chained setters, registers callbacks and starts
// it. Requests for the same URL text and method are shared while in flight (WebAssetLoader::Request),
// so every caller's callbacks run from one transfer, in the order they were added:
//   start; progress; on success: success, bytes, text / texture / bundle / clip, completed, a last
//   progress of 1, the after-success routines; on failure: error, completed, the after-error routines.
// Setters that would change a transfer already sent are refused with a log line while it is active.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Hash128.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Uri.h"
#include "foundation/helpers/DebugLog.h"
#include "net/CallbackList.h"
#include "net/WebAssetTypes.h"
#include "net/WebTransfer.h"

namespace engine {
class Texture;
class AudioClip;
}  // namespace engine

namespace game {

class WebAssetRequest : public std::enable_shared_from_this<WebAssetRequest> {
  GAME_LOGS_DISABLED();

 public:
  using Ptr = std::shared_ptr<WebAssetRequest>;
  /// A step sequence run after a failed transfer.
  using AfterErrorRoutine = std::function<engine::Task<void>()>;
  /// Makes the step sequence run after a successful transfer (the transfer may be absent).
  using AfterSuccessFactory = std::function<engine::Task<void>(const WebTransfer*)>;
  /// Maps the request's absolute URL to its cache file; an empty result means "do not cache".
  using CachePathProvider = std::function<std::string(const std::string&)>;
  using FormSections = std::vector<engine::MultipartPart>;
  /// What a plain reply's body must be: the reason it is not, "" when it is.
  using BodyCheck = std::function<std::string(const std::vector<std::uint8_t>&)>;

  enum class PostBodyType { String = 0, IMultipartFormSectionList = 1 };

  /// Throws std::invalid_argument for an empty url and for one that is not an absolute URI.
  WebAssetRequest(std::string url, HttpMethod method);
  static Ptr Create(std::string url, HttpMethod method) { return std::make_shared<WebAssetRequest>(std::move(url), method); }

  /// The next id a request will get; counts for the life of the process.
  static std::uint32_t NextId() { return ids_; }

  // --- configuration (each returns the request) ---
  WebAssetRequest& SetMethod(HttpMethod method);
  WebAssetRequest& SetParrentRequestId(std::uint32_t id);
  WebAssetRequest& SetHeader(std::string name, std::string value);
  WebAssetRequest& Body(std::string text);
  /// Binary bodies are sent as the bytes they are.
  WebAssetRequest& Body(std::vector<std::uint8_t> bytes);
  WebAssetRequest& Body(FormSections sections);
  WebAssetRequest& Timeout(int seconds);
  WebAssetRequest& Caching(CachingStrategy strategy, CachePathProvider cachePathProvider);
  WebAssetRequest& Version(std::uint32_t bundleVersion, engine::Hash128 bundleHash128, std::uint32_t bundleCrc);
  WebAssetRequest& AssetType(WebAssetContentType contentType);
  WebAssetRequest& AudioClipType(int audioType);
  /// A body that fails the check fails the request (the network's and the file copy's alike): it is not
  /// delivered, not cached, and a strategy with a copy falls back on it.
  WebAssetRequest& CheckBody(BodyCheck check);
  /// Adds one caller's token. The transfer is stopped only when every caller gave one and all of
  /// them are cancelled: a caller that gave none keeps the shared transfer alive.
  WebAssetRequest& CancellationToken(engine::CancellationToken token);
  /// Counts one more caller of this shared request (WebAssetLoader::Request does).
  void AddCaller() { ++callers_; }
  int Callers() const { return callers_; }

  // --- callbacks (never refused) ---
  WebAssetRequest& OnStart(std::function<void()> callback);
  WebAssetRequest& OnSuccess(std::function<void(const WebTransfer*)> callback);
  WebAssetRequest& OnBytesReceived(std::function<void(const std::vector<std::uint8_t>&)> callback);
  WebAssetRequest& OnTextReceived(std::function<void(const std::string&)> callback);
  /// Each receiver gets its own reference; the texture lives while any of them holds it.
  WebAssetRequest& OnTextureReceived(std::function<void(std::shared_ptr<engine::Texture>)> callback);
  WebAssetRequest& OnAssetBundleReceived(std::function<void(std::shared_ptr<engine::AssetBundle>)> callback);
  WebAssetRequest& OnAudioClipReceived(std::function<void(std::shared_ptr<const engine::AudioClip>)> callback);
  WebAssetRequest& OnDownloadingProgress(std::function<void(float)> callback);
  WebAssetRequest& OnError(std::function<void(const WebTransfer*)> callback);
  WebAssetRequest& OnCompleted(std::function<void()> callback);
  WebAssetRequest& AfterError(AfterErrorRoutine routine);
  WebAssetRequest& AfterSuccess(AfterSuccessFactory factory);
  WebAssetRequest& OnRequestCompleted_Inner(std::function<void(const WebTransfer*)> callback);
  WebAssetRequest& OnRequestSuccess_Inner(std::function<void(const WebTransfer*)> callback);
  WebAssetRequest& AfterSuccess_Inner(const std::vector<AfterSuccessFactory>& factories);

  // --- starting ---
  /// The request's routine; it starts running at once and may be awaited.
  engine::Task<void> Routine();
  /// Starts the routine on the loader's scene object and lets it run on; callers learn the outcome
  /// through their callbacks. Destroying that object ends the routine at its next frame wait, aborting
  /// its transfer, with no further callback.
  void Run();
  /// Ties this request's routine (and its sub-requests) to a host's lifetime token.
  void SetRoutineToken(engine::CancellationToken token) { routineToken_ = std::move(token); }
  const engine::CancellationToken& RoutineToken() const { return routineToken_; }

  // --- state ---
  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  std::uint32_t Id() const { return id_; }
  std::uint32_t ParrentId() const { return parrentId_; }
  const std::string& Url() const { return url_; }
  /// The absolute form of the URI: what a transfer is sent to.
  std::string URL() const { return uri_.AbsoluteUri(); }
  void SetURL(const std::string& url);
  HttpMethod Method() const { return method_; }
  WebAssetContentType ContentType() const { return contentType_; }
  CachingStrategy CacheStrategy() const { return cacheStrategy_; }
  void SetCacheStrategy(CachingStrategy strategy) { cacheStrategy_ = strategy; }
  const CachePathProvider& CachePathGenerator() const { return cachePathGenerator_; }
  const std::string& CachePath() const { return cachePath_; }
  int RequestTimeout() const { return requestTimeout_; }
  bool RequestFromCacheFlag() const { return requestFromCache_; }
  const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }
  PostBodyType GetPostBodyType() const { return postBodyType_; }

  // --- the file cache (used by the routine) ---
  Ptr RequestFromCache();
  Ptr RequestFromRemote(HttpMethod method);
  engine::Task<void> CompareWithLocal(const WebTransfer* remote);
  void SaveToCache(const WebTransfer* transfer);
  void ClearTmp(const WebTransfer* transfer);
  std::string GetTmpPath() const;

  // --- internal raisers ---
  void RaiseOnStart() { actionOnStart_.Raise(); }
  void RaiseOnRequestCompleted(const WebTransfer* t) { actionOnRequestCompletedInner_.Raise(t); }
  void RaiseOnRequestSuccess(const WebTransfer* t) { actionOnRequestSuccessInner_.Raise(t); }
  void RaiseOnError(const WebTransfer* t) { actionOnRequestError_.Raise(t); }
  void RaiseOnSuccess(const WebTransfer* t) { actionOnSuccess_.Raise(t); }
  void RaiseSuccessEvents(const WebTransfer* transfer);
  /// Leaves the table of shared requests, then raises the completion callbacks.
  void RaiseOnCompleted();

 private:
  engine::Task<void> DownloadImplementation();
  engine::Task<void> ExecuteRequest();
  engine::Task<void> RunCachingStrategy();
  engine::Task<void> RunLocalFirst();
  engine::Task<void> RunRemoteFirst();
  engine::Task<void> RunNewerFirst();
  void CompleteRequest(const WebTransfer* transfer);
  bool AllTokensCanceled() const;
  bool Refused(const char* message) const;
  engine::HttpRequest BuildTransferRequest() const;

  static inline std::uint32_t ids_ = 0;

  bool active_ = false;
  std::uint32_t id_;
  std::string url_;
  engine::Uri uri_;
  HttpMethod method_;
  PostBodyType postBodyType_ = PostBodyType::String;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::optional<std::string> body_;
  std::optional<std::vector<std::uint8_t>> bodyBytes_;
  FormSections bodyIMultipartFormSectionList_;
  int requestTimeout_ = 0;
  bool requestFromCache_ = false;
  std::string cachePath_;
  CachePathProvider cachePathGenerator_;
  CachingStrategy cacheStrategy_ = CachingStrategy::None;
  WebAssetContentType contentType_ = WebAssetContentType::Default;
  int audioType_ = 0;
  BodyCheck checkBody_;
  std::uint32_t crc_ = 0;
  std::uint32_t version_ = 0;
  engine::Hash128 hash128_;
  std::uint32_t parrentId_;
  std::vector<AfterErrorRoutine> afterError_;
  std::vector<AfterSuccessFactory> afterSuccess_;
  std::vector<engine::CancellationToken> cancellationTokens_;
  engine::CancellationToken routineToken_;
  int callers_ = 0;

  CallbackList<> actionOnStart_;
  CallbackList<const WebTransfer*> actionOnSuccess_;
  CallbackList<const std::vector<std::uint8_t>&> actionOnBytesReceived_;
  CallbackList<const std::string&> actionOnTextReceived_;
  CallbackList<std::shared_ptr<engine::Texture>> actionOnTextureReceived_;
  CallbackList<std::shared_ptr<engine::AssetBundle>> actionOnAssetBundleReceived_;
  CallbackList<std::shared_ptr<const engine::AudioClip>> actionOnAudioClipReceived_;
  CallbackList<float> actionOnDownloadingProgress_;
  CallbackList<const WebTransfer*> actionOnRequestError_;
  CallbackList<const WebTransfer*> actionOnRequestCompletedInner_;
  CallbackList<const WebTransfer*> actionOnRequestSuccessInner_;
  CallbackList<> actionOnCompleted_;
};

}  // namespace game
