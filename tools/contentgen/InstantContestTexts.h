#pragma once
// The instant contest's theme names and its result-table labels in both languages.

#include <vector>

#include "tools/contentgen/ProgressContent.h"

namespace contentgen {

/// "key.IC_Theme001" to "key.IC_Theme039" and the result table's labels.
const std::vector<ProgressText>& InstantContestTexts();

}  // namespace contentgen
