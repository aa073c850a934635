#pragma once
// Fills a container of views from data by position: child i shows datum i, missing views are copied
// from a template under the container, surplus children are hidden (never destroyed) for the next update.

#include <functional>
#include <ranges>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace game {

class ListContentUpdater {
 public:
  /// Called with (datum, view) after each view is shown.
  template <class V, class Range>
  using Apply = std::function<void(const std::ranges::range_value_t<Range>&, V*)>;

  /// Uses the container's first child as the template; without children it warns and returns nothing.
  template <class V, class Range>
  static std::vector<V*> UpdateContent(engine::Transform& container, const Range& data,
                                       const Apply<V, Range>& apply = {}) {
    if (container.childCount() == 0) {
      engine::PlatformLog::Warning(
          "ListContentUpdater: the container must have one element, which is used as the template");
      return {};
    }
    V* first = container.GetChild(0)->gameObject().template GetComponent<V>();
    return UpdateContent<V>(container, *first, data, apply);
  }

  /// Views of `data` in order; `apply(datum, view)` runs after each view is shown, when given.
  template <class V, class Range>
  static std::vector<V*> UpdateContent(engine::Transform& container, const V& templateView, const Range& data,
                                       const Apply<V, Range>& apply = {}) {
    const int n = container.childCount();
    std::vector<V*> result;
    int i = 0;
    for (const auto& datum : data) {
      V* view = nullptr;
      if (i < n) {
        view = container.GetChild(i)->gameObject().template GetComponent<V>();
      } else {
        view = &container.gameObject().scene().Instantiate(templateView, &container, false);
      }
      view->gameObject().SetActive(true);
      result.push_back(view);
      ++i;
      if (apply) apply(datum, view);
    }
    for (int k = i; k < n; ++k) container.GetChild(k)->gameObject().SetActive(false);
    return result;
  }
};

}  // namespace game
