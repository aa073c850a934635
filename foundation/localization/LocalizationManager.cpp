/*
 * Loads the chosen language's translation and pushes fonts and texts to registered views. Views
 * reach the manager through the event bus, which it joins in Awake or OnEnable and leaves in
 * OnDisable. A language change replaces the language and translation first, then lays the server's
 * overrides on top, updates the views, and tells the notifications service last.
 */
#include "foundation/localization/LocalizationManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

void ILocalizationElement::SubscribeOnLanguageChange() {
  EventBus::RaiseEvent<ILocalizationManager>([this](ILocalizationManager* m) { m->RegisterElementInList(this); });
}

void ILocalizationElement::UnSubscribeOnLanguageChange() {
  EventBus::RaiseEvent<ILocalizationManager>([this](ILocalizationManager* m) { m->UnRegisterElementInList(this); });
}

// A stored index outside the list, such as 5 with three languages, is ignored and the device
// language is tried. An empty list also gives 0, so the result alone does not prove that a
// language exists.
int LocalizationManager::GetCurrentLanguageIndex() const {
  const int count = static_cast<int>(languages.languages.size());
  if (preferences_ != nullptr && preferences_->HasKey("language")) {
    int stored = preferences_->GetInt("language", 0);
    if (stored >= 0 && stored < count) return stored;
  }
  for (int i = 0; i < count; ++i) {
    if (languages.languages[static_cast<size_t>(i)].name == systemLanguage_) return i;
  }
  return 0;
}

void LocalizationManager::Awake() {
  _translateSerialization = std::make_unique<TranslateSerialization>();
  if (!languages.languages.empty()) {
    currLanguage_ = languages.languages[static_cast<size_t>(GetCurrentLanguageIndex())];
    currTranslation_ = _translateSerialization->Serialize(currLanguage_.translate);
  }
  // Subscribing comes after loading, so a view that registers through the bus finds its fonts and
  // texts ready; the flag keeps OnEnable from subscribing a second time.
  if (!_isAlreadySubscribe) {
    EventBus::Subscribe(this);
    _isAlreadySubscribe = true;
  }
}

void LocalizationManager::OnEnable() {
  if (!_isAlreadySubscribe) {
    EventBus::Subscribe(this);
    _isAlreadySubscribe = true;
  }
}

void LocalizationManager::OnDisable() {
  EventBus::Unsubscribe(this);
  _isAlreadySubscribe = false;
}

std::string LocalizationManager::GetText(const std::string& key) {
  auto it = currTranslation_.TextByKeys.find(key);
  if (it != currTranslation_.TextByKeys.end()) return it->second;
  engine::PlatformLog::Error("Localize to '" + key + "' not found.");
  return key;
}

void LocalizationManager::OnSwapLanguage(int index) {
  // at() throws std::out_of_range for a bad index, a negative one included, before anything has
  // changed.
  currLanguage_ = languages.languages.at(static_cast<size_t>(index));
  if (_translateSerialization == nullptr)
    _translateSerialization = std::make_unique<TranslateSerialization>();
  // The translation is rebuilt from the language's own text, so earlier overrides do not linger
  // when new ones arrive or are withdrawn.
  currTranslation_ = _translateSerialization->Serialize(currLanguage_.translate);
  if (_serverLanguagesOverride) {
    for (const auto& o : _serverLanguagesOverride->languages) {
      if (o.Name == currLanguage_.name) {
        currTranslation_.Override(o.keys);
        break;
      }
    }
  }
  auto elements = _elements;  // an element may unregister while it is updated
  for (ILocalizationElement* element : elements) UpdateElement(element);
  EventBus::RaiseEvent<INotificationsManager>([](INotificationsManager* n) { n->OnChangeLanguage(); });
}

void LocalizationManager::SetServerLanguagesOverride(std::optional<ServerLanguagesOverride> overrides) {
  DebugLog::Log("Apply LanguagesOverride data.");
  _serverLanguagesOverride = std::move(overrides);
  OnSwapLanguage(GetCurrentLanguageIndex());
}

// The list holds plain pointers, so an element must unregister before it is destroyed; one
// registered twice is updated twice and needs two removals.
void LocalizationManager::RegisterElementInList(ILocalizationElement* element) {
  _elements.push_back(element);
  UpdateElement(element);
}

void LocalizationManager::UnRegisterElementInList(ILocalizationElement* element) {
  auto it = std::find(_elements.begin(), _elements.end(), element);
  if (it != _elements.end()) _elements.erase(it);
}

void LocalizationManager::UpdateElement(ILocalizationElement* element) {
  auto* withText = dynamic_cast<IDependentFromText*>(element);
  if (auto* withFont = dynamic_cast<IDependentFromFont*>(element)) {
    const TextType type = withFont->TextType();
    auto font = std::find_if(currLanguage_.fonts.begin(), currLanguage_.fonts.end(),
                             [&](const TextTypeWithFont& f) { return f.textType == type; });
    if (font == currLanguage_.fonts.end()) {
      throw std::invalid_argument("No font of text type " + std::to_string(static_cast<int>(type)) + " for " +
                                  std::string(SystemLanguageName(currLanguage_.name)));
    }
    // Clearing first keeps the old text from being paired with the new font; the text of the key
    // follows once the font is set.
    if (withText != nullptr) withText->SetText("");
    withFont->SetFont(font->font);
  }
  if (withText != nullptr) withText->SetText(GetText(withText->LocalizationKey()));
  // Told last, so the listener sees the new font and text already in place.
  if (auto* listener = dynamic_cast<IGettingEventThenLanguageChanged*>(element)) listener->OnChangeLanguage();
}

}  // namespace game
