#pragma once
// Pictures drawn scaled at the same size frame after frame (a carousel doll's parts, a backdrop stretched
// over the screen) are scaled once and kept: the headless device then draws them as plain copies, which
// cost a fraction of a filtered stretch. A copy is wanted once a picture has been drawn at one size for a
// few frames in a row (a size that tweens never pays for copies it cannot reuse). A made copy is kept a
// while after its last draw, so a part that breathes between two or three sizes reuses the copy of each
// size when it comes back to it; all of them together stay under a memory cap, the longest unused going
// first.
//
// The device asks Find for every scaled draw; a draw that is due a copy has it made (Make, which may run
// on any thread) when the frame's draws are painted, and handed back with Keep. A draw painted over before
// then (by a full-screen card) never pays for its copy.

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
  /// Frames a made copy is kept after its last draw.
  static constexpr int kKeepFrames = 120;

  explicit ScaledCopyCache(size_t capBytes = kDefaultCapBytes) : capBytes_(capBytes) {}

  struct Found {
    /// The kept picture `job` makes of the image (dstW x dstH, unflipped), when there is one.
    std::shared_ptr<const SoftwareImage> copy;
    /// No copy yet, but the size has held: make it now (Make) and hand it back (Keep).
    bool due = false;
  };
  /// What to draw `job` (an upright bilinear scaled copy of `image`) from this frame.
  Found Find(const std::shared_ptr<const SoftwareImage>& image, const CopyJob& job);
  /// The copy `job` makes of `image`. Touches nothing of the cache: safe on any thread.
  static std::shared_ptr<SoftwareImage> Make(const SoftwareImage& image, const CopyJob& job);
  /// Rows [y0, y1) of a copy made by Allocate, then Finish once every row is there: one copy made in
  /// parts side by side.
  static std::shared_ptr<SoftwareImage> Allocate(const SoftwareImage& image, const CopyJob& job);
  static void MakeRows(const SoftwareImage& image, const CopyJob& job, SoftwareImage& copy, int y0, int y1);
  static void Finish(SoftwareImage& copy);
  /// Keeps `copy`, made for a draw Find said was due, if it fits under the cap.
  void Keep(const std::shared_ptr<const SoftwareImage>& image, const CopyJob& job,
            std::shared_ptr<const SoftwareImage> copy);
  /// The end of a frame: copies unused for kKeepFrames, sizes that did not hold and copies of pictures
  /// that changed or went away are dropped.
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

  static Key KeyOf(const SoftwareImage& image, const CopyJob& job);
  static size_t BytesOf(const Key& key);
  /// Drops copies not drawn this frame, longest unused first, until `bytes` more fit; false when they
  /// cannot.
  bool MakeRoom(size_t bytes);

  size_t capBytes_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t made_ = 0;
  uint64_t served_ = 0;
  std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace engine
