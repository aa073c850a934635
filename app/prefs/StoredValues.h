#pragma once
// Reading and writing typed values kept as text in the preference store: plain records as JSON and dates
// as tick counts. Shared by the preference store's parts.

#include <optional>
#include <string>
#include <string_view>

#include "app/state/RecordJson.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"
#include "engine/platform/Preferences.h"
#include "foundation/helpers/DebugLog.h"

namespace game::StoredValues {

/// The record under the key; none when absent or empty. A text that does not read logs the warning
/// prefix followed by the reader's message and also gives none; the stored text stays as it is.
template <class T>
std::optional<T> ReadRecord(const engine::Preferences& prefs, std::string_view key, std::string_view warning) {
  if (!prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key);
  if (text.empty()) return std::nullopt;
  T value{};
  engine::Status read = ReadRecordJson(text, value);
  if (!read) {
    DebugLog::LogWarning(std::string(warning) + read.Message());
    return std::nullopt;
  }
  return value;
}

/// A date stored as its decimal tick count; the minimum date when absent or not a valid count.
engine::DateTime ReadTicks(const engine::Preferences& prefs, std::string_view key);
std::string TicksText(engine::DateTime date);

}  // namespace game::StoredValues
