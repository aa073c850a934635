/*
 * Keeps a bundle's version text and its parsed hash in step around JSON reads and writes, and
 * builds and checks the names and paths of bundles.
 */
#include "content/records/BundleInfo.h"

#include <cctype>

namespace game {

bool BundleInfo::IsValid() const {
  if (!path.empty()) return true;
  if (name.empty()) return false;
  return Hash128.IsValid();
}

void BundleInfo::OnAfterJsonRead() {
  // Cleared first, so an empty text leaves no version from an earlier read.
  Hash128 = {};
  if (!hash128.empty()) Hash128 = engine::Hash128::Parse(hash128).value_or(engine::Hash128{});
}

void BundleInfo::OnBeforeJsonWrite() {
  hash128.clear();
  if (Hash128.IsValid()) hash128 = Hash128.ToString();
}

std::string JoinPath(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += part;
  }
  return joined;
}

bool IsPlainContentName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // isalnum follows the locale, so bytes from 0x80 up are refused explicitly.
    if (!(std::isalnum(u) || c == '_' || c == '-') || u >= 0x80) return false;
  }
  return true;
}

}  // namespace game
