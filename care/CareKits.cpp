/*
 * Passes the care kits through a field visitor, each kit type running the shared part before its
 * own fields.
 */
#include "care/CareKits.h"

#include <string>

#include "foundation/helpers/DebugLog.h"

namespace game {

void CareKitBase::Reflect(engine::FieldVisitor& v) {
  v.AssetField("atlas", atlas);
  v.NestedList("toolsGroups", toolsGroups, [](engine::FieldVisitor& g, ToolsGroup& group) {
    std::vector<int32_t> raw;
    raw.reserve(group.Tools.size());
    for (Tool t : group.Tools) raw.push_back(static_cast<int32_t>(t));
    g.Field("Tools", raw);
    // A downloaded kit may name a tool this game does not have: it must never name a bundle.
    group.Tools.clear();
    // The list is rebuilt in stored order without the unknown values: 3, 16, 5 becomes cucumber,
    // brush, as 16 is one past the last tool.
    for (int32_t value : raw) {
      if (std::optional<Tool> tool = ToolFromValue(value)) {
        group.Tools.push_back(*tool);
      } else {
        DebugLog::LogError("CareKit: tool value " + std::to_string(value) + " is not a tool; skipped");
      }
    }
  });
}

void NailsCareKit::Reflect(engine::FieldVisitor& v) {
  CareKitBase::Reflect(v);
  const std::optional<size_t> count = v.BeginList("nails", nails.size());
  // Without a count the pictures stay as they were.
  if (!count) return;
  nails.resize(*count);
  for (size_t i = 0; i < nails.size(); ++i) v.AssetField(engine::FieldVisitor::ElementName(i), nails[i]);
  v.EndList();
}

}  // namespace game
