/*
 * Parses a JSON list of keyed texts into a Translation, and rebuilds such a list with texts taken
 * line by line from a second file. Both paths read the asset into the same vector of KeyWithText,
 * but Serialize lets a JSON error out as an exception while WriteTranslationTable turns it into a
 * Status, which the table tool logs.
 */
#include "foundation/localization/TranslateSerialization.h"

#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

Translation TranslateSerialization::Serialize(const std::string& translationAsset) {
  return Translation(nlohmann::json::parse(translationAsset).get<std::vector<KeyWithText>>());
}

engine::Status TranslateSerialization::WriteTranslationTable(const std::string& translationAsset) const {
  std::string error;
  const std::optional<std::string> table = engine::Files::ReadAllText(files_.linesFile, &error);
  if (!table)
    return engine::Status::Error("the translated table '" + files_.linesFile + "' cannot be read: " + error);
  std::vector<KeyWithText> entries;
  try {
    entries = nlohmann::json::parse(translationAsset).get<std::vector<KeyWithText>>();
  } catch (const nlohmann::json::exception& e) {
    return engine::Status::Error(std::string("the translation is no list of keys and texts: ") + e.what());
  }
  std::vector<std::string> lines;
  std::istringstream in(*table);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  // Pairing is by position and stops at the shorter side: 3 lines for 5 entries fill entries 0 to
  // 2, and surplus lines are dropped. A blank line still counts and empties its entry's text.
  for (size_t i = 0; i < lines.size() && i < entries.size(); ++i) entries[i].text = lines[i];
  const nlohmann::json out = entries;
  return engine::Files::WriteAllText(files_.outputFile, out.dump(2));
}

void TranslateSerialization::TranslateFromTranslationTableInJson(const std::string& translationAsset) {
  const engine::Status written = WriteTranslationTable(translationAsset);
  if (!written) {
    engine::PlatformLog::Error("TranslateSerialization: " + written.Message());
    return;
  }
  DebugLog::Log("ol");
}

}  // namespace game
