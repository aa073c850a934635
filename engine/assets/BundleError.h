#pragma once
// Raised for a bundle that cannot be loaded (damaged, truncated, not a bundle) and for an asset that a
// bundle does not have under the asked name and type. The message names the bundle and the asset.

#include <stdexcept>

namespace engine {

class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
