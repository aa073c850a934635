/*
 * Wires two button taps as their components awake. One hands the acceptance to the preference
 * store and then removes the pop-up; the other looks up the store settings at the moment of the
 * tap and passes their policy address to the platform's opener.
 */
#include "app/root/PrivacyPolicy.h"

#include <string>

#include "app/prefs/GameDataManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/platform/Platform.h"

namespace game {

void PrivacyPolicy::Awake() {
  if (engine::Button* accept = actionButton.Get()) accept->onClick.AddListener([this] { Accept(); });
}

void PrivacyPolicy::Accept() {
  if (gameData != nullptr) {
    gameData->OnAcceptPrivacyPolicyClick();
  } else {
    engine::PlatformLog::Error("PrivacyPolicy: no preference store, the acceptance is not kept");
  }
  // Runs on both branches above, so the player is not held at the pop-up when there is no store to
  // keep the acceptance.
  PopUp::Close();
  engine::Destroy(gameObject());
}

void PrivacyPolicyButton::Awake() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button->onClick.AddListener([this] { OpenPrivacyPolicy(); });
  }
}

void PrivacyPolicyButton::OpenPrivacyPolicy() {
  MarketSettings* market = MarketSettings::Instance();
  // Without store settings there is no platform to ask, so the tap ends here.
  if (market == nullptr) {
    engine::PlatformLog::Warning(
        "No address to open for the privacy policy (no store settings in the scene)");
    return;
  }
  Platform& platform = market->GetPlatform();
  const std::string& url = platform.GetURLPrivacyPolicy();
  if (url.empty()) {
    // Logged in every build: a tap that opens nothing must say so where the player's log goes.
    engine::PlatformLog::Warning("No address to open for the privacy policy");
    return;
  }
  platform.UrlOpener().Open(url);
}

}  // namespace game
