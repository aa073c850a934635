#pragma once
// The localization service over the bus, and the interfaces of the views that follow the language.

#include <string>

#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {

class ILocalizationElement;

class ILocalizationManager : public virtual IGlobalSubscriber {
 public:
  virtual const Language& CurrLanguage() const = 0;
  /// Appends the element (no duplicate check) and updates it at once.
  virtual void RegisterElementInList(ILocalizationElement* element) = 0;
  /// Removes the element's first registration.
  virtual void UnRegisterElementInList(ILocalizationElement* element) = 0;
  virtual void OnSwapLanguage(int index) = 0;
  virtual const Languages& GetAllLanguages() const = 0;
  /// The text of key; a missing key logs an error and comes back as the key itself.
  virtual std::string GetText(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  /// Takes the server's overrides (none allowed) and re-applies the current language.
  virtual void SetServerLanguagesOverride(std::optional<ServerLanguagesOverride> overrides) = 0;
};
GAME_BUS_INTERFACE(ILocalizationManager);

/// A view that follows the language while it is registered.
class ILocalizationElement {
 public:
  virtual ~ILocalizationElement() = default;
  virtual void SubscribeOnLanguageChange();
  virtual void UnSubscribeOnLanguageChange();
};

class IDependentFromFont : public virtual ILocalizationElement {
 public:
  virtual game::TextType TextType() const = 0;
  virtual void SetFont(FontAssetPtr font) = 0;
};

class IDependentFromText : public virtual ILocalizationElement {
 public:
  virtual std::string LocalizationKey() const = 0;
  virtual void SetText(const std::string& newText) = 0;
};

class IGettingEventThenLanguageChanged : public virtual ILocalizationElement {
 public:
  virtual void OnChangeLanguage() = 0;
};

class ITextSettable {
 public:
  virtual ~ITextSettable() = default;
  virtual void SetText(const std::string& text) = 0;
};

/// The notifications service, told after every language change (its scheduled texts follow it).
class INotificationsManager : public virtual IGlobalSubscriber {
 public:
  virtual void OnChangeLanguage() = 0;
};
GAME_BUS_INTERFACE(INotificationsManager);

}  // namespace game
