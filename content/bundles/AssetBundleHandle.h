#pragma once
// One counted hold on a shared bundle of the bundle cache. The holder disposes it exactly once; an
// invalid handle (a failed load) holds nothing and its disposal does nothing.

#include <memory>
#include <string>

#include "engine/async/Task.h"

namespace engine {
class AssetBundle;
}

namespace game {

class AssetBundleHandle {
 public:
  AssetBundleHandle() = default;
  AssetBundleHandle(std::shared_ptr<engine::AssetBundle> bundle, std::string key, bool unloadAllLoadedObjects)
      : Bundle(std::move(bundle)), _key(std::move(key)), _valid(Bundle != nullptr),
        _unloadAllLoadedObjects(unloadAllLoadedObjects) {}

  /// Releases one count; the last release unloads the bundle in this handle's unload mode.
  engine::Task<void> DisposeAsync() const;

  bool IsValid() const { return _valid; }
  const std::string& Key() const { return _key; }

  /// The shared bundle; null for a failed load.
  std::shared_ptr<engine::AssetBundle> Bundle;

 private:
  std::string _key;
  bool _valid = false;
  bool _unloadAllLoadedObjects = false;
};

}  // namespace game
