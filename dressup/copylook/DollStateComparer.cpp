/*
 * Compares two doll states category by category and turns the result into a score and a number of
 * stars. Compare takes the categories worn by either doll, gives each a share from 0 to 1 and
 * averages them, while GetStarsByScore maps that average to thresholds. HasSlot and IsColorMatch
 * answer for a single item or colour part and look at the example alone. The whole-look score and
 * the single colour check share one distance and one tolerance, so they agree on what a close
 * colour is.
 */
#include "dressup/copylook/DollStateComparer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "foundation/helpers/DebugLog.h"

namespace game {

namespace {

/// The score of one category whose two items are the same: the share of the example's colour parts that
/// the copy matches. A pair without any colours is a full match; so is an example item without colours,
/// whatever colours the copy's item carries (there is nothing of the example's to miss).
float CompareSlots(const SkeletonSlotState& reference, const SkeletonSlotState& current, std::string& log) {
  const auto& referenceColors = reference.SlotPartColors();
  const auto& currentColors = current.SlotPartColors();
  if (referenceColors.empty()) {
    log += currentColors.empty() ? "no colors, " : "no reference colors, ";
    return 1.0f;
  }
  int matched = 0;
  // Walks the example's parts, so extra parts on the copy change nothing and a part the copy lacks
  // counts as a miss. With 3 of 4 parts matched the result is 0.75.
  for (const auto& [part, color] : referenceColors) {
    auto it = currentColors.find(part);
    if (it == currentColors.end()) {
      log += Format("{0}:missing, ", part);
      continue;
    }
    const float distance = DollStateComparer::ColorDistance(color, it->second);
    log += Format("{0}:dist={1:0.00}, ", part, distance);
    if (DollStateComparer::colorTolerance >= static_cast<double>(distance)) ++matched;
  }
  return static_cast<float>(matched) / static_cast<float>(referenceColors.size());
}

}  // namespace

const double DollStateComparer::colorTolerance = static_cast<double>(0.3f);

// A difference of 0.1 in each channel gives about 0.17 and is within the tolerance; 0.2 in each
// gives about 0.35 and is not.
float DollStateComparer::ColorDistance(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

float DollStateComparer::Compare() const {
  std::string log;
  log.reserve(256);
  log += Format("[DollStateComparer] colorTolerance - {0:0.00}\n", colorTolerance);
  // A set, so a category worn by both dolls is counted once.
  std::set<Category> keys;
  for (const auto& [category, record] : reference.DollItems()) keys.insert(category);
  for (const auto& [category, record] : current.DollItems()) keys.insert(category);
  // Two dolls that wear nothing are a full match; this also avoids dividing by zero.
  float score = 1.0f;
  if (keys.empty()) {
    log += "no categories, score=1";
  } else {
    float sum = 0;
    // Skipped categories add nothing to the sum but stay in the divisor. One full match, one item
    // with half its colours right and one missing item give (1 + 0.5 + 0) / 3 = 0.5.
    for (Category category : keys) {
      log += Format("{0}: ", CategoryName(category));
      auto referenceItem = reference.DollItems().find(category);
      auto currentItem = current.DollItems().find(category);
      if (referenceItem == reference.DollItems().end() || currentItem == current.DollItems().end()) {
        log += "missing slot\n";
        continue;
      }
      if (referenceItem->second.Id() != currentItem->second.Id()) {
        log += Format("different item (reference {0} / current {1})\n", referenceItem->second.Id(),
                      currentItem->second.Id());
        continue;
      }
      const float colorScore = CompareSlots(referenceItem->second, currentItem->second, log);
      log += Format("item match, colorScore={0:0.00}\n", colorScore);
      sum += colorScore;
    }
    score = std::clamp(sum / static_cast<float>(keys.size()), 0.0f, 1.0f);
    log += Format("final score={0:0.00}", score);
  }
  DebugLog::Log(log);
  return score;
}

bool DollStateComparer::HasSlot(Category category, int id) const {
  auto it = reference.DollItems().find(category);
  return it != reference.DollItems().end() && it->second.Id() == id;
}

// Stricter than the scoring: a part for which the example has no colour is no match here, whereas
// Compare gives a full share to an example item without colours.
bool DollStateComparer::IsColorMatch(Category category, int id, int colorIndex,
                                     const engine::Color& color) const {
  auto it = reference.DollItems().find(category);
  if (it == reference.DollItems().end() || it->second.Id() != id) return false;
  const auto& colors = it->second.SlotPartColors();
  auto part = colors.find(colorIndex);
  if (part == colors.end()) return false;
  return colorTolerance >= static_cast<double>(ColorDistance(part->second, color));
}

// The last threshold reached decides, which is why they must ascend. For 0.3, 0.6 and 0.9 a score
// of 0.7 gives 2 stars; an empty list gives 0.
int GetStarsByScore(float score, const std::vector<float>& matchThreshold) {
  int stars = 0;
  for (size_t i = 0; i < matchThreshold.size(); ++i) {
    if (score >= matchThreshold[i]) stars = static_cast<int>(i) + 1;
  }
  return stars;
}

}  // namespace game
