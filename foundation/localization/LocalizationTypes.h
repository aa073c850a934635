#pragma once
// The vocabulary of localization: languages, text types, translations and the server's overrides.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/UiFont.h"

namespace game {

/// Languages a device can report; the first value is what an unknown name reads as.
enum class SystemLanguage : int {
  Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
  Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
  Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
  ChineseTraditional, Unknown, Hindi
};

std::string_view SystemLanguageName(SystemLanguage language);
/// The value whose name is exactly `name`, or none.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

enum class TextType : int { Header = 0, DefaultText = 1, GlowText = 2 };

/// A font asset of the text renderer, shared by the languages that use it.
using FontAssetPtr = std::shared_ptr<engine::UiFont>;

struct TextTypeWithFont {
  TextType textType = TextType::Header;
  FontAssetPtr font;
};

struct KeyWithText {
  std::string key;
  std::string text;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(KeyWithText, key, text)
};

struct Language {
  SystemLanguage name = SystemLanguage::English;
  std::vector<TextTypeWithFont> fonts;
  /// The translation text: a JSON list of {"key", "text"}.
  std::string translate;
};

/// The settings asset with the game's languages in menu order (the index is the stored language index).
struct Languages {
  std::vector<Language> languages;
  /// Name of the flag atlas the language menu reads.
  std::string flags;
};

class Translation {
 public:
  Translation() = default;
  /// Throws std::invalid_argument on a duplicate key (a content error).
  explicit Translation(const std::vector<KeyWithText>& entries);
  /// Replaces the text of existing keys and adds new ones, in order.
  void Override(const std::vector<KeyWithText>& entries);
  std::map<std::string, std::string> TextByKeys;
};

struct ServerLanguageOverride {
  std::string name;
  std::vector<KeyWithText> keys;
  /// Kept in step with name: read from it after parsing (an unknown name gives the first value).
  SystemLanguage Name = SystemLanguage::Afrikaans;
};

struct ServerLanguagesOverride {
  std::vector<ServerLanguageOverride> languages;
};

void from_json(const nlohmann::json& j, ServerLanguageOverride& o);
void to_json(nlohmann::json& j, const ServerLanguageOverride& o);
void from_json(const nlohmann::json& j, ServerLanguagesOverride& o);
void to_json(nlohmann::json& j, const ServerLanguagesOverride& o);

}  // namespace game
