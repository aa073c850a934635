/*
 * Turns the JSON of a sprite atlas into an AtlasDescription and back, and builds such a
 * description from a live SpriteAtlas. Reading checks the format and version, then the page list,
 * then each sprite, because a sprite's page index can be judged only against the finished list.
 * The first fault ends the read with a reason and no partial description. Writing does no checks,
 * so what it is given has to satisfy the reader's rules if the result is to load again.
 */
#include "engine/assets/AtlasJson.h"

#include <cmath>
#include <unordered_set>

#include "engine/assets/BundleFormat.h"

namespace engine {

namespace {
bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}
}  // namespace

// A missing key is success and leaves out untouched, so callers fill it with defaults first.
// Elements are stored as they pass: for [1, "x"] the result is false but out[0] is already 1, so
// out counts only after true.
bool ReadNumberArray(const Json& json, const char* key, float* out, size_t count) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_array() || it->size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!(*it)[i].is_number()) return false;
    const double v = (*it)[i].get<double>();
    if (!std::isfinite(v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

std::optional<AtlasDescription> AtlasJson::Read(const Json& json, std::string* error) {
  // Both sides are compared as JSON values, so a format of the wrong type is a mismatch, not an
  // exception. The object test has to come first because value() throws on anything else.
  if (!json.is_object() || json.value("format", Json()) != kAtlasFormatName) {
    Fail(error, "atlas format is not '" + std::string(kAtlasFormatName) + "'");
    return std::nullopt;
  }
  if (json.value("version", Json()) != kAtlasFormatVersion) {
    Fail(error, "atlas version is not " + std::to_string(kAtlasFormatVersion));
    return std::nullopt;
  }
  AtlasDescription out;
  const Json pages = json.value("pages", Json());
  if (!pages.is_array() || pages.empty()) {
    Fail(error, "atlas has no pages");
    return std::nullopt;
  }
  for (const Json& page : pages) {
    if (!page.is_string() || !IsSafeBundlePath(page.get<std::string>())) {
      Fail(error, "atlas page " + json_detail::Describe(page) + " is not a safe archive path");
      return std::nullopt;
    }
    out.pages.push_back(page.get<std::string>());
  }
  const Json sprites = json.value("sprites", Json::array());
  if (!sprites.is_array()) {
    Fail(error, "atlas 'sprites' is not a list");
    return std::nullopt;
  }
  std::unordered_set<std::string> names;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Json& s = sprites[i];
    const std::string where = "atlas sprite " + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
      Fail(error, where + " has no name");
      return std::nullopt;
    }
    AtlasSpriteSpec spec;
    spec.name = s["name"].get<std::string>();
    if (!names.insert(spec.name).second) {
      Fail(error, "atlas sprite '" + spec.name + "' is listed twice");
      return std::nullopt;
    }
    const Json page = s.value("page", Json(0));
    // The index is compared as 64 bits before it is narrowed to int. With two pages, 0 and 1 pass
    // while 2, -1 and 1.0 are refused; a missing key means page 0.
    if (!page.is_number_integer() || page.get<int64_t>() < 0 ||
        page.get<int64_t>() >= static_cast<int64_t>(out.pages.size())) {
      Fail(error, "atlas sprite '" + spec.name + "' names a page that does not exist");
      return std::nullopt;
    }
    spec.page = page.get<int>();
    float rect[4] = {0, 0, 0, 0};
    float pivot[2] = {0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};
    float ppu[1] = {100.0f};
    // ReadNumberArray accepts an absent key, so the presence of rect is tested separately. A width
    // or height of zero passes.
    if (!s.contains("rect") || !ReadNumberArray(s, "rect", rect, 4) || rect[2] < 0 || rect[3] < 0) {
      Fail(error, "atlas sprite '" + spec.name + "' has no valid rect [x, y, w, h]");
      return std::nullopt;
    }
    bool ok = ReadNumberArray(s, "pivot", pivot, 2) && ReadNumberArray(s, "border", border, 4);
    if (auto it = s.find("ppu"); it != s.end()) {
      ok = ok && it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() > 0;
      if (ok) ppu[0] = static_cast<float>(it->get<double>());
    }
    if (!ok) {
      Fail(error, "atlas sprite '" + spec.name + "' has a malformed pivot, ppu or border");
      return std::nullopt;
    }
    spec.rect = {rect[0], rect[1], rect[2], rect[3]};
    spec.pivot = {pivot[0], pivot[1]};
    spec.pixelsPerUnit = ppu[0];
    spec.border = {border[0], border[1], border[2], border[3]};
    out.sprites.push_back(std::move(spec));
  }
  return out;
}

Json AtlasJson::Write(const AtlasDescription& description) {
  Json sprites = Json::array();
  for (const AtlasSpriteSpec& s : description.sprites) {
    Json sprite = {{"name", s.name},
                   {"page", s.page},
                   {"rect", {json_detail::FloatToStored(s.rect.x), json_detail::FloatToStored(s.rect.y), json_detail::FloatToStored(s.rect.width),
                             json_detail::FloatToStored(s.rect.height)}},
                   {"pivot", {json_detail::FloatToStored(s.pivot.x), json_detail::FloatToStored(s.pivot.y)}},
                   {"ppu", json_detail::FloatToStored(s.pixelsPerUnit)}};
    // Only a border with a nonzero side is written, since the reader takes a missing one as four
    // zeros.
    if (s.border.x != 0 || s.border.y != 0 || s.border.z != 0 || s.border.w != 0) {
      sprite["border"] = {json_detail::FloatToStored(s.border.x), json_detail::FloatToStored(s.border.y), json_detail::FloatToStored(s.border.z),
                          json_detail::FloatToStored(s.border.w)};
    }
    sprites.push_back(std::move(sprite));
  }
  return Json{{"format", kAtlasFormatName},
              {"version", kAtlasFormatVersion},
              {"pages", description.pages},
              {"sprites", std::move(sprites)}};
}

AtlasDescription AtlasJson::Describe(const SpriteAtlas& atlas, const std::vector<std::string>& pagePaths) {
  AtlasDescription out;
  out.pages = pagePaths;
  const auto textures = atlas.Textures();
  for (const auto& sprite : atlas.GetSprites()) {
    AtlasSpriteSpec spec;
    spec.name = sprite->Name();
    // The page index is the position of the sprite's texture in Textures(), found by comparing it
    // with each one, so pagePaths must follow the same order: a sprite on the second texture gets
    // page 1.
    for (size_t i = 0; i < textures.size(); ++i) {
      if (textures[i] == sprite->GetTexture()) spec.page = static_cast<int>(i);
    }
    spec.rect = sprite->GetRect();
    spec.pivot = sprite->Pivot();
    spec.pixelsPerUnit = sprite->PixelsPerUnit();
    spec.border = sprite->Border();
    out.sprites.push_back(std::move(spec));
  }
  return out;
}

}  // namespace engine
