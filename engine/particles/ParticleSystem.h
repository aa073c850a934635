#pragma once
// Sparkles and celebrations: a Renderer2D that emits sprite particles from a box over time and in bursts,
// moves them under gravity and draws each as a quad sized and tinted over its life.
//
// The playback clock runs from 0 to `duration`; a looping system wraps and fires its bursts again, a
// non-looping one stops emitting at the end and stops playing once its last particle has died.
// ParticleSimulationSystem steps every enabled system once per frame, in the Animation stage.
// Randomness comes from the system's own generator, seeded from `randomSeed` at every Play, so the same
// seed replays the same particles.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/particles/ParticleModules.h"
#include "engine/platform/RandomGenerator.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

class ParticleSystem final : public ComponentT<ParticleSystem, Renderer2D> {
 public:
  /// One live particle. Position is in the object's space (Local) or the world (World).
  struct Particle {
    Vec3 position;
    Vec2 velocity;  ///< Units per second.
    float age = 0;
    float lifetime = 1;
    float size = 1;      ///< Start size, in units.
    float rotation = 0;  ///< Degrees counter-clockwise.
    float angularVelocity = 0;
    Color color;  ///< Start colour.
  };

  ParticleSystem() = default;
  /// A clone carries the settings; its particles and clock start fresh.
  ParticleSystem(const ParticleSystem& other);

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1};
  FloatRange startSpeed{1};
  FloatRange startSize{0.1f};
  ColorRange startColor{Color::White()};
  FloatRange startRotation{0};  ///< Degrees.
  FloatRange rotationSpeed{0};  ///< Degrees per second.
  /// Downward acceleration in units per second squared (along the object's -y in Local space).
  float gravity = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  /// Simulate with the unscaled frame time.
  bool unscaledTime = false;
  /// Seed of the generator at each Play; 0 derives one from the component's instance id.
  int64_t randomSeed = 0;
  EmissionModule emission;
  ShapeModule shape;
  /// Size multiplier over normalised life [0, 1]; no keys: 1.
  AnimationCurve sizeOverLifetime;
  /// Multiplied into the start colour over normalised life [0, 1]; no keys: white.
  ColorGradient colorOverLifetime;
  /// Drawn for every particle (its aspect kept, `size` is the longer side); null draws plain quads.
  std::shared_ptr<Sprite> sprite;
  BlendMode blend = BlendMode::Alpha;

  /// Restarts the playback clock from 0 and emits again; live particles keep going.
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Kills every live particle (emission goes on if playing).
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  /// Playing or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// Advances the simulation by `dt` seconds; the system calls it once per frame.
  void Simulate(float dt);

  void Submit(DrawList& list, const CameraMath& camera) override;
  std::optional<Bounds> GetBounds() const override;
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// `age`: seconds the new particles have already lived by the end of this step.
  void Emit(int count, const Mat4& toWorld, float age);
  /// Fires the bursts due by `time` in the cycle; `later` is what remains of the step after that time.
  void FireBurstsUpTo(float time, float later, const Mat4& toWorld);
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

  std::vector<Particle> particles_;
  RandomGenerator random_;
  float time_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the rate
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
