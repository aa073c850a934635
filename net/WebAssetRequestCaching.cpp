// The file cache of web asset requests: the strategies work by chaining sub-requests (a cache read, a
// remote fetch, a HEAD) whose outcome the request the caller holds receives through its own callbacks.

#include <filesystem>
#include <stdexcept>

#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "foundation/helpers/CsFormat.h"
#include "net/WebAssetLoader.h"
#include "net/WebAssetRequest.h"

namespace game {

// Builds sub-requests that read the local copy or ask the server, and chains them so that the
// request the caller holds gets its outcome from whichever one answers. RunCachingStrategy picks
// the chain; a chain awaits just its first sub-request, whose after-error or after-success
// routines run the next step. A sub-request is created without a strategy, so its Routine goes
// straight to a transfer. SaveToCache, ClearTmp and GetTmpPath handle the files on disk. The
// strategy field is shared state: it may be rewritten on the way, and CompareWithLocal then runs
// the same request again.
WebAssetRequest::Ptr WebAssetRequest::RequestFromCache() {
  auto cache = Create(cachePath_, method_);
  cache->requestFromCache_ = true;
  cache->contentType_ = contentType_;
  cache->checkBody_ = checkBody_;
  cache->parrentId_ = id_;
  cache->routineToken_ = routineToken_;
  DebugLog::Log(Format("WebAssetRequest.RequestFromCache #{0} [{1}][{2}] ({3} : \"{4}\") cachePath: \"{5}\"",
                       cache->id_, cache->parrentId_, ContentTypeName(cache->contentType_),
                       HttpMethodName(cache->method_), cache->url_, cache->cachePath_));
  return cache;
}

WebAssetRequest::Ptr WebAssetRequest::RequestFromRemote(HttpMethod method) {
  auto remote = Create(url_, method);
  remote->contentType_ = contentType_;
  remote->checkBody_ = checkBody_;
  remote->parrentId_ = id_;
  remote->routineToken_ = routineToken_;
  // When parent and sub-request are both GETs, GetTmpPath gives the same name for both, as it
  // hashes URL and method; that is how the parent's SaveToCache finds the file this transfer
  // wrote.
  if (contentType_ == WebAssetContentType::PreCacheFile) remote->cachePath_ = cachePath_;
  DebugLog::Log(Format("WebAssetRequest.RequestFromRemote #{0} [{1}][{2}] ({3} : \"{4}\") cachePath: \"{5}\"",
                       remote->id_, remote->parrentId_, ContentTypeName(remote->contentType_),
                       HttpMethodName(remote->method_), remote->url_, remote->cachePath_));
  return remote;
}

engine::Task<void> WebAssetRequest::RunCachingStrategy() {
  Ptr self = shared_from_this();
  // Without a local copy there is nothing to compare, so the HEAD is skipped and the file is
  // fetched at once.
  if (cacheStrategy_ == CachingStrategy::NewerFirst && !engine::Files::Exists(cachePath_)) {
    cacheStrategy_ = CachingStrategy::RemoteFirst;
  }
  switch (cacheStrategy_) {
    case CachingStrategy::LocalFirst: {
      {
        auto awaited = RunLocalFirst();
        co_await std::move(awaited);
      }
      break;
    }
    case CachingStrategy::RemoteFirst: {
      {
        auto awaited = RunRemoteFirst();
        co_await std::move(awaited);
      }
      break;
    }
    case CachingStrategy::NewerFirst: {
      {
        auto awaited = RunNewerFirst();
        co_await std::move(awaited);
      }
      break;
    }
    default:
      throw std::out_of_range("CacheStrategy");
  }
}

engine::Task<void> WebAssetRequest::RunLocalFirst() {
  Ptr parent = shared_from_this();
  Ptr cache = RequestFromCache();
  WebAssetRequest* raw = parent.get();
  // Error callbacks run before after-error routines, so these hooks are on the parent before its
  // own download starts. They are added only on a miss: a hit raises the parent's success events
  // too, and a save there would write the copy over itself.
  cache->OnError([parent, raw](const WebTransfer*) {
    // The pointer is raw because a shared one, stored in the parent's own callback list, would
    // make the parent own itself.
    parent->OnSuccess([raw](const WebTransfer* t) { raw->SaveToCache(t); });
    if (parent->contentType_ == WebAssetContentType::PreCacheFile) {
      parent->OnError([raw](const WebTransfer* t) { raw->ClearTmp(t); });
    }
  });
  cache->OnRequestSuccess_Inner([parent](const WebTransfer* t) { parent->RaiseSuccessEvents(t); });
  cache->OnRequestSuccess_Inner([parent](const WebTransfer*) { parent->RaiseOnCompleted(); });
  // On a hit the parent sends nothing itself, so its after-success steps must run on the
  // sub-request; on a miss its own ExecuteRequest runs them.
  cache->AfterSuccess_Inner(afterSuccess_);
  cache->AfterError([parent] { return parent->DownloadImplementation(); });
  {
    auto awaited = cache->Routine();
    co_await std::move(awaited);
  }
}

// A failed fetch is not reported to the parent; the cache read that follows decides. If the copy
// can be read the parent succeeds, and if not it raises its error with the cache read's transfer.
engine::Task<void> WebAssetRequest::RunRemoteFirst() {
  Ptr parent = shared_from_this();
  Ptr remote = RequestFromRemote(HttpMethod::Get);
  remote->Timeout(requestTimeout_);
  for (const auto& progress : actionOnDownloadingProgress_.All()) remote->OnDownloadingProgress(progress);
  remote->OnSuccess([parent](const WebTransfer* t) { parent->SaveToCache(t); });
  remote->OnRequestSuccess_Inner([parent](const WebTransfer* t) { parent->RaiseSuccessEvents(t); });
  remote->OnRequestSuccess_Inner([parent](const WebTransfer*) { parent->RaiseOnCompleted(); });
  remote->OnError([parent](const WebTransfer* t) { parent->ClearTmp(t); });
  remote->AfterSuccess_Inner(afterSuccess_);
  Ptr cache = RequestFromCache();
  // The inner completion is raised on success and failure alike, so CompleteRequest on the parent
  // sorts out which it was.
  cache->OnRequestCompleted_Inner([parent](const WebTransfer* t) { parent->CompleteRequest(t); });
  remote->AfterError([cache] { return cache->Routine(); });
  {
    auto awaited = remote->Routine();
    co_await std::move(awaited);
  }
}

engine::Task<void> WebAssetRequest::RunNewerFirst() {
  Ptr parent = shared_from_this();
  Ptr head = RequestFromRemote(HttpMethod::Head);
  head->Timeout(requestTimeout_);
  // BuildTransferRequest honours the method only for the Default type; with the copied type, say
  // Texture, this HEAD would go out as a GET.
  head->AssetType(WebAssetContentType::Default);
  head->AfterSuccess([parent](const WebTransfer* t) { return parent->CompareWithLocal(t); });
  Ptr cache = RequestFromCache();
  cache->OnRequestCompleted_Inner([parent](const WebTransfer* t) { parent->CompleteRequest(t); });
  // If the server does not answer the HEAD, the existing copy is used without a comparison.
  head->AfterError([cache] { return cache->Routine(); });
  {
    auto awaited = head->Routine();
    co_await std::move(awaited);
  }
}

engine::Task<void> WebAssetRequest::CompareWithLocal(const WebTransfer* remote) {
  Ptr self = shared_from_this();
  // This must change before Routine runs again below: left at NewerFirst, it would send another
  // HEAD and come back here without end.
  cacheStrategy_ = CachingStrategy::LocalFirst;
  if (remote != nullptr && engine::Files::Exists(cachePath_)) {
    bool newer = false;
    bool resized = false;
    if (auto header = remote->Header("Last-Modified")) {
      auto serverTime = engine::ParseHttpDate(*header);
      auto fileTime = engine::Files::LastWriteTimeUtc(cachePath_);
      // Equal times count as up to date, and a date that is missing or cannot be parsed never
      // makes the server's file newer.
      newer = serverTime && fileTime && *fileTime < *serverTime;
    }
    // A compressed reply states the length of what travels, not of the file a download leaves behind.
    const auto encoding = remote->Header("Content-Encoding");
    const bool plainLength = !encoding || encoding->empty() || *encoding == "identity";
    if (auto header = remote->Header("Content-Length"); header && plainLength) {
      try {
        std::size_t used = 0;
        const long long length = std::stoll(std::string(*header), &used);
        auto fileLength = engine::Files::Length(cachePath_);
        // The whole header must be a number. With a 1000-byte copy, "1200" gives used 4 of 4
        // characters and a different length, so the file is fetched again; "1200x" gives 4 of 5
        // and is ignored.
        resized = used == header->size() && fileLength && *fileLength != length;
      } catch (const std::exception&) {
        resized = false;  // an unreadable length tells nothing
      }
    }
    if (newer || resized) cacheStrategy_ = CachingStrategy::RemoteFirst;
  }
  {
    auto awaited = Routine();
    co_await std::move(awaited);
  }
}

// Failures are logged and the method returns; the request's outcome does not change.
void WebAssetRequest::SaveToCache(const WebTransfer* transfer) {
  const std::string directory = std::filesystem::path(cachePath_).parent_path().string();
  // The flag stays true for an empty directory as well, so a cache path that is a bare file name
  // is refused.
  bool blank = true;
  for (char c : directory) blank = blank && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
  if (blank) {
    DebugLog::LogError("WebAssetLoader.SaveToCache Error: Caching path directory is null or empty!");
    return;
  }
  if (auto status = engine::Files::CreateDirectory(directory); !status) {
    DebugLog::LogError("WebAssetLoader.SaveToCache Error: " + status.Message());
    return;
  }
  if (contentType_ == WebAssetContentType::PreCacheFile) {
    // This type was downloaded to the temporary file, so it is moved into place; the other types
    // are written from the bytes in memory.
    const std::string tmp = GetTmpPath();
    if (!engine::Files::Exists(tmp)) {
      DebugLog::LogError("WebAssetLoader.SaveToCache Error: file '" + tmp + "' missing");
      return;
    }
    (void)engine::Files::Delete(cachePath_);
    if (auto status = engine::Files::Move(tmp, cachePath_, true); !status) {
      DebugLog::LogError("WebAssetLoader.SaveToCache Error: " + status.Message());
      return;
    }
  } else {
    if (transfer == nullptr) return;
    if (auto status = engine::Files::WriteAllBytes(cachePath_, transfer->Bytes()); !status) {
      DebugLog::LogError("WebAssetLoader.SaveToCache Error: " + status.Message());
      return;
    }
  }
  // The copy carries the server's time, so "newer first" compares the server's clock with itself and a
  // device clock that is off can neither hide an update nor force needless downloads.
  if (transfer != nullptr) {
    // Without a readable Last-Modified the file keeps its local write time, and that is what
    // CompareWithLocal later sets against the server's date.
    if (auto header = transfer->Header("Last-Modified")) {
      if (auto serverTime = engine::ParseHttpDate(*header)) {
        if (auto status = engine::Files::SetLastWriteTimeUtc(cachePath_, *serverTime); !status) {
          DebugLog::LogWarning("WebAssetLoader.SaveToCache: " + status.Message());
        }
      }
    }
  }
}

void WebAssetRequest::ClearTmp(const WebTransfer*) {
  if (contentType_ != WebAssetContentType::PreCacheFile) return;
  const std::string tmp = GetTmpPath();
  if (engine::Files::Exists(tmp)) (void)engine::Files::Delete(tmp);
}

std::string WebAssetRequest::GetTmpPath() const {
  const RequestKey key{url_, method_};
  return engine::Files::Combine(WebAssetLoader::CurrentSettings().temporaryCacheFolder,
                                "tmp" + std::to_string(key.Hash()) + ".tmp");
}

}  // namespace game
