/*
 * Keeps a grid of painted pixels beside a writable copy of the mask picture and turns brush and
 * shower strokes into changes of both. ColoringRawImage finds the mask over the event bus, edits
 * alpha inside a disc and reports changed pixels to MarkPixel or UnmarkPixel, whose counter
 * decides when the doll's eyes are blocked and when the mask is removed. SetSprite has to run
 * before any painting, because the grid, the source alpha and the picture come from it. In
 * OnShowerOff the direction is reversed: the mask clears its own grid and asks the surface to
 * reset the pixels.
 */
#include "care/FaceMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

// Only the two component references are carried over. Grid, counters and picture start empty, so a
// copy needs its own SetSprite and does not share painted pixels with the source.
Mask::Mask(const Mask& other)
    : IGlobalSubscriber(other),
      ComponentT(other),
      IBadOnFace(other),
      IMask(other),
      IEyesOpeningBlocker(other),
      spriteRenderer(other.spriteRenderer),
      capsuleCollider2D(other.capsuleCollider2D) {}

void Mask::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Reference("capsuleCollider2D", capsuleCollider2D);
}

void Mask::SetSprite(const std::shared_ptr<engine::Sprite>& newSprite, float pixelsPerUnit) {
  if (!newSprite || !newSprite->GetTexture()) throw std::invalid_argument("Mask: no mask picture to take");
  const engine::Rect rect = newSprite->GetRect();
  const int w = static_cast<int>(std::nearbyint(rect.width));
  const int h = static_cast<int>(std::nearbyint(rect.height));
  const int x0 = static_cast<int>(std::nearbyint(rect.x));
  const int y0 = static_cast<int>(std::nearbyint(rect.y));
  std::vector<engine::Color32> pixels = newSprite->GetTexture()->GetPixels32(x0, y0, w, h);
  // Both checks throw before any member is written, so a bad picture leaves the mask as it was.
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    throw std::invalid_argument("Mask: the mask picture cannot be read");
  }
  width_ = w;
  height_ = h;
  marked_.assign(pixels.size(), 0);
  defaultAlpha_.assign(pixels.size(), 0.0f);
  int visible = 0;
  for (size_t k = 0; k < pixels.size(); ++k) {
    defaultAlpha_[k] = static_cast<float>(pixels[k].a) / 255.0f;
    if (pixels[k].a != 0) ++visible;
    // Only the alpha is cleared. The colour stays in the copy, so painting a pixel later needs
    // nothing but its alpha from defaultAlpha_.
    pixels[k].a = 0;
  }
  picture_ = engine::Texture::Create(w, h, {0, 0, 0, 0}, "MaskPicture");
  picture_->SetPixels32(pixels);
  picture_->SetFilter(engine::FilterMode::Bilinear);
  picture_->SetWrap(engine::WrapMode::Clamp);
  picture_->Apply();
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
    r->sprite = engine::Sprite::Create(picture_, {}, {0.5f, 0.5f}, pixelsPerUnit, "Mask");
  }
  // Despite the name, the threshold is 70 % of the visible pixels: 1000 visible give 700, and
  // MarkPixel sets _isHalfPixels at the 701st painted one.
  _halfPixelsCount = static_cast<int>(0.7 * visible);
  _countActivePixels = 0;
  _isHalfPixels = false;
}

engine::Vec2 Mask::Position() const {
  const engine::Vec3 p = transform().position();
  return {p.x, p.y};
}

bool Mask::InArea(engine::Vec2 p) const {
  const engine::CapsuleCollider2D* capsule = capsuleCollider2D.Get();
  return capsule != nullptr && capsule->OverlapPoint(p);
}

bool Mask::InArea(const engine::Bounds& b) const {
  const engine::SpriteRenderer* r = spriteRenderer.Get();
  const std::optional<engine::Bounds> own = r != nullptr ? r->GetBounds() : std::nullopt;
  if (!own) return false;
  // Extents are half sizes, so the boxes overlap when the centres are closer than the sum of the
  // extents on both axes. Boxes that only touch do not count: extents 2 and 1 with centres 3 apart
  // give false.
  return std::abs(own->center.x - b.center.x) < own->extents.x + b.extents.x &&
         std::abs(own->center.y - b.center.y) < own->extents.y + b.extents.y;
}

bool Mask::PixelMarked(int i, int j) const {
  if (i < 0 || j < 0 || i >= width_ || j >= height_) return false;
  return marked_[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(width_)] != 0;
}

void Mask::TellEyes(bool blocked) {
  // Raises the event on a change of state only, so callers may repeat the same value freely.
  if (eyesBlocked_ == blocked) return;
  eyesBlocked_ = blocked;
  IEyesOpeningBlocker* self = this;
  EventBus::RaiseEvent<IDollSkinningCare>([self, blocked](IDollSkinningCare* doll) { doll->OnBlockingObjectEyes(self, blocked); });
}

void Mask::MarkPixel(int i, int j) {
  if (!IsInBounds(i, j)) return;
  uint8_t& cell = marked_[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(width_)];
  // The count follows the grid: a pixel already painted does not count twice.
  if (cell != 0) return;
  cell = 1;
  const int before = _countActivePixels++;
  // Stays set while the mask is being washed; the count dropping below the threshold again does
  // not clear it.
  if (_countActivePixels > _halfPixelsCount) _isHalfPixels = true;
  if (before == 0) {
    isMaskActive_ = true;
    TellEyes(true);
  }
}

void Mask::UnmarkPixel(int i, int j) {
  if (!IsInBounds(i, j)) return;
  uint8_t& cell = marked_[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(width_)];
  if (cell == 0) return;
  cell = 0;
  if (--_countActivePixels != 0) return;
  // At zero the history decides. A mask that once passed the threshold is removed with a blush;
  // one that never did keeps its object and can be painted again, although isAlreadyDestroy_ is
  // set in both cases.
  if (_isHalfPixels) {
    RemoveMask();
    return;
  }
  isMaskActive_ = false;
  isAlreadyDestroy_ = true;
  // Nothing of it is on any more: her eyes open, and close again with its next painted pixel.
  TellEyes(false);
}

void Mask::RemoveMask() {
  isMaskActive_ = false;
  isAlreadyDestroy_ = true;
  _isHalfPixels = false;
  TellEyes(false);
  EventBus::RaiseEvent<IDollSkinningCare>([](IDollSkinningCare* doll) { doll->ShowBlush(); });
  if (!gameObject().destroyQueued()) gameObject().scene().Destroy(gameObject());
}

bool Mask::IsPosBehindMask(engine::Vec2 pos) const {
  const engine::SpriteRenderer* r = spriteRenderer.Get();
  const std::optional<engine::Bounds> b = r != nullptr ? r->GetBounds() : std::nullopt;
  if (!b || b->extents.x <= 0 || b->extents.y <= 0) return false;
  // Maps the world position to a pixel column: with centre 0, extent 2 and width 400, x = 1 gives
  // 3 / 4 * 400 = 300. The cast cuts towards zero, so a point just left of the picture becomes
  // column 0, which IsInBounds rejects.
  const int i = static_cast<int>((pos.x - (b->center.x - b->extents.x)) / (2 * b->extents.x) * static_cast<float>(width_));
  const int j = static_cast<int>((pos.y - (b->center.y - b->extents.y)) / (2 * b->extents.y) * static_cast<float>(height_));
  return IsInBounds(i, j) && PixelMarked(i, j);
}

void Mask::OnShowerOff() {
  // The limit is a twentieth of the threshold, not of the visible pixels: with a threshold of 700,
  // up to 35 painted pixels are cleared and 36 are left alone.
  if (_countActivePixels <= 0 || static_cast<double>(_countActivePixels) > 0.05 * _halfPixelsCount) return;
  // The last few painted pixels go at once, so a nearly washed face is not left with specks.
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      uint8_t& cell = marked_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_)];
      if (cell == 0) continue;
      // The cell is cleared directly, not through UnmarkPixel, so the counter, the eyes and the
      // removal are handled once after the loop.
      cell = 0;
      const std::pair<int, int> pixel{x, y};
      EventBus::RaiseEvent<IColoringRawImage>([pixel](IColoringRawImage* surface) { surface->SetPixelToDefaultState(pixel); });
    }
  }
  EventBus::RaiseEvent<IColoringRawImage>([](IColoringRawImage* surface) { surface->OnAllPixelsInDefaultState(); });
  TellEyes(false);
  _countActivePixels = 0;
  if (_isHalfPixels) {
    RemoveMask();
  } else {
    isMaskActive_ = false;
    isAlreadyDestroy_ = true;
  }
}

void Mask::Start() {
  registered_ = true;
  EventBus::RaiseEvent<ISomethingBadOnFaceList>([this](ISomethingBadOnFaceList* list) { list->AddSomethingBad(this); });
}

void Mask::OnDestroy() {
  // A mask destroyed while still painted has to release the eyes itself, or the doll would keep
  // counting it as a blocker.
  if (eyesBlocked_) TellEyes(false);
  // Without Start there was no AddSomethingBad, so there is nothing to take back.
  if (!registered_) return;
  EventBus::RaiseEvent<ISomethingBadOnFaceList>([this](ISomethingBadOnFaceList* list) { list->RemoveSomethingBad(this, true); });
}

// ---- ColoringRawImage

void ColoringRawImage::Reflect(engine::FieldVisitor& v) {
  v.Reference("maskSprite", maskSprite);
  v.Field("standartBrushSize", standartBrushSize);
}

IMask* ColoringRawImage::Target() {
  // The raw pointer is trusted only while maskRef_ still finds the object; otherwise the bus is
  // asked again and the first mask to answer is kept. With no mask around the result is null and
  // the next call searches anew.
  if (_mask == nullptr || !maskRef_) {
    _mask = nullptr;
    EventBus::RaiseEvent<IMask>([this](IMask* m) {
      if (_mask == nullptr) _mask = m->mask();
    });
    maskRef_ = dynamic_cast<engine::Object*>(_mask);
  }
  return _mask;
}

void ColoringRawImage::SwapAlphaChanelInArea(engine::Vec2 pos, bool paint, int brushSize) {
  IMask* mask = Target();
  auto* owner = dynamic_cast<Mask*>(mask);
  engine::SpriteRenderer* renderer = maskSprite.Get();
  if (mask == nullptr || owner == nullptr || renderer == nullptr || brushSize < 1) return;
  const std::shared_ptr<engine::Texture>& picture = owner->Picture();
  const std::optional<engine::Bounds> b = renderer->GetBounds();
  if (!picture || !b || b->extents.x <= 0 || b->extents.y <= 0) return;
  const auto [w, h] = mask->TextureSize();
  // Pixels of the copy per world unit on each axis (the mask may be shown scaled with the doll).
  const float px = static_cast<float>(w) / (2 * b->extents.x);
  const float py = static_cast<float>(h) / (2 * b->extents.y);
  const int g = brushSize / 2;
  // cx and cy are the lower corner of the brush square, so cx + g is the pixel under pos.
  const int cx = static_cast<int>((pos.x - (b->center.x - b->extents.x)) * px) - g;
  const int cy = static_cast<int>((pos.y - (b->center.y - b->extents.y)) * py) - g;
  // Brush size 80 gives g = 40 and a radius of 39.5 pixels; the shower's 120 gives 59.5, so it
  // erases a wider disc than the brush paints.
  const float r = static_cast<float>(g) - 0.5f;
  const std::vector<float>& alpha = mask->DefaultAlphaChanel();
  // The disc's square, clipped to the pixels the mask counts (column 0 and row 0 never do), is read
  // once, changed in place and written back once.
  const int x0 = std::max(cx, 1), y0 = std::max(cy, 1);
  const int x1 = std::min(cx + brushSize, w), y1 = std::min(cy + brushSize, h);
  if (x0 >= x1 || y0 >= y1) return;
  const int cw = x1 - x0, ch = y1 - y0;
  std::vector<engine::Color32> region = picture->GetPixels32(x0, y0, cw, ch);
  if (region.size() != static_cast<size_t>(cw) * static_cast<size_t>(ch)) return;
  bool changed = false;
  const float r2 = r * r;
  for (int y = y0; y < y1; ++y) {
    const float dy = static_cast<float>(y - cy - g);
    const float span2 = r2 - dy * dy;
    if (span2 <= 0) continue;
    // The disc's run on this row: (x - cx - g)^2 < span2.
    const float half = std::sqrt(span2);
    // A slightly generous run, narrowed by the exact test inside the loop. For radius 39.5 and dy
    // = 39, span2 is 39.25 and half about 6.3: columns from -7 to +7 around the centre are visited
    // and -6 to +6 pass.
    const int from = std::max(x0, static_cast<int>(std::floor(static_cast<float>(cx + g) - half)));
    const int to = std::min(x1, static_cast<int>(std::ceil(static_cast<float>(cx + g) + half)) + 1);
    engine::Color32* row = region.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(cw) - x0;
    const float* alphaRow = alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = from; x < to; ++x) {
      const float dx = static_cast<float>(x - cx - g);
      if (dx * dx + dy * dy >= r2) continue;
      engine::Color32& c = row[x];
      // Pixels already in the wanted state are skipped, so overlapping strokes neither rewrite nor
      // report them.
      if (paint ? c.a != 0 : c.a == 0) continue;
      const float d = alphaRow[x];
      c.a = paint ? static_cast<uint8_t>(d * 255.0f + 0.5f) : 0;
      changed = true;
      // Pixels that are transparent in the source picture are not reported, as SetSprite left them
      // out of the visible total behind the threshold.
      if (d == 0) continue;
      if (paint) {
        owner->MarkPixel(x, y);
      } else {
        owner->UnmarkPixel(x, y);
      }
    }
  }
  if (!changed) return;
  picture->SetPixels32(x0, y0, cw, ch, region);
  // Only the brush's square is sent again to the screen, not the whole mask.
  picture->ApplyBlock({x0, y0, cw, ch});
}

void ColoringRawImage::SetPixelToDefaultState(std::pair<int, int> pos) {
  auto* owner = dynamic_cast<Mask*>(Target());
  if (owner == nullptr || !owner->Picture()) return;
  engine::Color32 c = owner->Picture()->GetPixel32(pos.first, pos.second);
  c.a = 1;
  owner->Picture()->SetPixel32(pos.first, pos.second, c);
}

void ColoringRawImage::OnAllPixelsInDefaultState() {
  // OnShowerOff raises this once after its per-pixel events, so a sweep costs one Apply instead of
  // one for each pixel.
  if (auto* owner = dynamic_cast<Mask*>(Target()); owner != nullptr && owner->Picture()) owner->Picture()->Apply();
}

}  // namespace game
