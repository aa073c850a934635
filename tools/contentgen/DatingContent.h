#pragma once
// The sample dates: per boy a bundle with his picture, the background of the date, his skeleton with
// the five animations a date plays (happy, idle, love, photo, touch), and the date's message in both
// languages.

#include <string>
#include <vector>

#include "tools/contentgen/BundleContent.h"

namespace contentgen {

struct DatingText {
  std::string key;
  std::string english;
  std::string spanish;
};

/// The message of each sample date ("key.<id>_date_message"): the place sits between {0} and {1}.
const std::vector<DatingText>& DatingTexts();

}  // namespace contentgen
