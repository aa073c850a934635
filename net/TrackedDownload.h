#pragma once
// The download routine the two older loaders share: one download of a URL at a time, kept in the
// loader object's task list while it runs; a second download of a URL already there ends at once with
// no callback. The routine waits on the loader object's lifetime token, so destroying that object
// ends it (and aborts its transfer) without calling back.
//
// Loader provides: `DownloadType` (the transfer type: Send, IsDone, Failed, Error), `Task` (the record kept
// in the list, with OnSuccess / OnError taking `const Download*`), `MakeDownload(uri)`, `MakeTask(uri,
// onSuccess, onError)`, a `taskList` map from URL text to Task, and the singleton's Instance().

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/async/FrameWait.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/net/Uri.h"
#include "foundation/helpers/DebugLog.h"
#include "net/SceneRoutineHost.h"
#include "net/WebAssetLoader.h"

namespace game {

/// The log texts of one loader ({0}: the URL; the error text also has {0} the error and {1} the URL).
struct TrackedDownloadTexts {
  const char* created;
  const char* error;
  const char* completed;
};

/// `url` as an absolute URI; a local path becomes a file URI. Throws std::invalid_argument otherwise.
inline engine::Uri AbsoluteUriOf(const std::string& url) {
  if (!url.empty() && url.front() == '/') {
    if (auto local = engine::Uri::FromLocalPath(url)) return *local;
  }
  std::string error;
  auto uri = engine::Uri::Parse(url, &error);
  if (!uri) throw std::invalid_argument("Invalid URI: " + error);
  return *uri;
}

template <class Loader>
engine::Task<void> RunTrackedDownload(std::string url, std::function<void()> onStart,
                                      std::function<void(const typename Loader::DownloadType*)> onSuccess,
                                      std::function<void(const typename Loader::DownloadType*)> onError,
                                      TrackedDownloadTexts texts) {
  DebugLog::LogFormat(texts.created, url);
  const engine::Uri uri = AbsoluteUriOf(url);
  engine::Ref<Loader> host(Loader::Instance());
  if (!host) {
    DebugLog::LogErrorFormat("\t Download of {0} refused: the loader has no scene object", url);
    co_return;
  }
  if (host->taskList.contains(url)) co_return;

  engine::CancellationToken lifetime = SceneRoutineToken<Loader>();
  std::shared_ptr<typename Loader::DownloadType> download = Loader::MakeDownload(uri);
  if (onStart) onStart();
  host->taskList.insert_or_assign(url, Loader::MakeTask(uri, std::move(onSuccess), std::move(onError)));
  download->Send(WebAssetLoader::CurrentSettings().transport);
  while (!download->IsDone()) {
    // On destruction of the loader object the wait throws and the list goes with the object.
    auto awaited = engine::NextFrame(lifetime);
    co_await std::move(awaited);
  }

  auto node = host->taskList.extract(url);
  if (node.empty()) co_return;  // the list was cleared meanwhile; nobody waits for this download
  const typename Loader::Task task = std::move(node.mapped());
  if (download->Failed()) {
    DebugLog::LogErrorFormat(texts.error, download->Error(), url);
    if (task.OnError) task.OnError(download.get());
  } else {
    DebugLog::LogFormat(texts.completed, url);
    if (task.OnSuccess) task.OnSuccess(download.get());
  }
}

}  // namespace game
