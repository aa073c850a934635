// The scheduled-notification list: "date#key#id" entries joined with "|". Dates are written in one fixed,
// culture-independent form, so a change of the device's language or region never makes the list unreadable.

#include <charconv>

#include "app/prefs/GameDataManager.h"
#include "engine/platform/DateTimeFormat.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

constexpr const char* kScheduledNotifications = "scheduledNotifications";
// Seven fraction digits keep the date to 100 nanoseconds. The pattern must contain neither '#' nor
// '|', which separate the stored parts.
constexpr const char* kDatePattern = "yyyy-MM-ddTHH:mm:ss.fffffff";

// Keeps empty parts: "a##3" gives "a", "" and "3", and an empty text gives one empty part. The
// parts are views into text, so its characters must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

// Replaces the whole stored list; an empty one is stored as "" and reads back as empty. Keys are
// written without escaping, so they must not contain '#' or '|'.
void GameDataManager::SaveScheduledNotification(const std::vector<ScheduledNotification>& notifications) {
  std::string text;
  for (size_t i = 0; i < notifications.size(); ++i) {
    const ScheduledNotification& n = notifications[i];
    if (i > 0) text += '|';
    text += engine::FormatDateTime(n.date, kDatePattern) + "#" + n.key + "#" + std::to_string(n.id);
  }
  prefs_->SetString(kScheduledNotifications, text);
  Flush();
}

std::vector<ScheduledNotification> GameDataManager::GetScheduledNotification() const {
  std::vector<ScheduledNotification> list;
  // Held in a named local because the pieces below are views into it.
  const std::string stored = prefs_->GetString(kScheduledNotifications, "");
  for (std::string_view piece : Split(stored, '|')) {
    // An empty store yields one empty piece, which is normal and earns no warning.
    if (piece.empty()) continue;
    const std::vector<std::string_view> parts = Split(piece, '#');
    // Parts after the third are ignored, not rejected.
    if (parts.size() < 3) {
      DebugLog::LogWarning(Format("[GameDataManager] scheduled notification skipped, too few parts: {0}", piece));
      continue;
    }
    std::optional<engine::DateTime> date = engine::ParseDateTime(parts[0]);
    int id = 0;
    const auto [end, error] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), id);
    // The number must use up its whole part: for "12x" from_chars reads 12 but stops before the x,
    // so the entry is skipped. A number too large for int sets error.
    if (!date || parts[2].empty() || error != std::errc() || end != parts[2].data() + parts[2].size()) {
      DebugLog::LogWarning(Format("[GameDataManager] scheduled notification skipped, unreadable: {0}", piece));
      continue;
    }
    list.push_back(ScheduledNotification{*date, std::string(parts[1]), id, {}});
  }
  return list;
}

}  // namespace game
