/*
 * Forms the file name and path of a bundle and writes its bytes there, creating the folder first.
 */
#include "tools/contentgen/BundleOutput.h"

#include "engine/assets/BundleFormat.h"
#include "engine/platform/Files.h"

namespace contentgen {

std::string BundleOutput::FileName(const std::string& name) { return name + std::string(engine::kBundleExtension); }

std::string BundleOutput::PathFor(const std::string& folder, const std::string& name) {
  return engine::Files::Combine(folder, FileName(name));
}

engine::Status BundleOutput::Write(const BundleContent& bundle, const std::string& folder) {
  if (auto s = engine::Files::CreateDirectory(folder); !s) return s;
  // Bytes() may build the bundle here, and a failed build throws instead of returning a status.
  return engine::Files::WriteAllBytes(PathFor(folder, bundle.Name()), bundle.Bytes());
}

}  // namespace contentgen
