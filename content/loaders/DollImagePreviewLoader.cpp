/*
 * Fetches one doll picture by address and returns its texture together with the data read from the
 * same bytes.
 */
#include "content/loaders/DollImagePreviewLoader.h"

#include <stdexcept>

#include "app/saves/DollPreviewService.h"
#include "content/configs/AbstractTextLoader.h"
#include "foundation/platform/LocalPathStorage.h"

namespace game {

engine::Task<Data::DollPreviewWithTextData> DollImagePreviewLoader::LoadDollImage(std::string url) const {
  IContentWeb* web = AbstractTextLoader::Web();
  // A downloader that was never set is a logic_error, kept apart from the runtime_error of a
  // failed fetch.
  if (web == nullptr) throw std::logic_error("doll pictures asked for before the downloader was set");
  ContentWebRequest request;
  request.url = url;
  request.asTexture = true;
  request.caching = ContentCaching::LocalFirst;
  request.cachePath = LocalPathStorage::GetContestImageCacheLocationFromUrl(url);
  request.timeoutSeconds = kTimeoutSeconds;
  ContentWebResult result = co_await web->Get(std::move(request));
  if (!result.ok) throw std::runtime_error("Failed to load texture: " + result.error);
  Data::DollPreviewWithTextData preview;
  // Read from the raw bytes, because the text entry belongs to the PNG file and is not part of a
  // decoded texture.
  preview.Data = Saves::Preview::DollPreviewService::GetDataFromPreview(std::span<const uint8_t>(result.bytes));
  preview.Texture = std::move(result.texture);
  // Tests preview.Texture because result.texture has just been moved from.
  preview.IsTextureNeedDestroy = preview.Texture != nullptr;
  co_return preview;
}

}  // namespace game
