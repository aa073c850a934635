/*
 * Gives the small pop-up components their behaviour. The label asks the event bus for the
 * localization service each time it needs it and copes with finding none. The parking component
 * derives its group's look from the pop-up's position, while the settings links and the start-over
 * area forward taps through references tested at the moment of the tap.
 */
#include "scene/PopUpParts.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/ILocalizationManager.h"
#include "menu/SettingsPopUp.h"
#include "menu/StartOverPopUp.h"

namespace game {

void PopUpText::OnChangeLanguage() {
  if (key.empty()) return;
  ILocalizationManager* localization = EventBus::GetSubscribers<ILocalizationManager>().FirstOrDefault();
  if (localization == nullptr) return;
  // Asking for a missing key would log an error on every language change; the wording we have is shown.
  SetText(localization->HasKey(key) ? localization->GetText(key) : fallback);
}

// Only a service whose current language lacks this textType stops the subscription; with no
// service at all the base method still runs.
void PopUpText::SubscribeOnLanguageChange() {
  ILocalizationManager* localization = EventBus::GetSubscribers<ILocalizationManager>().FirstOrDefault();
  if (localization != nullptr) {
    const std::vector<TextTypeWithFont>& fonts = localization->CurrLanguage().fonts;
    const bool hasFont = std::any_of(fonts.begin(), fonts.end(),
                                     [this](const TextTypeWithFont& f) { return f.textType == textType; });
    if (!hasFont) {
      engine::PlatformLog::Warning("pop-up text " + gameObject().name() +
                                   ": the language has no font for it; shown as made");
      return;
    }
  }
  TMPProWithFont::SubscribeOnLanguageChange();
}

bool PopUpParking::Parked() const {
  // The comparison is exact: an x of 0.01 already counts as parked, and y plays no part.
  return transform().localPosition().x != 0;
}

void PopUpParking::Apply() {
  engine::CanvasGroup* g = group.Get();
  if (g == nullptr) return;
  const bool parked = Parked();
  g->alpha = parked ? 0.0f : 1.0f;
  g->interactable = !parked;
  g->blocksRaycasts = !parked;
  // shownParked_ starts empty, which equals neither state, so the first call refreshes the
  // controls too. Later calls stop here until the state flips, sparing a walk over the children
  // every frame.
  if (shownParked_ == parked) return;
  shownParked_ = parked;
  // The controls show a change of their group only when asked to.
  for (engine::Selectable* control : gameObject().GetComponentsInChildren<engine::Selectable>(true))
    control->RefreshState();
}

void SettingsLinks::Reflect(engine::FieldVisitor& v) {
  v.Reference("settings", settings);
  v.Reference("privacy", privacy);
  v.Reference("terms", terms);
  v.Reference("consent", consent);
}

void SettingsLinks::Awake() {
  // The listeners capture this copy, not the component, so settings must be assigned before Awake;
  // a later change does not reach them.
  engine::Ref<SettingsPopUp> target = settings;
  if (engine::Button* b = privacy.Get()) {
    b->onClick.AddListener([target] {
      if (target) target->OnPrivacyPolicyClick();
    });
  }
  if (engine::Button* b = terms.Get()) {
    b->onClick.AddListener([target] {
      if (target) target->OnTermsOfUseClick();
    });
  }
  if (engine::Button* b = consent.Get()) {
    b->onClick.AddListener([target] {
      if (target) target->OnConsentSettingsClick();
    });
  }
}

void StartOverSquare::OnPointerClick(engine::PointerEventData& eventData) {
  // A drag that ends here is not an answer.
  if (eventData.dragging) return;
  if (StartOverPopUp* p = popUp.Get()) p->OnSquareClick();
}

}  // namespace game
