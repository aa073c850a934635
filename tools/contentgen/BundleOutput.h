#pragma once
// Where a bundle file goes: "<folder>/<name>" plus the engine's bundle-file extension, the same name
// the game's loaders build from a descriptor on the server and in the built-in folder.

#include <string>

#include "engine/platform/Status.h"
#include "tools/contentgen/BundleContent.h"

namespace contentgen {

class BundleOutput {
 public:
  /// File name of the bundle `name`: the name plus the bundle-file extension.
  static std::string FileName(const std::string& name);
  /// Path of the bundle `name` in `folder`.
  static std::string PathFor(const std::string& folder, const std::string& name);
  /// Writes the bundle file into `folder` (created when missing), replacing an older copy.
  static engine::Status Write(const BundleContent& bundle, const std::string& folder);
};

}  // namespace contentgen
