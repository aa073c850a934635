#pragma once
// The settings blocks of a particle system: value ranges picked per particle, the colour gradient over a
// particle's life, bursts, and the emission and shape settings.

#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/RandomGenerator.h"

namespace engine {

/// A value picked uniformly in [min, max] for each new particle (min == max: a constant).
struct FloatRange {
  float min = 0;
  float max = 0;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads like a number
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(RandomGenerator& random) const { return min == max ? min : random.RangeFloat(min, max); }
};

/// A colour picked between two colours (one random blend factor) for each new particle.
struct ColorRange {
  Color min = Color::White();
  Color max = Color::White();
  ColorRange() = default;
  ColorRange(Color value) : min(value), max(value) {}  // NOLINT: a constant reads like a colour
  ColorRange(Color a, Color b) : min(a), max(b) {}
  Color Pick(RandomGenerator& random) const {
    return min == max ? min : Color::Lerp(min, max, random.NextFloatInclusive());
  }
};

/// Colour keys over a normalised time [0, 1], blended linearly; before the first key and after the last
/// the end colours hold. No keys: white.
struct ColorGradient {
  struct Key {
    float time = 0;
    Color color = Color::White();
  };
  std::vector<Key> keys;

  Color Evaluate(float t) const;
  bool IsEmpty() const { return keys.empty(); }
};

/// A number of particles emitted at once when the playback clock passes `time` (seconds into the cycle).
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

struct EmissionModule {
  /// Particles per second while emitting.
  float rateOverTime = 10;
  /// Kept sorted by time by the system.
  std::vector<ParticleBurst> bursts;
};

/// A box new particles start in, centred on the object. `scale` multiplies `size`; the game stretches
/// the box at run time through scale.x.
struct ShapeModule {
  Vec2 size{1, 1};
  Vec3 scale{1, 1, 1};
  /// Direction of the start velocity (normalised when used), in the object's space.
  Vec2 direction{0, 1};
  /// Start velocities spread evenly over this angle around `direction`, in degrees (360: every way).
  float spreadAngle = 0;
};

/// Where live particles are kept: moving with the object (Local) or left where they were born (World).
enum class ParticleSimulationSpace { Local, World };

}  // namespace engine
