#pragma once
// Where a content bundle lives and which version of it is meant: the record every remote config carries
// for a bundle and every loader hands to the bundle cache.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/platform/Json.h"

namespace game {

class BundleInfo {
 public:
  ENGINE_JSON_FIELDS(url, path, name, hash128)

  BundleInfo() = default;
  /// A built-in bundle at this local path.
  explicit BundleInfo(std::string localPath) : path(std::move(localPath)) {}
  /// A server bundle without version.
  BundleInfo(std::string bundleName, std::string bundleUrl) : url(std::move(bundleUrl)), name(std::move(bundleName)) {}

  /// Full download URL; the loaders set it from the bundle base address whatever the config held.
  std::string url;
  /// Full local path (built-in bundles).
  std::string path;
  /// The name the configs list the bundle under.
  std::string name;
  /// The version as 32 hex digits; empty for none. Kept in step with Hash128 on reading and writing.
  std::string hash128;

  /// The parsed version; all zero for none (also for a text that is not 32 hex digits).
  engine::Hash128 Hash128;

  /// A path makes it loadable; otherwise it needs a name and a version.
  bool IsValid() const;

 private:
  void OnAfterJsonRead();
  void OnBeforeJsonWrite();
};

/// A stored list of descriptors.
class BundleInfoList {
 public:
  ENGINE_JSON_FIELDS(bundleInfos)
  std::vector<BundleInfo> bundleInfos;
};

/// Joins URL or path parts with one '/' between them; empty parts are skipped.
std::string JoinPath(std::initializer_list<std::string_view> parts);

/// Names that end up in file paths and URLs must be plain: letters, digits, '_' and '-', not empty.
bool IsPlainContentName(std::string_view name);

}  // namespace game
