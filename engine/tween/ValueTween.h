#pragma once
// The generic tween: moves a value of one type from a start to an end through a getter and a
// setter. Modules that own a target type build their shortcuts on it (a transform's position, an
// image's alpha...).

#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"

namespace engine {

/// How a rotation tween reads its end angles.
enum class RotateMode {
  Shortest,   ///< each axis turns the short way round (at most 180 degrees)
  Beyond360,  ///< the angles are taken as written: from 0 to -360 spins one full turn
};

/// Interpolation and distance for the value types a tween can drive.
template <typename T>
struct TweenValueOps;

template <>
struct TweenValueOps<float> {
  static float Lerp(float a, float b, float k) { return a + (b - a) * k; }
  static float Distance(float a, float b) { return std::fabs(b - a); }
};
template <>
struct TweenValueOps<Vec2> {
  static Vec2 Lerp(Vec2 a, Vec2 b, float k) { return Vec2::Lerp(a, b, k); }
  static float Distance(Vec2 a, Vec2 b) { return Vec2::Distance(a, b); }
};
template <>
struct TweenValueOps<Vec3> {
  static Vec3 Lerp(Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); }
  static float Distance(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }
};
template <>
struct TweenValueOps<Color> {
  static Color Lerp(Color a, Color b, float k) { return Color::Lerp(a, b, k); }
  static float Distance(Color a, Color b) {
    const Color d = b - a;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
  }
};

/// True for the types a ValueTween supports.
template <typename T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> ||
                                   std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

/// Angle difference wrapped into [-180, 180).
inline float ShortestAngle(float degrees) {
  float r = std::fmod(degrees + 180.0f, 360.0f);
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}

template <typename T>
class ValueTween final : public Tween {
  static_assert(kTweenable<T>, "tweens drive float, Vec2, Vec3 or Color values");

 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  /// `getter` may be empty when a start value is given with SetStartValue.
  ValueTween(Getter getter, Setter setter, T endValue, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  /// Starts from `start` instead of the value read when the tween starts.
  void SetStartValue(T start) {
    start_ = start;
    hasStart_ = true;
  }
  /// Reads the values as Euler angles in degrees (Vec3 and float only).
  void SetRotation(RotateMode mode) {
    static_assert(std::is_same_v<T, Vec3> || std::is_same_v<T, float>, "rotations are float or Vec3 angles");
    rotation_ = true;
    rotateMode_ = mode;
  }

  void From(bool relative) override {
    if (IsStarted()) return;
    if (!getter_) {
      PlatformLog::Warning("Tween: From() needs a getter; ignored");
      return;
    }
    const T current = getter_();
    start_ = relative ? current + end_ : end_;
    end_ = current;
    hasStart_ = true;
    endIsAbsolute_ = true;
    if (setter_) setter_(start_);
  }

 protected:
  void Startup() override {
    if (!hasStart_) start_ = getter_ ? getter_() : end_;
    if (IsRelative() && !endIsAbsolute_) end_ = start_ + end_;
    if constexpr (std::is_same_v<T, Vec3>) {
      if (rotation_ && rotateMode_ == RotateMode::Shortest) {
        const Vec3 d = end_ - start_;
        end_ = start_ + Vec3{ShortestAngle(d.x), ShortestAngle(d.y), ShortestAngle(d.z)};
      }
    } else if constexpr (std::is_same_v<T, float>) {
      if (rotation_ && rotateMode_ == RotateMode::Shortest) end_ = start_ + ShortestAngle(end_ - start_);
    }
    if (IsSpeedBased()) ResolveSpeedBased(TweenValueOps<T>::Distance(start_, end_));
  }

  void Render(double position, int loop) override {
    const float k = EasedFraction(position, loop);
    T from = start_;
    T to = end_;
    if (Looping() == LoopType::Incremental && loop > 0) {
      const T delta = (end_ - start_) * static_cast<float>(loop);
      from = from + delta;
      to = to + delta;
    }
    if (setter_) setter_(TweenValueOps<T>::Lerp(from, to, k));
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  bool hasStart_ = false;
  bool endIsAbsolute_ = false;
  bool rotation_ = false;
  RotateMode rotateMode_ = RotateMode::Shortest;
};

}  // namespace engine
