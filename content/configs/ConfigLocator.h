#pragma once
// Finding a named config through the main config: fetched from the address the main config lists, or,
// when it lists none, read from the main config's own text (so one file can carry everything).

#include <string>

#include "content/configs/MainConfigLoader.h"
#include "engine/async/Task.h"

namespace game {

class Platform;

class ConfigLocator {
 public:
  /// Both borrowed; the main config must have been parsed before the loads below.
  ConfigLocator(const IMainConfigLoader& mainConfigLoader, const Platform& platform)
      : mainConfigLoader_(mainConfigLoader), platform_(platform) {}

  /// Loads the named config from its listed address (newer-first) and waits for it; completes at once
  /// when it is not listed.
  engine::Task<void> LoadText(std::string loaderName, ITextLoader* textLoader) const;
  /// LoadText, then the main config's text for a config that is not listed.
  engine::Task<void> LoadExternalConfigOrTakeAsPartMainConfig(std::string loaderName, ITextLoader* textLoader) const;

 private:
  const IMainConfigLoader& mainConfigLoader_;
  const Platform& platform_;
};

}  // namespace game
