#pragma once
// The generated sample content laid out the way the content host serves it: the generator's bundle
// folders packed into bundle files beside them, and the order in which the start-up chain is expected
// to ask for the host's files, worked out from the configs the generator wrote.

#include <string>
#include <vector>

#include "engine/platform/Status.h"

namespace game::e2e {

class SampleContentHost {
 public:
  /// Generates the content into `outDir` with configs addressing `baseUrl`, then packs every bundle
  /// folder of the host and of the built-in folder into "<folder>.dsb".
  static engine::Status Make(const std::string& outDir, const std::string& baseUrl);

  /// Packs each bundle folder (one with a manifest) below `root` into a bundle file next to it.
  static engine::Status PackBundleFolders(const std::string& root);

  /// Host paths ("/config/main.json") in the order the chain asks for them. The named configs are
  /// fetched side by side, so they come as a set: `parallelConfigs` gets them, and the list holds
  /// the main config followed by everything after the configs. A doll in `failingDolls` stops at
  /// `failingBundle` (asked for `attempts` times); her extras still count as taken for the run.
  struct ExpectedRequests {
    std::string mainConfig;
    std::vector<std::string> parallelConfigs;
    std::vector<std::string> afterConfigs;
  };
  static ExpectedRequests Expected(const std::string& hostDir, const std::string& failingBundle = {},
                                   int attempts = 0);

  /// Doll names of the dolls list, in order.
  static std::vector<std::string> DollNames(const std::string& hostDir);
};

}  // namespace game::e2e
