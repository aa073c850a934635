/*
 * Converts language names to and from enum values, builds key-to-text maps, and reads and writes
 * the server's overrides as JSON. Building a translation rejects a repeated key, while overriding
 * one lets the later text win.
 */
#include "foundation/localization/LocalizationTypes.h"

#include <stdexcept>

namespace game {

namespace {
// Entries stand in the order of SystemLanguage, because the index is the enum value: English is 10
// in both. A new language goes in the same place in both lists.
constexpr const char* kNames[] = {
    "Afrikaans", "Arabic",    "Basque",     "Belarusian", "Bulgarian",  "Catalan",    "Chinese",
    "Czech",     "Danish",    "Dutch",      "English",    "Estonian",   "Faroese",    "Finnish",
    "French",    "German",    "Greek",      "Hebrew",     "Hungarian",  "Icelandic",  "Indonesian",
    "Italian",   "Japanese",  "Korean",     "Latvian",    "Lithuanian", "Norwegian",  "Polish",
    "Portuguese", "Romanian", "Russian",    "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",
    "Swedish",   "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown", "Hindi"};
}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative value wraps to a huge size_t, so the one bound check covers both ends.
  auto i = static_cast<size_t>(language);
  return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (name == kNames[i]) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

Translation::Translation(const std::vector<KeyWithText>& entries) {
  for (const auto& e : entries) {
    if (!TextByKeys.emplace(e.key, e.text).second) {
      throw std::invalid_argument("An item with the same key has already been added. Key: " + e.key);
    }
  }
}

void Translation::Override(const std::vector<KeyWithText>& entries) {
  for (const auto& e : entries) TextByKeys[e.key] = e.text;
}

void from_json(const nlohmann::json& j, ServerLanguageOverride& o) {
  o.name = j.value("name", std::string());
  o.keys = j.value("keys", std::vector<KeyWithText>{});
  // Matching is case-sensitive, so "english" reads as Afrikaans.
  o.Name = ParseSystemLanguage(o.name).value_or(SystemLanguage::Afrikaans);
}

void to_json(nlohmann::json& j, const ServerLanguageOverride& o) {
  // The name is written from Name, not name, so an unknown name that was read comes back out as
  // Afrikaans.
  j = nlohmann::json{{"name", std::string(SystemLanguageName(o.Name))}, {"keys", o.keys}};
}

void from_json(const nlohmann::json& j, ServerLanguagesOverride& o) {
  o.languages = j.value("languages", std::vector<ServerLanguageOverride>{});
}

void to_json(nlohmann::json& j, const ServerLanguagesOverride& o) { j = nlohmann::json{{"languages", o.languages}}; }

}  // namespace game
