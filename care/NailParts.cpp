/*
 * Runs the nail side of the care game: polish is painted into a small mask over each nail picture,
 * and clippers shorten broken nails one strike at a time. The hand gives one picture to its nails,
 * and each nail builds its mask from that picture's opaque pixels; until then painting does
 * nothing. Painting counts newly covered cells, and once their share reaches the threshold the
 * nail brightens and leaves the live list. The clippers strike in the middle of a frame animation
 * that can outlast the tool itself.
 */
#include "care/NailParts.h"

#include <cmath>

#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

// In the default rounding mode nearbyint sends halves to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Stores the tip's position relative to the tool, in x and y only: a tip at (5, 3) on a tool at
// (4, 1) gives (1, 2). Without a tip the offset keeps its value.
void SetOffsetToTip(ToolsActive& tool, const engine::Ref<engine::GameObject>& tip) {
  if (engine::GameObject* t = tip.Get()) {
    const engine::Vec3 p = t->transform().position();
    const engine::Vec3 r = tool.transform().position();
    tool.OffsetForPoint = {p.x - r.x, p.y - r.y};
  }
}

}  // namespace

// ---- nail

void Nail::Reflect(engine::FieldVisitor& v) {
  BadOnFace::Reflect(v);
  v.Field("maskResolution", maskResolution);
  v.Field("brushSize", brushSize);
  v.Field("fullPaintThreshold", fullPaintThreshold);
  v.Field("highlightBrightness", highlightBrightness);
}

void Nail::SetNailSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (renderer == nullptr || !sprite) return;
  renderer->sprite = sprite;
  BuildRevealMask(*sprite);
  renderer->material.revealMask = revealMask_;
  renderer->material.revealChannel = engine::MaskChannel::Red;
  // Measured after the new sprite is set and kept until the next call, so OnInteract relies on the
  // nail not moving or scaling in between. Without bounds the old rectangle stays; its initial
  // zero size makes OnInteract return at once.
  if (const std::optional<engine::Bounds> b = renderer->GetBounds()) {
    spriteWorldMin_ = {b->center.x - b->extents.x, b->center.y - b->extents.y};
    spriteWorldSize_ = {2 * b->extents.x, 2 * b->extents.y};
  }
}

void Nail::BuildRevealMask(const engine::Sprite& sprite) {
  const engine::Rect rect = sprite.GetRect();
  const int w = RoundHalfEven(rect.width), h = RoundHalfEven(rect.height);
  const int res = std::max(1, maskResolution);
  if (w <= 0 || h <= 0) return;
  // The longer side gets the full resolution and the other keeps the proportion: at 128 a 100 by
  // 200 sprite gets a 64 by 128 mask. The floor of 1 keeps very thin sprites from losing a side.
  if (w < h) {
    maskHeight_ = res;
    maskWidth_ = std::max(1, RoundHalfEven(static_cast<double>(w) * res / h));
  } else {
    maskWidth_ = res;
    maskHeight_ = std::max(1, RoundHalfEven(static_cast<double>(res) * h / w));
  }
  // The texture block can be smaller than the sprite's rect when empty borders are trimmed; the
  // offset says where the block sits inside the rect.
  const engine::Rect block = sprite.TextureRect();
  const int bx = RoundHalfEven(block.x), by = RoundHalfEven(block.y);
  const int bw = RoundHalfEven(block.width), bh = RoundHalfEven(block.height);
  const engine::Vec2 offset = sprite.TextureRectOffset();
  const int ox = RoundHalfEven(offset.x), oy = RoundHalfEven(offset.y);
  const std::vector<engine::Color32> pixels = sprite.GetTexture()->GetPixels32(bx, by, bw, bh);
  const size_t cells = static_cast<size_t>(maskWidth_) * static_cast<size_t>(maskHeight_);
  isPaintablePixel_.assign(cells, 0);
  isPaintedPixel_.assign(cells, 0);
  paintableTotal_ = 0;
  paintedCount_ = 0;
  for (int y = 0; y < maskHeight_; ++y) {
    for (int x = 0; x < maskWidth_; ++x) {
      // Samples at the cell's centre, then shifts into the block. With 100 sprite pixels over 64
      // cells, cell 0 reads pixel 0 and cell 63 reads pixel 99; with an offset of 10, cell 0 lands
      // at -10 and stays unpaintable.
      const int sx = static_cast<int>((x + 0.5) * w / maskWidth_) - ox;
      const int sy = static_cast<int>((y + 0.5) * h / maskHeight_) - oy;
      if (sx < 0 || sy < 0 || sx >= bw || sy >= bh) continue;
      // A pixel read of unexpected size leaves every cell unpaintable instead of indexing past the
      // array.
      if (pixels.size() != static_cast<size_t>(bw) * static_cast<size_t>(bh)) continue;
      if (pixels[static_cast<size_t>(sx) + static_cast<size_t>(sy) * static_cast<size_t>(bw)].a < 128) continue;
      isPaintablePixel_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(maskWidth_)] = 1;
      ++paintableTotal_;
    }
  }
  revealMask_ = engine::Texture::Create(maskWidth_, maskHeight_, {0, 0, 0, 0}, "NailRevealMask");
  revealMask_->SetFilter(engine::FilterMode::Bilinear);
  revealMask_->SetWrap(engine::WrapMode::Clamp);
  revealMask_->Apply();
  paintedPercentage = 0;
  isFullyPainted = false;
}

void Nail::OnInteract(engine::Vec2 point) {
  if (isFullyPainted || !revealMask_ || spriteWorldSize_.x <= 0 || spriteWorldSize_.y <= 0 || brushSize < 1) return;
  const float u = (point.x - spriteWorldMin_.x) / spriteWorldSize_.x;
  const float v = (point.y - spriteWorldMin_.y) / spriteWorldSize_.y;
  if (u < 0 || u > 1 || v < 0 || v > 1) return;
  const int b = brushSize, h = b / 2;
  // At u = 1 the centre falls one column past the mask; the bounds check in the loop drops that
  // column while the rest of the disc still paints.
  const int cx = static_cast<int>(u * static_cast<float>(maskWidth_));
  const int cy = static_cast<int>(v * static_cast<float>(maskHeight_));
  // The half cell taken off rounds the disc: size 24 scans -12 to 11 with radius 11.5. Squaring
  // keeps size 1 working, since -0.5 becomes 0.25 and the centre cell still passes.
  const float r = static_cast<float>(h) - 0.5f;
  bool changed = false;
  for (int dy = -h; dy <= b - 1 - h; ++dy) {
    for (int dx = -h; dx <= b - 1 - h; ++dx) {
      if (static_cast<float>(dx * dx + dy * dy) >= r * r) continue;
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= maskWidth_ || y >= maskHeight_) continue;
      const size_t k = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(maskWidth_);
      // Each cell counts once, and transparent ones never do, so paintedCount_ cannot exceed
      // paintableTotal_.
      if (!isPaintablePixel_[k] || isPaintedPixel_[k]) continue;
      revealMask_->SetPixel32(x, y, {255, 0, 0, 255});
      isPaintedPixel_[k] = 1;
      ++paintedCount_;
      changed = true;
    }
  }
  if (!changed) return;
  revealMask_->Apply();
  paintedPercentage = paintableTotal_ > 0 ? static_cast<float>(paintedCount_) / static_cast<float>(paintableTotal_) : 0;
  // The value is a fraction from 0 to 1: with 1000 paintable cells and a threshold of 0.95, the
  // 950th cell finishes the nail.
  if (paintedPercentage < fullPaintThreshold) return;
  isFullyPainted = true;
  if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->material.brightness = highlightBrightness;
  // Done: out of the live list (the nail itself stays on the hand); this may clear the page.
  EventBus::RaiseEvent<ISomethingBadOnFaceList>([this](ISomethingBadOnFaceList* list) { list->RemoveSomethingBad(this, false); });
}

// Drops both holders of the mask. Painting stays off after a re-enable until SetNailSprite builds
// a new one.
void Nail::OnDisable() {
  if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->material.revealMask.reset();
  revealMask_.reset();
}

// ---- broken nail and hand

void BrokenNail::Reflect(engine::FieldVisitor& v) {
  BadOnFace::Reflect(v);
  const std::optional<size_t> count = v.BeginList("nailParts", nailParts.size());
  if (!count) return;
  nailParts.resize(*count);
  for (size_t i = 0; i < nailParts.size(); ++i) v.AssetField(engine::FieldVisitor::ElementName(i), nailParts[i]);
  v.EndList();
}

// The picture index follows the health left: from health 3, the first strike shows nailParts[1],
// the second nailParts[0], and the third destroys the nail. A list too short for the current
// health leaves the picture unchanged.
void BrokenNail::OnStruck() {
  if (IsGone()) return;
  const int32_t before = CurrentHealth--;
  if (before == 1) {
    DestroySelf();
    return;
  }
  if (nailParts.size() >= static_cast<size_t>(CurrentHealth) && CurrentHealth > 0) {
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = nailParts[static_cast<size_t>(CurrentHealth - 1)];
  }
}

void Hand::SetNailSprites(const std::shared_ptr<engine::Sprite>& sprite) {
  for (const engine::Ref<Nail>& nail : nails) {
    if (Nail* n = nail.Get()) n->SetNailSprite(sprite);
  }
}

// ---- clippers and polish

void NailsCuttersActive::Reflect(engine::FieldVisitor& v) {
  ToolActiveAppearingOnDrag::Reflect(v);
  v.AssetField("defaultSprite", defaultSprite);
  const std::optional<size_t> count = v.BeginList("cuttersStateSprite", cuttersStateSprite.size());
  if (count) {
    cuttersStateSprite.resize(*count);
    for (size_t i = 0; i < cuttersStateSprite.size(); ++i) {
      v.AssetField(engine::FieldVisitor::ElementName(i), cuttersStateSprite[i]);
    }
    v.EndList();
  }
  v.Field("timeInOnSpriteState", timeInOnSpriteState);
  v.Reference("pointForOffset", pointForOffset);
}

void NailsCuttersActive::OnFirstEnable() {
  ToolActiveAppearingOnDrag::OnFirstEnable();
  SetOffsetToTip(*this, pointForOffset);
}

void NailsCuttersActive::FightAgainst(engine::Vec2 /*againstPos*/) { Cut(this).Forget(); }

engine::Task<void> NailsCuttersActive::Cut(engine::Ref<NailsCuttersActive> self) {
  NailsCuttersActive* tool = self.Get();
  if (tool == nullptr) co_return;
  // Frames and wait are copied because the tool can be gone after any wait; the loops look it up
  // again through the Ref before touching its renderer.
  const std::vector<std::shared_ptr<engine::Sprite>> frames = tool->cuttersStateSprite;
  const double wait = tool->timeInOnSpriteState;
  for (const auto& frame : frames) {
    if (NailsCuttersActive* t = self.Get(); t != nullptr && t->spriteRenderer) t->spriteRenderer->sprite = frame;
    co_await engine::Delay(wait);
  }
  // Lands once the last frame has been held, even if the tool has gone by then: three frames at
  // 0.5 put it 1.5 after the start. An empty list strikes with no wait.
  StrikeCurrent();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (NailsCuttersActive* t = self.Get(); t != nullptr && t->spriteRenderer) t->spriteRenderer->sprite = *it;
    co_await engine::Delay(wait);
  }
  tool = self.Get();
  if (tool == nullptr) co_return;
  if (tool->spriteRenderer && tool->defaultSprite) tool->spriteRenderer->sprite = tool->defaultSprite;
  PlayCareSound(SoundName::nailscutters);
}

void PolishActive::Reflect(engine::FieldVisitor& v) {
  ToolActiveAppearingOnDrag::Reflect(v);
  v.Reference("pointForOffset", pointForOffset);
}

void PolishActive::OnFirstEnable() {
  ToolActiveAppearingOnDrag::OnFirstEnable();
  SetOffsetToTip(*this, pointForOffset);
}

// Nail ignores OnStruck, so this strike does not advance the polish; only OnInteract does.
void PolishActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  PlayCareSound(SoundName::brush);
  StrikeCurrent();
}

}  // namespace game
