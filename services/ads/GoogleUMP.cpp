/*
 * Runs one consent request with a time limit and adapts the consent service to the start-up and
 * the settings pop-up. RequestConsent sends the update at once and returns a task that waits on a
 * shared State. The update's failure, the form's end and the time-out each set consentUpdated in
 * it, which completes the task. ConsentService makes a new GoogleUMP for each request and
 * subscribes to the event bus while enabled.
 */
#include "services/ads/GoogleUMP.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

const char* StatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

}  // namespace

namespace {

// Asks the service; its callbacks mark the request over. Kept out of the awaiting routine, so the
// callbacks' closures are plain objects.
void AskForUpdate(IConsentInformation& consent, const ConsentRequestParameters& parameters,
                  const std::shared_ptr<GoogleUMP::State>& state) {
  // Both outcomes of the form end the request; an error is only logged. The shared state lets the
  // callbacks run after the GoogleUMP is gone, while the service is captured by reference and must
  // outlive its pending update.
  std::function<void(std::optional<ConsentFormError>)> dismissed =
      [state](std::optional<ConsentFormError> formError) {
        state->consentUpdated = true;
        if (formError) DebugLog::LogError("Error on show consent form: " + formError->Message);
      };
  consent.Update(parameters, [state, &consent, dismissed](std::optional<ConsentFormError> error) {
    // After a time-out the flag is already set, so a late update brings up no form.
    if (state->consentUpdated) return;
    if (error) {
      state->consentUpdated = true;
      DebugLog::LogError("Error on update consent: " + error->Message);
      return;
    }
    DebugLog::Log(Format("Consent status: {0}", StatusName(consent.GetConsentStatus())));
    consent.LoadAndShowConsentFormIfRequired(dismissed);
  });
}

engine::Task<void> AwaitAnswer(std::shared_ptr<GoogleUMP::State> state, double timeoutSeconds) {
  // The desktop service answers inside Update, so the request is already over and no timer is
  // started.
  if (state->consentUpdated) co_return;
  engine::CancellationTokenSource timeout;
  // One timer covers the update and the form together: with the default 15 s, an update answered
  // after 5 s leaves 10 s for the form.
  timeout.CancelAfter(timeoutSeconds, engine::DelayType::Realtime);
  std::function<bool()> answered = [state] { return state->consentUpdated; };
  bool timedOut = false;
  try {
    co_await engine::WaitUntil(answered, timeout.Token());
  } catch (const engine::OperationCanceledException&) {
    timedOut = true;
  }
  if (timedOut) {
    // The service never answered: the start-up goes on without it, and a late answer changes nothing.
    state->consentUpdated = true;
    DebugLog::LogError(Format("Error on update consent: no answer within {0} s", timeoutSeconds));
  }
}

}  // namespace

engine::Task<void> GoogleUMP::RequestConsent(int userAge) {
  // A fresh state per request keeps a late callback of an earlier one from ending this one.
  state_ = std::make_shared<State>();
  ConsentRequestParameters parameters;
  // Age 0 leaves the tag unset; 15 gives true and 16 gives false.
  if (userAge != 0) parameters.TagForUnderAgeOfConsent = userAge < AGE_OF_CONSENT;
  AskForUpdate(consent_, parameters, state_);
  return AwaitAnswer(state_, timeoutSeconds_);
}

void ConsentService::OnEnable() {
  EventBus::Subscribe(this);
}
void ConsentService::OnDisable() {
  EventBus::Unsubscribe(this);
}

engine::Task<void> ConsentService::RequestConsent(int userAge) {
  if (consent == nullptr) co_return;
  // Kept in this routine's frame so the request lives until its task completes.
  auto request = std::make_shared<GoogleUMP>(*consent, timeoutSeconds);
  co_await request->RequestConsent(userAge);
}

ConsentStatus ConsentService::GetConsentStatus() const {
  return consent != nullptr ? consent->GetConsentStatus() : ConsentStatus::Unknown;
}

void ConsentService::ShowPrivacyOptionsForm(std::function<void(std::optional<std::string> error)> dismissed) {
  if (consent == nullptr) {
    if (dismissed) dismissed(std::string("no consent service"));
    return;
  }
  consent->ShowPrivacyOptionsForm([dismissed](std::optional<ConsentFormError> error) {
    // Calling an empty std::function throws, so a caller that passed no callback is skipped here.
    if (!dismissed) return;
    if (error) {
      dismissed(error->Message);
    } else {
      dismissed(std::nullopt);
    }
  });
}

}  // namespace game
