/*
 * Stores each value of the challenge under its own preference key, with no copy held in memory, so
 * a getter sees whatever was set last. Records travel as JSON text, and the date as a text of
 * ticks. The setters save the preferences at once, except the one for the date, and drop the
 * result of that save.
 */
#include "app/prefs/DressLikeWinnerData.h"

#include "app/prefs/StoredValues.h"

namespace game {
namespace {
// These strings name data already on players' devices, so their odd spelling must stay: a changed
// letter would make the saved value read as absent.
constexpr const char* kMyDoll = "DLW_MY_DOll";
constexpr const char* kLastStars = "DLW_LAST_STARS_COUNT";
constexpr const char* kLastExample = "DLW_LAST_EXAMPLE_URL";
constexpr const char* kUsedExamples = "DLW_USED_EXAMPLE_URLS";
constexpr const char* kLastInit = "DLW_LAST_INIT_DATE";
}  // namespace

std::optional<DollData> DressLikeWinnerData::GetMyDoll() const {
  return StoredValues::ReadRecord<DollData>(*prefs_, kMyDoll, "DressLikeWinner doll loading fail: ");
}

void DressLikeWinnerData::SaveMyDoll(const std::optional<DollData>& doll) {
  prefs_->SetString(kMyDoll, doll ? engine::ToJson(*doll) : std::string());
  (void)prefs_->Save();
}

int DressLikeWinnerData::GetLastStarCount() const { return prefs_->GetInt(kLastStars, 0); }

void DressLikeWinnerData::SaveLastStarCount(int count) {
  prefs_->SetInt(kLastStars, count);
  (void)prefs_->Save();
}

std::string DressLikeWinnerData::GetLastExampleUrl() const { return prefs_->GetString(kLastExample, ""); }

void DressLikeWinnerData::SaveLastExampleUrl(const std::string& url) {
  prefs_->SetString(kLastExample, url);
  (void)prefs_->Save();
}

std::vector<std::string> DressLikeWinnerData::GetUsedExampleUrls() const {
  return StoredValues::ReadRecord<std::vector<std::string>>(*prefs_, kUsedExamples,
                                                            "DressLikeWinner used examples loading fail: ")
      .value_or(std::vector<std::string>{});
}

void DressLikeWinnerData::SaveUsedExampleUrls(const std::vector<std::string>& urls) {
  prefs_->SetString(kUsedExamples, engine::ToJson(urls));
  (void)prefs_->Save();
}

engine::DateTime DressLikeWinnerData::GetLastInitDate() const { return StoredValues::ReadTicks(*prefs_, kLastInit); }

void DressLikeWinnerData::SaveLastInitDate(engine::DateTime date) {
  // The new date reaches the disk with the next save of the same preferences.
  prefs_->SetString(kLastInit, StoredValues::TicksText(date));
}

}  // namespace game
