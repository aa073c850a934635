#include "content/web/WebAssetContentWeb.h"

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
}  // namespace

engine::Task<ContentWebResult> WebAssetContentWeb::Get(ContentWebRequest request) {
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
