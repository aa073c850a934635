#pragma once
// The sample pets and category animations, made by the content generator and opened from memory, behind
// the catalogues' bundle sources; a frame driver runs their awaited chains.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/bundles/AssetLoaderHelper.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/FrameWait.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "tools/contentgen/BundleContent.h"
#include "tools/contentgen/ExtraContent.h"

namespace game::paneltest {

class PanelContentFixture : public ::testing::Test {
 protected:
  PanelContentFixture() {
    EventBus::ResetForTests();
    // The scene's own stages run in the frames the driver steps.
    driver_.GetHooks().update = [this] {
      scene_.RunStarts();
      scene_.RunUpdate();
    };
    driver_.GetHooks().render = [this] { scene_.ProcessDestroyQueue(); };
    contentgen::RegisterTemplateComponents(components_);
    for (auto& b : contentgen::MakePets(1)) bundles_[b.Name()] = b.Bytes();
    for (auto& b : contentgen::MakeCategoryAnimations()) bundles_[b.Name()] = b.Bytes();
  }
  ~PanelContentFixture() override { EventBus::ResetForTests(); }

  /// A source that opens the named bundle from memory after `delayFrames` frames; null when it is not
  /// there (or was taken away). Every name asked for is counted.
  auto Source(int delayFrames = 0) {
    return [this, delayFrames](std::string name, ProgressReport progress) -> engine::Task<AssetLoaderHelper::BundlePtr> {
      ++asked_[name];
      if (delayFrames > 0) co_await engine::DelayFrame(delayFrames);
      if (progress) progress(1.0f);
      auto it = bundles_.find(name);
      if (it == bundles_.end()) co_return nullptr;
      auto loaded = engine::AssetBundle::LoadFromMemory(it->second, {&scene_, &components_, nullptr});
      EXPECT_TRUE(loaded) << loaded.error;
      co_return loaded.bundle;
    };
  }

  template <class T>
  void Finish(const engine::Task<T>& task, int frames = 600) {
    driver_.StepUntil([&] { return task.IsCompleted(); }, frames);
    ASSERT_TRUE(task.IsCompleted());
  }

  engine::testing::FrameDriver driver_;
  engine::Scene scene_;
  engine::ComponentRegistry components_;
  std::map<std::string, std::vector<uint8_t>> bundles_;
  std::map<std::string, int> asked_;
};

}  // namespace game::paneltest
