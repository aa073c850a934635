#pragma once
// The device's screen as the layout code reads it: size in pixels and density. The root sets it once
// from the device facts at start-up; until then it holds the desktop window's defaults.

#include "engine/platform/DeviceInfo.h"

namespace game {

class Screen {
 public:
  static int width() { return State().width; }
  static int height() { return State().height; }
  /// Dots per inch as the device reports them (0 when it does not tell).
  static float dpi() { return State().dpi; }
  static void Set(int width, int height, float dpi) { State() = {width, height, dpi}; }
  static void Set(const engine::DeviceInfo& device) { Set(device.screenWidth, device.screenHeight, device.screenDpi); }

 private:
  struct Values {
    int width = 1080;
    int height = 1920;
    float dpi = 0;
  };
  static Values& State() {
    static Values values;
    return values;
  }
};

}  // namespace game
