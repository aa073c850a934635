#pragma once
// A test of the whole game on a device of its own that plays the built-in sample content, without a
// game server.

#include <gtest/gtest.h>

#include <string>

#include "scene/GameScene.h"

namespace game::e2e {

/// Each test gets a fresh data folder named after it (PREFIX-PID-TEST in the temporary folder), removed
/// when it ends, and the scene's options on that folder and the sample content.
class SampleDeviceTest : public ::testing::Test {
 protected:
  /// With `answeredPrivacy` the device holds what an earlier launch's privacy pop-up stored (age 15),
  /// so the start-up goes on to the main menu.
  explicit SampleDeviceTest(const std::string& prefix, bool answeredPrivacy = true);
  ~SampleDeviceTest() override;

  std::string device_;
  GameSceneOptions options_;
};

}  // namespace game::e2e
