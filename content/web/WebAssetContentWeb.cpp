#include "content/web/WebAssetContentWeb.h"

#include <filesystem>

#include "engine/net/Uri.h"
#include "engine/platform/Log.h"
#include "net/WebAssetLoader.h"

namespace game {

namespace {
CachingStrategy ToCaching(ContentCaching caching) {
  switch (caching) {
    case ContentCaching::LocalFirst:
      return CachingStrategy::LocalFirst;
    case ContentCaching::RemoteFirst:
      return CachingStrategy::RemoteFirst;
    case ContentCaching::NewerFirst:
      return CachingStrategy::NewerFirst;
    case ContentCaching::None:
      break;
  }
  return CachingStrategy::None;
}
std::filesystem::path Resolved(const std::string& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) resolved = std::filesystem::path(path).lexically_normal();
  return resolved;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing "" of a folder written with a final slash
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

void WebAssetContentWeb::SetLocalContentRoots(std::vector<std::string> folders) {
  roots_.clear();
  for (const std::string& folder : folders) {
    if (!folder.empty()) roots_.push_back(Resolved(folder).string());
  }
}

bool WebAssetContentWeb::IsAllowedLocalAddress(const std::string& url) const {
  auto uri = engine::Uri::Parse(url);
  if (!uri || !uri->IsFile()) return false;
  if (roots_.empty()) return true;  // a downloader that was given no built-in folders reads any file
  // Resolved first: "..", and links out of the folder, are seen for what they name.
  const std::filesystem::path path = Resolved(uri->LocalPath());
  for (const std::string& root : roots_) {
    if (IsInside(path, root)) return true;
  }
  return false;
}

engine::Task<ContentWebResult> WebAssetContentWeb::Get(ContentWebRequest request) {
  if (auto uri = engine::Uri::Parse(request.url); uri && uri->IsFile() && !IsAllowedLocalAddress(request.url)) {
    // Only the built-in content is read from the device; an address a downloaded config names is the
    // network's (http or https), never one of the device's own files.
    ContentWebResult refused;
    refused.error = "refused: " + request.url + " is a local file outside the built-in content";
    engine::PlatformLog::Warning("content: " + refused.error);
    co_return refused;
  }
  WebAssetRequest::Ptr web = WebAssetLoader::Request(request.url, HttpMethod::Get);
  // A shared request calls every caller's callbacks; each call keeps its own result.
  auto result = std::make_shared<ContentWebResult>();
  auto failed = std::make_shared<bool>(false);
  if (request.asTexture) web->AssetType(WebAssetContentType::Texture);
  if (request.timeoutSeconds > 0) web->Timeout(request.timeoutSeconds);
  if (request.checkBody) web->CheckBody(request.checkBody);
  if (request.caching != ContentCaching::None) {
    std::string cachePath = request.cachePath;
    web->Caching(ToCaching(request.caching), [cachePath](const std::string&) { return cachePath; });
  }
  if (request.token.CanBeCanceled()) web->CancellationToken(request.token);
  if (request.progress) web->OnDownloadingProgress(request.progress);
  web->OnBytesReceived([result](const std::vector<std::uint8_t>& bytes) { result->bytes = bytes; });
  web->OnTextureReceived([result](std::shared_ptr<engine::Texture> texture) { result->texture = std::move(texture); });
  web->OnError([result, failed](const WebTransfer* transfer) {
    *failed = true;
    result->error = transfer != nullptr && !transfer->Error().empty() ? transfer->Error() : "download failed";
  });
  {
    auto routine = web->Routine();
    co_await std::move(routine);
  }
  result->ok = !*failed;
  if (result->ok && request.asTexture && !result->texture) {
    result->ok = false;
    result->error = "no picture in the reply";
  }
  co_return std::move(*result);
}

}  // namespace game
