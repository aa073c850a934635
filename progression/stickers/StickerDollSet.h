#pragma once
// A sticker doll set as the pop-up, the main-menu button and the set's play use it: the sticker's two
// layers, the main-menu icon with its halo, and the example doll's PNG (whose "dolldata" text entry holds
// the example's record). The pictures belong to the set's bundle: whoever shows them never destroys them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/AssetLoaderHelper.h"
#include "engine/async/Task.h"
#include "engine/render/Sprite.h"
#include "foundation/helpers/GroupProgress.h"

namespace game {

class DollSetAssetLoader;

struct StickerDollSet {
  std::string setName;
  std::shared_ptr<engine::Sprite> whiteBackgroundSticker;
  std::shared_ptr<engine::Sprite> colorSticker;
  std::shared_ptr<engine::Sprite> dollPreviewButton;
  std::shared_ptr<engine::Sprite> dollPreviewButtonHalo;
  std::vector<uint8_t> dollPngBytes;
};

/// Where the sets come from: one counted handle on a set's bundle per get, given back by a release.
class IStickerDollSetSource {
 public:
  virtual ~IStickerDollSetSource() = default;
  /// The set, or null when its bundle or asset could not be had. Every get that completes (null or not)
  /// holds a handle and is paired with one release; a get that throws holds none.
  virtual engine::Task<std::shared_ptr<const StickerDollSet>> GetStickerDollSet(std::string setName,
                                                                                ProgressReport progress) = 0;
  virtual void ReleaseStickerDollSet(const std::string& setName) = 0;
};

/// The sets of the content download's doll-set loader (DownloadManager::DollSetAssetLoader()).
class DownloadedStickerDollSets final : public IStickerDollSetSource {
 public:
  engine::Task<std::shared_ptr<const StickerDollSet>> GetStickerDollSet(std::string setName,
                                                                        ProgressReport progress) override;
  void ReleaseStickerDollSet(const std::string& setName) override;

  /// The set's parts from its bundle; null (logged) when the set record or one of its parts is missing.
  static std::shared_ptr<const StickerDollSet> ReadSet(engine::AssetBundle& bundle,
                                                       const std::string& setName);
};

}  // namespace game
