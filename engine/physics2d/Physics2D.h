#pragma once
// Queries over the 2D colliders of a scene. Only colliders that are enabled on active objects take
// part: each one enters its scene's registry in OnEnable and leaves it in OnDisable, so a query walks
// the live colliders instead of the whole scene. Results are in registration order; the pointers stay
// valid until the end of the frame (a destroyed collider is disabled, and so unlisted, first).

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class Scene;

/// Which colliders a query looks at.
struct QueryOptions2D {
  const Scene* scene = nullptr;  ///< null: the current scene
  bool includeTriggers = true;
};

/// The nearest collider a ray entered.
struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vec2 point;         ///< where the ray entered (its origin when it started inside)
  Vec2 normal;        ///< outward normal of the outline there (against the ray when it started inside)
  float distance = 0; ///< from the origin along the ray, in world units
  explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D {
 public:
  /// A collider containing the world point, or null.
  static Collider2D* OverlapPoint(Vec2 point, const QueryOptions2D& options = {});
  /// Every collider containing the point; the vector is cleared first (kept for reuse in hot paths).
  static void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results, const QueryOptions2D& options = {});
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, const QueryOptions2D& options = {});

  /// Colliders sharing any point with the axis-aligned rectangle spanned by two opposite corners.
  static Collider2D* OverlapArea(Vec2 cornerA, Vec2 cornerB, const QueryOptions2D& options = {});
  static std::vector<Collider2D*> OverlapAreaAll(Vec2 cornerA, Vec2 cornerB, const QueryOptions2D& options = {});
  /// Colliders sharing any point with a rectangle of `size` around `center`, turned by angleDegrees.
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const QueryOptions2D& options = {});
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                const QueryOptions2D& options = {});

  /// The first collider a ray from `origin` along `direction` (any length but zero) enters within
  /// `distance`; an empty hit when there is none.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              const QueryOptions2D& options = {});

  /// The colliders a scene's queries look at (null: the current scene), in registration order.
  static const std::vector<Collider2D*>& Colliders(const Scene* scene = nullptr);

 private:
  friend class Collider2D;
  static void Register(Collider2D& collider);
  static void Unregister(Collider2D& collider);
};

}  // namespace engine
