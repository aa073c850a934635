#pragma once
// The generated sample content as the content host serves it, and the order in which the start-up
// chain is expected to ask for the host's files, worked out from the configs the generator wrote.

#include <string>
#include <vector>

#include "engine/platform/Status.h"

namespace game::e2e {

class SampleContentHost {
 public:
  /// Generates the content into `outDir` with configs addressing `baseUrl`.
  static engine::Status Make(const std::string& outDir, const std::string& baseUrl);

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
