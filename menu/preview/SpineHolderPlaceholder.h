#pragma once
// One layer of a doll preview: the doll, her pet or her category animation, built as a live UI
// skeleton from a saved doll record. The preview widget builds the three layers side by side and shows
// them only when they all could be built.

#include <memory>

#include "app/state/DollData.h"
#include "engine/async/Task.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// The result of one layer's build.
enum class SpineHolderInitStatus { None = 0, EmptyData = 1, Cancel = 2, Error = 3, Successeful = 4 };

class SpineHolderPlaceholder : public EntityBehaviour {
 public:
  /// Builds this layer from the record (EmptyData when the record has nothing for it); the result stays
  /// hidden until Show.
  virtual engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) = 0;
  /// Shows what the last build made.
  virtual void Show() = 0;
  /// Cancels a build that runs and frees what the last one loaded.
  virtual void Release() = 0;

 protected:
  SpineHolderPlaceholder() = default;
  SpineHolderPlaceholder(const SpineHolderPlaceholder& other) : EntityBehaviour(other) {}
};

}  // namespace game
