/*
 * Turns the alpha of a rasterized picture into a wider, softer white silhouette. The ink is copied
 * into the middle of a padded alpha plane, widened by a maximum along rows and then columns,
 * blurred by two rounds of row and column averages, and written out as white pixels carrying that
 * alpha. Widening has to come before the blur: a maximum over blurred values would spread the
 * faint edge as well.
 */
#include "engine/render/TextHalo.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// One pass of a sliding maximum over `radius` neighbours on each side, along rows (step 1) or columns
// (step = width). `count` values per line, `lines` lines, lines `lineStep` apart.
void MaxPass(std::vector<uint8_t>& a, int count, int lines, int step, int lineStep, int radius) {
  if (radius <= 0) return;
  // Windows read this copy while `a` is overwritten. Reading `a` itself would feed widened values
  // into later windows and smear the ink to the end of the line.
  std::vector<uint8_t> line(static_cast<size_t>(count));
  for (int l = 0; l < lines; ++l) {
    const size_t base = static_cast<size_t>(l) * lineStep;
    for (int i = 0; i < count; ++i) line[static_cast<size_t>(i)] = a[base + static_cast<size_t>(i) * step];
    for (int i = 0; i < count; ++i) {
      const int from = std::max(0, i - radius), to = std::min(count - 1, i + radius);
      uint8_t best = 0;
      for (int j = from; j <= to && best < 255; ++j) best = std::max(best, line[static_cast<size_t>(j)]);
      a[base + static_cast<size_t>(i) * step] = best;
    }
  }
}

// One pass of a box blur of `radius` neighbours on each side with a running sum; outside counts as clear.
void BoxPass(std::vector<uint8_t>& a, int count, int lines, int step, int lineStep, int radius) {
  if (radius <= 0) return;
  const int window = 2 * radius + 1;
  std::vector<uint8_t> line(static_cast<size_t>(count));
  for (int l = 0; l < lines; ++l) {
    const size_t base = static_cast<size_t>(l) * lineStep;
    for (int i = 0; i < count; ++i) line[static_cast<size_t>(i)] = a[base + static_cast<size_t>(i) * step];
    int sum = 0;
    // Starts with the window of pixel 0, of which only the right half exists: with radius 2,
    // pixels 0 to 2.
    for (int j = 0; j <= std::min(radius, count - 1); ++j) sum += line[static_cast<size_t>(j)];
    for (int i = 0; i < count; ++i) {
      // Dividing by the full window at the edges too is what makes outside pixels count as clear.
      // Adding half the window rounds to nearest: a sum of 500 over 3 pixels gives 167.
      a[base + static_cast<size_t>(i) * step] = static_cast<uint8_t>((sum + window / 2) / window);
      const int enter = i + radius + 1, leave = i - radius;
      if (enter < count) sum += line[static_cast<size_t>(enter)];
      if (leave >= 0) sum -= line[static_cast<size_t>(leave)];
    }
  }
}

}  // namespace

std::shared_ptr<Texture> MakeTextHalo(const Texture& face, int spread, int softness) {
  spread = std::max(spread, 0);
  softness = std::max(softness, 0);
  const int pad = TextHaloPadding(spread, softness);
  const int w = face.Width() + 2 * pad, h = face.Height() + 2 * pad;
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0);
  const std::span<const Color32> ink = face.Data();
  if (ink.size() == static_cast<size_t>(face.Width()) * face.Height()) {
    for (int y = 0; y < face.Height(); ++y) {
      for (int x = 0; x < face.Width(); ++x) {
        alpha[static_cast<size_t>(y + pad) * w + x + pad] = ink[static_cast<size_t>(y) * face.Width() + x].a;
      }
    }
  }
  // A row maximum followed by a column maximum equals one maximum over the whole square. Rows are
  // w pixels 1 apart, columns h pixels w apart.
  MaxPass(alpha, w, h, 1, w, spread);
  MaxPass(alpha, h, w, w, 1, spread);
  for (int pass = 0; pass < 2; ++pass) {
    BoxPass(alpha, w, h, 1, w, softness);
    BoxPass(alpha, h, w, w, 1, softness);
  }
  std::vector<Color32> pixels(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) pixels[i] = {255, 255, 255, alpha[i]};
  auto halo = Texture::Create(w, h, Color32{0, 0, 0, 0}, face.Name() + " halo");
  halo->SetPixels32(pixels);
  return halo;
}

}  // namespace engine
