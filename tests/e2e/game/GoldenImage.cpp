/*
 * Decides whether a rendered frame still looks like the PNG stored under its name, and gathers the
 * evidence when it does not. Check either overwrites the golden and stops, or decodes it, hands
 * both pictures to CompareImages and holds the share of differing pixels against the tolerance.
 * CompareImages touches no files; on a failure Check saves the pictures through Write, which adds
 * any trouble to the message. Checks share nothing but the folders, the update switch and the
 * files on disk.
 */
#include "tests/e2e/game/GoldenImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

namespace game::e2e {
namespace {

int Delta(uint8_t a, uint8_t b) {
  return a > b ? a - b : b - a;
}

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f%%", fraction * 100.0);
  return text;
}

// Returns the path once the file is written, or an empty string after appending the reason to
// `message`. A failed write thus adds to the mismatch being reported, and the caller names only
// files that were written.
std::string Write(const std::string& path, const engine::Texture& picture, std::string& message) {
  const engine::Status written = engine::Files::WriteAllBytes(path, picture.EncodeToPNG());
  if (!written) {
    message += " (could not write " + path + ": " + written.Message() + ")";
    return {};
  }
  return path;
}

}  // namespace

ImageComparison CompareImages(const engine::Texture& expected, const engine::Texture& actual,
                              int channelTolerance, const std::vector<engine::Rect>& ignored) {
  ImageComparison result;
  result.sameSize = expected.Width() == actual.Width() && expected.Height() == actual.Height();
  // The default result has zero pixels, so DifferingFraction() gives 0 here, as for a perfect
  // match; callers must look at sameSize first.
  if (!result.sameSize) return result;
  const int w = expected.Width(), h = expected.Height();
  const std::vector<engine::Color32> want = expected.GetPixels32();
  const std::vector<engine::Color32> got = actual.GetPixels32();
  std::vector<engine::Color32> diff(want.size());
  // Ignored pixels stay in this total, so leaving out an area does not make the limit stricter for
  // the rest.
  result.pixels = want.size();
  auto isIgnored = [&](std::size_t i) {
    // Pixel rows run from the bottom; the areas are given from the top.
    const float x = static_cast<float>(i % static_cast<std::size_t>(w)) + 0.5f;
    const float y = static_cast<float>(h - 1 - static_cast<int>(i / static_cast<std::size_t>(w))) + 0.5f;
    // The pixel's centre is tested. In a 10 x 10 picture, index 90 is column 0 of the highest row,
    // with centre (0.5, 0.5), and so lies in the area {0, 0, 1, 1}.
    return std::any_of(ignored.begin(), ignored.end(), [&](const engine::Rect& r) {
      return x >= r.x && x < r.xMax() && y >= r.y && y < r.yMax();
    });
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    const engine::Color32 a = want[i], b = got[i];
    if (!ignored.empty() && isIgnored(i)) {
      diff[i] = {200, 200, 255, 255};
      continue;
    }
    const int delta = std::max({Delta(a.r, b.r), Delta(a.g, b.g), Delta(a.b, b.b), Delta(a.a, b.a)});
    result.maxChannelDelta = std::max(result.maxChannelDelta, delta);
    if (delta > channelTolerance) {
      ++result.differing;
      diff[i] = {255, 0, 0, 255};
    } else {
      // A faded grey of the golden keeps the picture recognisable behind the red marks.
      const auto grey = static_cast<uint8_t>(160 + (a.r + a.g + a.b) / 3 * 95 / 255);
      // Black gives 160 and white 255; with equal channels it cannot be taken for the red or pale
      // blue marks.
      diff[i] = {grey, grey, grey, 255};
    }
  }
  result.diff = engine::Texture::Create(w, h);
  result.diff->SetPixels32(diff);
  return result;
}

GoldenImages::GoldenImages(std::string goldenDir, std::string outputDir, bool update)
    : goldenDir_(std::move(goldenDir)), outputDir_(std::move(outputDir)), update_(update) {}

GoldenImages GoldenImages::FromEnvironment(std::string goldenDir, std::string outputDir) {
  const char* flag = std::getenv("DOLLSALON_UPDATE_GOLDENS");
  // Only the exact text 1 switches updating on; an unset variable, 0 or true leaves the checks
  // comparing.
  return GoldenImages(std::move(goldenDir), std::move(outputDir),
                      flag != nullptr && std::strcmp(flag, "1") == 0);
}

std::string GoldenImages::GoldenPath(const std::string& name) const {
  return engine::Files::Combine(goldenDir_, name + ".png");
}

GoldenResult GoldenImages::Check(const std::string& name, const engine::Texture& frame,
                                 GoldenTolerance tolerance) const {
  GoldenResult result;
  const std::string golden = GoldenPath(name);
  // Updating returns before the golden is read, so a missing or damaged one is replaced too, and
  // the tolerance plays no part.
  if (update_) {
    const engine::Status written = engine::Files::WriteAllBytes(golden, frame.EncodeToPNG());
    result.ok = static_cast<bool>(written);
    result.message = written ? "golden " + golden + " rewritten"
                             : "could not rewrite " + golden + ": " + written.Message();
    return result;
  }

  // `ok` is still false from its default. The reason is stored first because Write appends to the
  // same message. The lambda changes `result` itself, so the returned copy may be dropped and more
  // added afterwards.
  auto failWithActual = [&](std::string why) {
    result.message = std::move(why);
    result.actualPath =
        Write(engine::Files::Combine(outputDir_, name + ".actual.png"), frame, result.message);
    if (!result.actualPath.empty()) result.message += "; actual frame: " + result.actualPath;
    result.message += " (DOLLSALON_UPDATE_GOLDENS=1 rewrites the golden)";
    return result;
  };

  std::string error;
  const auto bytes = engine::Files::ReadAllBytes(golden, &error);
  if (!bytes) return failWithActual("no golden " + golden + " (" + error + ")");
  const std::shared_ptr<engine::Texture> expected = engine::Texture::FromImage(*bytes, &error);
  if (!expected) return failWithActual("golden " + golden + " is not a readable picture (" + error + ")");

  ImageComparison comparison = CompareImages(*expected, frame, tolerance.channel, tolerance.ignored);
  if (!comparison.sameSize) {
    return failWithActual("golden " + golden + " is " + std::to_string(expected->Width()) + "x" +
                          std::to_string(expected->Height()) + ", the frame " +
                          std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()));
  }
  // Reaching the limit still passes: at 0.002, a picture of 1000 pixels may have 2 that differ.
  if (comparison.DifferingFraction() <= tolerance.maxDifferingFraction) {
    result.ok = true;
    result.message = "matches " + golden + " (" + Percent(comparison.DifferingFraction()) + " differing)";
    return result;
  }
  failWithActual(Percent(comparison.DifferingFraction()) + " of the pixels differ from " + golden +
                 " by more than " + std::to_string(tolerance.channel) + " (at most " +
                 Percent(tolerance.maxDifferingFraction) + " may; largest channel difference " +
                 std::to_string(comparison.maxChannelDelta) + ")");
  result.diffPath =
      Write(engine::Files::Combine(outputDir_, name + ".diff.png"), *comparison.diff, result.message);
  if (!result.diffPath.empty()) result.message += "; diff: " + result.diffPath;
  return result;
}

}  // namespace game::e2e
