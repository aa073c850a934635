#pragma once
// The doll list config: the dolls the main menu offers, with their bundles and the extra bundles each
// needs on the dress-up and photo screens.

#include <string>
#include <vector>

#include "content/records/BundleInfo.h"

namespace game {

class DollResources {
 public:
  ENGINE_JSON_FIELDS(dollName, releaseDate, dollNamesWithVersion, dressUpBackgroundName, dressUpParticleName,
                     additionalCategoriesList, backgrounds)
  std::string dollName;
  /// Local date and time from which the doll is offered; empty or unreadable means "already".
  std::string releaseDate;
  /// One bundle per screen (named doll name + screen key), with versions.
  std::vector<BundleInfo> dollNamesWithVersion;
  std::string dressUpBackgroundName;
  std::string dressUpParticleName;
  std::vector<std::string> additionalCategoriesList;
  std::vector<std::string> backgrounds;
};

class DollsResources {
 public:
  ENGINE_JSON_FIELDS(dolls)
  std::vector<DollResources> dolls;
};

}  // namespace game
