/*
 * Answers point, box and ray queries by walking a per-scene list of colliders and testing each
 * one's cached world shape. Listed picks the list, and triggers are skipped on request before any
 * geometry is done. The area and box queries share BoxQuery, which compares bounds before the
 * exact overlap. The lists hold raw pointers, so each Register needs its Unregister before the
 * collider dies.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {
namespace {

// The registry of live colliders, one list per scene. Colliders leave it in OnDisable, which also runs
// when a scene is torn down, so no list outlives the colliders it names.
std::unordered_map<const Scene*, std::vector<Collider2D*>>& Registry() {
  // Built on first use, so it is ready whichever translation unit registers a collider first.
  static std::unordered_map<const Scene*, std::vector<Collider2D*>> registry;
  return registry;
}

// Returns the live list itself, so enabling or disabling colliders while iterating over it would
// invalidate the loop. With no scene, or a scene without colliders, callers get the shared empty
// vector.
const std::vector<Collider2D*>& Listed(const QueryOptions2D& options) {
  static const std::vector<Collider2D*> kNone;
  const Scene* scene = options.scene ? options.scene : Scene::Current();
  if (scene == nullptr) return kNone;
  auto& registry = Registry();
  auto it = registry.find(scene);
  return it == registry.end() ? kNone : it->second;
}

// Appends to `out` without clearing it. With firstOnly the walk ends at the first match, which is
// the earliest registered one.
template <class Test>
void Collect(const QueryOptions2D& options, std::vector<Collider2D*>& out, bool firstOnly, Test&& test) {
  for (Collider2D* c : Listed(options)) {
    if (!options.includeTriggers && c->isTrigger()) continue;
    if (!test(*c)) continue;
    out.push_back(c);
    if (firstOnly) return;
  }
}

bool BoundsOverlap(const Bounds& a, const Bounds& b) {
  return std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
         std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y;
}

std::vector<Collider2D*> BoxQuery(const OrientedBox2D& box, const QueryOptions2D& options, bool firstOnly) {
  // The box's own bounds first: most colliders are far away and need no exact test.
  const float rad = box.angleDegrees * kDegToRad;
  const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  // The half size may be negative, as OverlapArea accepts its corners in either order; only its
  // magnitude matters.
  const Vec2 h{std::fabs(box.halfSize.x), std::fabs(box.halfSize.y)};
  // These are the half extents of the turned box's bounds: half size (2, 1) at 90 degrees gives
  // about (1, 2).
  const Bounds area{Vec3(box.center), Vec3(h.x * cs + h.y * sn, h.x * sn + h.y * cs, 0)};
  std::vector<Collider2D*> out;
  Collect(options, out, firstOnly, [&](const Collider2D& c) {
    const WorldShape2D& shape = c.worldShape();
    return BoundsOverlap(shape.ComputeBounds(), area) && shape.Overlaps(box);
  });
  return out;
}

}  // namespace

void Physics2D::Register(Collider2D& collider) {
  // A second entry would make the queries report the same collider twice.
  if (collider.registeredIn_ != nullptr) return;
  const Scene* scene = &collider.gameObject().scene();
  Registry()[scene].push_back(&collider);
  collider.registeredIn_ = scene;
}

void Physics2D::Unregister(Collider2D& collider) {
  if (collider.registeredIn_ == nullptr) return;
  auto& registry = Registry();
  auto it = registry.find(collider.registeredIn_);
  // Cleared before the early return below, so the collider can register again whatever the lookup
  // found.
  collider.registeredIn_ = nullptr;
  if (it == registry.end()) return;
  auto& list = it->second;
  // Kept in order (not swapped out) so "the first collider" means the same thing every frame.
  list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
  // The scene's key goes with its last collider. `list` refers into the erased entry, so nothing
  // may use it after this.
  if (list.empty()) registry.erase(it);
}

const std::vector<Collider2D*>& Physics2D::Colliders(const Scene* scene) { return Listed({.scene = scene}); }

Collider2D* Physics2D::OverlapPoint(Vec2 point, const QueryOptions2D& options) {
  for (Collider2D* c : Listed(options)) {
    if (!options.includeTriggers && c->isTrigger()) continue;
    if (c->OverlapPoint(point)) return c;
  }
  return nullptr;
}

void Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results, const QueryOptions2D& options) {
  results.clear();
  Collect(options, results, false, [&](const Collider2D& c) { return c.OverlapPoint(point); });
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, const QueryOptions2D& options) {
  std::vector<Collider2D*> out;
  OverlapPointAll(point, out, options);
  return out;
}

Collider2D* Physics2D::OverlapArea(Vec2 cornerA, Vec2 cornerB, const QueryOptions2D& options) {
  // Corners (4, 1) and (0, 3) give centre (2, 2) and half size (-2, 1), whose sign BoxQuery drops.
  auto found = BoxQuery({(cornerA + cornerB) * 0.5f, (cornerB - cornerA) * 0.5f, 0}, options, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vec2 cornerA, Vec2 cornerB, const QueryOptions2D& options) {
  return BoxQuery({(cornerA + cornerB) * 0.5f, (cornerB - cornerA) * 0.5f, 0}, options, false);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const QueryOptions2D& options) {
  auto found = BoxQuery({center, size * 0.5f, angleDegrees}, options, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                  const QueryOptions2D& options) {
  return BoxQuery({center, size * 0.5f, angleDegrees}, options, false);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryOptions2D& options) {
  RaycastHit2D best;
  const float length = direction.Length();
  // Written as a negated comparison so that a NaN length is turned away along with zero, before
  // the division below.
  if (!(length > 0) || distance < 0) return best;
  const Vec2 d = direction / length;
  float bestDistance = distance;
  for (Collider2D* c : Listed(options)) {
    if (!options.includeTriggers && c->isTrigger()) continue;
    float t = 0;
    Vec2 normal;
    // Passing bestDistance shortens the ray as hits are found: after a hit at 3, a collider
    // entered at 5 is already rejected here.
    if (!c->worldShape().Raycast(origin, d, bestDistance, t, normal)) continue;
    // A tie keeps the earlier collider.
    if (best && t >= bestDistance) continue;
    bestDistance = t;
    best.collider = c;
    best.distance = t;
    best.point = origin + d * t;
    best.normal = normal;
  }
  return best;
}

}  // namespace engine
