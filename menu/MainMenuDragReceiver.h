#pragma once
// The main menu's drag receiver: the game's drag router takes it as the mover of a carousel drag. The
// drag's begin and end go to the swipe evaluator, its deltas straight to the layout.

#include "menu/CalculatorScrollDeviation.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/PositionSwapperX.h"

namespace game::MainMenu {

class SenderEventsDragHandler final : public ISenderEventsDragHandlerInMainMenu {
 public:
  SenderEventsDragHandler(ICalculatorScrollDeviation& calculator, IPositionSwapperX& positions)
      : _calculatorScrollDeviation(calculator), _posSwapper(positions) {}

  void OnBeginDrag(engine::Vec3 pos) override { _calculatorScrollDeviation.OnBeginningDragging({pos.x, pos.y}); }
  void OnDrag(engine::Vec3 deviation) override { _posSwapper.OnDragged(deviation); }
  void OnEndDrag(engine::Vec3 pos) override { _calculatorScrollDeviation.OnDragEnded({pos.x, pos.y}); }

 private:
  ICalculatorScrollDeviation& _calculatorScrollDeviation;
  IPositionSwapperX& _posSwapper;
};

}  // namespace game::MainMenu
