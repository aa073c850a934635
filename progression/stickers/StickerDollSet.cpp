/*
 * Builds a sticker doll set from a downloaded asset bundle. GetStickerDollSet waits for the
 * bundle, then ReadSet finds the set's record by name and loads the parts that the record names. A
 * set is complete or not returned at all: the first missing part is logged and gives null.
 */
#include "progression/stickers/StickerDollSet.h"

#include "content/loaders/DollSetAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Log.h"

namespace game {

namespace {
// The checks go from the outside in, so the value is read as a string only once it is known to be
// one. A missing or mistyped entry gives an empty name instead of an exception.
std::string PartName(const engine::Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key) || !record[key].is_string()) return {};
  return record[key].get<std::string>();
}
}  // namespace

std::shared_ptr<const StickerDollSet> DownloadedStickerDollSets::ReadSet(engine::AssetBundle& bundle,
                                                                         const std::string& setName) {
  auto record = bundle.TryLoadAsset<engine::SettingsAsset>(setName + "_stickerset");
  if (!record) {
    engine::PlatformLog::Error("StickerDollSet: '" + setName + "' has no set record in its bundle");
    return nullptr;
  }
  auto set = std::make_shared<StickerDollSet>();
  set->setName = setName;
  struct SpritePart {
    const char* key;
    std::shared_ptr<engine::Sprite>* into;
  };
  // Each entry pairs a key of the record with the field it fills, so the four sprites share one
  // load and one error path. The pointers lead into the new set, which outlives the loop.
  for (SpritePart part : {SpritePart{"whiteBackgroundSticker", &set->whiteBackgroundSticker},
                          SpritePart{"colorSticker", &set->colorSticker},
                          SpritePart{"dollPreviewButton", &set->dollPreviewButton},
                          SpritePart{"dollPreviewButtonHalo", &set->dollPreviewButtonHalo}}) {
    std::string error;
    *part.into = bundle.TryLoadAsset<engine::Sprite>(PartName(record->json, part.key), &error);
    if (!*part.into) {
      engine::PlatformLog::Error("StickerDollSet: '" + setName + "' lacks its " + part.key + ": " + error);
      return nullptr;
    }
  }
  std::string error;
  auto png = bundle.TryLoadAsset<engine::TextAsset>(PartName(record->json, "dollPngBytes"), &error);
  if (!png) {
    engine::PlatformLog::Error("StickerDollSet: '" + setName + "' lacks its example picture: " + error);
    return nullptr;
  }
  // Copied as a range of bytes and not as a C string, so zero bytes inside the picture are kept.
  set->dollPngBytes.assign(png->text.begin(), png->text.end());
  return set;
}

// The name is taken by value because it is used again after the wait, when a caller's string could
// be gone. A missing loader throws, while a missing bundle or an incomplete set gives null, so
// callers must handle both.
engine::Task<std::shared_ptr<const StickerDollSet>> DownloadedStickerDollSets::GetStickerDollSet(
    std::string setName, ProgressReport progress) {
  DollSetAssetLoader* loader = DownloadManager::DollSetAssetLoader();
  if (loader == nullptr) throw std::runtime_error("StickerDollSet: no doll-set loader in the game");
  AssetLoaderHelper::BundlePtr bundle = co_await loader->GetDollSetAssetBundle(setName, std::move(progress));
  if (!bundle) co_return nullptr;
  co_return ReadSet(*bundle, setName);
}

void DownloadedStickerDollSets::ReleaseStickerDollSet(const std::string& setName) {
  // Unlike loading, releasing without a loader is not an error and does nothing.
  if (DollSetAssetLoader* loader = DownloadManager::DollSetAssetLoader())
    loader->ReleaseStickerDollSet(setName);
}

}  // namespace game
