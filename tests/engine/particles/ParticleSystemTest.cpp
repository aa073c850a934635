// Particle systems: emission by rate and bursts, lifetimes, stop and clear, the emission box, colour and
// size over life on the drawn picture, simulation space, seeded replays, and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSimulationSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/PixelAsserts.h"

namespace engine {
namespace {

// Googletest builds a new fixture for each test, so every test starts with its own empty scene.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // A quiet system: no rate, long lives, not moving; each test turns on what it looks at.
  ParticleSystem& Add() {
    // The scene owns the component and the caller gets a reference. The seed is set before Play()
    // because Play() reseeds; a test that changes randomSeed afterwards has to call Play() again.
    auto& p = scene.CreateGameObject("sparkles").AddComponent<ParticleSystem>();
    p.emission.rateOverTime = 0;
    p.startLifetime = 10;
    p.startSpeed = 0;
    p.duration = 1;
    p.randomSeed = 42;
    p.Play();
    return p;
  }
  Scene scene;
};

TEST_F(ParticleSystemTest, BurstsFireWhenTheClockPassesThemAndAgainEachLoop) {
  ParticleSystem& p = Add();
  // Listed out of time order on purpose: a burst fires by its time, not by its place in the list.
  p.emission.bursts = {{0.5f, 3}, {0, 5}};
  struct Step {
    float dt;
    int expected;
  };
  // With a cycle of 1 second the clock reads 0, 0.4, 0.5, 0.9, then wraps to 0.1 and goes on to
  // 0.6. The time 0 burst adds 5 at the start and after the wrap (8 to 13); the 0.5 burst adds 3
  // on reaching 0.5 and again on the way to 0.6 (13 to 16).
  for (const Step s : {Step{0, 5}, Step{0.4f, 5}, Step{0.1f, 8}, Step{0.4f, 8}, Step{0.2f, 13}, Step{0.5f, 16}}) {
    p.Simulate(s.dt);
    EXPECT_EQ(p.particleCount(), s.expected) << "at cycle time " << p.time();
  }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsWholeParticlesAndCarriesTheFraction) {
  ParticleSystem& p = Add();
  p.emission.rateOverTime = 10;
  p.duration = 100;
  // Dropping the fraction at each step would leave 4 x 2 = 8 particles instead of 10.
  for (int i = 0; i < 4; ++i) p.Simulate(0.25f);  // 2.5 owed per step
  EXPECT_EQ(p.particleCount(), 10);
  p.Simulate(0.05f);
  EXPECT_EQ(p.particleCount(), 10) << "half a particle is owed, not emitted";
  p.Simulate(0.05f);
  EXPECT_EQ(p.particleCount(), 11);

  // One second at this rate owes 10 more, but with 11 alive there is room for one. The 10 second
  // lifetime rules out deaths freeing any places.
  p.maxParticles = 12;
  p.Simulate(1);
  EXPECT_EQ(p.particleCount(), 12) << "capped by maxParticles";
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& p = Add();
  p.startLifetime = 0.5f;
  // The clock runs to 0.25, 0.45 and 0.55. That is before the 0.3 second duration, then between
  // the duration and the 0.5 second lifetime, then past both, so emission and playing end at
  // different steps.
  p.looping = false;
  p.duration = 0.3f;
  p.emission.bursts = {{0, 4}};
  p.Simulate(0.25f);
  EXPECT_EQ(p.particleCount(), 4);
  EXPECT_TRUE(p.isPlaying());
  p.Simulate(0.2f);
  EXPECT_EQ(p.particleCount(), 4);
  EXPECT_FALSE(p.isEmitting()) << "past the duration of a single cycle";
  EXPECT_TRUE(p.isPlaying()) << "still showing particles";
  p.Simulate(0.1f);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying()) << "done once the last particle is gone";
  p.Simulate(1);
  EXPECT_EQ(p.particleCount(), 0) << "a finished single cycle does not fire again";
}

TEST_F(ParticleSystemTest, StopEndsEmissionWhileClearKillsTheLiveParticles) {
  ParticleSystem& stopped = Add();
  ParticleSystem& cleared = Add();
  for (ParticleSystem* p : {&stopped, &cleared}) {
    p->emission.rateOverTime = 10;
    p->startLifetime = 1;
    p->Simulate(0.5f);
    ASSERT_EQ(p->particleCount(), 5);
  }
  stopped.Stop();
  cleared.Clear();
  // Stop() ends the playing state at once although five particles remain, unlike a single cycle
  // running out, which counts as playing until its last particle dies.
  EXPECT_FALSE(stopped.isPlaying());
  EXPECT_EQ(stopped.particleCount(), 5);
  EXPECT_TRUE(cleared.isPlaying());
  EXPECT_EQ(cleared.particleCount(), 0);

  stopped.Simulate(0.3f);
  cleared.Simulate(0.3f);
  EXPECT_EQ(stopped.particleCount(), 5) << "no new particles after Stop";
  EXPECT_EQ(cleared.particleCount(), 3) << "emission goes on after Clear";
  // The clock reaches 1.6. The youngest particle was born no later than 0.5 and lives 1 second, so
  // none can be left.
  stopped.Simulate(0.8f);
  EXPECT_EQ(stopped.particleCount(), 0);

  stopped.Play();
  stopped.Simulate(0.1f);
  EXPECT_EQ(stopped.particleCount(), 1) << "Play starts it again";
}

TEST_F(ParticleSystemTest, ParticlesStartInsideTheScaledBox) {
  ParticleSystem& p = Add();
  // Size times scale gives a box of 4 by 0.5 around the origin, so x stays within 2 and y within
  // 0.25 of the centre.
  p.shape.size = {1, 0.5f};
  p.shape.scale = {4, 1, 1};  // the game stretches the box this way at run time
  p.emission.bursts = {{0, 300}};
  // A step of zero length still fires the burst at time 0, so the particles are seen where they
  // were born.
  p.Simulate(0);
  ASSERT_EQ(p.particleCount(), 300);
  // The starting values lie outside any possible position, so the first particle replaces both
  // limits.
  float minX = 1e9f, maxX = -1e9f, maxAbsY = 0;
  for (const auto& q : p.particles()) {
    minX = std::min(minX, q.position.x);
    maxX = std::max(maxX, q.position.x);
    maxAbsY = std::max(maxAbsY, std::abs(q.position.y));
  }
  EXPECT_GE(minX, -2.0f);
  EXPECT_LE(maxX, 2.0f);
  // The outer 0.5 on either side is an eighth of the width. With 300 evenly spread particles,
  // missing it would mean that the spread is wrong rather than unlucky.
  EXPECT_LT(minX, -1.5f) << "the whole stretched width is used";
  EXPECT_GT(maxX, 1.5f);
  EXPECT_LE(maxAbsY, 0.25f);
}

TEST_F(ParticleSystemTest, SpeedDirectionAndGravityMoveParticles) {
  ParticleSystem& p = Add();
  // A box without size puts the birth point at the origin, so the position equals the distance
  // travelled.
  p.shape.size = {0, 0};
  p.shape.direction = {1, 0};
  p.startSpeed = 2;
  p.gravity = 4;
  p.emission.bursts = {{0, 1}};
  // The particle is born in a step of its own, so the next step moves it for the full 0.5 seconds:
  // x = 2 * 0.5 = 1, and the speed in y = -4 * 0.5 = -2.
  p.Simulate(0);
  p.Simulate(0.5f);
  ASSERT_EQ(p.particleCount(), 1);
  const auto& q = p.particles()[0];
  EXPECT_NEAR(q.position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(q.velocity.y, -2.0f, 1e-5f);
  // The exact fall is 4 * 0.5 * 0.5 / 2 = 0.5, and the check wants more than that. Updating
  // velocity before position meets it: one whole step then falls 2 * 0.5 = 1.
  EXPECT_LT(q.position.y, -0.5f) << "fallen under gravity";
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldParticlesStayBehind) {
  ParticleSystem& local = Add();
  ParticleSystem& world = Add();
  world.simulationSpace = ParticleSimulationSpace::World;
  for (ParticleSystem* p : {&local, &world}) {
    p->shape.size = {0, 0};
    p->startSize = 0.2f;
    p->emission.bursts = {{0, 1}};
    // The particle is born with the object at x = 1, and the object moves afterwards. No step
    // follows the move, so the bounds must use the transform as it stands when they are asked for.
    p->transform().SetPosition({1, 0, 0});
    p->Simulate(0);
    p->transform().SetPosition({3, 0, 0});
  }
  EXPECT_NEAR(local.GetBounds()->center.x, 3, 1e-4f);
  EXPECT_NEAR(world.GetBounds()->center.x, 1, 1e-4f);
  EXPECT_FALSE(Add().GetBounds().has_value()) << "no particles, no bounds";
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifeShowOnTheDrawnPixels) {
  auto device = RenderDevice::CreateHeadless(100, 100);
  ASSERT_NE(device, nullptr);
  CameraMath camera;
  // Half the view height is 0.5, so one world unit covers the 100 pixels.
  camera.orthographicSize = 0.5f;
  camera.pixelWidth = camera.pixelHeight = 100;

  ParticleSystem& p = Add();
  // A white sprite leaves the particle colour unchanged on screen.
  p.sprite = Sprite::Create(Texture::Create(8, 8, {255, 255, 255, 255}));
  p.shape.size = {0, 0};
  p.startSize = 0.6f;  // 60 pixels wide at birth
  p.startLifetime = 1;
  p.startColor = Color{1, 1, 1, 1};
  p.colorOverLifetime.keys = {{0, Color::Green()}, {1, Color::Red()}};
  p.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.5f);
  p.emission.bursts = {{0, 1}};
  // Clearing to black first makes a pixel outside the particle read as black, which the shrink
  // check relies on.
  auto draw = [&] {
    DrawList list;
    p.Submit(list, camera);
    device->Clear(Color::Black());
    list.Draw(*device, camera);
    return device->ReadPixels();
  };
  p.Simulate(0);
  auto shot = draw();
  EXPECT_TRUE(NearColor(AtTarget(*shot, 50, 50), {0, 255, 0, 255}));
  // At birth the square spans pixels 20 to 80.
  EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 50), {0, 255, 0, 255})) << "60 pixels wide";

  p.Simulate(0.5f);  // half its life: half way to red, three quarters of the size (45 pixels)
  shot = draw();
  // At 45 pixels the square spans 27.5 to 72.5, so column 25 falls outside and column 30 stays
  // inside. Half of 255 is not a whole number, hence the tolerance.
  EXPECT_TRUE(NearColor(AtTarget(*shot, 50, 50), {128, 128, 0, 255}, 3));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 50), {0, 0, 0, 255})) << "shrunk";
  EXPECT_TRUE(NearColor(AtTarget(*shot, 30, 50), {128, 128, 0, 255}, 3));
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameParticles) {
  auto shoot = [](ParticleSystem& p, int64_t seed) {
    p.randomSeed = seed;
    p.startSpeed = {0.5f, 2};
    p.startSize = {0.1f, 0.3f};
    p.startColor = {Color::Red(), Color::Blue()};
    p.shape.spreadAngle = 360;
    p.emission.bursts = {{0, 20}};
    // Order matters when a system is used twice: Clear() drops the particles of the previous run,
    // which would lengthen the trace, and Play() restarts both the random sequence and the clock,
    // without which the time 0 burst would not fire.
    p.Clear();
    p.Play();
    p.Simulate(0.1f);
    std::vector<float> trace;
    for (const auto& q : p.particles()) trace.insert(trace.end(), {q.position.x, q.velocity.y, q.size, q.color.r});
    return trace;
  };
  ParticleSystem& a = Add();
  ParticleSystem& b = Add();
  const auto first = shoot(a, 7);
  // 20 particles with 4 values each. This also keeps two empty traces from passing as equal.
  ASSERT_EQ(first.size(), 80u);
  EXPECT_EQ(shoot(b, 7), first);
  EXPECT_EQ(shoot(a, 7), first) << "Play reseeds";
  EXPECT_NE(shoot(b, 8), first);
}

TEST_F(ParticleSystemTest, TheFrameLoopStepsEnabledSystemsAndPlayOnAwakePlays) {
  FrameLoop loop(scene);
  ParticleSimulationSystem::Register(loop);
  GameObject& prefab = scene.CreateTemplate("sparkle");
  auto& original = prefab.AddComponent<ParticleSystem>();
  original.emission.rateOverTime = 0;
  original.emission.bursts = {{0, 6}};
  original.startLifetime = 10;
  original.randomSeed = 3;
  EXPECT_FALSE(original.isPlaying()) << "templates do not run";

  GameObject& parent = scene.CreateGameObject("table");
  // Instantiating from a component returns the matching component of the copy. Nothing here calls
  // Play() on it, so it must have started by itself.
  auto& copy = scene.Instantiate(original, &parent.transform());
  EXPECT_EQ(&copy.transform().parent()->gameObject(), &parent);
  EXPECT_TRUE(copy.isPlaying());
  loop.Tick(0.1);
  EXPECT_EQ(copy.particleCount(), 6);
  EXPECT_NEAR(copy.time(), 0.1f, 1e-5f);

  copy.SetEnabled(false);
  loop.Tick(0.1);
  EXPECT_NEAR(copy.time(), 0.1f, 1e-5f) << "a disabled system is not stepped";
}

// Writes fields into a map, or reads them back from it: what a bundle template does with Reflect.
class MapVisitor : public FieldVisitor {
 public:
  using Value = std::variant<bool, int32_t, int64_t, float, Vec2, Vec3, Color, std::vector<float>>;
  // The transparent comparator lets find() take a string_view without building a string.
  std::map<std::string, Value, std::less<>> values;
  // Sets the direction, so one Reflect() serves both for saving and for loading.
  bool reading = false;

  using FieldVisitor::Field;

  // Overrides named Field would hide the other overloads of the base class; the using-declaration
  // above keeps them reachable.
  void Field(std::string_view n, bool& v) override { Visit(n, v); }
  void Field(std::string_view n, int32_t& v) override { Visit(n, v); }
  void Field(std::string_view n, int64_t& v) override { Visit(n, v); }
  void Field(std::string_view n, float& v) override { Visit(n, v); }
  void Field(std::string_view n, Vec2& v) override { Visit(n, v); }
  void Field(std::string_view n, Vec3& v) override { Visit(n, v); }
  void Field(std::string_view n, Color& v) override { Visit(n, v); }
  void Field(std::string_view n, std::vector<float>& v) override { Visit(n, v); }

 private:
  // While reading, a name missing from the map leaves the field untouched, and a field stored
  // under another type makes std::get throw.
  template <class T>
  void Visit(std::string_view name, T& value) {
    if (!reading) {
      values[std::string(name)] = value;
    } else if (auto it = values.find(name); it != values.end()) {
      value = std::get<T>(it->second);
    }
  }
};

TEST_F(ParticleSystemTest, ReflectedFieldsCarryEverySetting) {
  ParticleSystem& source = Add();
  source.duration = 2.5f;
  source.looping = false;
  source.startLifetime = {0.5f, 1.5f};
  source.startColor = {Color::Red(), Color::Blue()};
  source.gravity = 3;
  source.simulationSpace = ParticleSimulationSpace::World;
  source.maxParticles = 77;
  source.emission.rateOverTime = 12;
  source.emission.bursts = {{0.25f, 4}, {1, 9}};
  source.shape.scale = {3, 1, 1};
  source.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  source.colorOverLifetime.keys = {{0, Color::White()}, {1, Color::Clear()}};
  MapVisitor map;
  source.Reflect(map);

  // Add() gives the target other values than the source, such as duration 1 against 2.5, so a
  // field that was not carried over shows up below.
  ParticleSystem& target = Add();
  map.reading = true;
  target.Reflect(map);
  EXPECT_EQ(target.duration, 2.5f);
  EXPECT_FALSE(target.looping);
  EXPECT_EQ(target.startLifetime.min, 0.5f);
  EXPECT_EQ(target.startLifetime.max, 1.5f);
  EXPECT_EQ(target.startColor.max, Color::Blue());
  EXPECT_EQ(target.gravity, 3);
  EXPECT_EQ(target.simulationSpace, ParticleSimulationSpace::World);
  EXPECT_EQ(target.maxParticles, 77);
  EXPECT_EQ(target.emission.rateOverTime, 12);
  ASSERT_EQ(target.emission.bursts.size(), 2u);
  EXPECT_EQ(target.emission.bursts[1].time, 1);
  EXPECT_EQ(target.emission.bursts[1].count, 9);
  EXPECT_EQ(target.shape.scale.x, 3);
  EXPECT_EQ(target.sizeOverLifetime.Keys(), source.sizeOverLifetime.Keys());
  ASSERT_EQ(target.colorOverLifetime.keys.size(), 2u);
  EXPECT_EQ(target.colorOverLifetime.keys[1].color, Color::Clear());
}

}  // namespace
}  // namespace engine
