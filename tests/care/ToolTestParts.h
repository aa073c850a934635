#pragma once
// Test tools: an active tool that records its fights and an icon with a chosen target.

#include <vector>

#include "care/ToolsBase.h"
#include "engine/core/Scene.h"

namespace game::testing {

class RecordingTool final : public engine::ComponentT<RecordingTool, ToolsActive> {
 public:
  void FightAgainst(engine::Vec2 againstPos) override { fights.push_back(againstPos); }
  std::optional<engine::Bounds> HitBounds() const override { return beam; }
  std::vector<engine::Vec2> fights;
  std::optional<engine::Bounds> beam;
};

class TestIcon final : public engine::ComponentT<TestIcon, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return target; }
  void OnEndDrag() override { ++backOnTable; }
  BadType target = BadType::Acne;
  int backOnTable = 0;
};

/// An icon with its return point and its tool under that point, as the table makes them.
template <class Tool = RecordingTool, class Icon = TestIcon>
struct ToolPair {
  Icon* icon = nullptr;
  Tool* tool = nullptr;
  engine::GameObject* point = nullptr;

  static ToolPair Make(engine::Scene& scene, engine::Vec3 at) {
    ToolPair p;
    engine::GameObject& slot = scene.CreateGameObject("slot");
    slot.transform().SetPosition(at);
    p.point = &scene.CreateGameObject("point", &slot.transform());
    engine::GameObject& toolObject = scene.CreateGameObject("tool", &p.point->transform());
    toolObject.SetActive(false);
    p.tool = &toolObject.template AddComponent<Tool>();
    toolObject.SetActive(true);
    p.icon = &scene.CreateGameObject("icon", &slot.transform()).template AddComponent<Icon>();
    p.icon->ToolActive = p.tool;
    p.icon->PointToReturn = p.point;
    return p;
  }
};

}  // namespace game::testing
