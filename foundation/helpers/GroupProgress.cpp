/*
 * Keeps weighted groups of work and shows their sum on one slider. Each change to the groups ends
 * in Refresh, which recomputes the whole bar from the stored state. A group must be added before
 * it is reported on, since a report for an unknown name is only logged and dropped.
 */
#include "foundation/helpers/GroupProgress.h"

#include <algorithm>

#include "foundation/helpers/DebugLog.h"

namespace game {

GroupProgress::GroupData* GroupProgress::Find(const std::string& groupName) {
  auto it = configGroups.find(groupName);
  if (it != configGroups.end()) return &it->second;
  DebugLog::Log("GroupProgress: group '" + groupName + "' not found.");
  return nullptr;
}

void GroupProgress::AddGroup(const std::string& groupName, float groupWeight) {
  // Adding a name again replaces its entry and so resets its progress.
  configGroups[groupName] = GroupData{groupName, groupWeight};
  Refresh();
}

void GroupProgress::SetSubgroupCount(const std::string& groupName, int count) {
  if (GroupData* group = Find(groupName)) {
    group->SubgroupTotal = count;
    Refresh();
  }
}

void GroupProgress::ReportGroupProgress(const std::string& groupName, float groupValue) {
  ReportSubGroupProgress(groupName, groupValue);
}

void GroupProgress::ReportSubGroupProgress(const std::string& groupName, float groupValue) {
  if (GroupData* group = Find(groupName)) {
    group->SubgroupLastElementValue = std::clamp(groupValue, 0.0f, 1.0f);
    Refresh();
  }
}

void GroupProgress::IncrementCompletedSubGroupProgress(const std::string& groupName) {
  if (GroupData* group = Find(groupName)) {
    ++group->SubgroupCompleted;
    Refresh();
  }
}

void GroupProgress::SetupGroups(const std::map<std::string, float>& groups) {
  configGroups.clear();
  for (const auto& [name, weight] : groups) configGroups[name] = GroupData{name, weight};
  Refresh();
}

void GroupProgress::ClearGroups() {
  configGroups.clear();
  Refresh();
}

void GroupProgress::Refresh() {
  float total = 0;
  float value = 0;
  // Weights 1 and 3, with the second group half done, give a total of 4 and a value of 1.5.
  for (const auto& [name, group] : configGroups) {
    total += group.Weight;
    value += group.Weight * group.GroupValue();
  }
  engine::Slider* bar = slider.Get();
  // Without a slider the groups still keep their progress; only the display is skipped.
  if (bar == nullptr) return;
  if (bar->maxValue() != total) bar->SetMaxValue(total);
  bar->SetValue(value);
}

}  // namespace game
