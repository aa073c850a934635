#pragma once
// The addresses the whole game starts from: the main config, the content bundles, the game server, the
// legal links and the app's own package identifier. Set once from the game's settings, read everywhere.

#include <string>

#include "engine/platform/Json.h"

namespace game {

class ServerPathStorage {
 public:
  ENGINE_JSON_FIELDS(privacyPolicyUrl, termsOfUseUrl, AssetBundleURL, MainConfigURL, ApiUrl, packageNameCrossPlatform)
  std::string privacyPolicyUrl;
  std::string termsOfUseUrl;
  /// Base address of the content bundles on the static host.
  std::string AssetBundleURL;
  /// Address of the main config on the static host.
  std::string MainConfigURL;
  /// Base address of the game server.
  std::string ApiUrl;
  /// This app's package identifier as the contest server and the cross-promotion know it.
  std::string packageNameCrossPlatform;

  /// The addresses read from a settings text; throws JsonError naming the text for one that does not read.
  static ServerPathStorage FromJson(const std::string& text);
};

}  // namespace game
