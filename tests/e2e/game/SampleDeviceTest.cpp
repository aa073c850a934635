#include "tests/e2e/game/SampleDeviceTest.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/AppPaths.h"
#include "tests/e2e/game/GameLaunch.h"

namespace game::e2e {

namespace fs = std::filesystem;

SampleDeviceTest::SampleDeviceTest(const std::string& prefix, bool answeredPrivacy)
    : device_((fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string()) {
  fs::remove_all(device_);
  options_.paths = engine::AppPaths::FromDataRoot(device_);
  options_.sampleContentDir = DOLLSALON_SAMPLE_CONTENT;
  if (answeredPrivacy) StoreEarlierPrivacyAnswers(options_, 15);
}

SampleDeviceTest::~SampleDeviceTest() {
  std::error_code ignored;
  fs::remove_all(device_, ignored);
}

}  // namespace game::e2e
