#pragma once
// The sticker doll-set config: the sets the server offers, each with its bundle and list position.

#include <optional>
#include <string>
#include <vector>

#include "content/records/BundleInfo.h"

namespace game {

class DollSetInfo {
 public:
  ENGINE_JSON_FIELDS(dollName, order, bundleInfo, Order)
  /// The set's name (doll with variant) as the sticker-set list shows it.
  std::string dollName;
  /// Read for compatibility; the list is sorted by Order.
  int order = 0;
  BundleInfo bundleInfo;
  int Order = 0;
};

class DollSetConfig {
 public:
  ENGINE_JSON_FIELDS(dollSetList)
  std::optional<std::vector<DollSetInfo>> dollSetList;
};

}  // namespace game
