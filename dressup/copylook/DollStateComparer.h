#pragma once
// Scores how closely a dressed doll copies an example doll: every category either of them wears counts
// once, a different or missing item costs the whole category, and a matching item scores by how many of
// the example's colour parts the copy gets close enough to.

#include <vector>

#include "app/state/Category.h"
#include "app/state/DollState.h"
#include "engine/core/Math.h"

namespace game {

class DollStateComparer {
 public:
  /// The largest colour distance that still counts as the same colour: the single-precision 0.3 widened.
  static const double colorTolerance;

  /// Both states are borrowed and read live: the copy's state changes as the player dresses.
  DollStateComparer(const DollState& reference, const DollState& current)
      : reference(reference), current(current) {}

  /// The score in 0..1; the working is logged.
  float Compare() const;
  /// Whether the example wears item `id` in `category`.
  bool HasSlot(Category category, int id) const;
  /// Whether the example wears item `id` in `category` with a colour for part `colorIndex` within the
  /// tolerance of `color`.
  bool IsColorMatch(Category category, int id, int colorIndex, const engine::Color& color) const;
  /// Euclidean RGB distance; alpha is ignored.
  static float ColorDistance(const engine::Color& a, const engine::Color& b);

 private:
  const DollState& reference;
  const DollState& current;
};

/// The stars a score earns: the number of thresholds (ascending) it reaches.
int GetStarsByScore(float score, const std::vector<float>& matchThreshold);

}  // namespace game
