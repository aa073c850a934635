#pragma once
// The device's language as the engine numbers it. The numbers are stored and compared by the game, so
// they must never change.

#include <optional>
#include <string_view>

namespace engine {

/// System language; explicit values, one per name (Hungarian 18, Icelandic 19).
enum class SystemLanguage {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

/// The enumeration name ("English"); "Unknown" for a value outside the list.
std::string_view SystemLanguageName(SystemLanguage language);
/// The value of an exact, case-sensitive name; nullopt for any other text.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
/// The language of a POSIX locale text such as "de_DE.UTF-8", "pt_BR", "zh_TW", "sr_RS@latin", "C".
/// Chinese is told apart by region or script (TW, HK, MO, Hant: traditional; otherwise simplified);
/// "C", "POSIX", empty and unknown codes give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
