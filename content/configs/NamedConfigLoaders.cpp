/*
 * Turns the downloaded JSON texts of the named configs into records kept by their loaders. Each
 * new text is parsed into a fresh record, and a parse error ends as a log line instead of an
 * exception. The doll and dating lists then pass through the release-date filter, so entries dated
 * ahead of the platform clock are missing from the stored record until another text is parsed. The
 * contest and translation loaders finish by pushing a copy over the event bus.
 */
#include "content/configs/NamedConfigLoaders.h"

#include "content/services/ContentServices.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/Json.h"
#include "foundation/localization/ILocalizationManager.h"
#include "foundation/platform/Platform.h"

namespace game {

namespace {
/// The record read from `json`, or an empty one with an error line naming the config.
template <class T>
T ParseOrEmpty(const std::string& json, const char* what) {
  try {
    return JSON::FromText<T>(json, what);
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Failed to parse ") + what + ", going on with an empty one: " + e.what());
    return T();
  }
}
}  // namespace

template <class T>
void RemoveNotReleased(std::vector<T>& entries, engine::DateTime now) {
  for (size_t i = 0; i < entries.size();) {
    const auto date = engine::ParseDateTime(entries[i].releaseDate);
    // An entry dated exactly `now` stays, since only a strictly later date is dropped.
    if (date && *date > now) {
      // Erasing moves the next entry into place i, so i advances only past a kept entry. With the
      // dates past, future, future, i stops at 1, erases twice and the loop ends at size 1.
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}
// The template body is visible only in this .cpp, so each record type used elsewhere needs its own
// instantiation here, or linking fails. The type must have a releaseDate member.
template void RemoveNotReleased(std::vector<DollResources>&, engine::DateTime);
template void RemoveNotReleased(std::vector<DatingDailyChallengeResources>&, engine::DateTime);

engine::DateTime ReleaseFilterNow(const Platform* platform) {
  // Without a platform there is no local clock to compare with: everything counts as released.
  if (platform != nullptr) return platform->GetDataTimeNow();
  // No date is later than the maximum, so the filter's comparison is false for every entry.
  return engine::DateTime::MaxValue();
}

void DollListLoader::OnSuccessDownload(const std::string& json) {
  AbstractTextLoader::OnSuccessDownload(json);
  dollsResources_ = ParseOrEmpty<game::DollsResources>(json, "doll list config");
  RemoveNotReleasedDoll();
}

void DollListLoader::RemoveNotReleasedDoll() {
  // Does nothing before the first text. Calling it again can only remove more entries.
  if (dollsResources_) RemoveNotReleased(dollsResources_->dolls, ReleaseFilterNow(platform_));
}

void AdditionalItemsListLoader::OnSuccessDownload(const std::string& json) {
  AbstractTextLoader::OnSuccessDownload(json);
  config_ = ParseOrEmpty<game::AdditionalItemsConfig>(json, "additional items config");
}

void DailyChallengeListLoader::OnSuccessDownload(const std::string& json) {
  AbstractTextLoader::OnSuccessDownload(json);
  resources_ = ParseOrEmpty<game::DailyChallengesResources>(json, "dating challenge config");
  RemoveNotReleasedDoll();
}

void DailyChallengeListLoader::RemoveNotReleasedDoll() {
  if (resources_) RemoveNotReleased(resources_->datingChallenges, ReleaseFilterNow(platform_));
}

void DollSetConfigLoader::OnSuccessDownload(const std::string& json) {
  try {
    // A throwing parse skips this assignment, so the handler has to reset Config itself or the
    // former sets would stay.
    Config = JSON::FromText<DollSetConfig>(json, "doll sets config");
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Failed to parse doll sets config: ") + e.what());
    Config = DollSetConfig();
  }
  // The base handler comes last here, unlike in the other loaders, so Config already holds the new
  // or empty sets when it runs.
  AbstractTextLoader::OnSuccessDownload(json);
}

void ContestConfigLoader::OnSuccessDownload(const std::string& json) {
  AbstractTextLoader::OnSuccessDownload(json);
  try {
    config_ = JSON::FromText<game::ContestConfig>(json, "contest config");
  } catch (const std::exception& e) {
    // Besides dropping the former rewards, this guarantees that config_ holds a value when it is
    // dereferenced below.
    config_ = game::ContestConfig();
    DebugLog::LogError(std::string("ContestConfigLoader: error in parsing config. Exception - ") + e.what());
  }
  // The lambda owns this copy because the call may wait for a manager to appear, and config_ may
  // have been replaced by then.
  game::ContestConfig handed = *config_;
  EventBus::RaiseEventAfterObjectInitialize<IContestManager>(
      [handed](IContestManager* manager) { manager->SetContestConfig(handed); });
}

void LocalizationOverrideLoader::OnSuccessDownload(const std::string& json) {
  AbstractTextLoader::OnSuccessDownload(json);
  try {
    // On a failed parse the field keeps what it had: nothing at first, or the overrides of an
    // earlier text, which are then handed out again.
    ServerLanguagesOverride = JSON::FromText<game::ServerLanguagesOverride>(json, "translation overrides");
  } catch (const std::exception& e) {
    engine::PlatformLog::Error(e.what());
  }
  std::optional<game::ServerLanguagesOverride> handed = ServerLanguagesOverride;
  EventBus::RaiseEvent<ILocalizationManager>(
      [&handed](ILocalizationManager* manager) { manager->SetServerLanguagesOverride(handed); });
}

}  // namespace game
