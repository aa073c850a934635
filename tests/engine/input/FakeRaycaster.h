/*
 * Answers hit queries from a plain list of targets that a test fills and edits directly. Hits come
 * out in list order, unsorted, each carrying the depth, layer, order and distance of its target,
 * and raycasts counts the queries made.
 */
#pragma once
// A raycaster over screen rectangles, standing in for the UI in tests: each target is hit when the
// pointer is inside its rectangle.

#include <vector>

#include "engine/input/PointerEvents.h"

namespace engine::testing {

class FakeRaycaster final : public IRaycaster {
 public:
  struct Target {
    Ref<GameObject> object;
    Rect rect;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0;
  };

  explicit FakeRaycaster(int sortPriority = kUiRaycasterPriority, int renderPriority = 0)
      : sortPriority_(sortPriority), renderPriority_(renderPriority) {}

  // The returned reference lets a test set layer, order or distance, but the next Add may
  // reallocate the vector and leave it dangling.
  Target& Add(GameObject& object, Rect rect, int depth = 0) {
    targets.push_back({&object, rect, depth});
    return targets.back();
  }

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override {
    ++raycasts;
    for (const Target& t : targets) {
      // A target with an empty object reference gives no hit, even under the pointer.
      if (!t.object || !t.rect.Contains(eventData.position)) continue;
      RaycastResult r;
      r.gameObject = t.object;
      r.module = this;
      r.depth = t.depth;
      r.sortingLayer = t.sortingLayer;
      r.sortingOrder = t.sortingOrder;
      r.distance = t.distance;
      r.screenPosition = eventData.position;
      results.push_back(r);
    }
  }
  int sortOrderPriority() const override { return sortPriority_; }
  int renderOrderPriority() const override { return renderPriority_; }
  bool isRaycasterActive() const override { return active; }

  std::vector<Target> targets;
  bool active = true;
  int raycasts = 0;

 private:
  int sortPriority_;
  int renderPriority_;
};

}  // namespace engine::testing
