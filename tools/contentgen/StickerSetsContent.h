#pragma once
// The sticker doll sets built into the application (the host serves the others through the doll-set
// config): one bundle per set in the "dollset" folder, named <set>_dollset.

#include <string>
#include <vector>

#include "tools/contentgen/DollBuilder.h"
#include "tools/contentgen/ExtraContent.h"

namespace contentgen {

struct BuiltInStickerSet {
  std::string name;
  FolderBundle bundle;
};

/// The built-in sets, in display order: the sample dolls the hosted sets leave out (the second and fourth).
std::vector<BuiltInStickerSet> MakeBuiltInStickerSets(const std::vector<DollBuilder>& dolls);

/// The list position the doll-set config gives the i-th hosted set: between the built-in sets (which the
/// game places at 10, 20, ...), so the served list interleaves both kinds.
int HostedStickerSetOrder(size_t index);

}  // namespace contentgen
