#pragma once
// A test of the whole game on a device of its own that plays the content served by the suite's
// game-server double.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scene/GameScene.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"

namespace game::e2e {

/// A fresh data folder for the running test, PREFIX-PID-TEST in the temporary folder (a parameterised
/// test's "/" becomes "-"), emptied first.
std::string FreshDeviceFolder(const std::string& prefix);
/// Removes a device folder, quietly.
void RemoveDeviceFolder(const std::string& device);

/// The suite `Suite` (whose kSuite names it, as "weekly-e2e") serves the sample content from a double of
/// its own for all its tests; each test gets a fresh device folder, removed when the test object goes
/// (after everything the test started), the scene's options on it and the suite's content, the
/// double's request log and failures emptied, and the goldens. With `privacyAge` the device holds what
/// an earlier launch's privacy pop-up stored, so the start-up goes on to the main menu.
template <class Suite, class Base = ::testing::Test>
class ServedDeviceTest : public Base {
 protected:
  static void SetUpTestSuite() { content_ = StartSuiteContent(Suite::kSuite); }
  static void TearDownTestSuite() { StopSuiteContent(content_, Suite::kSuite); }

  explicit ServedDeviceTest(std::optional<int> privacyAge) : device_(FreshDeviceFolder(Suite::kSuite)) {
    if (content_ == nullptr) return;
    options_ = content_->OptionsFor(device_);
    if (privacyAge) StoreEarlierPrivacyAnswers(options_, *privacyAge);
    content_->Server().Recorder().Clear();
    content_->Server().Failures().Clear();
  }
  ~ServedDeviceTest() override {
    if (content_ != nullptr) content_->Server().Failures().Clear();
    RemoveDeviceFolder(device_);
  }
  void SetUp() override { ASSERT_NE(content_, nullptr) << "the served content did not start"; }

  static gameserver::GameServerDouble& Server() { return content_->Server(); }

  static inline ServedContent* content_ = nullptr;
  std::string device_;
  GameSceneOptions options_;
  GoldenImages goldens_ =
      GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens");
};

}  // namespace game::e2e
