#pragma once
// Shared set-up of the networking tests: a frame driver that pumps the scripted transport each frame,
// a temporary storage folder, and a loader configured to use both.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "net/APIWrapper.h"
#include "net/WebAssetLoader.h"

namespace game::testing {

inline std::string MakeTempRoot(const char* tag) {
  static std::atomic<int> counter{0};
  auto root = std::filesystem::temp_directory_path() /
              ("dollsalon-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root.string();
}

inline std::vector<std::uint8_t> SmallPng() { return engine::Texture::Create(2, 2, {255, 0, 0, 255})->EncodeToPNG(); }

inline std::string BytesText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class NetTest : public ::testing::Test {
 protected:
  NetTest() : root_(MakeTempRoot("net")) {
    driver_.GetHooks().update = [this] { fake_.Pump(); };
    WebAssetLoader::ResetForTests();
    WebAssetLoader::Configure({&fake_, root_ + "/cache"});
    APIWrapper::ResetForTests();
    APIWrapper::Configure({&fake_, "http://api.test", "com.test.salon", "1.2.3"});
  }
  ~NetTest() override {
    WebAssetLoader::ResetForTests();
    WebAssetLoader::Configure({});
    APIWrapper::Configure({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  /// Steps frames until the task has finished (at most maxFrames); true when it did.
  template <class T>
  bool Finish(const engine::Task<T>& task, int maxFrames = 200) {
    return driver_.StepUntil([&] { return task.IsCompleted(); }, maxFrames);
  }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  std::string root_;
  engine::testing::FrameDriver driver_;
  engine::FakeHttpTransport fake_;
};

}  // namespace game::testing
