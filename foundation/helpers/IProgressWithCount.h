#pragma once
// A progress sink that is also told how many steps to expect: the loading-progress pop-up is one, and
// the background loader reports into it.

#include <optional>

namespace game {

class IProgressWithCount {
 public:
  virtual ~IProgressWithCount() = default;
  /// The number of steps expected (none: each report is the whole progress); restarts the count.
  virtual void SetCount(std::optional<int> count) = 0;
  virtual void Report(float value) = 0;
};

}  // namespace game
