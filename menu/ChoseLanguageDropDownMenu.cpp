/*
 * Fills a drop-down from the localization service and ties the control and its menu together in
 * both directions. The control keeps a raw pointer to the menu, set by the menu's constructor and
 * cleared by its destructor, and reports through it that the list is closing. A choice travels as
 * an index, first to the preference store and then to the localization service, so the options
 * must keep the order of the language list.
 */
#include "menu/ChoseLanguageDropDownMenu.h"

#include <stdexcept>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "engine/async/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {
namespace {

constexpr float kPressedScale = 0.8f;

// The arrow can be destroyed while the shrink runs, so the handle is tested again after the wait.
// The sprite changes at the smallest size, between two tweens of `seconds` each: 0.1 makes a
// bounce of about 0.2.
engine::Task<void> BounceArrowDown(engine::Ref<engine::Image> arrow, std::shared_ptr<engine::Sprite> down, float seconds) {
  if (!arrow) co_return;
  engine::TweenHandle shrink = engine::UiTweens::Scale(arrow->transform(), kPressedScale, seconds);
  co_await shrink.AwaitCompletion();
  if (!arrow) co_return;
  arrow->sprite = down;
  engine::TweenHandle grow = engine::UiTweens::Scale(arrow->transform(), 1.0f, seconds);
  co_await grow.AwaitCompletion();
}

}  // namespace

void CustomDropDown::OnPointerClick(engine::PointerEventData& eventData) {
  // Read before the base handles the click, so that onShow fires only on the change from closed to
  // open.
  const bool wasOpen = IsExpanded();
  engine::Dropdown::OnPointerClick(eventData);
  if (!wasOpen && IsExpanded()) onShow.Invoke();
}

void CustomDropDown::DestroyBlocker(engine::GameObject& blocker) {
  // Null when no menu is attached or the menu has been destroyed before the control.
  if (_choseLanguageDropDown != nullptr) _choseLanguageDropDown->OnCloseDropDown();
  engine::Dropdown::DestroyBlocker(blocker);
}

ChoseLanguageDropDownMenu::ChoseLanguageDropDownMenu(CustomDropDown& dropdown, std::shared_ptr<engine::Sprite> arrowDown,
                                                     std::shared_ptr<engine::Sprite> arrowUp, engine::Image* arrow,
                                                     float timeBtnAnim, std::shared_ptr<const engine::SpriteAtlas> flags,
                                                     GameDataManager* gameData)
    : _dropdown(&dropdown),
      _arrowDown(std::move(arrowDown)),
      _arrowUp(std::move(arrowUp)),
      _arrow(arrow),
      _timeBtnAnim(timeBtnAnim),
      flags_(std::move(flags)),
      gameData_(gameData) {
  dropdown.InitController(this);
  SetOptionsToDropDown();
}

ChoseLanguageDropDownMenu::~ChoseLanguageDropDownMenu() {
  // The control may be gone, or may belong to a newer menu by now; only this menu's own
  // registration is cleared.
  if (CustomDropDown* dropdown = _dropdown.Get(); dropdown != nullptr && dropdown->controller() == this) {
    dropdown->InitController(nullptr);
  }
}

void ChoseLanguageDropDownMenu::SetOptionsToDropDown() {
  CustomDropDown* dropdown = _dropdown.Get();
  if (dropdown == nullptr) throw std::invalid_argument("ChoseLanguageDropDownMenu");
  // Clearing first lets the list be filled again without doubled options.
  dropdown->ClearOptions();
  ILocalizationManager* localization = EventBus::GetSubscribers<ILocalizationManager>().FirstOrDefault();
  if (localization == nullptr || localization->GetAllLanguages().languages.empty()) {
    throw std::invalid_argument("ChoseLanguageDropDownMenu");
  }
  const SystemLanguage current = localization->CurrLanguage().name;
  std::vector<engine::Dropdown::OptionData> options;
  int currentIndex = -1;
  const std::vector<Language>& languages = localization->GetAllLanguages().languages;
  for (size_t i = 0; i < languages.size(); ++i) {
    const std::string name(SystemLanguageName(languages[i].name));
    // The atlas hands out copies named "<name>(Clone)"; GetSprite matches with or without it.
    std::shared_ptr<engine::Sprite> flag = flags_ ? flags_->GetSprite(name + "(Clone)") : nullptr;
    // Options are gathered in a local vector and added in one go, so a throw here does not leave a
    // half-filled list.
    if (!flag) throw std::invalid_argument("ChoseLanguageDropDownMenu: no flag for " + name);
    options.push_back({name, std::move(flag)});
    // The first match wins should a language be listed twice.
    if (currentIndex < 0 && languages[i].name == current) currentIndex = static_cast<int>(i);
  }
  if (currentIndex < 0) throw std::invalid_argument("ChoseLanguageDropDownMenu");
  dropdown->AddOptions(options);
  // Shows the current language without raising the change event, since filling the list is not a
  // choice.
  dropdown->SetValueWithoutNotify(currentIndex);
}

void ChoseLanguageDropDownMenu::OnChoseLanguage(int index) {
  if (gameData_ != nullptr) {
    gameData_->SaveNewLanguageIndex(index);
  } else {
    DebugLog::LogError("ChoseLanguageDropDownMenu: no preference store, the language is not kept");
  }
  // Raised with or without a store, so the swap is still requested when the index could not be
  // saved.
  EventBus::RaiseEvent<ILocalizationManager>([index](ILocalizationManager* l) { l->OnSwapLanguage(index); });
  OnCloseDropDown();
}

void ChoseLanguageDropDownMenu::OnOpenDropDown() {
  if (engine::Image* arrow = _arrow.Get()) arrow->sprite = _arrowUp;
}

// The coroutine takes its own copies of the handle, sprite and time, so it does not need this menu
// to outlive the animation.
void ChoseLanguageDropDownMenu::OnCloseDropDown() { BounceArrowDown(_arrow, _arrowDown, _timeBtnAnim).Forget(); }

}  // namespace game
