/*
 * Downloads the cross-promotion configs and hands them to the managers on the event bus, and
 * fetches pictures and files for offers. Load leads through LoadRoutine to OnMainConfig, which
 * raises the main config first, then loads the inner configs in a batch and only then sets
 * isSuccessDownload_. That flag means the loading is over, not that it succeeded: download and
 * parse failures are logged and replaced by empty configs so that waiters can go on.
 * LoadCrossImage and PreLoadCrossResource stand apart from this chain and report failure to their
 * caller in different ways.
 */
#include "services/crosspromo/CrossPromoLoader.h"

#include <cctype>
#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/UrlCacheFiles.h"
#include "net/SafeLocalPathStorage.h"
#include "net/WebAssetLoader.h"
#include "net/WebAssetRequestBatch.h"

namespace game::CrossPromo {
namespace {

// Empty text counts as blank. The cast is needed because std::isspace is undefined for negative
// char values.
bool Blank(const std::string& text) {
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string ErrorOf(const WebTransfer* transfer) {
  // Copes with a null transfer and with an empty error text, so the log line has a reason in
  // either case.
  return transfer != nullptr && !transfer->Error().empty() ? transfer->Error() : "download failed";
}

template <class T>
std::optional<T> Parse(const std::string& text, std::string& error) {
  // On failure the record is dropped and `error` is filled, so a caller does not receive a
  // half-read config.
  T record{};
  const engine::Status status = engine::FromJson(text, record);
  if (!status) {
    error = status.Message();
    return std::nullopt;
  }
  return record;
}

struct TextResult {
  std::optional<std::string> text;
  std::string error;
};

}  // namespace

std::string CrossPromoLoader::CacheFileFor(const std::string& url) {
  return UrlCacheFiles::CacheFileFor("crosspromo", url);
}

void CrossPromoLoader::OnSuccessDownload(const std::string& /*json*/) {
  // Rejects text handed in from outside; this loader takes configs only through its own requests.
  throw std::logic_error("CrossPromoLoader: configs come only from their own addresses");
}

void CrossPromoLoader::Load(std::string mainConfigUrl, ContentCaching /*cachingStrategy*/) {
  // Set before the address is checked, so a blank address also counts as started and the waiter
  // looks to the success flag, which OnMainConfig sets.
  loadStarted_ = true;
  if (Blank(mainConfigUrl)) {
    // No address: the run has no offers, and whoever waits for the loader goes on at once.
    DebugLog::LogWarning("CrossPromoLoader: the cross-promotion config has no address; no offers");
    OnMainConfig(std::string()).Forget();
    return;
  }
  LoadRoutine(std::move(mainConfigUrl)).Forget();
}

engine::Task<void> CrossPromoLoader::LoadRoutine(std::string url) {
  // Shared with the callbacks, which fill it while the request runs; it is read once the routine
  // has finished.
  auto result = std::make_shared<TextResult>();
  WebAssetRequest::Ptr request = WebAssetLoader::Get(url);
  request->Caching(CachingStrategy::NewerFirst, SafeLocalPathStorage::PersistentProvider());
  request->OnTextReceived([result](const std::string& text) { result->text = text; });
  request->OnError([result](const WebTransfer* transfer) { result->error = ErrorOf(transfer); });
  {
    auto routine = request->Routine();
    co_await std::move(routine);
  }
  if (!result->text) DebugLog::LogError("CrossPromo main config load error: " + result->error);
  {
    // A failed download is passed on as empty text, so the managers still receive a config and the
    // success flag is still set.
    auto handled = OnMainConfig(result->text ? *result->text : std::string());
    co_await std::move(handled);
  }
}

engine::Task<void> CrossPromoLoader::OnMainConfig(std::optional<std::string> text) {
  // Copied before the first wait: after it the loader may be gone, and the flag must be readable
  // without touching a member.
  std::shared_ptr<bool> alive = alive_;
  CrossPromoConfigWithIncludes config;
  if (text && !text->empty()) {
    std::string error;
    // Missing, empty and unreadable text all leave the default config in place; missing text is
    // the one case that logs nothing.
    if (std::optional<CrossPromoConfigWithIncludes> parsed =
            Parse<CrossPromoConfigWithIncludes>(*text, error)) {
      config = std::move(*parsed);
    } else {
      DebugLog::LogError("Failed to parse main cross config: " + error);
    }
  } else if (text) {
    DebugLog::LogWarning("CrossPromoLoader: the cross-promotion config is empty; no offers");
  }
  EventBus::RaiseEvent<ICrossPromoManager>([&config](ICrossPromoManager* m) { m->SetMainConfig(config); });
  _config = config;
  if (!config.CrossPromoConfigs.empty()) {
    // Awaited before the success flag is set, so whoever polls the flag finds the inner configs
    // already handed over.
    auto inner = LoadInnerConfigs(config);
    co_await std::move(inner);
  }
  if (*alive) isSuccessDownload_ = true;
}

void CrossPromoLoader::OnInnerConfig(const std::string& text, double weight) {
  CrossPromoOffersConfig config;
  std::string error;
  // Text that cannot be parsed still reaches the managers, as a default config with the entry's
  // weight.
  if (std::optional<CrossPromoOffersConfig> parsed = Parse<CrossPromoOffersConfig>(text, error)) {
    config = std::move(*parsed);
  } else {
    DebugLog::LogError("Failed to parse inner cross config: " + error);
  }
  EventBus::RaiseEvent<ICrossPromoManager>(
      [&config, weight](ICrossPromoManager* m) { m->AddInnerConfig(config, weight); });
}

// Takes the config by value so the routine owns its copy across the wait.
engine::Task<void> CrossPromoLoader::LoadInnerConfigs(CrossPromoConfigWithIncludes config) {
  WebAssetRequestBatch batch = WebAssetLoader::Batch(kInnerBatch);
  for (const CrossPromoConfigEntry& entry : config.CrossPromoConfigs) {
    if (!entry.Enabled) continue;
    if (Blank(entry.CrossUrl)) {
      DebugLog::LogError("CrossPromo inner config load error: an enabled entry has no address");
      continue;
    }
    WebAssetRequest::Ptr request;
    // An address that makes Get throw costs only its own entry. Of four entries, one disabled, one
    // blank and one throwing, the batch still gets the fourth.
    try {
      request = WebAssetLoader::Get(entry.CrossUrl);
    } catch (const std::exception& e) {
      DebugLog::LogError(std::string("CrossPromo inner config load error: ") + e.what());
      continue;
    }
    // Captured by value, so an answer carries its own entry's weight whatever order the answers
    // come in.
    const double weight = entry.Weight;
    request->Caching(CachingStrategy::NewerFirst, SafeLocalPathStorage::PersistentProvider());
    request->OnTextReceived([weight](const std::string& text) { OnInnerConfig(text, weight); });
    request->OnError([](const WebTransfer* transfer) {
      DebugLog::LogError("CrossPromo inner config load error: " + ErrorOf(transfer));
    });
    batch.Add(request);
  }
  {
    auto routine = batch.Routine();
    co_await std::move(routine);
  }
}

engine::Task<std::shared_ptr<engine::Texture>> CrossPromoLoader::LoadCrossImage(std::string url) {
  // The outer pointer is a box shared with the callback, the inner one the texture itself; an
  // inner null after the routine means no picture arrived.
  auto texture = std::make_shared<std::shared_ptr<engine::Texture>>();
  auto error = std::make_shared<std::string>();
  WebAssetRequest::Ptr request = WebAssetLoader::Get(url);
  const std::string cachePath = CacheFileFor(url);
  request->AssetType(WebAssetContentType::Texture);
  // The cache path is fixed from the address beforehand, so the provider ignores its argument.
  request->Caching(CachingStrategy::NewerFirst, [cachePath](const std::string&) { return cachePath; });
  request->OnTextureReceived([texture](std::shared_ptr<engine::Texture> t) { *texture = std::move(t); });
  request->OnError([error](const WebTransfer* transfer) { *error = ErrorOf(transfer); });
  {
    auto routine = request->Routine();
    co_await std::move(routine);
  }
  // The missing picture decides, not the error text: a request that ends with neither throws with
  // "no picture".
  if (!*texture)
    throw std::runtime_error("Failed to load texture: " + (error->empty() ? "no picture" : *error));
  co_return std::move(*texture);
}

// Returns the cache file's path, or an empty string when the request fails. Unlike LoadCrossImage
// it does not throw for a reported failure, so callers must test for empty.
engine::Task<std::string> CrossPromoLoader::PreLoadCrossResource(std::string url) {
  auto result = std::make_shared<std::string>();
  const std::string cachePath = CacheFileFor(url);
  WebAssetRequest::Ptr request = WebAssetLoader::Get(url);
  request->AssetType(WebAssetContentType::PreCacheFile);
  request->Timeout(kPreCacheTimeoutSeconds);
  request->Caching(CachingStrategy::LocalFirst, [cachePath](const std::string&) { return cachePath; });
  // The path is stored only on success; returning cachePath directly would name a file that may
  // not have been written.
  request->OnSuccess([result, cachePath](const WebTransfer*) { *result = cachePath; });
  request->OnError([](const WebTransfer* transfer) {
    DebugLog::LogError("Failed to load video file: " + ErrorOf(transfer));
  });
  {
    auto routine = request->Routine();
    co_await std::move(routine);
  }
  co_return *result;
}

}  // namespace game::CrossPromo
