/*
 * Does the geometry of the 2D queries on two convex world shapes, a quad and a capsule. Overlaps
 * moves the shape into the query box's frame, then compares distances for a capsule or separating
 * axes for a quad. Raycast tries the parts of the outline facing the ray and keeps the nearest
 * entry. A capsule without radius or a quad of almost no area fails containment, overlap and ray
 * tests alike.
 */
#include "engine/physics2d/WorldShape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Points this close to an outline count as on it, so a tap exactly on an edge hits after float rounding.
constexpr float kTolerance = 1e-5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  // A circle's segment has equal ends, so this return avoids dividing by zero.
  if (len2 <= 0) return a;
  // Clamping keeps the result on the segment: for a (0, 0), b (4, 0) and p (6, 3), 24 / 16 = 1.5
  // becomes 1 and the answer is b.
  const float t = std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Sums to twice the area, positive for counter-clockwise corners: a unit square gives 2 or -2.
float SignedArea2(const Vec2 (&c)[4]) {
  float area = 0;
  for (int i = 0; i < 4; ++i) area += Cross(c[i], c[(i + 1) % 4]);
  return area;
}

/// Distance from p to the axis-aligned box [-h, h].
float DistanceToBox(Vec2 p, Vec2 h) {
  // A point inside has both excesses clamped to 0; p (4, 5) with h (1, 1) gives 3 and 4, so
  // distance 5.
  const float dx = std::max(std::fabs(p.x) - h.x, 0.0f);
  const float dy = std::max(std::fabs(p.y) - h.y, 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

/// Whether the segment a-b crosses the axis-aligned box [-h, h] (slab clipping).
bool SegmentTouchesBox(Vec2 a, Vec2 b, Vec2 h) {
  // The range t0 to t1 is the part of the segment inside the slabs tested so far. From (-3, 0) to
  // (3, 0) with h (1, 1), the x slab leaves 1/3 to 2/3. A segment wholly inside keeps 0 to 1 and
  // counts as touching.
  float t0 = 0, t1 = 1;
  const Vec2 d = b - a;
  const float origin[2] = {a.x, a.y};
  const float dir[2] = {d.x, d.y};
  const float half[2] = {h.x, h.y};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment parallel to this slab is either within it for its whole length or misses the box;
    // dividing by its direction would be meaningless.
    if (std::fabs(dir[axis]) < 1e-12f) {
      if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return false;
      continue;
    }
    float tNear = (-half[axis] - origin[axis]) / dir[axis];
    float tFar = (half[axis] - origin[axis]) / dir[axis];
    if (tNear > tFar) std::swap(tNear, tFar);
    t0 = std::max(t0, tNear);
    t1 = std::min(t1, tFar);
    if (t0 > t1) return false;
  }
  return true;
}

/// Entry of a ray into a disc.
bool RayDisc(Vec2 o, Vec2 d, Vec2 c, float r, float& t) {
  const Vec2 m = o - c;
  const float b = Vec2::Dot(m, d);
  const float cc = m.SqrLength() - r * r;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root is the entry, given a unit d. From (-5, 0) along +x to a disc of radius 2 at
  // the origin, b is -5 and disc is 4, so hit is 3.
  const float hit = -b - std::sqrt(disc);
  // Negative means the disc is behind or the ray began inside it; Raycast settles the inside case
  // before calling here.
  if (hit < 0) return false;
  t = hit;
  return true;
}

/// Crossing of a ray with the segment p-q.
bool RaySegment(Vec2 o, Vec2 d, Vec2 p, Vec2 q, float& t) {
  const Vec2 e = q - p;
  const float denom = Cross(d, e);
  if (std::fabs(denom) < 1e-12f) return false;
  const Vec2 op = p - o;
  const float tRay = Cross(op, e) / denom;
  const float s = Cross(op, d) / denom;
  // The slack on s widens the segment slightly, so rounding does not let a ray slip between two
  // edges at their shared corner.
  if (tRay < 0 || s < -kTolerance || s > 1 + kTolerance) return false;
  t = tRay;
  return true;
}

}  // namespace

WorldShape2D WorldShape2D::Quad(const Vec2 (&corners)[4], float z) {
  WorldShape2D s;
  s.kind = Kind::Quad;
  for (int i = 0; i < 4; ++i) s.corners[i] = corners[i];
  s.z = z;
  return s;
}

WorldShape2D WorldShape2D::Capsule(Vec2 a, Vec2 b, float radius, float z) {
  WorldShape2D s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = std::fabs(radius);
  s.z = z;
  return s;
}

Bounds WorldShape2D::ComputeBounds() const {
  Vec2 mn, mx;
  if (kind == Kind::Quad) {
    mn = mx = corners[0];
    for (const Vec2& c : corners) {
      mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
      mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
  } else {
    mn = Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - Vec2{radius, radius};
    mx = Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} + Vec2{radius, radius};
  }
  return Bounds::MinMax({mn.x, mn.y, z}, {mx.x, mx.y, z});
}

bool WorldShape2D::Contains(Vec2 p) const {
  if (kind == Kind::Capsule) {
    if (radius <= 0) return false;
    const float limit = radius + kTolerance;
    return (p - ClosestOnSegment(p, a, b)).SqrLength() <= limit * limit;
  }
  const float area = SignedArea2(corners);
  if (std::fabs(area) < 1e-12f) return false;
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 edge = corners[(i + 1) % 4] - corners[i];
    const float len = edge.Length();
    if (len <= 0) continue;
    // Dividing by the edge length makes this a signed distance, so the tolerance means the same
    // for long and short edges. Multiplying by sign makes the inside positive for both windings.
    if (sign * Cross(edge, p - corners[i]) / len < -kTolerance) return false;
  }
  return true;
}

bool WorldShape2D::Overlaps(const OrientedBox2D& box) const {
  // Everything goes into the frame of the query box, where the box is axis-aligned around the origin.
  const float rad = -box.angleDegrees * kDegToRad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  auto toBox = [&](Vec2 p) {
    const Vec2 d = p - box.center;
    return Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  };
  const Vec2 h{std::fabs(box.halfSize.x), std::fabs(box.halfSize.y)};

  if (kind == Kind::Capsule) {
    if (radius <= 0) return false;
    const Vec2 la = toBox(a), lb = toBox(b);
    // Crossing has to be ruled out first: a segment passing right through the box can have both
    // ends and all box corners far from it, and the distances below would report a miss.
    if (SegmentTouchesBox(la, lb, h)) return true;
    // Separate convex sets are nearest at a corner of one of them.
    float best = std::min(DistanceToBox(la, h), DistanceToBox(lb, h));
    const Vec2 boxCorners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (const Vec2& c : boxCorners) best = std::min(best, Vec2::Distance(c, ClosestOnSegment(c, la, lb)));
    return best <= radius + kTolerance;
  }

  Vec2 local[4];
  for (int i = 0; i < 4; ++i) local[i] = toBox(corners[i]);
  if (std::fabs(SignedArea2(local)) < 1e-12f) return false;
  // Separating axes: the box's two axes and the normals of the quad's edges.
  Vec2 axes[6] = {{1, 0}, {0, 1}};
  for (int i = 0; i < 4; ++i) axes[2 + i] = Perp(local[(i + 1) % 4] - local[i]);
  for (const Vec2& axis : axes) {
    if (axis.SqrLength() <= 0) continue;
    float qMin = std::numeric_limits<float>::max(), qMax = -qMin;
    for (const Vec2& c : local) {
      const float p = Vec2::Dot(c, axis);
      qMin = std::min(qMin, p);
      qMax = std::max(qMax, p);
    }
    const float boxReach = std::fabs(axis.x) * h.x + std::fabs(axis.y) * h.y;
    // The axes are not normalised; projections and reach both grow with the axis length, so the
    // slack must be scaled by it too.
    const float slack = kTolerance * axis.Length();
    if (qMin > boxReach + slack || qMax < -boxReach - slack) return false;
  }
  return true;
}

bool WorldShape2D::Raycast(Vec2 o, Vec2 d, float maxDistance, float& distance, Vec2& normal) const {
  // Must come first, since the outline tests below look only for entries and would miss or
  // misplace a start inside the shape.
  if (Contains(o)) {
    distance = 0;
    normal = -d;
    return true;
  }
  float best = std::numeric_limits<float>::infinity();
  Vec2 bestNormal;
  if (kind == Kind::Capsule) {
    if (radius <= 0) return false;
    float t = 0;
    for (const Vec2& c : {a, b}) {
      if (RayDisc(o, d, c, radius, t) && t < best) {
        best = t;
        bestNormal = (o + d * t - c) / radius;
      }
    }
    const Vec2 axis = b - a;
    if (axis.SqrLength() > 0) {
      const Vec2 n = Perp(axis / axis.Length());
      for (const Vec2& side : {n, -n}) {
        // Only the side facing the ray can be where it enters.
        if (Vec2::Dot(side, d) >= 0) continue;
        const Vec2 shift = side * radius;
        if (RaySegment(o, d, a + shift, b + shift, t) && t < best) {
          best = t;
          bestNormal = side;
        }
      }
    }
  } else {
    const float area = SignedArea2(corners);
    if (std::fabs(area) < 1e-12f) return false;
    const float sign = area > 0 ? 1.0f : -1.0f;
    float t = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = corners[i], q = corners[(i + 1) % 4];
      const Vec2 edge = q - p;
      // For counter-clockwise corners the bottom edge (1, 0) gives (0, -1), pointing out; sign
      // turns it round for clockwise ones.
      const Vec2 outward = Vec2{edge.y, -edge.x} * sign;
      if (Vec2::Dot(outward, d) >= 0) continue;
      if (RaySegment(o, d, p, q, t) && t < best) {
        best = t;
        bestNormal = outward / outward.Length();
      }
    }
  }
  // A miss leaves best infinite, and with an infinite maxDistance the second comparison alone
  // would let it pass as a hit.
  if (!std::isfinite(best) || best > maxDistance) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

}  // namespace engine
