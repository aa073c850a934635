/*
 * Builds sprites from a texture and a pixel rectangle, and derives their world-space and
 * texture-space rectangles from it. The rectangle is clipped once at creation, and both later
 * results rely on that.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  const float texW = texture ? static_cast<float>(texture->Width()) : 0.0f;
  const float texH = texture ? static_cast<float>(texture->Height()) : 0.0f;
  if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, texW, texH};
  const float x0 = std::clamp(rect.x, 0.0f, texW), y0 = std::clamp(rect.y, 0.0f, texH);
  const float x1 = std::clamp(rect.xMax(), 0.0f, texW), y1 = std::clamp(rect.yMax(), 0.0f, texH);
  // On a 32 x 32 texture, a rect at x = -10 with width 50 runs from 0 to 32 after clamping, so its
  // width becomes 32. The pivot then applies to the clipped rect.
  sprite->rect_ = Rect::MinMax({x0, y0}, {x1, y1});
  sprite->texture_ = std::move(texture);
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  // Reads the name through the member because the texture parameter has already been moved from.
  sprite->name_ = name.empty() && sprite->texture_ ? sprite->texture_->Name() : std::move(name);
  return sprite;
}

Rect Sprite::LocalBounds() const {
  const Vec2 size = WorldSize();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect Sprite::UvRect() const {
  if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return {};
  const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
