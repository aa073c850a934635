#include "engine/assets/BundleDownloadCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/BundleFormat.h"
#include "engine/platform/Files.h"

namespace engine {

std::optional<std::string> BundleDownloadCache::VersionPath(std::string_view name, Hash128 hash) const {
  if (!IsSafeFileName(name)) return std::nullopt;
  return Files::Combine(Files::Combine(root_, name), hash.ToString() + std::string(kBundleExtension));
}

// A cached bundle is only a copy of what the host serves. It is written whole through a temporary file
// and a rename like any file, but not flushed to the disk before the rename: a flush per bundle cost more
// than the download itself on loopback. A crash right after a store can at worst leave a damaged copy
// under a version's name; loading it fails the bundle's own checks, and the loader drops it and fetches
// the bundle again.
Status BundleDownloadCache::Store(std::string_view name, Hash128 hash, std::span<const uint8_t> bytes) {
  auto path = VersionPath(name, hash);
  if (!path) return Status::Error("bundle name '" + std::string(name) + "' cannot be used as a cache folder");
  if (Status made = Files::CreateDirectory(Files::Combine(root_, name)); !made) return made;
  const std::string temp = *path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return Status::Error("cannot write the cached bundle '" + temp + "'");
    }
  }
  std::error_code renamed;
  std::filesystem::rename(temp, *path, renamed);
  if (renamed) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return Status::Error("cannot replace the cached bundle '" + *path + "': " + renamed.message());
  }
  return Status::Ok();
}

bool BundleDownloadCache::IsCached(std::string_view name, Hash128 hash) const {
  auto path = VersionPath(name, hash);
  return path && Files::Exists(*path);
}

std::optional<std::vector<uint8_t>> BundleDownloadCache::Load(std::string_view name, Hash128 hash,
                                                              std::string* error) const {
  auto path = VersionPath(name, hash);
  if (!path) {
    if (error != nullptr) *error = "bundle name '" + std::string(name) + "' cannot be used as a cache folder";
    return std::nullopt;
  }
  if (!Files::Exists(*path)) {
    if (error != nullptr) *error = "bundle '" + std::string(name) + "' is not cached at " + hash.ToString();
    return std::nullopt;
  }
  return Files::ReadAllBytes(*path, error);
}

std::vector<Hash128> BundleDownloadCache::CachedVersions(std::string_view name) const {
  std::vector<Hash128> out;
  if (!IsSafeFileName(name)) return out;
  auto files = Files::EnumerateFiles(Files::Combine(root_, name));
  if (!files) return out;
  for (const std::string& file : *files) {
    const std::string fileName = file.substr(file.find_last_of('/') + 1);
    if (fileName.size() != 32 + kBundleExtension.size() || !fileName.ends_with(kBundleExtension)) continue;
    if (auto hash = Hash128::Parse(std::string_view(fileName).substr(0, 32))) out.push_back(*hash);
  }
  std::sort(out.begin(), out.end(),
            [](const Hash128& a, const Hash128& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; });
  return out;
}

Status BundleDownloadCache::ClearAllCachedVersions(std::string_view name) {
  if (!IsSafeFileName(name)) {
    return Status::Error("bundle name '" + std::string(name) + "' cannot be used as a cache folder");
  }
  return Files::DeleteDirectory(Files::Combine(root_, name));
}

std::string BundleDownloadCache::NameFromUrl(std::string_view url) {
  const size_t end = url.find_first_of("?#");
  std::string_view path = url.substr(0, end);
  const size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace engine
