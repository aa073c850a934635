#include "content/configs/AbstractTextLoader.h"

#include "engine/async/FrameWait.h"
#include "engine/net/Uri.h"
#include "engine/platform/Json.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/LocalPathStorage.h"

namespace game {

AbstractTextLoader::AbstractTextLoader(std::function<void()> onDownloadError, std::function<void()> onDownloadSuccess)
    : onDownloadError_(std::move(onDownloadError)), onDownloadSuccess_(std::move(onDownloadSuccess)) {}

AbstractTextLoader::~AbstractTextLoader() { *alive_ = false; }

void AbstractTextLoader::Load(std::string url, ContentCaching cachingStrategy) {
  isSuccessDownload_ = false;
  Run(std::move(url), cachingStrategy).Forget();
}

engine::Task<void> AbstractTextLoader::Run(std::string url, ContentCaching cachingStrategy) {
  std::shared_ptr<bool> alive = alive_;
  ContentWebRequest request;
  request.url = url;
  request.caching = cachingStrategy;
  // A config read from a file is its own copy: only downloaded ones are cached.
  const std::optional<engine::Uri> address = engine::Uri::Parse(url);
  if (!address || !address->IsFile()) request.cachePath = LocalPathStorage::GetPersistentLocationFromUrl(url);
  request.timeoutSeconds = 4;
  // A reply that is not a config (a captive portal's page, a cut-off text) must not replace the last
  // good copy: later starts, offline ones too, run on that copy.
  request.checkBody = [](const std::vector<uint8_t>& body) -> std::string {
    std::string error;
    if (engine::ParseJson(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), &error)) return {};
    return "not a config (" + (error.empty() ? std::string("no JSON") : error) + ")";
  };
  if (web_ == nullptr) throw std::logic_error("config loader used before its downloader was set");
  ContentWebResult result = co_await web_->Get(std::move(request));
  if (!*alive) co_return;
  if (result.ok) {
    OnSuccessDownload(result.Text());
  } else {
    OnError(url, cachingStrategy, result.error).Forget();
  }
}

engine::Task<void> AbstractTextLoader::OnError(std::string url, ContentCaching cachingStrategy, std::string error) {
  std::shared_ptr<bool> alive = alive_;
  DebugLog::LogError("Config loading fail from url: '" + url + "', " + error);
  if (onDownloadError_) onDownloadError_();
  co_await engine::Delay(2.0);
  if (!*alive) co_return;
  Load(url, cachingStrategy);
}

void AbstractTextLoader::OnSuccessDownload(const std::string& /*json*/) {
  isSuccessDownload_ = true;
  if (onDownloadSuccess_) onDownloadSuccess_();
}

}  // namespace game
