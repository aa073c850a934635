#pragma once
// The progress controller as its listeners and views read it.

#include "progression/ProgressStatusConfig.h"

namespace game {

class IProgressController {
 public:
  virtual ~IProgressController() = default;
  /// The total the listeners were last told about.
  virtual int PreviousProgress() const = 0;
  /// The stored star total.
  virtual int CurrentProgress() const = 0;
  /// The status of the total; null only without a status table.
  virtual const ::game::ProgressStatus* ProgressStatus() const = 0;
  /// The status after it; the same status at the last one.
  virtual const ::game::ProgressStatus* NextProgressStatus() const = 0;
  /// The latest award changed the status.
  virtual bool IsLastChangedProgressLedChangedStatus() const = 0;
};

}  // namespace game
