/*
 * Chooses which sample dolls become built-in sticker sets, and computes the list positions of the
 * hosted ones.
 */
#include "tools/contentgen/StickerSetsContent.h"

namespace contentgen {

std::vector<BuiltInStickerSet> MakeBuiltInStickerSets(const std::vector<DollBuilder>& dolls) {
  std::vector<const DollBuilder*> chosen;
  // An index past the end is skipped: three dolls give one set, fewer than two give none.
  for (size_t i : {size_t{1}, size_t{3}}) {
    if (i < dolls.size()) chosen.push_back(&dolls[i]);
  }
  std::vector<BundleContent> bundles = MakeDollSets(chosen);
  std::vector<BuiltInStickerSet> out;
  for (size_t i = 0; i < bundles.size(); ++i) {
    // Pairs by index, so the bundles must come back in the order of `chosen`.
    out.push_back({chosen[i]->Look().name + "_sticker", FolderBundle{"dollset", std::move(bundles[i])}});
  }
  return out;
}

int HostedStickerSetOrder(size_t index) {
  // Index 0 gives 5, index 1 gives 15.
  return 5 + 10 * static_cast<int>(index);
}

}  // namespace contentgen
