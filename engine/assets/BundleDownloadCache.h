#pragma once
// Downloaded bundles kept on disk by version, so a bundle at a version already fetched is read from the
// device instead of the network. A version is (bundle name, 128-bit hash); the all-zero hash is the
// "no hash" version 0. Layout: <root>/<bundle name>/<32 hex digits><extension>, each file written whole
// through a temporary file and a rename, so a crash never leaves half a bundle under a version's name.
// Bundle names become folder names and are therefore checked (IsSafeFileName).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/platform/Status.h"

namespace engine {

class BundleDownloadCache {
 public:
  /// `root` is the cache folder (created on the first store).
  explicit BundleDownloadCache(std::string root) : root_(std::move(root)) {}

  const std::string& Root() const { return root_; }

  /// Keeps `bytes` as the version (name, hash), replacing an older copy of that same version.
  Status Store(std::string_view name, Hash128 hash, std::span<const uint8_t> bytes);
  bool IsCached(std::string_view name, Hash128 hash) const;
  /// The stored bytes, or nullopt (reason in `error`) when the version is not cached or unreadable.
  std::optional<std::vector<uint8_t>> Load(std::string_view name, Hash128 hash, std::string* error = nullptr) const;
  /// The hashes cached for a name, sorted.
  std::vector<Hash128> CachedVersions(std::string_view name) const;
  /// Removes every cached version of `name`; a name with nothing cached is success.
  Status ClearAllCachedVersions(std::string_view name);

  /// The bundle name of a download URL: its last path segment without query, fragment or extension
  /// ("https://cdn/x/dolls/annadressup.dsb?v=2" -> "annadressup").
  static std::string NameFromUrl(std::string_view url);

 private:
  std::optional<std::string> VersionPath(std::string_view name, Hash128 hash) const;

  std::string root_;
};

}  // namespace engine
