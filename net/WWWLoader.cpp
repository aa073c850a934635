/*
 * Runs URL downloads through the shared tracked routine and adds a cache-file layer on top.
 * StartDownloadWithCaching picks either a read of the cache file or a network fetch, wraps one of
 * the caller's callbacks to look after the file, and hands the rest to StartDownload. Callbacks
 * get a raw pointer to a download the routine owns, so they must copy what they want to keep.
 */
#include "net/WWWLoader.h"

#include "engine/platform/Files.h"
#include "foundation/helpers/DebugLog.h"
#include "net/TrackedDownload.h"

namespace game {

namespace {

constexpr TrackedDownloadTexts kTexts{"\t WWWLoader Task created: {0}", "\t WWWLoader Task error: \"{0}\" on {1} ",
                                      "\t WWWLoader Task completed: {0} "};

}  // namespace

// Destroyed() is asked first so that a torn-down loader is not looked up again; the static empty
// map keeps the returned reference valid in that case.
const std::unordered_map<std::string, WWWLoaderTask>& WWWLoader::TaskList() {
  static const std::unordered_map<std::string, WWWLoaderTask> kNone;
  WWWLoader* loader = Destroyed() ? nullptr : Instance();
  return loader != nullptr ? loader->taskList : kNone;
}

void WWWLoader::Download(const std::string& url, std::function<void()> onStart, Callback onSuccess, Callback onError) {
  StartDownload(url, std::move(onStart), std::move(onSuccess), std::move(onError)).Forget();
}

engine::Task<void> WWWLoader::StartDownload(std::string url, std::function<void()> onStart, Callback onSuccess,
                                            Callback onError) {
  return RunTrackedDownload<WWWLoader>(std::move(url), std::move(onStart), std::move(onSuccess), std::move(onError),
                                       kTexts);
}

engine::Task<void> WWWLoader::StartDownloadWithCaching(std::string url, std::function<void()> onStart,
                                                       Callback onSuccess, Callback onError,
                                                       std::string cacheLocation) {
  // The choice is made once, when the routine starts, by the file's existence alone; its content
  // is not checked.
  if (engine::Files::Exists(cacheLocation)) {
    const std::string fileUri = AbsoluteUriOf(cacheLocation).AbsoluteUri();
    DebugLog::LogFormat("\t WWWLoader cache: reading {0} from {1}", url, fileUri);
    // The file goes before onError runs, so a retry made from that callback finds no file and
    // downloads afresh, provided the deletion succeeded.
    Callback dropBroken = [url, fileUri, onError = std::move(onError), cacheLocation](const LegacyDownload* download) {
      DebugLog::LogErrorFormat("\t WWWLoader cache error on reading {0} from {1}", url, fileUri);
      if (auto status = engine::Files::Delete(cacheLocation); !status) {
        DebugLog::LogErrorFormat("\t WWWLoader cache: {0}", status.Message());
      }
      if (onError) onError(download);
    };
    // The read is tracked under the file URI, not under url, so the duplicate check compares cache
    // files here.
    auto read = StartDownload(fileUri, std::move(onStart), std::move(onSuccess), std::move(dropBroken));
    co_await std::move(read);
  } else {
    // A failed write is only logged: the bytes are in memory, so the caller still gets onSuccess.
    Callback writer = [cacheLocation, onSuccess = std::move(onSuccess)](const LegacyDownload* download) {
      if (auto status = engine::Files::WriteAllBytes(cacheLocation, download->Bytes()); status) {
        DebugLog::LogFormat("\t WWWLoader cache: saved {0} bytes to {1}", download->Bytes().size(), cacheLocation);
      } else {
        DebugLog::LogErrorFormat("\t WWWLoader cache: {0}", status.Message());
      }
      if (onSuccess) onSuccess(download);
    };
    auto fetch = StartDownload(std::move(url), std::move(onStart), std::move(writer), std::move(onError));
    co_await std::move(fetch);
  }
}

}  // namespace game
