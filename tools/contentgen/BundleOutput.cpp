#include "tools/contentgen/BundleOutput.h"

#include "engine/platform/Files.h"

namespace contentgen {

std::string BundleOutput::PathFor(const std::string& folder, const std::string& name) {
  return engine::Files::Combine(folder, name);
}

engine::Status BundleOutput::Write(const BundleContent& bundle, const std::string& folder) {
  const std::string dir = PathFor(folder, bundle.Name());
  if (auto s = engine::Files::DeleteDirectory(dir); !s) return s;
  if (auto s = engine::Files::CreateDirectory(dir); !s) return s;
  for (const auto& a : bundle.Assets())
    if (auto s = engine::Files::WriteAllBytes(engine::Files::Combine(dir, a.file), a.bytes); !s) return s;
  return engine::Files::WriteAllText(engine::Files::Combine(dir, kManifest), engine::DumpJson(bundle.Manifest(), true));
}

}  // namespace contentgen
