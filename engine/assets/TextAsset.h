#pragma once
// A text (or opaque byte) file of a bundle, handed over as it was packed.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextAsset {
  std::string name;
  /// The file's bytes as text (UTF-8 expected, not checked).
  std::string text;
};

}  // namespace engine
