#pragma once
// Golden screenshots: a rendered frame compared with a committed PNG, tolerant of the small
// differences a software renderer gives on another machine (a channel off by a few steps, a handful of
// anti-aliased edge pixels). A mismatch leaves the actual frame and a diff picture in the output folder
// so the failure can be looked at; DOLLSALON_UPDATE_GOLDENS=1 rewrites the goldens instead.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

namespace game::e2e {

/// How far a frame may stray from its golden and still match.
struct GoldenTolerance {
  /// Largest difference of one channel (0 to 255) that still counts the pixel as equal.
  int channel = 8;
  /// Share of pixels (0 to 1) allowed to differ by more than `channel`.
  double maxDifferingFraction = 0.002;
  /// Areas left out of the comparison, in frame pixels with the origin at the top left (as the picture
  /// is viewed): what differs by machine, such as a text made from the device's id.
  std::vector<engine::Rect> ignored;
};

/// The pixel-by-pixel comparison of two pictures of the same size.
struct ImageComparison {
  bool sameSize = false;
  std::size_t pixels = 0;
  /// Pixels with at least one channel off by more than the tolerance.
  std::size_t differing = 0;
  /// The largest channel difference seen anywhere.
  int maxChannelDelta = 0;
  /// Differing pixels red, the rest the expected picture faded to grey; none when the sizes differ.
  std::shared_ptr<engine::Texture> diff;

  double DifferingFraction() const { return pixels == 0 ? 0.0 : static_cast<double>(differing) / pixels; }
};

/// Compares `actual` with `expected`, channel by channel (alpha included), outside the `ignored` areas.
ImageComparison CompareImages(const engine::Texture& expected, const engine::Texture& actual,
                              int channelTolerance, const std::vector<engine::Rect>& ignored = {});

/// What a golden check found: `ok`, or why not, with the paths of what it wrote.
struct GoldenResult {
  bool ok = false;
  /// One readable line: the figures and the paths of the golden, the actual frame and the diff.
  std::string message;
  std::string actualPath;
  std::string diffPath;
};

/// Checks frames against the goldens of one folder.
class GoldenImages {
 public:
  /// `goldenDir` holds NAME.png; actual frames and diffs go to `outputDir`. With `update` every check
  /// writes its frame as the new golden and passes.
  GoldenImages(std::string goldenDir, std::string outputDir, bool update);
  /// The same, updating when the environment has DOLLSALON_UPDATE_GOLDENS=1.
  static GoldenImages FromEnvironment(std::string goldenDir, std::string outputDir);

  /// Compares `frame` with NAME.png. A missing or unreadable golden, a size change or too many
  /// differing pixels fail, writing NAME.actual.png (and NAME.diff.png when the sizes agree).
  GoldenResult Check(const std::string& name, const engine::Texture& frame,
                     GoldenTolerance tolerance = {}) const;

  bool updating() const { return update_; }
  std::string GoldenPath(const std::string& name) const;

 private:
  std::string goldenDir_;
  std::string outputDir_;
  bool update_;
};

}  // namespace game::e2e
