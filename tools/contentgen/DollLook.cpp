/*
 * Holds the table of six sample dolls and turns each row into a full DollLook. SampleDolls copies
 * the fixed colours and outfit of a row, then adds what is computed: wardrobe colours from
 * Wardrobe, which go through Hsv, and eye, mouth and photo choices from the row's position. The
 * seed reaches the wardrobe colours and nothing else, so faces and outfits are the same for any
 * seed.
 */
#include "tools/contentgen/DollLook.h"

#include <cmath>

#include "tools/contentgen/ContentRandom.h"
#include "tools/contentgen/ExtraContent.h"

namespace contentgen {

engine::Color Hsv(float h, float s, float v, float a) {
  // Wraps the hue into one turn, so callers may add offsets freely: 1.11 becomes 0.11 and -0.07
  // becomes 0.93.
  h = h - std::floor(h);
  float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  // Each sixth of the hue circle has its own strongest and second channel. Hsv(0.97, 0.55, 0.85)
  // gives h * 6 = 5.82, so the default case runs; with c 0.4675, x 0.084 and m 0.3825 the result
  // is about (0.85, 0.38, 0.47).
  switch (static_cast<int>(h * 6) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, a};
}

namespace {

// Takes the generator by value, so the draws here do not advance the caller's copy.
std::vector<engine::Color> Wardrobe(ContentRandom rnd, float baseHue) {
  // Five colours around one hue family plus its complement: outfits that go together.
  std::vector<engine::Color> w;
  float offsets[] = {0.0f, 0.08f, 0.5f, -0.07f, 0.33f};
  float sats[] = {0.55f, 0.45f, 0.5f, 0.3f, 0.6f};
  float vals[] = {0.92f, 0.85f, 0.8f, 0.97f, 0.9f};
  for (int i = 0; i < 5; ++i)
    w.push_back(Hsv(baseHue + offsets[i] + rnd.Range(-0.02f, 0.02f), sats[i], vals[i]));
  return w;
}

}  // namespace

std::vector<DollLook> SampleDolls(unsigned long long seed) {
  ContentRandom root(seed);
  struct Base {
    const char* name;
    engine::Color skin, hair, eyes;
    float hue;
    int hairId;
    std::map<std::string, int> outfit;
    const char* background;
    const char* particle;
  };
  const Base bases[] = {
      {"mila", {0.99f, 0.87f, 0.77f}, {0.98f, 0.84f, 0.45f}, {0.25f, 0.55f, 0.85f}, 0.92f, 1,
       {{"dress", 1}, {"shoes", 1}, {"hairband", 1}, {"neckl", 1}}, "bg_garden", "particle_sparkles"},
      {"nora", {0.87f, 0.66f, 0.50f}, {0.35f, 0.20f, 0.12f}, {0.35f, 0.25f, 0.15f}, 0.55f, 2,
       {{"top", 1}, {"skirt", 2}, {"shoes", 2}, {"earrings", 1}}, "bg_beach", "particle_bubbles"},
      {"zara", {0.55f, 0.36f, 0.25f}, {0.10f, 0.08f, 0.08f}, {0.30f, 0.20f, 0.12f}, 0.78f, 3,
       {{"jumpsuit", 1}, {"shoes", 3}, {"bracelet", 1}, {"hair2", 2}}, "bg_city", "particle_sparkles"},
      {"lulu", {0.96f, 0.80f, 0.70f}, {0.85f, 0.35f, 0.20f}, {0.25f, 0.60f, 0.35f}, 0.3f, 4,
       {{"top", 2}, {"pants", 1}, {"shoes", 1}, {"glasses", 1}, {"bag", 1}}, "bg_room", "particle_hearts"},
      {"ivy", {0.76f, 0.55f, 0.40f}, {0.95f, 0.55f, 0.75f}, {0.55f, 0.30f, 0.70f}, 0.83f, 2,
       {{"dress", 2}, {"socks", 1}, {"shoes", 2}, {"crown", 1}, {"wings", 1}}, "bg_castle", "particle_hearts"},
      {"opal", {0.98f, 0.90f, 0.84f}, {0.75f, 0.65f, 0.95f}, {0.30f, 0.65f, 0.80f}, 0.62f, 1,
       {{"dress", 3}, {"shoes", 3}, {"animalears", 1}, {"tail", 1}}, "bg_night", "particle_snow"},
  };
  std::vector<DollLook> dolls;
  int index = 0;
  for (const auto& b : bases) {
    ContentRandom rnd = root.Fork(b.name);
    DollLook d;
    d.name = b.name;
    d.skin = b.skin;
    d.hair = b.hair;
    d.eyes = b.eyes;
    d.lips = Hsv(0.97f, 0.55f, 0.85f);
    d.cheeks = Hsv(0.98f, 0.35f, 1.0f, 0.45f);
    d.wardrobe = Wardrobe(rnd, b.hue);
    d.worn = b.outfit;
    // Set after the outfit is copied, because that assignment replaces the whole map.
    d.worn["hair"] = b.hairId;
    // The mouth runs one step ahead of the eyes: the first doll gets eye 1 and mouth 2, the third
    // eye 3 and mouth 1.
    d.worn["eye"] = 1 + index % 3;
    d.worn["mouth"] = 1 + (index + 1) % 3;
    d.dressUpBackground = b.background;
    d.dressUpParticle = b.particle;
    d.photoBackgrounds = {"photo_park", "photo_stage", index % 2 ? "photo_studio" : "photo_sunset"};
    d.extraCategoryAtlases = ExtraButtonCategories();
    dolls.push_back(std::move(d));
    ++index;
  }
  return dolls;
}

}  // namespace contentgen
