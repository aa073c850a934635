#pragma once
// Turns keys into texts of the chosen language and keeps every registered view in step with it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/ILocalizationManager.h"
#include "foundation/localization/TranslateSerialization.h"
#include "foundation/platform/PreferenceReader.h"

namespace game {

class LocalizationManager : public engine::ComponentT<LocalizationManager, EntityBehaviour>,
                            public ILocalizationManager {
 public:
  LocalizationManager() = default;
  /// The stored language index is read from `preferences` (borrowed; none: no stored choice).
  explicit LocalizationManager(Languages languagesAsset, const IPreferenceReader* preferences = nullptr)
      : languages(std::move(languagesAsset)), preferences_(preferences) {}
  LocalizationManager(const LocalizationManager& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<LocalizationManager, EntityBehaviour>(other),
        ILocalizationManager(other),
        languages(other.languages),
        preferences_(other.preferences_) {}

  /// The language the device reports (set by the application from the platform).
  static void SetSystemLanguage(SystemLanguage language) { systemLanguage_ = language; }

  const Language& CurrLanguage() const override { return currLanguage_; }
  const Translation& CurrTranslation() const { return currTranslation_; }
  void RegisterElementInList(ILocalizationElement* element) override;
  void UnRegisterElementInList(ILocalizationElement* element) override;
  void OnSwapLanguage(int index) override;
  const Languages& GetAllLanguages() const override { return languages; }
  std::string GetText(const std::string& key) override;
  bool HasKey(const std::string& key) const override { return currTranslation_.TextByKeys.count(key) != 0; }
  void SetServerLanguagesOverride(std::optional<ServerLanguagesOverride> overrides) override;
  /// The stored index when valid, else the device language's index, else 0.
  int GetCurrentLanguageIndex() const;

  Languages languages;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateElement(ILocalizationElement* element);

  const IPreferenceReader* preferences_ = nullptr;
  Language currLanguage_;
  Translation currTranslation_;
  std::vector<ILocalizationElement*> _elements;
  bool _isAlreadySubscribe = false;
  std::optional<ServerLanguagesOverride> _serverLanguagesOverride;
  // Made with the manager: reads the languages' translation texts.
  std::unique_ptr<ITranslateSerialization> _translateSerialization;
  static inline SystemLanguage systemLanguage_ = SystemLanguage::English;
};

}  // namespace game
