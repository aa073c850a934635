#pragma once
// A collider's shape placed in the world, in the two forms every query needs: a convex quadrilateral
// (boxes, which follow the whole transform, skew included) and a capsule, a segment swept by a disc
// (circles are capsules whose segment is a point; both stay round under non-uniform scale).

#include "engine/core/Math.h"

namespace engine {

/// A rectangle with its own rotation, the area of a box query.
struct OrientedBox2D {
  Vec2 center;
  Vec2 halfSize;
  float angleDegrees = 0;
};

struct WorldShape2D {
  enum class Kind { Quad, Capsule };
  Kind kind = Kind::Capsule;
  Vec2 corners[4];  ///< Quad: the corners in order around the outline (either winding)
  Vec2 a, b;        ///< Capsule: ends of the core segment (equal for a circle)
  float radius = 0; ///< Capsule: distance from the segment to the outline
  float z = 0;      ///< world z of the collider's object, for the bounds

  static WorldShape2D Quad(const Vec2 (&corners)[4], float z);
  static WorldShape2D Capsule(Vec2 a, Vec2 b, float radius, float z);

  /// World axis-aligned box around the shape (zero z extent).
  Bounds ComputeBounds() const;
  /// True when the point lies inside or on the outline; a shape of zero area contains nothing.
  bool Contains(Vec2 point) const;
  /// True when the shape and the box share any point (touching counts).
  bool Overlaps(const OrientedBox2D& box) const;
  /// Where a ray from `origin` along the unit `direction` first enters the shape within maxDistance.
  /// A ray starting inside hits at distance 0 with the normal facing back along the ray.
  bool Raycast(Vec2 origin, Vec2 direction, float maxDistance, float& distance, Vec2& normal) const;
};

}  // namespace engine
