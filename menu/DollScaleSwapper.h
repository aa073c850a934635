#pragma once
// The carousel's distance scaling: dolls near the centre are drawn larger.

#include "foundation/layout/PositionsSetting.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {

struct DollScaleSwapperData {
  float NormalScale = 1;
  float MaxScale = 1;
  float ScreenWight = 1;
  explicit DollScaleSwapperData(const MainMenuSettings& layout)
      : NormalScale(layout.normalScale), MaxScale(layout.maxScale), ScreenWight(layout.screenWight) {}
};

class DollScaleSwapper final : public IDollScaleSwapper {
 public:
  explicit DollScaleSwapper(DollScaleSwapperData data) : _data(data) {}

  void OnMoveDoll(IDollInMainMenu* doll, bool isFirstStart) override;
  /// The scale at x: with t = (W − |x|) / W, NormalScale outside 0 ≤ t ≤ 1, else
  /// NormalScale + √(2t) × (MaxScale − NormalScale).
  static float ScaleAt(const DollScaleSwapperData& data, float x);

 private:
  void Apply(IDollInMainMenu& doll) const;

  DollScaleSwapperData _data;
};

}  // namespace game
