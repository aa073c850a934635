#pragma once
// The category buttons of the dress-up screen as the bus and the screen reach them.

#include "app/state/Category.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IMiddleButtonsController : public virtual IGlobalSubscriber {
 public:
  /// Shows the buttons of page `index` (slides the row out and in).
  virtual void OnSwapScreen(int index) = 0;
  /// A category button was tapped.
  virtual void OnClickSomeButton(int instanceId, Category category) = 0;
  /// The screen closes: the buttons and arrows go.
  virtual void OnMainMenuClick() = 0;
  /// The screen is left: the next tap is taken even on the same button.
  virtual void OnMoveOnOtherScreen() = 0;
  /// Makes the buttons and arrows; once per set-up.
  virtual void SetStartSettings(Category startCategory) = 0;
};
GAME_BUS_INTERFACE(IMiddleButtonsController);

/// The doll zoom as the category buttons reach it over the bus.
class IZoomController : public virtual IGlobalSubscriber {
 public:
  /// True zooms in, false zooms out (both run on without being awaited).
  virtual void OnCategoryButtonClick(bool isNeedZoom) = 0;
};
GAME_BUS_INTERFACE(IZoomController);

}  // namespace game
