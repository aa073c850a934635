/*
 * Runs the life of sprite particles: Simulate ages and moves the live ones, removes the dead, then
 * walks the playback clock and lets Emit add new ones for the rate and the bursts. Submit and
 * GetBounds read the resulting list without changing it. Play resets the clock, the fractional
 * debt, the burst index and the generator together, since emission depends on all four. OnEnable
 * and OnDisable add the system to and take it from the list that is stepped each frame.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSimulationSystem.h"

namespace engine {
namespace {
// A cycle shorter than this is treated as this long, so a zero duration cannot spin the wrap loop.
constexpr float kMinDuration = 1e-3f;

// Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotated(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Lists the settings by hand and leaves out particles, generator, clock and play flags, which take
// their default values. A new setting must be added here too, or clones silently lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentT(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      startRotation(other.startRotation),
      rotationSpeed(other.rotationSpeed),
      gravity(other.gravity),
      simulationSpace(other.simulationSpace),
      maxParticles(other.maxParticles),
      unscaledTime(other.unscaledTime),
      randomSeed(other.randomSeed),
      emission(other.emission),
      shape(other.shape),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      sprite(other.sprite),
      blend(other.blend) {}

void ParticleSystem::Play() {
  random_.Seed(randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : static_cast<uint64_t>(GetInstanceID()));
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  playing_ = true;
  emitting_ = true;
}

// isPlaying turns false at once, even with particles left; IsAlive stays true until they are gone.
void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

// Relies on the bursts being sorted by time, as the walk ends at the first one not yet due.
// nextBurst_ moves past each fired burst, so it fires once per cycle.
void ParticleSystem::FireBurstsUpTo(float time, float later, const Mat4& toWorld) {
  while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time) {
    // Born when the clock passed the burst, not at the end of the frame: a burst's life ends on time.
    Emit(emission.bursts[nextBurst_].count, toWorld, time - emission.bursts[nextBurst_].time + later);
    ++nextBurst_;
  }
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(dt, 0.0f);
  const Mat4& toWorld = transform().localToWorldMatrix();
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts: from rest with
    // gravity 10 and dt 0.1, velocity.y becomes -1 and y drops by 0.1.
    p.velocity.y -= gravity * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    p.rotation += p.angularVelocity * dt;
  }
  // Dead particles leave before emission, which frees their room under maxParticles for this
  // step's new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    // Bursts may be set in any order (and after Play); the clock walks them by time.
    const auto byTime = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
    if (!std::is_sorted(emission.bursts.begin(), emission.bursts.end(), byTime)) {
      std::stable_sort(emission.bursts.begin(), emission.bursts.end(), byTime);
    }
    const float cycle = std::max(duration, kMinDuration);
    float left = dt;
    // Each pass covers the time up to the end of the step or of the cycle, whichever is nearer.
    // With duration 5, clock 4.75, dt 0.5, rate 10 and no debt, the first pass owes 2.5: two
    // particles aged 0.25 are born and 0.5 is carried. After the wrap the second pass owes 3 and
    // emits three of age 0, leaving the clock at 0.25.
    for (;;) {
      const float step = std::min(left, cycle - time_);
      emitDebt_ += std::max(emission.rateOverTime, 0.0f) * step;
      const float whole = std::floor(emitDebt_);
      emitDebt_ -= whole;
      time_ += step;
      left -= step;
      Emit(static_cast<int>(whole), toWorld, left);
      // Runs before the wrap below, so a burst timed exactly at the cycle's end still fires.
      FireBurstsUpTo(time_, left, toWorld);
      if (time_ < cycle) break;
      if (!looping) {
        time_ = cycle;
        emitting_ = false;
        break;
      }
      time_ = 0;
      nextBurst_ = 0;
      // A step ending exactly on the wrap leaves bursts at time 0 to the next Simulate.
      if (left <= 0) break;
    }
  }
  // A non-looping system that has finished emitting counts as playing until its last particle
  // dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count, const Mat4& toWorld, float age) {
  // A negative limit becomes 0 here; cast directly to size_t it would turn into a huge one.
  const size_t room = maxParticles > 0 ? static_cast<size_t>(maxParticles) : 0;
  Vec2 direction = shape.direction.SqrLength() > 0 ? shape.direction / shape.direction.Length() : Vec2{0, 1};
  for (int i = 0; i < count && particles_.size() < room; ++i) {
    // The draws are made in a fixed order whatever the settings, so a seed replays exactly.
    const float u = random_.NextFloatInclusive() - 0.5f;
    const float v = random_.NextFloatInclusive() - 0.5f;
    // Spreads to both sides of the direction: a draw of 0.75 with spreadAngle 90 turns it by 22.5
    // degrees.
    const float spread = (random_.NextFloatInclusive() - 0.5f) * shape.spreadAngle;
    const float speed = startSpeed.Pick(random_);
    Particle p;
    p.age = age;
    p.lifetime = startLifetime.Pick(random_);
    p.size = startSize.Pick(random_);
    p.rotation = startRotation.Pick(random_);
    p.angularVelocity = rotationSpeed.Pick(random_);
    p.color = startColor.Pick(random_);
    // Skips a particle that would have died within this step, but only after its draws, so later
    // particles get the same numbers. It also keeps every stored lifetime above zero, which SizeAt
    // and ColorAt divide by.
    if (p.lifetime <= age) continue;
    const Vec3 local{u * shape.size.x * shape.scale.x, v * shape.size.y * shape.scale.y, 0};
    Vec2 dir = Rotated(direction, spread);
    if (simulationSpace == ParticleSimulationSpace::World) {
      p.position = toWorld.MultiplyPoint(local);
      const Vec2 worldDir = toWorld.MultiplyVector({dir.x, dir.y, 0}).xy();
      // Normalised so the object's scale does not alter the speed; if the matrix flattens the
      // direction to zero, the untransformed one is kept.
      if (worldDir.SqrLength() > 0) dir = worldDir / worldDir.Length();
    } else {
      p.position = local;
    }
    p.velocity = dir * speed;
    particles_.push_back(p);
  }
}

float ParticleSystem::SizeAt(const Particle& p) const {
  if (sizeOverLifetime.Length() == 0) return p.size;
  return p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  if (colorOverLifetime.IsEmpty()) return p.color;
  return p.color * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

void ParticleSystem::Submit(DrawList& list, const CameraMath& /*camera*/) {
  if (particles_.empty()) return;
  // A destroyed sprite draws nothing, whereas a null one draws untextured quads.
  if (sprite && sprite->IsDestroyed()) return;
  Vec2 aspect{1, 1};
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  std::shared_ptr<Texture> texture;
  if (sprite) {
    const Rect r = sprite->GetRect();
    const float longer = std::max(r.width, r.height);
    // The longer side becomes 1, so a 64 by 32 sprite gives (1, 0.5); an empty rect keeps the
    // square.
    if (longer > 0) aspect = {r.width / longer, r.height / longer};
    const Rect uv = sprite->UvRect();
    uvMin = uv.min();
    uvMax = uv.max();
    texture = sprite->GetTexture();
  }
  const bool local = simulationSpace == ParticleSimulationSpace::Local;
  const Mat4& toWorld = transform().localToWorldMatrix();
  const SortKey key = MakeSortKey();
  static constexpr Vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const Particle& p : particles_) {
    const Color color = ColorAt(p);
    if (color.a <= 0) continue;
    const float size = SizeAt(p);
    const float cosR = std::cos(p.rotation * kDegToRad), sinR = std::sin(p.rotation * kDegToRad);
    std::array<Vec3, 4> corners;
    for (int c = 0; c < 4; ++c) {
      const Vec2 o = Vec2::Scale(kCorners[c], aspect) * size;
      const Vec2 offset{o.x * cosR - o.y * sinR, o.x * sinR + o.y * cosR};
      const Vec3 at{p.position.x + offset.x, p.position.y + offset.y, p.position.z};
      // Local particles take on the object's current transform here; World ones were placed at
      // birth and no longer follow it.
      corners[c] = local ? toWorld.MultiplyPoint(at) : at;
    }
    list.AddQuad(texture, uvMin, uvMax, corners, {color, color, color, color}, blend, key);
  }
}

std::optional<Bounds> ParticleSystem::GetBounds() const {
  if (particles_.empty()) return std::nullopt;
  // A rotated quad stays inside the circle through its corners.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  float z = particles_.front().position.z;
  for (const Particle& p : particles_) {
    // Half the diagonal of a unit square is about 0.70711, rounded up here so the circle is not
    // too small.
    const float r = SizeAt(p) * 0.7072f;
    lo = {std::min(lo.x, p.position.x - r), std::min(lo.y, p.position.y - r)};
    hi = {std::max(hi.x, p.position.x + r), std::max(hi.y, p.position.y + r)};
    z = p.position.z;
  }
  if (simulationSpace == ParticleSimulationSpace::World) return Bounds::MinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
  const Mat4& m = transform().localToWorldMatrix();
  const Vec3 first = m.MultiplyPoint({lo.x, lo.y, 0});
  Bounds b = Bounds::MinMax(first, first);
  // All four corners are transformed because a rotated object can push any of them to the outside.
  for (Vec2 c : {Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
    const Vec3 p = m.MultiplyPoint({c.x, c.y, 0});
    b.Encapsulate(Bounds::MinMax(p, p));
  }
  return b;
}

void ParticleSystem::OnEnable() {
  Renderer2D::OnEnable();
  ParticleSimulationSystem::Add(*this);
  // Enabling again in mid-play carries on from the kept clock and particles; a stopped or finished
  // system starts over.
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
  ParticleSimulationSystem::Remove(*this);
  Renderer2D::OnDisable();
}

}  // namespace engine
