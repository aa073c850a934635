#pragma once
// The description of a sprite atlas inside a bundle:
//   { "format": "dollsalon-atlas", "version": 1, "pages": ["atlas/page0.png", ...],
//     "sprites": [ { "name": "eye_3", "page": 0, "rect": [x, y, w, h], "pivot": [0.5, 0.5], "ppu": 100,
//                    "border": [left, bottom, right, top] } ] }
// Rects are in page pixels with the bottom-left origin; pivot, ppu and border are optional (centre, 100,
// none). Page paths are archive paths of PNG or JPEG images.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Json.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

inline constexpr std::string_view kAtlasFormatName = "dollsalon-atlas";
inline constexpr int kAtlasFormatVersion = 1;

struct AtlasSpriteSpec {
  std::string name;
  int page = 0;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  Vec4 border;
};

struct AtlasDescription {
  std::vector<std::string> pages;
  std::vector<AtlasSpriteSpec> sprites;
};

class AtlasJson {
 public:
  /// Checks and reads a description: a page index out of range, a negative rect size, a page path that
  /// could escape the archive or a duplicate sprite name is an error with a reason.
  static std::optional<AtlasDescription> Read(const Json& json, std::string* error);
  static Json Write(const AtlasDescription& description);
  /// The description of an atlas whose distinct textures are stored as `pagePaths` (in Textures() order).
  static AtlasDescription Describe(const SpriteAtlas& atlas, const std::vector<std::string>& pagePaths);
};

/// Reads an optional array of `count` finite numbers at json[key] into out; false when present but wrong.
bool ReadNumberArray(const Json& json, const char* key, float* out, size_t count);

}  // namespace engine
