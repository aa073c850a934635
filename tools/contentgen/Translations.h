#pragma once
// The shipped translations: one JSON list of {key, text} per language, and the texts the server
// overrides and the notifications carry.

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Json.h"

namespace contentgen {

struct LanguageTexts {
  std::string name;    ///< the system-language name ("English")
  int systemLanguage;  ///< its number in the system-language list
  std::vector<std::pair<std::string, std::string>> texts;
};

/// English and Spanish, with the same keys in the same order; `dollNames` adds "key.dollname_<doll>".
std::vector<LanguageTexts> ShippedTranslations(const std::vector<std::string>& dollNames);
/// The translation asset of one language: [{"key": ..., "text": ...}, ...].
engine::Json TranslationAsset(const LanguageTexts& language);
/// A few texts the server replaces or adds per language.
engine::Json LocalizationOverride();
/// Notification texts per language and the scheduled notifications.
engine::Json NotificationConfig(const std::string& imageBaseUrl);

}  // namespace contentgen
