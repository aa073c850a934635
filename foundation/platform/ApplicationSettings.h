#pragma once
// Build-wide settings read from the built-in "settings" text: one comment line, then the record on a
// single line (a "//" comment runs to the end of its line, so addresses must not sit on a line that
// still has text after them).

#include <string>

#include "engine/platform/Json.h"

namespace game {

class ApplicationSettings {
 public:
  /// The settings file text: the tool's warning comment, a line feed and the compact record.
  static std::string ToJSON(const ApplicationSettings& settings);
  /// Drops every "//" comment with its line break, then reads the record (absent keys keep defaults).
  /// Throws JsonError for text that is not a record.
  static ApplicationSettings FromJSON(const std::string& text);
  /// The text without its "//" comments (each to the end of its line, line break included).
  static std::string StripComments(const std::string& text);

  const std::string& Platform() const { return platform; }
  const std::string& VersionLabel() const { return versionLabel; }
  const std::string& ContentUpdateURL() const { return contentUpdateURL; }
  const std::string& CrossPromoURL() const { return crossPromoURL; }
  const std::string& ExternalSettingsURL() const { return externalSettingsURL; }
  const std::string& PalettePath() const { return palette; }
  const std::string& SkinPath() const { return skin; }
  bool VoiceEnabled() const { return voiceEnabled; }
  bool GalleryEnabled() const { return galleryEnabled; }
  bool MultiScrollGalleryEnabled() const { return multiScrollGalleryEnabled; }
  bool ImagesLockedByVideo() const { return imagesLockedByVideo; }
  bool DisableNotifications() const { return disableNotifications; }
  bool FamilyFriendly() const { return familyFriendly; }
  bool AdmobEnabled() const { return admobEnabled; }
  const std::string& AdmobAppId() const { return admobAppId; }
  const std::string& AdmobBannerId() const { return admobBannerId; }
  const std::string& AdmobInterstitialId() const { return admobInterstitialId; }
  bool DailyVideoEnabled() const { return dailyVideoEnabled; }
  const std::string& AdmobDailyRewardedVideoId() const { return admobDailyRewardedVideoId; }
  bool BelSDKEnabled() const { return belSDKEnabled; }
  bool BelAnalyticsEnabled() const { return belAnalyticsEnabled; }
  bool CrossPromoFullscreensEnabled() const { return crossPromoFullscreensEnabled; }
  const std::string& CrossPromoCreativeConfigURL() const { return crossPromoCreativeConfigUrl; }
  const std::string& DailyContentURL() const { return dailyContentUrl; }
  const std::string& PrivacyPolicyLink() const { return privacyPolicyLink; }
  const std::string& TermsOfUseLink() const { return termsOfUseLink; }
  const std::string& InstagramAccountName() const { return instagramAccountName; }
  const std::string& InstagramLink() const { return instagramLink; }
  bool RateUsEnabled() const { return rateUsEnabled; }
  bool HasInstagram() const { return !instagramLink.empty() && !instagramAccountName.empty(); }

  bool operator==(const ApplicationSettings&) const = default;

  // Stored fields; public so that tools and tests can build a record.
  std::string platform;
  std::string versionLabel;
  std::string contentUpdateURL;
  std::string crossPromoURL;
  std::string externalSettingsURL;
  std::string palette;
  std::string skin;
  bool voiceEnabled = false;
  bool galleryEnabled = false;
  bool multiScrollGalleryEnabled = false;
  bool imagesLockedByVideo = true;
  bool disableNotifications = false;
  bool familyFriendly = false;
  bool admobEnabled = false;
  std::string admobAppId;
  std::string admobBannerId;
  std::string admobInterstitialId;
  bool dailyVideoEnabled = false;
  std::string admobDailyRewardedVideoId;
  bool belSDKEnabled = false;
  bool belAnalyticsEnabled = false;
  bool crossPromoFullscreensEnabled = false;
  std::string crossPromoCreativeConfigUrl;
  std::string dailyContentUrl;
  std::string privacyPolicyLink;
  std::string termsOfUseLink;
  std::string instagramAccountName;
  std::string instagramLink;
  bool rateUsEnabled = true;

  ENGINE_JSON_FIELDS(platform, versionLabel, contentUpdateURL,
                     crossPromoURL, externalSettingsURL, palette, skin, voiceEnabled,
                     galleryEnabled, multiScrollGalleryEnabled, imagesLockedByVideo,
                     disableNotifications, familyFriendly, admobEnabled, admobAppId,
                     admobBannerId, admobInterstitialId, dailyVideoEnabled,
                     admobDailyRewardedVideoId, belSDKEnabled, belAnalyticsEnabled,
                     crossPromoFullscreensEnabled, crossPromoCreativeConfigUrl,
                     dailyContentUrl, privacyPolicyLink, termsOfUseLink,
                     instagramAccountName, instagramLink, rateUsEnabled)
};

}  // namespace game
