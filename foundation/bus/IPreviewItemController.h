#pragma once
// The dress-up item panel as the bus reaches it: the category buttons choose its category, its frames
// report taps, and the reward help pop-up ends a try-on. The dress-up screen holds the panel itself and
// calls the rest of it directly.

#include <cstdint>

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

enum class Category : int32_t;

/// The item panel of the dress-up screen.
class IPreviewItemController : public virtual IGlobalSubscriber {
 public:
  /// Shows the strip of this category.
  virtual void OnChooseCategory(Category category) = 0;
  /// Takes the last locked item the player tried on off the doll again (its help pop-up was closed).
  virtual void OnRemoveLastItemPreview() = 0;
  /// A frame of the strip was tapped.
  virtual void OnClickPreviewFrame(int id) = 0;
};
GAME_BUS_INTERFACE(IPreviewItemController);

}  // namespace game
