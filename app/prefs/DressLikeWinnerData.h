#pragma once
// The dress-like-the-winner challenge's part of the preference store.

#include <optional>
#include <string>
#include <vector>

#include "app/state/DollData.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Preferences.h"

namespace game {

class DressLikeWinnerData {
 public:
  explicit DressLikeWinnerData(engine::Preferences& prefs) : prefs_(&prefs) {}

  /// The player's doll of the current challenge; none when absent, empty or unreadable.
  std::optional<DollData> GetMyDoll() const;
  /// Saving none stores "".
  void SaveMyDoll(const std::optional<DollData>& doll);
  int GetLastStarCount() const;
  void SaveLastStarCount(int count);
  std::string GetLastExampleUrl() const;
  void SaveLastExampleUrl(const std::string& url);
  /// Example addresses already used; empty when absent, empty or unreadable.
  std::vector<std::string> GetUsedExampleUrls() const;
  void SaveUsedExampleUrls(const std::vector<std::string>& urls);
  /// The minimum date when absent or unreadable.
  engine::DateTime GetLastInitDate() const;
  /// Not flushed.
  void SaveLastInitDate(engine::DateTime date);

 private:
  engine::Preferences* prefs_;
};

}  // namespace game
