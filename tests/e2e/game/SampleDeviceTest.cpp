/*
 * Ties a data folder's life to a test object: the constructor empties the folder and then fills in
 * the options that point to it, and the destructor deletes it.
 */
#include "tests/e2e/game/SampleDeviceTest.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/AppPaths.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {

namespace fs = std::filesystem;

std::string FreshDeviceFolder(const std::string& prefix) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '-');
  const std::string device =
      (fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + test)).string();
  // This overload throws when something can't be removed, so no test starts on leftovers.
  fs::remove_all(device);
  return device;
}

void RemoveDeviceFolder(const std::string& device) {
  std::error_code ignored;
  // Called from destructors, where an exception would end the process, so errors are swallowed.
  fs::remove_all(device, ignored);
}

SampleDeviceTest::SampleDeviceTest(const std::string& prefix, bool answeredPrivacy)
    : device_(FreshDeviceFolder(prefix)) {
  options_.paths = engine::AppPaths::FromDataRoot(device_);
  options_.sampleContentDir = DOLLSALON_SAMPLE_CONTENT;
  if (answeredPrivacy) StoreEarlierPrivacyAnswers(options_, 15);
}

SampleDeviceTest::~SampleDeviceTest() { RemoveDeviceFolder(device_); }

}  // namespace game::e2e
