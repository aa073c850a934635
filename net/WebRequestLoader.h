#pragma once
// The older in-memory downloader, kept beside WebAssetLoader: it downloads a URL into memory, can keep
// a copy in a cache file, and refuses to start a second download of a URL already running. A scene
// singleton; its task list and its routines live as long as its object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/async/Task.h"
#include "engine/net/Uri.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "net/BoundedRunState.h"
#include "net/WebTransfer.h"

namespace game {

class WebRequestLoader : public AbstractMonoSingleton<WebRequestLoader> {
 public:
  using DownloadType = WebTransfer;
  using Callback = std::function<void(const WebTransfer*)>;
  /// A routine not started yet: the queue holds these until a slot is free.
  using RoutineFactory = std::function<engine::Task<void>()>;

  /// A download running now, with the callbacks its outcome goes to.
  class WebRequestLoaderTask {
   public:
    /// Throws std::invalid_argument when `url` is neither an absolute URI nor an absolute local path.
    WebRequestLoaderTask(const std::string& url, Callback onSuccess, Callback onError);
    WebRequestLoaderTask(engine::Uri uri, Callback onSuccess, Callback onError)
        : uri_(std::move(uri)), OnSuccess(std::move(onSuccess)), OnError(std::move(onError)) {}
    const engine::Uri& Uri() const { return uri_; }

   private:
    engine::Uri uri_;

   public:
    Callback OnSuccess;
    Callback OnError;
  };
  using Task = WebRequestLoaderTask;

  /// Runs routines with at most maxActive at once, the others waiting first in, first out.
  class RequestQueue {
   public:
    /// Starts a routine (on the loader object for the queues CreateQueue makes).
    using Starter = std::function<void(RoutineFactory)>;
    /// Throws std::invalid_argument ("Must be at least one") for 0.
    RequestQueue(std::uint32_t maxActive, Starter starter);

    void Add(RoutineFactory routine);
    void Add(const std::string& url, std::function<void()> onStart, Callback onSuccess, Callback onError);
    void Add(const std::string& url, std::function<void()> onStart, Callback onSuccess, Callback onError,
             const std::string& cacheLocation);

    bool Busy() const { return state_->Busy(); }
    std::uint32_t NumActive() const { return state_->numActive; }
    std::uint32_t MaxActive() const { return state_->maxActive; }

   private:
    // Shared with the running wrappers, which may outlive the queue handle.
    struct State : BoundedRunState<RoutineFactory> {
      using BoundedRunState::BoundedRunState;
      Starter starter;
    };
    static void Add(const std::shared_ptr<State>& state, RoutineFactory routine);
    static engine::Task<void> Wrapper(std::shared_ptr<State> state, RoutineFactory routine);

    std::shared_ptr<State> state_;
  };

  /// The downloads running now, by URL text; empty when the loader has no object.
  static const std::unordered_map<std::string, WebRequestLoaderTask>& TaskList();

  /// Starts StartDownload on the loader object.
  static void Download(const std::string& url, std::function<void()> onStart, Callback onSuccess, Callback onError);
  /// Downloads `url` (an absolute URI or local path) into memory; nothing happens, not even onStart,
  /// while a download of the same URL text runs.
  static engine::Task<void> StartDownload(std::string url, std::function<void()> onStart, Callback onSuccess,
                                          Callback onError);
  /// Reads the cache file when there is one (a broken one is deleted and reported to onError, with no
  /// download in its place); otherwise downloads and writes the file before onSuccess.
  static engine::Task<void> StartDownloadWithCaching(std::string url, std::function<void()> onStart,
                                                     Callback onSuccess, Callback onError, std::string cacheLocation);
  /// A queue whose routines run on the loader object.
  static RequestQueue CreateQueue(std::uint32_t maxActive);
  /// The error callback of a cache read: logs, deletes the cache file, then calls onError.
  static Callback CreateCacheErrorHandler(std::string url, Callback onError, std::string cacheLocation);
  /// The success callback of a download to cache: writes the bytes whole, logs, then calls onSuccess.
  static Callback CreateCacheWriter(std::string cachePath, Callback onSuccess);

  // Used by the shared download routine.
  static std::shared_ptr<WebTransfer> MakeDownload(const engine::Uri& uri);
  static WebRequestLoaderTask MakeTask(const engine::Uri& uri, Callback onSuccess, Callback onError) {
    return WebRequestLoaderTask(uri, std::move(onSuccess), std::move(onError));
  }
  std::unordered_map<std::string, WebRequestLoaderTask> taskList;
};

}  // namespace game
