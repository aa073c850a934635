#pragma once
// The consent request of the start-up: once per start, tagged as under the age of consent from the
// age the player entered, with the consent form shown when the service requires it. A request that the
// service never answers ends after a time-out, so the start-up always goes on.

#include <memory>

#include "app/root/StartupServices.h"
#include "engine/async/Task.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "services/ads/ConsentSdk.h"

namespace game {

class GoogleUMP {
 public:
  static constexpr int AGE_OF_CONSENT = 16;
  /// Real seconds the service is given to answer the update and the form.
  static constexpr double kRequestTimeoutSeconds = 15;

  explicit GoogleUMP(IConsentInformation& consent, double timeoutSeconds = kRequestTimeoutSeconds)
      : consent_(consent), timeoutSeconds_(timeoutSeconds) {}

  /// Completes when the request is over: the update failed, no form was needed, the form was
  /// dismissed, or the time-out passed.
  engine::Task<void> RequestConsent(int userAge);
  bool consentUpdated() const { return state_->consentUpdated; }

  struct State {
    bool consentUpdated = false;
  };

 private:
  IConsentInformation& consent_;
  double timeoutSeconds_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// The scene's consent service: makes a fresh request for the start-up, and tells the settings pop-up
/// the status.
class ConsentService final : public engine::ComponentT<ConsentService, EntityBehaviour>,
                             public IConsentRequester,
                             public IUserConsent {
 public:
  ConsentService() = default;
  ConsentService(const ConsentService& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<ConsentService, EntityBehaviour>(other),
        IConsentRequester(other),
        IUserConsent(other),
        consent(other.consent),
        timeoutSeconds(other.timeoutSeconds) {}

  engine::Task<void> RequestConsent(int userAge) override;
  ConsentStatus GetConsentStatus() const override;
  void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string> error)> dismissed) override;

  void OnEnable() override;
  void OnDisable() override;

  IConsentInformation* consent = nullptr;
  double timeoutSeconds = GoogleUMP::kRequestTimeoutSeconds;
};

}  // namespace game
