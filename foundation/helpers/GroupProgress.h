#pragma once
// One progress bar fed by several named groups of work, each filling its weight's share of the bar;
// a group of n subgroups advances 1/n per finished subgroup plus the reported part of the current one.

#include <map>
#include <string>

#include "engine/ui/Slider.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class IGroupProgress {
 public:
  virtual ~IGroupProgress() = default;
  virtual void AddGroup(const std::string& groupName, float groupWeight) = 0;
  virtual void SetSubgroupCount(const std::string& groupName, int count) = 0;
  virtual void ReportGroupProgress(const std::string& groupName, float groupValue) = 0;
  virtual void IncrementCompletedSubGroupProgress(const std::string& groupName) = 0;
};

class GroupProgress : public engine::ComponentT<GroupProgress, EntityBehaviour>, public IGroupProgress {
 public:
  struct GroupData {
    std::string Name;
    float Weight = 0;
    int SubgroupTotal = 1;
    int SubgroupCompleted = 0;
    /// Progress of the subgroup in work, 0 to 1.
    float SubgroupLastElementValue = 0;
    float GroupValue() const {
      if (SubgroupTotal <= 0) return 1;
      return (SubgroupLastElementValue + static_cast<float>(SubgroupCompleted)) / static_cast<float>(SubgroupTotal);
    }
  };

  GroupProgress() = default;
  GroupProgress(const GroupProgress& other)
      : engine::ComponentT<GroupProgress, EntityBehaviour>(other), IGroupProgress(other), slider(other.slider) {}

  engine::Ref<engine::Slider> slider;

  void AddGroup(const std::string& groupName, float groupWeight) override;
  void SetSubgroupCount(const std::string& groupName, int count) override;
  void ReportGroupProgress(const std::string& groupName, float groupValue) override;
  void ReportSubGroupProgress(const std::string& groupName, float groupValue);
  void IncrementCompletedSubGroupProgress(const std::string& groupName) override;
  void SetupGroups(const std::map<std::string, float>& groups);
  void ClearGroups();
  const std::map<std::string, GroupData>& Groups() const { return configGroups; }
  void Reflect(engine::FieldVisitor& v) override { v.Reference("slider", slider); }

 private:
  GroupData* Find(const std::string& groupName);
  void Refresh();

  std::map<std::string, GroupData> configGroups;
};

}  // namespace game
