/*
 * Finds the rectangle and canvas a graphic belongs to, and turns shapes in the object's own space
 * into tinted quads on the render device. DrawLocalRect only lists its corners for DrawLocalQuad,
 * where each quad is transformed, submitted and counted.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() const {
  // Looked up again once the cached one is no longer alive; a copied graphic starts with no cache,
  // so it finds the rectangle of its own object.
  if (rect_ == nullptr || !rect_->IsAlive()) rect_ = &gameObject().GetOrAddComponent<RectTransform>();
  return *rect_;
}

Canvas* Graphic::canvas() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color * tint_;
  c.a *= groupAlpha;
  return c;
}

void Graphic::DrawLocalRect(UiDrawContext& context, Rect local, Texture* texture, Vec2 uvMin, Vec2 uvMax,
                            Color tint) const {
  DrawLocalQuad(context,
                {Vec2{local.xMin(), local.yMin()}, Vec2{local.xMax(), local.yMin()}, Vec2{local.xMax(), local.yMax()},
                 Vec2{local.xMin(), local.yMax()}},
                texture, uvMin, uvMax, tint);
}

void Graphic::DrawLocalQuad(UiDrawContext& context, const std::array<Vec2, 4>& local, Texture* texture, Vec2 uvMin,
                            Vec2 uvMax, Color tint) const {
  // Fully transparent quads are neither submitted nor counted.
  if (tint.a <= 0) return;
  const Mat4& m = transform().localToWorldMatrix();
  Quad quad;
  quad.texture = texture;
  quad.uvMin = uvMin;
  quad.uvMax = uvMax;
  for (int i = 0; i < 4; ++i) quad.corners[i] = context.projection.ToTarget(m.MultiplyPoint(local[i]));
  quad.SetTint(tint);
  context.device.DrawQuad(quad);
  ++context.quads;
}

}  // namespace engine
