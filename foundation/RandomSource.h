#pragma once
// Random numbers for game logic. The game draws from two kinds of source: general-purpose sources
// (a double in [0, 1) and integers below a bound) and the engine's one global random value (a float in
// [0, 1], both ends possible). Both are injectable so tests replay fixed draws.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace game {

/// A general-purpose random source.
class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  /// Uniform in [0, 1): 0 possible, 1 never.
  virtual double NextDouble() = 0;
  /// Uniform integer in 0 ... maxExclusive - 1 (0 when maxExclusive <= 1).
  virtual int Next(int maxExclusive) = 0;
};

/// A source seeded from the device's entropy (the default seeding of the game's sources).
class DefaultRandomSource final : public IRandomSource {
 public:
  DefaultRandomSource() : engine_(std::random_device{}()) {}
  explicit DefaultRandomSource(std::uint64_t seed) : engine_(seed) {}
  double NextDouble() override {
    // 53 random bits scaled below 1, so 1 itself is never produced.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
  }
  int Next(int maxExclusive) override {
    if (maxExclusive <= 1) return 0;
    std::uniform_int_distribution<int> dist(0, maxExclusive - 1);
    return dist(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

/// The engine's global random value, a float in [0, 1] with both ends possible.
class GlobalRandom {
 public:
  using Provider = std::function<float()>;
  static float Value();
  /// Replaces the provider (tests); an empty function restores the default. Returns the previous one.
  static Provider SetProvider(Provider provider);
};

/// Factory for the general-purpose sources the game creates on demand (tests replace it).
class RandomSourceFactory {
 public:
  using Factory = std::function<std::unique_ptr<IRandomSource>()>;
  static std::unique_ptr<IRandomSource> Create();
  /// Replaces the factory (tests); an empty function restores the default. Returns the previous one.
  static Factory SetFactory(Factory factory);
};

}  // namespace game
