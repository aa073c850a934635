#pragma once
// The sample content the tests read: generated once for the whole test binary (ctest runs the binary
// as one test), with its bundle files opened the way the game opens them.

#include <gtest/gtest.h>

#include "tools/contentgen/BundleContent.h"

#include <map>
#include <memory>
#include <regex>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Scene.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menu/DollInMainMenu.h"
#include "menu/PointerClickHandler.h"
#include "tools/contentgen/BundleContent.h"

namespace contentgen_test {

using engine::AssetBundle;
using engine::AssetType;
using engine::Files;
using engine::Json;

/// A folder of this process under the system's temporary folder.
std::string TempDir(const std::string& leaf);
/// Generates the content for `seed` into TempDir(leaf) (a failure is a test failure) and returns it.
std::string Generate(const std::string& leaf, unsigned long long seed);
inline std::string BundleFile(const std::string& name) { return name + std::string(engine::kBundleExtension); }

/// The seed-7 content.
class GeneratedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new std::string(Generate("a", 7));
    world_ = new World;
  }
  static void TearDownTestSuite() {
    delete world_;
    (void)Files::DeleteDirectory(*root_);
    delete root_;
  }

  static Json Read(const std::string& relative) {
    std::string error;
    auto text = Files::ReadAllText(Files::Combine(*root_, relative), &error);
    EXPECT_TRUE(text) << relative << ": " << error;
    if (!text) return Json();
    auto json = engine::ParseJson(*text, &error);
    EXPECT_TRUE(json) << relative << ": " << error;
    return json ? *json : Json();
  }
  static std::string BundlePath(const std::string& folder, const std::string& name) {
    return Files::Combine(Files::Combine(*root_, folder), BundleFile(name));
  }
  /// The bundle file `name` in `folder`, opened as the game opens it, with every asset it lists taken
  /// once; null (and a failure) when it does not open.
  static std::shared_ptr<AssetBundle> Open(const std::string& folder, const std::string& name) {
    const std::string path = BundlePath(folder, name);
    auto& cached = world_->bundles[path];
    if (cached) return cached;
    AssetBundle::LoadResult loaded = AssetBundle::LoadFromFile(path, world_->Context());
    EXPECT_TRUE(loaded) << loaded.error;
    if (!loaded) return nullptr;
    EXPECT_EQ(loaded.bundle->Name(), name);
    for (const auto& asset : loaded.bundle->GetAllAssetNames()) {
      std::string why;
      auto type = loaded.bundle->TypeOf(asset);
      EXPECT_TRUE(type.has_value()) << asset;
      if (type) {
        EXPECT_TRUE(loaded.bundle->LoadAny(asset, *type, nullptr, &why).has_value()) << name << " " << asset << ": " << why;
      }
    }
    cached = loaded.bundle;
    return cached;
  }
  static Json Settings(const std::string& folder, const std::string& bundle, const std::string& asset) {
    auto b = Open(folder, bundle);
    if (!b) return Json();
    std::string why;
    auto settings = b->TryLoadAsset<engine::SettingsAsset>(asset, &why);
    EXPECT_TRUE(settings) << why;
    return settings ? settings->json : Json();
  }
  static engine::GameObject* Template(const std::string& folder, const std::string& bundle, const std::string& asset) {
    auto b = Open(folder, bundle);
    if (!b) return nullptr;
    std::string why;
    engine::Ref<engine::GameObject> root = b->TryLoadAsset<engine::GameObject>(asset, &why);
    EXPECT_TRUE(root) << why;
    return root ? root.Get() : nullptr;
  }
  /// The game's own components of a template, from its "<template>.components" record.
  static Json GameComponents(const std::string& folder, const std::string& bundle, const std::string& templateName) {
    Json record = Settings(folder, bundle, templateName + ".components");
    EXPECT_EQ(record.value("template", ""), templateName);
    return record["components"];
  }
  static Json GameComponent(const std::string& folder, const std::string& bundle, const std::string& templateName,
                            const std::string& type) {
    for (const auto& c : GameComponents(folder, bundle, templateName))
      if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << templateName << " has no " << type;
    return Json();
  }
  /// Instantiates the template as a screen does: its skeleton must build from the bundle's data and atlas.
  static bool LiveSkeletonPoses(const engine::GameObject& tmpl) {
    engine::GameObject& live = world_->scene.Instantiate(tmpl);
    auto* skeleton = live.GetComponent<engine::SkeletonAnimation>();
    const bool valid = skeleton != nullptr && skeleton->IsValid() && skeleton->GetBounds().has_value();
    world_->scene.DestroyImmediate(live);
    return valid;
  }
  static bool HasAsset(const std::string& folder, const std::string& bundle, const std::string& asset) {
    auto b = Open(folder, bundle);
    return b && b->Contains(asset);
  }
  /// A descriptor of a config: a name, no address (the game fills it) and as version the hash of the
  /// bundle file it names.
  static void ExpectDescriptor(const Json& d, const std::string& folder) {
    EXPECT_TRUE(d.contains("url") && d.contains("path") && d.contains("name") && d.contains("hash128")) << d.dump();
    EXPECT_TRUE(std::regex_match(d.value("hash128", ""), std::regex("[0-9a-f]{32}"))) << d.dump();
    auto bytes = Files::ReadAllBytes(BundlePath(folder, d.value("name", "")));
    ASSERT_TRUE(bytes) << d.dump();
    EXPECT_EQ(d.value("hash128", ""), engine::Crypto::Md5Hex(*bytes)) << d.dump();
  }

  /// What bundles are opened with: a scene for their templates and the component types the game
  /// registers (the generator's own list).
  struct World {
    World() {
      contentgen::RegisterTemplateComponents(components);
    }
    engine::AssetContext Context() { return {&scene, &components, nullptr}; }
    engine::Scene scene;
    engine::ComponentRegistry components;
    std::map<std::string, std::shared_ptr<AssetBundle>> bundles;
  };

  static std::string* root_;
  static World* world_;
};

}  // namespace contentgen_test
