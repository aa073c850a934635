#pragma once
// The star progression's sample content: the designers' status table and its texts.

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Json.h"

namespace contentgen {

/// {"statuses": [{StartValue, RewardThreshold, TextKey, TextColor}, ...]}: five ranks.
engine::Json ProgressStatusTable();

/// The progression's texts: key, English, Spanish.
struct ProgressText {
  const char* key;
  const char* english;
  const char* spanish;
};
const std::vector<ProgressText>& ProgressTexts();

}  // namespace contentgen
