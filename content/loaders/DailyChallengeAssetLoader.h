#pragma once
// The daily dates: one bundle per date, pre-downloaded at start, and the date's asset loaded once per id
// on request (a load under way is shared). Date bundles are not counted: once loaded they stay loaded.

#include <map>

#include "content/configs/NamedConfigLoaders.h"
#include "content/services/ContentServices.h"
#include "engine/async/CompletionSource.h"
#include "foundation/helpers/GroupProgress.h"

namespace game {

class DailyChallengeAssetLoader {
 public:
  static constexpr const char* FOLDER_NAME = "datingdailychallenge";
  static constexpr const char* DAILYCHALLENGE_SUFFIX = "_datingdailychallenge";
  using InfoPtr = std::shared_ptr<const DatingChallengeInfo>;

  /// Both borrowed; registers the progress group "datingdailychallenge".
  DailyChallengeAssetLoader(IDailyChallengeListLoader& listLoader, IGroupProgress& progress, std::string bundleBaseUrl);

  /// Sets the addresses, then pre-downloads every listed date once (failures only logged).
  engine::Task<void> DownloadMissingDatesFromServer();
  /// Sets each listed date's address; a date whose id is not a plain name gets none and a log line.
  void FillUrlsOnConfig(DailyChallengesResources& config) const;
  /// The date's info; null when its bundle or asset could not be had. A missing built-in bundle of an
  /// unlisted id reaches the caller as std::invalid_argument.
  engine::Task<InfoPtr> LoadDatingChallengePreview(std::string datingId);
  /// Forgets the id's info so the next request loads it again; the bundle stays loaded.
  void UnLoadDatingChallengePreview(const std::string& datingId);

 private:
  IDailyChallengeListLoader& _dailyChallengeListLoader;
  IGroupProgress& _progress;
  std::string bundleBaseUrl_;
  std::map<std::string, InfoPtr> loadedDictionary;
  struct Loading {
    uint64_t load = 0;
    engine::CompletionSource<InfoPtr> source;
  };
  std::map<std::string, Loading> loadingDictionary;
  uint64_t loads_ = 0;
};

}  // namespace game
