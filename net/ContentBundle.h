#pragma once
// What the downloader needs of content bundles: something that turns downloaded bytes into a loaded
// bundle. The bundle library plugs its decoder in through WebAssetLoader's settings; until one is set,
// bundle requests fail with a clear error instead of handing out nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "net/WebAssetTypes.h"

namespace game {

/// A loaded content bundle. Shared: every receiver holds a reference, the last release unloads it.
class IContentBundle {
 public:
  virtual ~IContentBundle() = default;
  virtual const std::string& Name() const = 0;
};

/// The identity a bundle download is checked against.
struct BundleIdentity {
  std::uint32_t version = 0;
  Hash128 hash128;
  std::uint32_t crc = 0;
};

class IBundleDecoder {
 public:
  virtual ~IBundleDecoder() = default;
  /// The bundle in `bytes`, or null with the reason in *error.
  virtual std::shared_ptr<IContentBundle> Decode(const std::string& url, std::span<const std::uint8_t> bytes,
                                                 const BundleIdentity& identity, std::string* error) = 0;
};

}  // namespace game
