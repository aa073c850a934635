#pragma once
// The oldest downloader, built on the older download object (LegacyDownload): it downloads a URL into
// memory, can keep a copy in a cache file, and refuses to start a second download of a URL already
// running. A scene singleton; its task list and its routines live as long as its object.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/async/Task.h"
#include "engine/net/Uri.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "net/LegacyDownload.h"

namespace game {

/// A download running now, with the callbacks its outcome goes to.
struct WWWLoaderTask {
  using Callback = std::function<void(const LegacyDownload*)>;
  WWWLoaderTask(std::string url, Callback onSuccess, Callback onError)
      : URL(std::move(url)), OnSuccess(std::move(onSuccess)), OnError(std::move(onError)) {}
  std::string URL;
  Callback OnSuccess;
  Callback OnError;
};

class WWWLoader : public AbstractMonoSingleton<WWWLoader> {
 public:
  using DownloadType = LegacyDownload;
  using Task = WWWLoaderTask;
  using Callback = WWWLoaderTask::Callback;

  /// The downloads running now, by URL text; empty when the loader has no object.
  static const std::unordered_map<std::string, WWWLoaderTask>& TaskList();

  /// Starts StartDownload on the loader object.
  static void Download(const std::string& url, std::function<void()> onStart, Callback onSuccess, Callback onError);
  /// Downloads `url` into memory; nothing happens, not even onStart, while a download of the same URL
  /// text runs.
  static engine::Task<void> StartDownload(std::string url, std::function<void()> onStart, Callback onSuccess,
                                          Callback onError);
  /// Reads the cache file through its file URI when there is one (a broken one is deleted and reported
  /// to onError); otherwise downloads and writes the file before onSuccess.
  static engine::Task<void> StartDownloadWithCaching(std::string url, std::function<void()> onStart,
                                                     Callback onSuccess, Callback onError, std::string cacheLocation);

  // Used by the shared download routine.
  static std::shared_ptr<LegacyDownload> MakeDownload(const engine::Uri& uri) {
    return std::make_shared<LegacyDownload>(uri.AbsoluteUri());
  }
  static WWWLoaderTask MakeTask(const engine::Uri& uri, Callback onSuccess, Callback onError) {
    return WWWLoaderTask(uri.AbsoluteUri(), std::move(onSuccess), std::move(onError));
  }
  std::unordered_map<std::string, WWWLoaderTask> taskList;
};

}  // namespace game
