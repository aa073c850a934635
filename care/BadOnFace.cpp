/*
 * Carries a blemish from joining the live list to leaving it. Awake announces it on the bus and
 * fills its health, Start fixes the hit box once, and strikes lower the health until the last one
 * queues destruction; OnDestroy then takes it off the list. The box is kept in world coordinates,
 * so moving the thing after Start does not move its box.
 */
#include "care/BadOnFace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

engine::Vec2 BadOnFace::Position() const {
  const engine::Vec3 p = transform().position();
  return {p.x, p.y};
}

bool BadOnFace::InArea(engine::Vec2 p) const {
  return BoundsMin.x <= p.x && p.x <= BoundsMax.x && BoundsMin.y <= p.y && p.y <= BoundsMax.y;
}

bool BadOnFace::InArea(const engine::Bounds& b) const {
  return BoundsMin.x < b.center.x + b.extents.x && BoundsMin.y < b.center.y + b.extents.y &&
         BoundsMax.x > b.center.x - b.extents.x && BoundsMax.y > b.center.y - b.extents.y;
}

bool BadOnFace::Intersects(engine::Vec2 otherMin, engine::Vec2 otherMax) const {
  return otherMax.x > BoundsMin.x && otherMax.y > BoundsMin.y && otherMin.x < BoundsMax.x &&
         otherMin.y < BoundsMax.y;
}

bool BadOnFace::IsGone() const {
  return !IsAlive() || gameObject().destroyQueued() || CurrentHealth <= 0;
}

void BadOnFace::OnStruck() {
  // A thing already on its way out takes no more hits: a late drop or pinch must not count twice.
  if (IsGone()) return;
  // The value before the hit decides: with hitsToDestroy 3 it runs 3, 2, 1, so two strikes take a
  // third of the alpha each and the third destroys.
  const int32_t before = CurrentHealth--;
  if (before == 1) {
    DestroySelf();
    return;
  }
  if (engine::SpriteRenderer* r = spriteRenderer.Get(); r != nullptr && hitsToDestroy > 0) {
    r->color.a -= 1.0f / static_cast<float>(hitsToDestroy);
  }
}

void BadOnFace::DestroySelf() {
  if (!gameObject().destroyQueued()) gameObject().scene().Destroy(gameObject());
}

void BadOnFace::RiseEvent() {
  registered_ = true;
  EventBus::RaiseEvent<ISomethingBadOnFaceList>(
      [this](ISomethingBadOnFaceList* list) { list->AddSomethingBad(this); });
}

void BadOnFace::SetBoxFromSprite(engine::Vec2 margin, float extentsScale) {
  engine::Vec2 c{}, e{};
  if (const engine::SpriteRenderer* r = spriteRenderer.Get()) {
    if (const std::optional<engine::Bounds> b = r->GetBounds()) {
      c = {b->center.x, b->center.y};
      e = {b->extents.x * extentsScale, b->extents.y * extentsScale};
    }
  } else {
    c = Position();
  }
  // The scale affects the extents but not the margin. Centre (2, 1), extents (1, 0.5), scale 1 and
  // margin 0.5 give (0.5, 0) to (3.5, 2).
  BoundsMin = {c.x - e.x - margin.x, c.y - e.y - margin.y};
  BoundsMax = {c.x + e.x + margin.x, c.y + e.y + margin.y};
}

void BadOnFace::FormBounds() {
  SetBoxFromSprite(boxAreaSize);
}

void BadOnFace::Awake() {
  RiseEvent();
  CurrentHealth = hitsToDestroy;
}

void BadOnFace::Start() {
  if (boundsFormed_) return;
  boundsFormed_ = true;
  FormBounds();
}

void BadOnFace::OnDestroy() {
  // A subclass that overrides RiseEvent without setting registered_ gets no removal here and must
  // leave its list itself.
  if (!registered_) return;
  EventBus::RaiseEvent<ISomethingBadOnFaceList>(
      [this](ISomethingBadOnFaceList* list) { list->RemoveSomethingBad(this, true); });
}

void BadOnFace::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Field("hitsToDestroy", hitsToDestroy);
  v.Field("boxAreaSize", boxAreaSize);
}

}  // namespace game
