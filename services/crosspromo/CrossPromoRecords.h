#pragma once
// The cross-promotion configs: a main config listing weighted inner configs, each listing offers of the
// maker's other apps (a small picture, a full-screen picture and, for a video offer, a video with an
// overlay picture and a background colour).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Json.h"
#include "foundation/helpers/IHaveWeight.h"
#include "foundation/platform/Platform.h"

namespace game::CrossPromo {

/// HTML colour text: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name; none when it is no colour.
std::optional<engine::Color> ParseHtmlColor(std::string_view text);

class CrossVideoSettings {
 public:
  ENGINE_JSON_FIELDS(videoUrl, overlayUrl, bgColor)
  std::string videoUrl;
  std::string overlayUrl;
  std::string bgColor;
  /// From bgColor; opaque white when it is missing or no colour.
  engine::Color BackgroundColor{1, 1, 1, 1};
  /// Neither address is blank.
  bool IsValid() const;
  void OnAfterJsonRead();
};

class CrossPromoOffer : public IHaveWeight {
 public:
  ENGINE_JSON_FIELDS(name, crossImg, fullscreenImg, packageName, url, payload, weight, safe, video)
  std::string name;
  std::string crossImg;
  std::string fullscreenImg;
  std::string packageName;
  std::string url;
  std::string payload;
  double weight = 0;
  bool safe = false;
  CrossVideoSettings video;

  double Weight() const override { return weight_; }
  void SetWeight(double value) { weight_ = value; }
  void SetPackage(std::string package) { packageName = std::move(package); }
  bool IsVideo() const { return video.IsValid(); }
  /// The fields the platform's launch-or-install call takes.
  game::CrossPromoOffer ForPlatform() const { return {url, packageName, payload}; }
  void OnAfterJsonRead() {
    weight_ = weight;
    video.OnAfterJsonRead();
  }

 private:
  double weight_ = 0;
};

class CrossPromoOffersConfig {
 public:
  ENGINE_JSON_FIELDS(ItemsList)
  std::vector<CrossPromoOffer> ItemsList;
};

class CrossPromoConfigEntry {
 public:
  ENGINE_JSON_FIELDS(Enabled, CrossUrl, Weight)
  bool Enabled = false;
  std::string CrossUrl;
  double Weight = 0;
};

class CrossPromoConfigWithIncludes {
 public:
  ENGINE_JSON_FIELDS(CrossPromoConfigs)
  std::vector<CrossPromoConfigEntry> CrossPromoConfigs;
};

}  // namespace game::CrossPromo
