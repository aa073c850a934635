#pragma once
// Reading translation texts, and the translators' table tool: a translation's keys filled with the
// lines of a translated table, written out as a new translation text.

#include <string>

#include "engine/platform/Status.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {

class ITranslateSerialization {
 public:
  virtual ~ITranslateSerialization() = default;
  /// The translation of a text asset (a JSON list of {"key", "text"}); throws nlohmann::json::exception
  /// for text that is no such list and std::invalid_argument for a key listed twice.
  virtual Translation Serialize(const std::string& translationAsset) = 0;
  /// The table tool (see TranslateSerialization); failures are logged.
  virtual void TranslateFromTranslationTableInJson(const std::string& translationAsset) = 0;
};

class TranslateSerialization final : public ITranslateSerialization {
 public:
  /// The translated table is read from `linesFile` (one text a line, in the asset's order) and the
  /// filled translation written to `outputFile`.
  struct TableFiles {
    std::string linesFile = "forLoad.json";
    std::string outputFile = "translated.json";
  };

  TranslateSerialization() = default;
  explicit TranslateSerialization(TableFiles files) : files_(std::move(files)) {}

  Translation Serialize(const std::string& translationAsset) override;
  /// Line i of the table becomes the text of entry i, for as many entries as the table has lines (the
  /// other entries keep their text); the list is written as JSON and "ol" is logged.
  void TranslateFromTranslationTableInJson(const std::string& translationAsset) override;
  /// The same, telling the caller what went wrong: a table or asset that cannot be read, an asset that
  /// is no translation, or an output that cannot be written. Nothing is written on a failure.
  engine::Status WriteTranslationTable(const std::string& translationAsset) const;

 private:
  TableFiles files_;
};

}  // namespace game
