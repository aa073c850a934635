// The fields a template or bundle carries for a particle system. Ranges are stored as Vec2 (min, max);
// lists of keys and bursts are flattened into number lists, since that is what a field can hold.
#include <cmath>

#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {

// Works through a copy: a visitor that only reads leaves the range as it was, one that writes
// replaces both ends.
void Range(FieldVisitor& v, std::string_view name, FloatRange& range) {
  Vec2 raw{range.min, range.max};
  v.Field(name, raw);
  range = {raw.x, raw.y};
}

// Each end is a field of its own, so "startColor" is stored as "startColor.min" and
// "startColor.max".
void Range(FieldVisitor& v, const std::string& name, ColorRange& range) {
  v.Field(name + ".min", range.min);
  v.Field(name + ".max", range.max);
}

// Visits `flat`; when the visitor changed it and the length is whole records, `rebuild` takes it.
template <class Rebuild>
void Flattened(FieldVisitor& v, std::string_view name, std::vector<float> flat, size_t stride, Rebuild rebuild) {
  // Kept to tell a visitor that wrote from one that only read; without a change the bursts, curve
  // or gradient are not rebuilt.
  const std::vector<float> before = flat;
  v.Field(name, flat);
  // With stride 2, a list of 7 numbers is ignored and the old value stays. An empty list counts as
  // whole records, so it clears a list that had entries.
  if (flat != before && flat.size() % stride == 0) rebuild(flat);
}

}  // namespace

// The names are the keys stored data is matched by, so renaming one cuts it off from data already
// written.
void ParticleSystem::Reflect(FieldVisitor& v) {
  Renderer2D::Reflect(v);
  v.Field("duration", duration);
  v.Field("looping", looping);
  v.Field("playOnAwake", playOnAwake);
  Range(v, "startLifetime", startLifetime);
  Range(v, "startSpeed", startSpeed);
  Range(v, "startSize", startSize);
  Range(v, "startColor", startColor);
  Range(v, "startRotation", startRotation);
  Range(v, "rotationSpeed", rotationSpeed);
  v.Field("gravity", gravity);
  v.Enum("simulationSpace", simulationSpace);
  v.Field("maxParticles", maxParticles);
  v.Field("unscaledTime", unscaledTime);
  v.Field("randomSeed", randomSeed);
  v.Enum("blend", blend);
  v.AssetField("sprite", sprite);
  v.Field("emission.rateOverTime", emission.rateOverTime);
  v.Field("shape.size", shape.size);
  v.Field("shape.scale", shape.scale);
  v.Field("shape.direction", shape.direction);
  v.Field("shape.spreadAngle", shape.spreadAngle);

  std::vector<float> bursts;
  // Bursts of 30 at time 0 and 10 at 1.5 become 0, 30, 1.5, 10.
  for (const ParticleBurst& b : emission.bursts) bursts.insert(bursts.end(), {b.time, static_cast<float>(b.count)});
  Flattened(v, "emission.bursts", std::move(bursts), 2, [this](const std::vector<float>& f) {
    emission.bursts.clear();
    for (size_t i = 0; i < f.size(); i += 2) {
      // The count travels as a float, so it is rounded: 29.9999 gives 30, where a plain cast would
      // give 29.
      emission.bursts.push_back({f[i], static_cast<int>(std::lround(f[i + 1]))});
    }
  });

  std::vector<float> size;
  for (const Keyframe& k : sizeOverLifetime.Keys()) {
    // Four numbers per key; their order and the stride must match the rebuild below.
    size.insert(size.end(), {k.time, k.value, k.inTangent, k.outTangent});
  }
  Flattened(v, "sizeOverLifetime", std::move(size), 4, [this](const std::vector<float>& f) {
    AnimationCurveData data;
    for (size_t i = 0; i < f.size(); i += 4) data.keys.push_back({f[i], f[i + 1], f[i + 2], f[i + 3]});
    sizeOverLifetime = AnimationCurve(std::move(data));
  });

  std::vector<float> colors;
  for (const ColorGradient::Key& k : colorOverLifetime.keys) {
    // Five numbers per key: the time, then red, green, blue and alpha, read back in that order.
    colors.insert(colors.end(), {k.time, k.color.r, k.color.g, k.color.b, k.color.a});
  }
  Flattened(v, "colorOverLifetime", std::move(colors), 5, [this](const std::vector<float>& f) {
    colorOverLifetime.keys.clear();
    for (size_t i = 0; i < f.size(); i += 5) {
      colorOverLifetime.keys.push_back({f[i], {f[i + 1], f[i + 2], f[i + 3], f[i + 4]}});
    }
  });
}

}  // namespace engine
