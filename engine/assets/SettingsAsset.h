#pragma once
// A settings record of a bundle as raw JSON, with the record type it was packed for (empty when it names
// none). Typed access goes through a SettingsRegistry.

#include <memory>
#include <string>

#include "engine/platform/Json.h"

namespace engine {

struct SettingsAsset {
  std::string name;
  /// The registered record type name ("SkinCareSettings"), or empty.
  std::string recordType;
  Json json;
};

}  // namespace engine
