#pragma once
// The dating challenge config: the waiting time between dates and the dates in queue order.

#include <string>
#include <vector>

#include "content/records/BundleInfo.h"
#include "engine/platform/TimeSpan.h"

namespace game {

class DatingDailyChallengeResources {
 public:
  ENGINE_JSON_FIELDS(datingId, releaseDate, mainBundleInfo)
  std::string datingId;
  std::string releaseDate;
  BundleInfo mainBundleInfo;
};

class DailyChallengesResources {
 public:
  ENGINE_JSON_FIELDS(datingCoolDown, datingChallenges)
  /// "[d.]hh:mm[:ss[.fffffff]]" or a bare number of days.
  std::string datingCoolDown;
  std::vector<DatingDailyChallengeResources> datingChallenges;
  /// datingCoolDown read after parsing; zero when it does not read.
  engine::TimeSpan DatingCoolDown;

 private:
  void OnAfterJsonRead();
};

}  // namespace game
