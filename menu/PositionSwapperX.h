#pragma once
// The carousel's x layout: dolls placed at a fixed spacing d, moved together by drags and glide steps,
// and the doll nearest the centre reported as the new front doll.

#include <optional>

#include "foundation/layout/PositionsSetting.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/CreatedDollsList.h"

namespace game {

struct PositionSwapperXData {
  /// The spacing d, copied from the layout.
  float DistanceBetween = 0;
  explicit PositionSwapperXData(const MainMenuSettings& layout) : DistanceBetween(layout.distanceBetweenDollsX) {}
};

class PositionSwapperX final : public IPositionSwapperX {
 public:
  PositionSwapperX(PositionSwapperXData data, CreatedDollsList& dolls) : _data(data), _dollsList(dolls) {}

  /// Places the doll one spacing right of the previous one; the first stands at −d.
  void OnDollCreated(IDollInMainMenu* doll) override;
  /// Moves every doll by delta.x and reports the doll nearest the centre with the side of travel.
  void OnDragged(engine::Vec3 delta) override;
  /// Lines the given dolls up one spacing beyond startDoll (left for LeftSide, right otherwise).
  void RecalculatePos(const DollsRing& dolls, SidesEnum side, IDollInMainMenu* startDoll) override;
  /// Shifts every doll so the doll at that list index stands at x = 0.
  void ShiftUpToInitialDoll(int index) override;

 private:
  PositionSwapperXData _data;
  CreatedDollsList& _dollsList;
  std::optional<float> _nextPos;
};

}  // namespace game
