#pragma once
// Pictures drawn scaled at the same size frame after frame (a carousel doll's parts, a backdrop stretched
// over the screen) are scaled once and kept: the headless device then draws them as plain copies, which
// cost a fraction of a filtered stretch. A copy is made once a picture has been drawn at one size for a
// few frames in a row (a size that breathes or tweens never pays for copies it cannot reuse), and dropped
// the first frame it is not drawn; all of them together stay under a memory cap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/BilinearCopy.h"
#include "engine/render/SoftwareTextureCache.h"

namespace engine {

class ScaledCopyCache {
 public:
  static constexpr size_t kDefaultCapBytes = size_t{96} << 20;
  /// One copy larger than this is never kept (a few full screens fit under the cap).
  static constexpr size_t kMaxCopyBytes = size_t{16} << 20;
  /// Frames in a row a picture is drawn at one size before its copy is made.
  static constexpr int kSteadyFrames = 3;

  explicit ScaledCopyCache(size_t capBytes = kDefaultCapBytes) : capBytes_(capBytes) {}

  /// The kept picture `job` (an upright bilinear scaled copy) makes of `image`, dstW x dstH and unflipped,
  /// or null when the copy is to be drawn directly this time.
  std::shared_ptr<const SoftwareImage> Find(const std::shared_ptr<const SoftwareImage>& image, const CopyJob& job);
  /// The end of a frame: copies this frame did not ask for go.
  void EndFrame();

  size_t Count() const { return entries_.size(); }
  /// Copies made and draws served from a kept copy, since the cache was made.
  uint64_t Made() const { return made_; }
  uint64_t Served() const { return served_; }
  size_t Bytes() const { return bytes_; }

 private:
  struct Key {
    const SoftwareImage* image;
    uint64_t version;
    int srcX, srcY, srcW, srcH, dstW, dstH;
    bool flipH, flipV;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::weak_ptr<const SoftwareImage> source;
    std::shared_ptr<const SoftwareImage> scaled;
    uint64_t lastFrame = 0;
    int frames = 0;
  };

  static std::shared_ptr<SoftwareImage> Make(const SoftwareImage& image, const CopyJob& job);

  size_t capBytes_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t made_ = 0;
  uint64_t served_ = 0;
  std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace engine
