#pragma once
// The named configs besides the main config, one loader each: the doll list, the additional items, the
// dating challenges, the sticker doll sets, the weekly contest rewards and the translation overrides.
// Each keeps its record (none before the first text); a text that does not parse leaves an empty record
// (none for the overrides) and a log line, so a bad config never holds the start of the game.

#include <optional>

#include "content/configs/AbstractTextLoader.h"
#include "content/records/AdditionalItemsConfig.h"
#include "content/records/ContestConfig.h"
#include "content/records/DailyChallengesResources.h"
#include "content/records/DollSetConfig.h"
#include "content/records/DollsResources.h"
#include "engine/platform/DateTime.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {

class Platform;

class IDollListLoader {
 public:
  virtual ~IDollListLoader() = default;
  virtual std::optional<game::DollsResources>& DollsResources() = 0;
};

class IAdditionalItemsListLoader {
 public:
  virtual ~IAdditionalItemsListLoader() = default;
  virtual std::optional<game::AdditionalItemsConfig>& AdditionalItemsConfig() = 0;
};

class IDailyChallengeListLoader {
 public:
  virtual ~IDailyChallengeListLoader() = default;
  virtual std::optional<game::DailyChallengesResources>& DailyChallengesResources() = 0;
};

class IContestConfigLoader {
 public:
  virtual ~IContestConfigLoader() = default;
  virtual const std::optional<game::ContestConfig>& ContestConfig() const = 0;
};

/// Drops the entries whose release date is later than `now`, walking by index; an empty date or one
/// that does not read counts as released.
template <class T>
void RemoveNotReleased(std::vector<T>& entries, engine::DateTime now);

/// The clock of the release-date filter: the platform's local now; without a platform nothing is held back.
engine::DateTime ReleaseFilterNow(const Platform* platform);

class DollListLoader : public AbstractTextLoader, public IDollListLoader {
 public:
  DollListLoader(std::function<void()> onError, std::function<void()> onSuccess, const Platform* platform)
      : AbstractTextLoader(std::move(onError), std::move(onSuccess)), platform_(platform) {}
  void OnSuccessDownload(const std::string& json) override;
  std::optional<game::DollsResources>& DollsResources() override { return dollsResources_; }
  void RemoveNotReleasedDoll();

 private:
  const Platform* platform_;
  std::optional<game::DollsResources> dollsResources_;
};

class AdditionalItemsListLoader : public AbstractTextLoader, public IAdditionalItemsListLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  void OnSuccessDownload(const std::string& json) override;
  std::optional<game::AdditionalItemsConfig>& AdditionalItemsConfig() override { return config_; }

 private:
  std::optional<game::AdditionalItemsConfig> config_;
};

class DailyChallengeListLoader : public AbstractTextLoader, public IDailyChallengeListLoader {
 public:
  DailyChallengeListLoader(std::function<void()> onError, std::function<void()> onSuccess, const Platform* platform)
      : AbstractTextLoader(std::move(onError), std::move(onSuccess)), platform_(platform) {}
  void OnSuccessDownload(const std::string& json) override;
  std::optional<game::DailyChallengesResources>& DailyChallengesResources() override { return resources_; }
  void RemoveNotReleasedDoll();

 private:
  const Platform* platform_;
  std::optional<game::DailyChallengesResources> resources_;
};

class DollSetConfigLoader : public AbstractTextLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  void OnSuccessDownload(const std::string& json) override;
  /// The sets on offer; none before the first text.
  std::optional<game::DollSetConfig> Config;
};

class ContestConfigLoader : public AbstractTextLoader, public IContestConfigLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  /// Also hands the rewards to the weekly contest manager (once it is on the bus).
  void OnSuccessDownload(const std::string& json) override;
  const std::optional<game::ContestConfig>& ContestConfig() const override { return config_; }

 private:
  std::optional<game::ContestConfig> config_;
};

class LocalizationOverrideLoader : public AbstractTextLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  /// Also hands the overrides (none when the first text did not read) to the localization manager.
  void OnSuccessDownload(const std::string& json) override;
  std::optional<game::ServerLanguagesOverride> ServerLanguagesOverride;
};

}  // namespace game
