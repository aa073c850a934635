/*
 * Downloads URLs into memory, optionally by way of a cache file, and can hold the number of
 * simultaneous downloads to a limit. Direct, cached and queued requests all pass through
 * StartDownload, which hands them to the shared tracked-download routine with this class as its
 * policy. Caching is added by wrapping one callback: a cache read gets a special error callback, a
 * download to cache a special success callback. The queue stores factories rather than started
 * tasks, and each finishing wrapper starts the next one waiting.
 */
#include "net/WebRequestLoader.h"

#include "engine/platform/Files.h"
#include "foundation/helpers/DebugLog.h"
#include "net/TrackedDownload.h"

namespace game {

namespace {

constexpr TrackedDownloadTexts kTexts{"\t WebRequestLoaderTask created: {0}",
                                      "\t WebRequestLoader Task error: \"{0}\" on {1} ",
                                      "\t WebRequestLoader Task completed: {0} "};

}  // namespace

WebRequestLoader::WebRequestLoaderTask::WebRequestLoaderTask(const std::string& url, Callback onSuccess,
                                                            Callback onError)
    : WebRequestLoaderTask(AbsoluteUriOf(url), std::move(onSuccess), std::move(onError)) {}

const std::unordered_map<std::string, WebRequestLoader::WebRequestLoaderTask>& WebRequestLoader::TaskList() {
  // The function returns a reference, so the case without a loader needs an empty map that
  // outlives the call. Otherwise the caller sees the live list, which changes as downloads start
  // and end.
  static const std::unordered_map<std::string, WebRequestLoaderTask> kNone;
  WebRequestLoader* loader = Destroyed() ? nullptr : Instance();
  return loader != nullptr ? loader->taskList : kNone;
}

std::shared_ptr<WebTransfer> WebRequestLoader::MakeDownload(const engine::Uri& uri) {
  engine::HttpRequest request;
  request.url = uri.AbsoluteUri();
  request.method = engine::HttpMethod::Get;
  return std::make_shared<WebTransfer>(std::move(request), WebTransfer::Decoding{});
}

void WebRequestLoader::Download(const std::string& url, std::function<void()> onStart, Callback onSuccess,
                                Callback onError) {
  // Nobody awaits the forgotten task, so the outcome reaches the caller only through the
  // callbacks.
  StartDownload(url, std::move(onStart), std::move(onSuccess), std::move(onError)).Forget();
}

engine::Task<void> WebRequestLoader::StartDownload(std::string url, std::function<void()> onStart, Callback onSuccess,
                                                   Callback onError) {
  return RunTrackedDownload<WebRequestLoader>(std::move(url), std::move(onStart), std::move(onSuccess),
                                              std::move(onError), kTexts);
}

engine::Task<void> WebRequestLoader::StartDownloadWithCaching(std::string url, std::function<void()> onStart,
                                                              Callback onSuccess, Callback onError,
                                                              std::string cacheLocation) {
  // The file is looked for when the routine runs, not when it is queued, so a copy saved in the
  // meantime is used.
  if (engine::Files::Exists(cacheLocation)) {
    // The cache path takes the place of the URL, so the read is tracked under the path's text. The
    // path is copied into both uses because the order in which arguments are evaluated is
    // unspecified.
    auto read = StartDownload(cacheLocation, std::move(onStart), std::move(onSuccess),
                              CreateCacheErrorHandler(url, std::move(onError), cacheLocation));
    co_await std::move(read);
  } else {
    auto fetch = StartDownload(url, std::move(onStart), CreateCacheWriter(cacheLocation, std::move(onSuccess)),
                               std::move(onError));
    co_await std::move(fetch);
  }
}

WebRequestLoader::Callback WebRequestLoader::CreateCacheErrorHandler(std::string url, Callback onError,
                                                                     std::string cacheLocation) {
  return [url = std::move(url), onError = std::move(onError), cacheLocation = std::move(cacheLocation)](
             const WebTransfer* transfer) {
    DebugLog::LogErrorFormat("\t WebRequestLoader cache error on reading {0} from {1}", url, cacheLocation);
    // Deleting comes before onError, so a retry made from that callback finds no file and
    // downloads. A failed delete is only logged.
    if (auto status = engine::Files::Delete(cacheLocation); !status) {
      DebugLog::LogErrorFormat("\t WebRequestLoader cache: {0}", status.Message());
    }
    if (onError) onError(transfer);
  };
}

WebRequestLoader::Callback WebRequestLoader::CreateCacheWriter(std::string cachePath, Callback onSuccess) {
  // A failed write is logged and onSuccess still runs, since the bytes are in memory either way.
  return [cachePath = std::move(cachePath), onSuccess = std::move(onSuccess)](const WebTransfer* transfer) {
    // Written whole through a temporary file, so a crash leaves the old copy or the new one, never a part.
    if (auto status = engine::Files::WriteAllBytes(cachePath, transfer->Bytes()); status) {
      DebugLog::LogFormat("\t WebRequestLoader cache: saved {0} bytes to {1}", transfer->BytesReceived(), cachePath);
    } else {
      DebugLog::LogErrorFormat("\t WebRequestLoader cache: {0}", status.Message());
    }
    if (onSuccess) onSuccess(transfer);
  };
}

WebRequestLoader::RequestQueue WebRequestLoader::CreateQueue(std::uint32_t maxActive) {
  // The routines wait on the loader object's lifetime themselves, so starting one is running it.
  return RequestQueue(maxActive, [](RoutineFactory routine) { routine().Forget(); });
}

WebRequestLoader::RequestQueue::RequestQueue(std::uint32_t maxActive, Starter starter)
    : state_(std::make_shared<State>(maxActive)) {
  state_->starter = std::move(starter);
}

void WebRequestLoader::RequestQueue::Add(RoutineFactory routine) { Add(state_, std::move(routine)); }

void WebRequestLoader::RequestQueue::Add(const std::string& url, std::function<void()> onStart, Callback onSuccess,
                                         Callback onError) {
  // Captured by value, because the routine may start long after the caller's references have gone.
  Add([=] { return StartDownload(url, onStart, onSuccess, onError); });
}

void WebRequestLoader::RequestQueue::Add(const std::string& url, std::function<void()> onStart, Callback onSuccess,
                                         Callback onError, const std::string& cacheLocation) {
  Add([=] { return StartDownloadWithCaching(url, onStart, onSuccess, onError, cacheLocation); });
}

void WebRequestLoader::RequestQueue::Add(const std::shared_ptr<State>& state, RoutineFactory routine) {
  // The slot is counted in Wrapper, not here, so a routine takes up room only once the starter has
  // begun to run it.
  if (!state->HasFreeSlot()) {
    state->queue.push_back(std::move(routine));
    return;
  }
  state->starter([state, routine = std::move(routine)] { return Wrapper(state, routine); });
}

engine::Task<void> WebRequestLoader::RequestQueue::Wrapper(std::shared_ptr<State> state, RoutineFactory routine) {
  ++state->numActive;
  // The exception is held back until the slot is released and the next routine started; otherwise
  // one failed routine would shrink the queue's capacity for good.
  std::exception_ptr failure;
  try {
    auto running = routine();
    co_await std::move(running);
  } catch (...) {
    failure = std::current_exception();
  }
  // Must come before Add, which would otherwise find no free slot and put the next routine back at
  // the end. With maxActive 1, A running and B, C waiting: A ends, the count goes from 1 to 0, B
  // is popped and started, and C stays queued.
  --state->numActive;
  if (!state->queue.empty()) {
    RoutineFactory next = std::move(state->queue.front());
    state->queue.pop_front();
    Add(state, std::move(next));
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace game
