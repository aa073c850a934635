/*
 * Maps asset types to their manifest names and back through one table, and decides which archive
 * paths and file names are acceptable. The checks only accept or refuse; they do not rewrite a
 * name.
 */
#include "engine/assets/BundleFormat.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<AssetType, std::string_view>, 8> kTypeNames = {{
    {AssetType::Texture, "texture"},
    {AssetType::Sprite, "sprite"},
    {AssetType::SpriteAtlas, "atlas"},
    {AssetType::Skeleton, "skeleton"},
    {AssetType::Template, "template"},
    {AssetType::Settings, "settings"},
    {AssetType::AudioClip, "audio"},
    {AssetType::Text, "text"},
}};
}  // namespace

std::string_view AssetTypeName(AssetType type) {
  for (const auto& [t, name] : kTypeNames) {
    if (t == type) return name;
  }
  return "unknown";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
  for (const auto& [t, typeName] : kTypeNames) {
    if (typeName == name) return t;
  }
  return std::nullopt;
}

bool IsSafeBundlePath(std::string_view path) {
  if (path.empty() || path.size() > kBundleMaxPathLength || path.front() == '/') return false;
  size_t start = 0;
  // The loop also runs when start equals the size, so a trailing slash yields an empty last
  // segment: "a/" is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so
      // below 0x20 where char is signed.
      if (c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    start = end + 1;
  }
  return true;
}

bool IsSafeFileName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..".
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
