#pragma once
// Makes the whole sample content set: what the static host serves (configs and bundles), the
// application's built-in bundles, and the game's own files (translations, sounds, fonts).
//
//   OUT/host/config/main.json          main config listing every named config by URL
//   OUT/host/config/main_all.json      the same content in one file (no named config listed)
//   OUT/host/config/<name>.json        the named configs
//   OUT/host/bundles/<folder>/<name>.dsb  bundle files under the bundle base URL
//   OUT/host/notifications/*.png       pictures of scheduled notifications
//   OUT/streaming/<name>.dsb           bundle files built into the application (content.json gives
//                                      each one's group, the sub-folder an iOS build keeps it in)
//   OUT/game/...                       translations, languages, sounds, audio lists, fonts
//   OUT/content.json                   index of everything above

#include <string>
#include <vector>

#include "engine/platform/Status.h"

namespace contentgen {

struct GeneratorOptions {
  std::string outDir;
  unsigned long long seed = 1;
  /// Address the static host serves OUT/host at; named config and notification picture URLs
  /// are built from it.
  std::string baseUrl = "http://127.0.0.1:8642";
  /// Where the fonts are copied from.
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

struct GeneratorReport {
  int bundles = 0;
  int files = 0;
  /// Bytes of all bundle files written.
  unsigned long long bundleBytes = 0;
};

class ContentGenerator {
 public:
  explicit ContentGenerator(GeneratorOptions options) : options_(std::move(options)) {}
  /// Writes everything; stops at the first file that cannot be written or read (fonts), or at content
  /// the packer refuses.
  engine::Status Run(GeneratorReport* report = nullptr);

  /// Names of the named configs written beside the main config.
  static const std::vector<std::string>& NamedConfigs();

 private:
  engine::Status Generate(GeneratorReport* report);

  GeneratorOptions options_;
};

}  // namespace contentgen
