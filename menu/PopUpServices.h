#pragma once
// What the menu's pop-ups need from the rest of the game and do not own: the preference store, the
// store settings (addresses of the privacy policy and the terms, which store the build is for), the
// address opener, the remote user id and the user-consent service. The application root fills one of
// these into each pop-up template before the pop-up manager first copies it; a missing service means
// that part is not there (nothing is stored, no address is opened, the consent button stays hidden).

#include <functional>
#include <optional>
#include <string>

#include "app/records/AgeStatus.h"
#include "foundation/bus/IChildAgreement.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/platform/Platform.h"
#include "foundation/platform/SafeUrlOpener.h"

namespace game {

class GameDataManager;

/// The user-consent service's consent status, as it numbers it.
enum class ConsentStatus : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

/// The user-consent service as the settings pop-up sees it.
class IUserConsent {
 public:
  virtual ~IUserConsent() = default;
  virtual ConsentStatus GetConsentStatus() const = 0;
  /// Shows the privacy-options form; `dismissed` gets the error message when the form failed.
  virtual void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string> error)> dismissed) = 0;
};

struct MenuPopUpServices {
  GameDataManager* gameData = nullptr;
  /// The store's platform object (addresses and the store the build is for).
  const Platform* platform = nullptr;
  SafeUrlOpener* urlOpener = nullptr;
  /// The stored remote user id, made and stored first when there is none.
  std::function<std::string()> remoteUserId;
  IUserConsent* consent = nullptr;

  /// Opens the address through the opener; an empty address or no opener only logs.
  void OpenUrl(const std::string& url, const char* what) const;
};

}  // namespace game
