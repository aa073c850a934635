#pragma once
// The dress-up doll as the other dress-up parts reach it over the bus: the zoom widens her tap area, the
// screen puts items on and off and recolours them.

#include <memory>

#include "app/state/Category.h"
#include "content/parsers/SkeletonSlotData.h"
#include "engine/core/Math.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IDollDressUp : public virtual IGlobalSubscriber {
 public:
  /// Puts item `id` of `category` on, taking off what conflicts with it.
  virtual void SetItem(int id, Category category) = 0;
  /// Takes item `id` of `category` off.
  virtual void RemoveItem(int id, Category category) = 0;
  /// Recolours colour part `colorIndex` (from 1) of the worn item of `category`; nothing when none is worn.
  virtual void ChangeActiveItemColor(Category category, int colorIndex, const engine::Color& color) = 0;
  /// The worn item of `category`, or null.
  virtual std::shared_ptr<SkeletonSlotData> GetActiveItem(Category category) = 0;
  /// Widens the tap area while the screen is zoomed in on her.
  virtual void OnZoomDoll() = 0;
  /// Back to the tap area she was made with.
  virtual void OnZoomOutDoll() = 0;
};
GAME_BUS_INTERFACE(IDollDressUp);

}  // namespace game
