#pragma once
// The common fixture of the loader tests: a frame driver, a temporary device folder, the bundle cache
// wired to a scripted downloader, and small bundles built in memory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/bundles/AssetLoaderHelper.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/platform/Files.h"
#include "foundation/platform/LocalPathStorage.h"
#include "foundation/platform/UrlCacheFiles.h"
#include "tests/content/FakeContentWeb.h"
#include "tools/packer/BundleBuilder.h"

namespace game::contenttest {

/// A bundle named `name` holding one text asset per given name.
inline std::vector<uint8_t> TextBundle(const std::string& name, const std::vector<std::string>& assets) {
  engine::BundleBuilder builder(name);
  for (const auto& asset : assets) EXPECT_TRUE(builder.AddText(asset, "text of " + asset));
  std::string error;
  auto bytes = builder.Build(&error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<uint8_t>{});
}

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("content-test-" + std::to_string(::getpid()) + "-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "streaming");
    engine::AppPaths paths = engine::AppPaths::FromDataRoot(root_.string(), (root_ / "streaming").string());
    LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, kBase);
    UrlCacheFiles::Init(paths.persistentData, paths.temporaryCache);
    cache_ = std::make_unique<engine::BundleDownloadCache>((root_ / "bundles").string());
    AssetLoaderHelper::ResetForTests();
    AssetLoaderSettings settings;
    settings.web = &web_;
    settings.downloadCache = cache_.get();
    AssetLoaderHelper::Configure(settings);
  }
  void TearDown() override {
    AssetLoaderHelper::ResetForTests();
    AssetLoaderHelper::Configure({});
    std::filesystem::remove_all(root_);
  }

  /// Writes a built-in bundle file into the streaming folder; returns its path.
  std::string WriteBuiltIn(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    const std::string path = (root_ / "streaming" / fileName).string();
    EXPECT_TRUE(engine::Files::WriteAllBytes(path, bytes));
    return path;
  }

  /// Steps frames until the task is done (at most `frames`).
  template <class T>
  void Finish(const engine::Task<T>& task, int frames = 600) {
    driver_.StepUntil([&] { return task.IsCompleted(); }, frames);
    ASSERT_TRUE(task.IsCompleted());
  }

  static constexpr const char* kBase = "http://content.test/bundles";
  engine::testing::FrameDriver driver_;
  FakeContentWeb web_;
  std::unique_ptr<engine::BundleDownloadCache> cache_;
  std::filesystem::path root_;
};

}  // namespace game::contenttest
