#pragma once
// Where the install came from, recorded once per installation: the store's install-referrer text (asked
// on the PlayMarket build only) and the attribution service's conversion data. A non-organic record is
// stored and reported once, at the end of the start-up of the run that stored it, as "install_referrer".
// A stored key (even with empty text) means the source has answered and is never asked again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/root/StartupServices.h"
#include "foundation/platform/Platform.h"

namespace engine {
class Preferences;
}

namespace game {

/// What a record tells of the install's origin.
class IReferrerFromCompany {
 public:
  virtual ~IReferrerFromCompany() = default;
  virtual bool IsOrganic() const = 0;
  virtual std::optional<std::string> Campaign() const = 0;
};

/// The store's record.
class StoreInstallReferrerData final : public IReferrerFromCompany {
 public:
  std::string Referrer;
  std::string InstallVersion;
  int64_t ClickTimestampServer = 0;
  int64_t InstallBeginTimestampServer = 0;
  /// Derived from Referrer (never stored).
  std::optional<std::string> utmSource, utmMedium, utmCampaign;

  bool HasReferrer() const { return !Referrer.empty(); }
  /// Referrer not empty and utm_medium "organic" or "(not set)".
  bool IsOrganic() const override;
  std::optional<std::string> Campaign() const override { return utmCampaign; }
  std::optional<std::string> CampaignId() const { return utmCampaign; }
  /// Reads the utm texts from Referrer; a piece without "=" or a name given twice leaves all three unset.
  void DeriveUtm();
  /// The stored text: "Referrer", "InstallVersion", "ClickTimestampServer", "InstallBeginTimestampServer".
  std::string ToJson() const;
  static std::optional<StoreInstallReferrerData> FromJson(const std::string& text);
};

/// The attribution service's conversion data (every member a text).
class ApsFlyerConversionData final : public IReferrerFromCompany {
 public:
  std::string af_status, media_source, campaign, campaign_id, adset, ad, is_first_launch, af_sub1, af_sub2,
      af_cost_value, install_time;

  bool IsOrganic() const override { return af_status == "Organic"; }
  bool IsNonOrganic() const { return af_status == "Non-organic"; }
  bool IsFirstLaunch() const { return is_first_launch == "true"; }
  std::optional<std::string> Campaign() const override { return campaign; }
  std::string CampaignId() const { return campaign_id; }
  static std::optional<ApsFlyerConversionData> FromJson(const std::string& text);
};

/// What the store's install-referrer service answers.
struct ReferrerDetails {
  std::string installReferrer;
  std::optional<std::string> installVersion;
  std::optional<int64_t> referrerClickTimestampServerSeconds;
  std::optional<int64_t> installBeginTimestampServerSeconds;
};
struct ReferrerError {
  int responseCode = 0;
  /// The exception's message, when the error carries one.
  std::optional<std::string> exceptionMessage;
};

/// The store's install-referrer service.
class IInstallReferrerService {
 public:
  virtual ~IInstallReferrerService() = default;
  /// False where the device has no store referrer at all (the desktop).
  virtual bool Available() const = 0;
  /// Asks once; the answer may come later and off the frame loop.
  virtual void GetInstallReferrer(
      std::function<void(std::optional<ReferrerDetails>, std::optional<ReferrerError>)> callback) = 0;
};

/// The desktop has no store referrer: it reports none.
class NoInstallReferrerService final : public IInstallReferrerService {
 public:
  bool Available() const override { return false; }
  void GetInstallReferrer(
      std::function<void(std::optional<ReferrerDetails>, std::optional<ReferrerError>)>) override {}
};

class StoreInstallReferrer final : public IStoreInstallReferrer {
 public:
  static constexpr const char* DATA_KEY_AF = "store_install_referrer_af";
  static constexpr const char* DATA_KEY_GP = "store_install_referrer_gp";
  static constexpr const char* EVENT_TYPE = "install_referrer";

  /// Borrows the preferences and the service; joins the bus while it lives.
  StoreInstallReferrer(engine::Preferences& prefs, PlatformEnum store, IInstallReferrerService& service);
  ~StoreInstallReferrer() override;
  StoreInstallReferrer(const StoreInstallReferrer&) = delete;
  StoreInstallReferrer& operator=(const StoreInstallReferrer&) = delete;

  bool HasCollectedDataAf() const;
  bool HasCollectedDataGp() const;
  bool HasCollectedDataAny() const override { return HasCollectedDataAf() || HasCollectedDataGp(); }

  void CollectDataGp() override;
  void CollectDataAf(const std::string& conversionData);
  void SendReferrer() override;

  std::optional<ApsFlyerConversionData> LoadCollectedDataAf() const;
  std::optional<StoreInstallReferrerData> LoadCollectedDataGp() const;

  bool firstLaunchCollectedData() const { return firstLaunchCollectedData_; }
  /// The decision on the store's answer (run on the frame loop).
  void OnReferrerDetails(const ReferrerDetails& details);

 private:
  engine::Preferences& prefs_;
  PlatformEnum store_;
  IInstallReferrerService& service_;
  bool firstLaunchCollectedData_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
