/*
 * Puts raycast hits in drawing order by reducing each one to a key and comparing only the keys.
 * The pairwise test and the sort share one comparison, so both rank by the same rules. The sort
 * orders the light keys and moves each hit once at the end, found by the index its key carries.
 */
#include "engine/input/RaycastOrder.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace engine {
namespace {

struct SortKey {
  int sortPriority;
  int renderPriority;
  int sortingLayer;
  int sortingOrder;
  int depth;
  float distance;
  uint32_t index;
};

SortKey KeyOf(const RaycastResult& r, int sortPriority, int renderPriority, uint32_t index) {
  return {sortPriority, renderPriority, r.sortingLayer, r.sortingOrder, r.depth, r.distance, index};
}

// The sides are swapped where higher wins: with all earlier fields equal, depth 5 against 3
// compares 3 < 5, so the 5 is above.
bool Above(const SortKey& a, const SortKey& b) {
  // Higher first for everything but distance and the reporting order.
  return std::tie(b.sortPriority, b.renderPriority, b.sortingLayer, b.sortingOrder, b.depth, a.distance, a.index) <
         std::tie(a.sortPriority, a.renderPriority, a.sortingLayer, a.sortingOrder, a.depth, b.distance, b.index);
}

}  // namespace

bool RaycastResultIsAbove(const RaycastResult& a, const RaycastResult& b) {
  const int aSort = a.module ? a.module->sortOrderPriority() : 0;
  const int bSort = b.module ? b.module->sortOrderPriority() : 0;
  const int aRender = a.module ? a.module->renderOrderPriority() : 0;
  const int bRender = b.module ? b.module->renderOrderPriority() : 0;
  // Equal indexes mean that neither of two tied hits is above the other.
  return Above(KeyOf(a, aSort, aRender, 0), KeyOf(b, bSort, bRender, 0));
}

void SortRaycastResults(std::vector<RaycastResult>& results) {
  if (results.size() < 2) return;
  std::vector<SortKey> keys;
  keys.reserve(results.size());
  // Hits come in runs from one raycaster, so asking only when the raycaster changes is enough.
  const IRaycaster* module = nullptr;
  int sortPriority = 0, renderPriority = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const RaycastResult& r = results[i];
    if (i == 0 || r.module != module) {
      module = r.module;
      sortPriority = module ? module->sortOrderPriority() : 0;
      renderPriority = module ? module->renderOrderPriority() : 0;
    }
    keys.push_back(KeyOf(r, sortPriority, renderPriority, static_cast<uint32_t>(i)));
  }
  // std::sort is not stable; the distinct index in each key keeps tied hits in reported order.
  std::sort(keys.begin(), keys.end(), Above);
  std::vector<RaycastResult> sorted;
  sorted.reserve(results.size());
  for (const SortKey& k : keys) sorted.push_back(std::move(results[k.index]));
  results.swap(sorted);
}

}  // namespace engine
