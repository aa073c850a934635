/*
 * Switches a carousel doll's looping idle animation on and off by her distance from the centre,
 * and finds the name to show for her. Start reads the layout width that the distance test uses;
 * until then it is 0, so only positions within 2 units of x = 0 count as near.
 */
#include "menu/DollInMainMenu.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/ILocalizationManager.h"
#include "menu/MainMenuSettings.h"

namespace game {

void DollInMainMenu::Start() {
  if (auto* settings = gameObject().scene().FindFirstObjectOfType<Settings::MainMenuSettings>(true)) {
    _screenWight = settings->Layout().screenWight;
  }
}

void DollInMainMenu::EnableDisableAnim() {
  // With a width of 10 the limit is 10 * 0.5 + 2 = 7, so x = 6.9 is near and x = 7 is not.
  const bool near = IsNearCentre(transform().position().x, _screenWight);
  engine::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  engine::AnimationState* state = skeleton != nullptr ? skeleton->AnimationState() : nullptr;
  // Acting only when the flag disagrees with the position keeps repeated calls from restarting the
  // clip.
  if (near && !_isAnimateNow) {
    _isAnimateNow = true;
    if (state != nullptr) state->SetAnimation(0, idleAnim, true);
  } else if (!near && _isAnimateNow) {
    _isAnimateNow = false;
    if (state != nullptr) state->ClearTrack(0);
  }
}

std::string DollInMainMenu::GetLocalizationName() {
  ILocalizationManager* localization = EventBus::GetSubscribers<ILocalizationManager>().FirstOrDefault();
  const std::string key = "key.dollname_" + uniqueName_;
  if (localization != nullptr && localization->HasKey(key)) return localization->GetText(key);
  // Without a localization manager, the designer's English entry is looked for.
  const SystemLanguage language =
      localization != nullptr ? localization->CurrLanguage().name : SystemLanguage::English;
  for (const NameWithLanguage& entry : nameOnOtherLanguages) {
    if (entry.language == language) return entry.name;
  }
  throw std::invalid_argument("SetLocalizationName " + std::string(SystemLanguageName(language)));
}

void DollInMainMenu::Reflect(engine::FieldVisitor& v) {
  v.Field("LocalId", LocalId_);
  v.Field("uniqueName", uniqueName_);
  v.Reference("skeletonAnimation", skeletonAnimation);
  for (size_t i = 0; i < nameOnOtherLanguages.size(); ++i) {
    const std::string at = "nameOnOtherLanguages[" + std::to_string(i) + "]";
    v.Enum(at + ".language", nameOnOtherLanguages[i].language);
    v.Field(at + ".name", nameOnOtherLanguages[i].name);
  }
}

}  // namespace game
