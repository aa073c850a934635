/*
 * Provides the arithmetic for positions, colours, bounds and transforms. Vectors, colours and
 * boxes are plain values that carry no link to a scene. Mat4 does the placement work: TRS joins
 * scale, rotation and translation into one matrix, operator* chains such matrices, MultiplyPoint
 * and MultiplyVector apply them, and InverseAffine leads back. The interpolation helpers differ in
 * clamping, so check the one you use.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles and an affine matrix.
// Angles are degrees; Euler rotations are applied in the order Z, then X, then Y (as the content
// was authored), so a plain z rotation is a rotation in the screen plane.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares exactly, so results that differ only by rounding are unequal; Approximately is the
  // tolerant test for single floats.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared: (3, 4) gives 25 here and 5 from Length.
  constexpr float SqrLength() const { return x * x + y * y; }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is not clamped, so values outside [0, 1] extrapolate: from 0 to 10, t = 1.5 gives 15.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the authoring engine
  constexpr explicit operator Vec2() const { return {x, y}; }
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
  // them gives (0, 0, -1).
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

/// Linear colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled too; to change alpha alone, use WithAlpha.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
};

/// 8-bit RGBA colour, the layout of texture pixels.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static constexpr uint8_t ToByte(float v) {
    // The cast truncates, so adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5, then 128.
    // Clamping first keeps the result within 0 to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  static constexpr Color32 From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

/// Axis-aligned rectangle: x and y are the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // All four edges count as inside, so a point on the border shared by two neighbouring rectangles
  // lies in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    // The comparisons are strict, unlike those in Contains: spans 0 to 10 and 10 to 20 only touch,
    // and do not overlap.
    return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
  }
  // The corners are not sorted; if mn exceeds mx on an axis, that size is negative and Contains
  // fails for every point.
  static constexpr Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

/// World-space axis-aligned box (renderer and collider bounds).
struct Bounds {
  Vec3 center;
  // Half the size on each axis: a box from 2 to 6 has centre 4 and extents 2.
  Vec3 extents;
  constexpr bool operator==(const Bounds&) const = default;
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr Vec3 size() const { return extents * 2.0f; }
  static constexpr Bounds MinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  // Depth is ignored, so a point matches whatever the box's z range; edges count as inside.
  constexpr bool Contains2D(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
  constexpr void Encapsulate(const Bounds& o) {
    // Both corners must be worked out before the assignment, since min() and max() read the fields
    // it overwrites. Spans 0 to 2 and 5 to 6 join into 0 to 6, gap included. A default box is a
    // point at the origin, not an empty one, so start from a real box.
    Vec3 mn{std::min(min().x, o.min().x), std::min(min().y, o.min().y), std::min(min().z, o.min().z)};
    Vec3 mx{std::max(max().x, o.max().x), std::max(max().y, o.max().y), std::max(max().z, o.max().z)};
    *this = MinMax(mn, mx);
  }
};

/// Column-major 4x4 matrix used for affine transforms (m[col][row]).
struct Mat4 {
  // The outer index is the column, so each inner brace is a column and m[3] holds the translation.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static constexpr Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  static Mat4 ScaleMatrix(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
    return r;
  }
  /// Rotation from Euler degrees, applied Z first, then X, then Y.
  static Mat4 RotateEuler(Vec3 eulerDeg) {
    const float cx = std::cos(eulerDeg.x * kDegToRad), sx = std::sin(eulerDeg.x * kDegToRad);
    const float cy = std::cos(eulerDeg.y * kDegToRad), sy = std::sin(eulerDeg.y * kDegToRad);
    const float cz = std::cos(eulerDeg.z * kDegToRad), sz = std::sin(eulerDeg.z * kDegToRad);
    Mat4 rx, ry, rz;
    rx.m[1][1] = cx; rx.m[2][1] = -sx; rx.m[1][2] = sx; rx.m[2][2] = cx;
    ry.m[0][0] = cy; ry.m[2][0] = sy; ry.m[0][2] = -sy; ry.m[2][2] = cy;
    // Column 0 is where the x axis lands: at 90 degrees (1, 0, 0) turns to (0, 1, 0).
    rz.m[0][0] = cz; rz.m[1][0] = -sz; rz.m[0][1] = sz; rz.m[1][1] = cz;
    // The rightmost factor acts on a point first, which gives the Z, X, Y order.
    return ry * rx * rz;
  }
  // Scale acts first and translation last. With t = (10, 0, 0), a z angle of 90 and scale 2, the
  // point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
  static Mat4 TRS(Vec3 t, Vec3 eulerDeg, Vec3 s) { return Translate(t) * RotateEuler(eulerDeg) * ScaleMatrix(s); }

  // The product applies o first and this matrix second, so swapping the operands generally changes
  // the result.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2] + m[3][row] * o.m[c][3];
      }
    }
    return r;
  }
  // Treats the point as having w = 1 and never reads the last row, so it suits affine matrices
  // only.
  Vec3 MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Leaves the translation out: an offset or direction is turned and scaled, but not moved.
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
  /// Inverse of an affine matrix (last row 0 0 0 1).
  Mat4 InverseAffine() const {
    // The letters name the upper 3x3 part row by row, so a, b, c is its top row.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 r;
    // A matrix that flattens space, such as one with a zero scale, has no inverse and yields
    // identity. Very small scales count as flat too: 0.00001 on all axes gives a determinant of
    // about 1e-15.
    if (std::fabs(det) < 1e-12f) return r;
    const float inv = 1.0f / det;
    r.m[0][0] = (e * i - f * h) * inv; r.m[1][0] = (c * h - b * i) * inv; r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = (f * g - d * i) * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[2][1] = (c * d - a * f) * inv;
    r.m[0][2] = (d * h - e * g) * inv; r.m[1][2] = (b * g - a * h) * inv; r.m[2][2] = (a * e - b * d) * inv;
    const Vec3 t = Translation();
    // The inverse must undo the offset after the 3x3 part, so its translation is the negated
    // offset passed through the inverted 3x3. With scale 2 and offset 10, x = 2 maps to 14; the
    // inverse has scale 0.5 and offset -5, and 14 returns to 2.
    r.m[3][0] = -(r.m[0][0] * t.x + r.m[1][0] * t.y + r.m[2][0] * t.z);
    r.m[3][1] = -(r.m[0][1] * t.x + r.m[1][1] * t.y + r.m[2][1] * t.z);
    r.m[3][2] = -(r.m[0][2] * t.x + r.m[1][2] * t.y + r.m[2][2] * t.z);
    return r;
  }
};

inline constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. Descending ranges work: from 10 to 0, the value
// 4 gives 0.6.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude but does not drop below 1e-5: near 1000 it is
  // about 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
/// Wraps an angle in degrees into [0, 360).
inline float Repeat360(float deg) {
  // fmod keeps the sign of its input, so negative angles need a full turn added: -450 leaves -90,
  // which becomes 270.
  float r = std::fmod(deg, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

}  // namespace engine
