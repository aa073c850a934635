#pragma once
// What makes one sample doll look like herself: skin, hair, eyes, the colours of her wardrobe and
// the items she wears when she is opened for the first time.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace contentgen {

struct DollLook {
  std::string name;
  engine::Color skin;
  engine::Color hair;
  engine::Color eyes;
  engine::Color lips;
  engine::Color cheeks;
  /// Wardrobe colours: every item takes its default part colours from here.
  std::vector<engine::Color> wardrobe;
  /// Category name to the id she wears at first (hair, eye and mouth at least).
  std::map<std::string, int> worn;
  std::string dressUpBackground;
  std::string dressUpParticle;
  std::vector<std::string> photoBackgrounds;
  std::vector<std::string> extraCategoryAtlases;
};

/// The sample dolls, in the order of the doll list. The seed shifts their wardrobe colours a little,
/// so two seeds give two different (equally valid) content sets.
std::vector<DollLook> SampleDolls(unsigned long long seed);

/// Colour from hue (0..1), saturation and value.
engine::Color Hsv(float h, float s, float v, float a = 1.0f);

}  // namespace contentgen
