/*
 * Composes a sprite's masked pixels on the CPU and holds a single result, with the ids and
 * versions of both textures, the rect and the channel as its key. Any difference in the key
 * recomposes, so one cache alternating between two sprites would compose on every call.
 */
#include "engine/render/RevealMaskCache.h"

#include <cmath>

namespace engine {

std::shared_ptr<Texture> RevealMaskCache::Get(const Sprite& sprite, const Texture& mask, MaskChannel channel) {
  const auto& source = sprite.GetTexture();
  if (!source || source->IsDestroyed() || mask.IsDestroyed() || mask.Width() <= 0) return nullptr;
  const Rect rect = sprite.GetRect();
  if (composed_ && sourceId_ == source->Id() && sourceVersion_ == source->Version() && maskId_ == mask.Id() &&
      maskVersion_ == mask.Version() && rect_ == rect && channel_ == channel) {
    return composed_;
  }
  const int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
  const int w = std::max(1, static_cast<int>(std::lround(rect.width)));
  const int h = std::max(1, static_cast<int>(std::lround(rect.height)));
  // While the size holds, the same texture is refilled, so pointers returned earlier show the new
  // pixels too.
  if (!composed_ || composed_->Width() != w || composed_->Height() != h) {
    composed_ = Texture::Create(w, h, Color32{0, 0, 0, 0}, source->Name() + " (revealed)");
  }
  composed_->SetFilter(source->Filter());
  std::vector<Color32> out(static_cast<size_t>(w) * h);
  const int maskW = mask.Width(), maskH = mask.Height();
  const auto maskPixels = mask.Data();
  for (int y = 0; y < h; ++y) {
    // Nearest mask row under the pixel's centre: with h = 4 and maskH = 8, y = 1 gives 1.5 * 8 / 4
    // = 3. The min keeps rounding from passing the last row.
    const int my = std::min(maskH - 1, static_cast<int>((y + 0.5f) * maskH / h));
    for (int x = 0; x < w; ++x) {
      const int mx = std::min(maskW - 1, static_cast<int>((x + 0.5f) * maskW / w));
      const Color32 m = maskPixels[static_cast<size_t>(my) * maskW + mx];
      const unsigned factor = channel == MaskChannel::Red ? m.r : m.a;
      Color32 c = source->GetPixel32(x0 + x, y0 + y);
      // Adding 127 rounds to nearest: alpha 3 under factor 128 gives (384 + 127) / 255 = 2, where
      // plain division gives 1.
      c.a = static_cast<uint8_t>((c.a * factor + 127) / 255);
      out[static_cast<size_t>(y) * w + x] = c;
    }
  }
  composed_->SetPixels32(out);
  composed_->Apply();
  sourceId_ = source->Id();
  sourceVersion_ = source->Version();
  maskId_ = mask.Id();
  maskVersion_ = mask.Version();
  rect_ = rect;
  channel_ = channel;
  ++composeCount_;
  return composed_;
}

}  // namespace engine
