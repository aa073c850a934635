/*
 * Turns dates into decimal tick text for the preference store and back.
 */
#include "app/prefs/StoredValues.h"

#include <charconv>

namespace game::StoredValues {

engine::DateTime ReadTicks(const engine::Preferences& prefs, std::string_view key) {
  const std::string text = prefs.GetString(key);
  int64_t ticks = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text must be one number: "12x" stops at the x and gives the minimum date, as a count
  // too large for int64_t does.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return engine::DateTime::MinValue();
  return engine::DateTime::FromTicks(ticks).value_or(engine::DateTime::MinValue());
}

std::string TicksText(engine::DateTime date) { return std::to_string(date.Ticks()); }

}  // namespace game::StoredValues
