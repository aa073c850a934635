/*
 * Converts between language values, their names and locale strings. Names are tied to values by
 * position in one table, while locale codes go through a second table that pairs each code with
 * its language. A locale is first lowered and its separators unified, then cut down to its
 * language part; Chinese is decided apart from the table because the script or territory matters
 * there. Input that matches nothing gives Unknown from a locale, but an empty optional from a
 * name.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// The index of a name is the numeric value of its language: "English" stands at 10 and is returned
// for value 10. Adding, removing or moving an entry therefore needs the same change in the enum,
// and the array size must follow. "Unknown" has to stay last, since SystemLanguageName falls back
// on the final entry. A size larger than the list would compile and leave empty names at the end.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

// Codes must be written in lower case, as they are compared with lowered text. Several codes may
// share one language, as "no", "nb" and "nn" do for Norwegian. Chinese has no entry because its
// code is handled before the table is searched.
struct CodeLanguage {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes (and the old or three-letter ones locales still use).
constexpr CodeLanguage kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which plain char can give for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  const auto index = static_cast<size_t>(language);
  // A value outside the table, including a negative one that turns huge in the cast, yields
  // "Unknown". The view points at a string literal and stays valid for the whole run.
  return index < kNames.size() ? kNames[index] : kNames.back();
}

// The match is exact and case-sensitive: "english" gives nullopt. The name "Unknown" is itself in
// the table, so it gives a value and not nullopt.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

// "de_DE.UTF-8" becomes "de_de.utf_8", is cut at the first separator to "de" and gives German.
// Names without a language, such as "C" or "POSIX", and the empty string match no code and give
// Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string text = Lower(locale);
  for (char& c : text) {
    if (c == '-') c = '_';  // BCP 47 tags ("zh-Hant-TW") arrive from some launchers
  }
  const size_t languageEnd = text.find_first_of("_.@");
  // A bare "fr" has no separator; the search then returns npos and substr keeps the whole text.
  const std::string language = text.substr(0, languageEnd);
  if (language == "zh") {
    // The whole text is searched because the script may come before the territory: "zh-Hant-TW"
    // has become "zh_hant_tw" by now. Without one of these marks the answer is simplified, so both
    // "zh" and "zh_CN" give ChineseSimplified and the plain Chinese value is not returned from
    // here.
    const bool traditional = text.find("_tw") != std::string::npos || text.find("_hk") != std::string::npos ||
                             text.find("_mo") != std::string::npos || text.find("hant") != std::string::npos;
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  for (const auto& entry : kCodes) {
    // Compares the full code and not a prefix, so "fil_PH" does not pass for Finnish through "fi".
    if (entry.code == language) return entry.language;
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
