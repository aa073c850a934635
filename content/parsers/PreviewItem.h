#pragma once
// One selectable item of the dress-up item panel, as the preview atlas gives it.

#include <memory>

#include "app/state/Category.h"
#include "foundation/helpers/QuickSort.h"

namespace engine {
class Sprite;
}

namespace game {

class PreviewItem : public IItemHaveID {
 public:
  PreviewItem(int id, Category category, std::shared_ptr<engine::Sprite> sprite, bool isRemovable)
      : Category(category), Sprite(std::move(sprite)), IsRemovable(isRemovable), id_(id) {}

  int ID() const override { return id_; }
  game::Category Category = game::Category::None;
  std::shared_ptr<engine::Sprite> Sprite;
  /// Tapping the worn item again takes it off.
  bool IsRemovable = true;
  /// A contest reward item; the parser leaves it false.
  bool IsContest = false;

 private:
  int id_ = 0;
};

}  // namespace game
