#pragma once
// Writes a bundle to disk. Today a bundle is written as a folder (manifest.json plus one file per
// asset) that the packer turns into the bundle file; this is the one place that changes when the
// generator writes bundle files itself.

#include <string>

#include "engine/platform/Status.h"
#include "tools/contentgen/BundleContent.h"

namespace contentgen {

class BundleOutput {
 public:
  /// Name of the manifest inside a bundle folder.
  static constexpr const char* kManifest = "manifest.json";

  /// Path of the bundle `name` in `folder` (what a config's descriptor points at).
  static std::string PathFor(const std::string& folder, const std::string& name);
  /// Writes the bundle into `folder` (created when missing), replacing an older copy.
  static engine::Status Write(const BundleContent& bundle, const std::string& folder);
};

}  // namespace contentgen
