#pragma once
// The main config: where the named configs live and the advertisement settings.

#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace game {

/// The location of one named config, with one address for every store kind and one for all.
class ConfigInfo {
 public:
  ENGINE_JSON_FIELDS(configName, loadPath, configLoadPathIOS, configLoadPathAmazon, configLoadPathPlayMarket)
  std::string configName;
  /// Used on every store kind unless blank.
  std::string loadPath;
  std::string configLoadPathIOS;
  std::string configLoadPathAmazon;
  std::string configLoadPathPlayMarket;
};

class AdsConfig {
 public:
  ENGINE_JSON_FIELDS(GoogleAdMobEnabled, CrossPromoEnabled, ItemListFrequency, AdMobFrequencyAfterExitDressUp,
                     CrossPromoForceShowCount)
  bool GoogleAdMobEnabled = false;
  bool CrossPromoEnabled = false;
  int ItemListFrequency = 4;
  int AdMobFrequencyAfterExitDressUp = 3;
  /// Shows after which the cross-promotion video replaces an advertisement; 0 or less: never.
  int CrossPromoForceShowCount = -1;
};

class MainGameConfig {
 public:
  ENGINE_JSON_FIELDS(additionalConfigs, adsConfig)
  std::vector<ConfigInfo> additionalConfigs;
  AdsConfig adsConfig;
};

}  // namespace game
