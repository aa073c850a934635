#pragma once
// Where UI buttons with an analytics id report their clicks: the game's event tracker, which the
// application root makes at start-up and hands over here.

#include <memory>
#include <string>

namespace game {

class IButtonClickTracker {
 public:
  virtual ~IButtonClickTracker() = default;
  /// Sends "button_click" with the parameter "button_id".
  virtual void SendButtonClick(const std::string& buttonId) = 0;
};

/// The tracker buttons report to; none until the root sets it, and then clicks go unreported.
class ButtonClickTracking {
 public:
  static void SetTracker(std::weak_ptr<IButtonClickTracker> tracker) { Slot() = std::move(tracker); }
  static std::shared_ptr<IButtonClickTracker> Tracker() { return Slot().lock(); }

 private:
  static std::weak_ptr<IButtonClickTracker>& Slot() {
    static std::weak_ptr<IButtonClickTracker> tracker;
    return tracker;
  }
};

}  // namespace game
