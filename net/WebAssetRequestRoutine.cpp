// The request's routine: the direct transfer, its completion step and the order of the callbacks.

#include <stdexcept>

#include <functional>

#include "engine/async/FrameWait.h"
#include "engine/platform/Files.h"
#include "foundation/helpers/CsFormat.h"
#include "net/WebAssetLoader.h"
#include "net/WebAssetRequest.h"

namespace game {

// Runs one request from start to last callback. Routine chooses between a direct transfer and the
// caching strategies; the direct path goes through DownloadImplementation, which lets one transfer
// run at a time, to ExecuteRequest, which sends it, polls it once a frame and hands the result to
// CompleteRequest. The caching strategies come back into the same methods through sub-requests and
// may call Routine again on this object. The active flag links them: it is set just before the
// start callbacks and cleared after the completion callbacks, and a second run waits on it.
engine::Task<void> WebAssetRequest::Routine() {
  Ptr self = shared_from_this();
  DebugLog::Log(Format("WebAssetLoader.Start: #{0} [{1}][{2}][{3}] ({4}) cache: {5}", id_, parrentId_,
                       ContentTypeName(contentType_), CachingStrategyName(cacheStrategy_), url_, cachePath_));
  try {
    if (cacheStrategy_ == CachingStrategy::None) {
      {
        auto awaited = DownloadImplementation();
        co_await std::move(awaited);
      }
    } else if (contentType_ == WebAssetContentType::AssetBundle) {
      // Bundles are cached by the bundle cache, never by the file cache.
      cacheStrategy_ = CachingStrategy::None;
      {
        auto awaited = DownloadImplementation();
        co_await std::move(awaited);
      }
    } else {
      {
        auto awaited = RunCachingStrategy();
        co_await std::move(awaited);
      }
    }
  } catch (...) {
    // A callback threw: the chain ends here, but the request must not stay shared and half-sent.
    WebAssetLoader::Remove(url_, method_);
    // Other runs of this request poll the flag in DownloadImplementation, so leaving it set would
    // keep them waiting.
    active_ = false;
    throw;
  }
}

engine::Task<void> WebAssetRequest::DownloadImplementation() {
  // The coroutine holds its own reference, since the caller may drop the request while the routine
  // is suspended.
  Ptr self = shared_from_this();
  if (active_) {
    // Another run of this very request is transferring; its callbacks are ours too.
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    std::function<bool()> predicate = [self] { return !self->active_; };
    auto wait = engine::WaitUntil(std::move(predicate), routineToken_);
    co_await std::move(wait);
    // This run raises nothing itself; the run it waited for has already raised the shared
    // callbacks.
    co_return;
  }
  {
    auto awaited = ExecuteRequest();
    co_await std::move(awaited);
  }
}

bool WebAssetRequest::AllTokensCanceled() const {
  // Without this test, a request with no callers counted and no tokens would pass the checks below
  // and be taken for cancelled.
  if (cancellationTokens_.empty()) return false;
  // Fewer tokens than callers means that someone gave none: with 3 callers and 2 tokens the answer
  // is false even when both are cancelled.
  if (static_cast<int>(cancellationTokens_.size()) < callers_) return false;
  for (const auto& token : cancellationTokens_) {
    if (!token.IsCancellationRequested()) return false;
  }
  return true;
}

// Turns the configuration into the request the transport sends. The configured method and body
// matter only for the Default type; the other types go out as a plain GET.
engine::HttpRequest WebAssetRequest::BuildTransferRequest() const {
  engine::HttpRequest request;
  request.url = URL();
  switch (contentType_) {
    case WebAssetContentType::Default:
      switch (method_) {
        case HttpMethod::Get:
          request.method = engine::HttpMethod::Get;
          break;
        case HttpMethod::Head:
          request.method = engine::HttpMethod::Head;
          break;
        case HttpMethod::Post:
          request.method = engine::HttpMethod::Post;
          if (postBodyType_ == PostBodyType::String) {
            // Bytes win over text when both are set. Text is URL-encoded for a POST, while a PUT
            // sends it unchanged.
            if (bodyBytes_) {
              request.body = engine::HttpRawBody{*bodyBytes_};
            } else {
              request.body = engine::HttpTextBody{engine::Uri::UrlEncode(body_.value_or(""))};
            }
          } else if (postBodyType_ == PostBodyType::IMultipartFormSectionList) {
            request.body = engine::HttpMultipartBody{bodyIMultipartFormSectionList_};
          } else {
            throw std::out_of_range("postBodyType");
          }
          break;
        case HttpMethod::Put: {
          request.method = engine::HttpMethod::Put;
          engine::HttpRawBody raw;
          if (bodyBytes_) {
            raw.bytes = *bodyBytes_;
          } else if (body_) {
            raw.bytes.assign(body_->begin(), body_->end());
          }
          request.body = std::move(raw);
          break;
        }
        default:
          throw std::out_of_range("method");
      }
      break;
    case WebAssetContentType::AssetBundle:
    case WebAssetContentType::AudioClip:
    case WebAssetContentType::Texture:
      request.method = engine::HttpMethod::Get;
      break;
    case WebAssetContentType::PreCacheFile:
      request.method = engine::HttpMethod::Get;
      // Downloading to a temporary file keeps a broken transfer from touching the cached copy;
      // SaveToCache moves it into place on success. A cache read has no cache path of its own,
      // hence the exception from the error below.
      if (!cachePath_.empty()) {
        request.downloadPath = GetTmpPath();
      } else if (!requestFromCache_) {
        DebugLog::LogError("PreCacheFile mode required set CachingStrategy.");
      }
      break;
    default:
      throw std::out_of_range("contentType");
  }
  for (const auto& [name, value] : headers_) request.headers.Add(name, value);
  request.timeoutSeconds = requestTimeout_;
  // Every reply has a size it may not pass, and a content download a pace: one host trickling a byte a
  // second must not hold a download (and the dolls queued behind it) open for minutes.
  const WebAssetReplyLimits& limits = WebAssetLoader::CurrentSettings().limits;
  request.maxBodyBytes = limits.BytesFor(contentType_);
  if (request.method == engine::HttpMethod::Get || request.method == engine::HttpMethod::Head) {
    request.lowSpeedBytesPerSecond = limits.lowSpeedBytesPerSecond;
    request.lowSpeedSeconds = limits.lowSpeedSeconds;
    // A caller's own timeout is kept, so 30 stays 30. With 0, a texture gets the content limit,
    // while a Default request stays at 0.
    if (request.timeoutSeconds <= 0 && contentType_ != WebAssetContentType::Default) {
      request.timeoutSeconds = limits.contentTimeoutSeconds;
    }
  }
  return request;
}

engine::Task<void> WebAssetRequest::ExecuteRequest() {
  Ptr self = shared_from_this();
  bool skip = false;
  // For this type it is enough that the file exists: nothing is read, and callbacks get a null
  // transfer. If the file is missing, a normal transfer is tried, and its failure starts the
  // fallback.
  if (requestFromCache_ && contentType_ == WebAssetContentType::PreCacheFile) {
    const std::string file = uri_.IsFile() ? uri_.LocalPath() : cachePath_;
    skip = engine::Files::Exists(file);
  }
  DebugLog::Log(Format("DownloadImpl {0}{1} #{2} [{3}][{4}] ({5})", skip ? "Skip " : "", HttpMethodName(method_), id_,
                       parrentId_, ContentTypeName(contentType_), url_));
  if (AllTokensCanceled()) co_return;
  // Started on a loader object that is already gone: nothing is sent and nobody is called back.
  if (routineToken_.IsCancellationRequested()) co_return;

  if (skip) {
    // The callbacks follow the order of CompleteRequest, so a chained parent cannot tell a skipped
    // read from a real one except by the null transfer.
    RaiseOnRequestCompleted(nullptr);
    RaiseOnRequestSuccess(nullptr);
    RaiseSuccessEvents(nullptr);
    RaiseOnCompleted();
    active_ = false;
    actionOnDownloadingProgress_.Raise(1.0f);
    // The list is copied because a step may suspend or add routines, which would upset a loop over
    // the member itself.
    const auto factories = afterSuccess_;
    for (const auto& factory : factories) {
      auto step = factory(nullptr);
      co_await std::move(step);
    }
    co_return;
  }

  WebTransfer::Decoding decoding;
  decoding.contentType = contentType_;
  decoding.method = method_;
  decoding.bundleVersion = version_;
  decoding.bundleHash = hash128_;
  decoding.bundleCrc = crc_;
  decoding.bundleContext = WebAssetLoader::CurrentSettings().bundleContext;
  decoding.bundleCache = WebAssetLoader::CurrentSettings().bundleCache;
  decoding.checkBody = checkBody_;
  auto transfer = std::make_shared<WebTransfer>(BuildTransferRequest(), decoding);

  // Set before the start callbacks, so that a second Routine called from one of them waits instead
  // of sending again.
  active_ = true;
  RaiseOnStart();
  transfer->Send(WebAssetLoader::CurrentSettings().transport);

  std::vector<engine::CancellationRegistration> registrations;
  std::weak_ptr<WebTransfer> weakTransfer = transfer;
  for (const auto& token : cancellationTokens_) {
    // Every handler tests all the tokens: with two callers and two tokens, the first cancellation
    // does nothing and the second aborts. The weak pointer keeps a handler from holding the
    // transfer alive.
    registrations.push_back(token.Register([this, weakTransfer] {
      auto live = weakTransfer.lock();
      if (live && AllTokensCanceled()) live->Abort();
    }));
  }

  // Starts below zero so that the first reading is reported even when it is 0; after that only
  // changes are, so 0, 0, 0.5 raises twice.
  float lastProgress = -1.0f;
  while (!transfer->IsDone()) {
    const float progress = transfer->Progress();
    if (progress != lastProgress) {
      lastProgress = progress;
      actionOnDownloadingProgress_.Raise(progress);
    }
    {
      auto awaited = engine::NextFrame(routineToken_);
      co_await std::move(awaited);
    }
  }
  registrations.clear();

  const bool failed = transfer->Failed();
  CompleteRequest(transfer.get());
  if (failed) {
    // Released before the routines run, because a fallback may be a whole second transfer. An
    // error callback must therefore not keep the pointer it was given.
    transfer.reset();
    const auto routines = afterError_;
    for (const auto& routine : routines) {
      auto step = routine();
      co_await std::move(step);
    }
  } else {
    actionOnDownloadingProgress_.Raise(1.0f);
    const auto factories = afterSuccess_;
    for (const auto& factory : factories) {
      // The steps get a plain pointer and may read it after a wait, as CompareWithLocal reads the
      // headers, so the transfer is held until the last step has finished.
      auto step = factory(transfer.get());
      co_await std::move(step);
    }
    transfer.reset();
  }
}

// Also called on a parent with its cache sub-request's transfer. A null transfer counts as
// success, which is how a skipped cache read arrives.
void WebAssetRequest::CompleteRequest(const WebTransfer* transfer) {
  RaiseOnRequestCompleted(transfer);
  if (transfer == nullptr || !transfer->Failed()) {
    DebugLog::Log(Format("WebAssetLoader.CompleteRequest: #{0} [{1}] ({2}) completed {3} bytes received", id_,
                         parrentId_, url_, transfer ? transfer->BytesReceived() : 0));
    RaiseOnRequestSuccess(transfer);
    RaiseSuccessEvents(transfer);
  } else {
    // A failed cache read is only a warning, since a missing copy is an ordinary result here; a
    // failure after everyone cancelled is not logged.
    if (requestFromCache_) {
      DebugLog::LogWarning(Format("WebAssetRequest.CompleteRequest #{0} [{1}] ({2}) cache @\"{3}\" error: {4}", id_,
                                  parrentId_, URL(), cachePath_, transfer->Error()));
    } else if (!AllTokensCanceled()) {
      DebugLog::LogError(Format("WebAssetLoader.CompleteRequest: #{0} [{1}] ({2}) error: \"{3}\"", id_, parrentId_,
                                url_, transfer->Error()));
    }
    RaiseOnError(transfer);
  }
  RaiseOnCompleted();
  // Cleared last, so runs waiting on the flag resume only after the callbacks have finished.
  active_ = false;
}

// The type and method of this object decide what is delivered, even when the transfer belongs to a
// sub-request.
void WebAssetRequest::RaiseSuccessEvents(const WebTransfer* transfer) {
  RaiseOnSuccess(transfer);
  // The content is in a file, not in memory, so success is the only event; a HEAD or a null
  // transfer has no body to deliver either.
  if (contentType_ == WebAssetContentType::PreCacheFile) return;
  if (method_ == HttpMethod::Head || transfer == nullptr) return;
  if (contentType_ != WebAssetContentType::AssetBundle) actionOnBytesReceived_.Raise(transfer->Bytes());
  switch (contentType_) {
    case WebAssetContentType::Default:
      // Decoding a reply as text costs a pass over every byte (a bundle is megabytes); skip it when
      // nobody asked for the text.
      if (actionOnTextReceived_.Size() > 0) actionOnTextReceived_.Raise(transfer->Text());
      break;
    case WebAssetContentType::Texture:
      actionOnTextureReceived_.Raise(transfer->Texture());
      break;
    case WebAssetContentType::AssetBundle:
      actionOnAssetBundleReceived_.Raise(transfer->Bundle());
      break;
    case WebAssetContentType::AudioClip:
      actionOnAudioClipReceived_.Raise(transfer->AudioClip());
      break;
    case WebAssetContentType::PreCacheFile:
      break;
  }
}

void WebAssetRequest::RaiseOnCompleted() {
  // Removed first, so a completion callback that asks for the same URL and method gets a new
  // request instead of joining this finished one.
  WebAssetLoader::Remove(url_, method_);
  actionOnCompleted_.Raise();
}

}  // namespace game
