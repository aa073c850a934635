/*
 * Runs the loaders for built-in bundles, doll pictures and additional items against a fake web and
 * freshly built bundles. Helpers turn sprites, atlases and templates into bundle bytes, which a
 * test writes to the built-in folder or serves at a web address before it loads them. Result
 * drives a task to its end and hands back its value, and the recorded requests then show which
 * source was used. Loads that should fail go through Finish, with GetResult called separately to
 * receive the exception.
 */
#include <gtest/gtest.h>

#include "app/saves/DollPreviewService.h"
#include "content/configs/AbstractTextLoader.h"
#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DefaultAssetLoader.h"
#include "content/loaders/DollImagePreviewLoader.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

constexpr const char* kHash = "0123456789abcdef0123456789abcdef";

// The shade goes into the red channel, so a test can tell from one pixel which bundle a sprite
// came from.
std::shared_ptr<engine::Texture> Page(std::uint8_t shade) { return engine::Texture::Create(8, 8, {shade, 40, 90, 255}); }

class BuiltInAndPreviewLoadersTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    engine::RegisterEngineComponents(components_);
    // Starts from the settings the base fixture left and replaces just the asset context, which
    // points at this fixture's scene and component registry.
    AssetLoaderSettings settings = AssetLoaderHelper::Settings();
    settings.assetContext = {&scene_, &components_, nullptr};
    AssetLoaderHelper::Configure(settings);
    AbstractTextLoader::SetWeb(&web_);
  }
  // The web is set through a static call with the address of a fixture member, so it is cleared
  // here, before the fixture goes away.
  void TearDown() override {
    AbstractTextLoader::SetWeb(nullptr);
    ContentFixture::TearDown();
  }

  /// A bundle holding one atlas of two sprites.
  std::vector<uint8_t> AtlasBundle(const std::string& bundle, const std::string& atlasName) {
    engine::SpriteAtlas atlas(atlasName);
    atlas.Add(engine::Sprite::Create(Page(10), {0, 0, 4, 4}, {0.5f, 0.5f}, 100, "first"));
    atlas.Add(engine::Sprite::Create(Page(10), {4, 0, 4, 4}, {0.5f, 0.5f}, 100, "second"));
    engine::BundleBuilder builder(bundle);
    // Fatal ASSERT macros need a void function, so a failure here is recorded and the helper goes
    // on; a failed build gives empty bytes.
    EXPECT_TRUE(builder.AddAtlas(atlasName, atlas));
    return builder.Build().value_or(std::vector<uint8_t>{});
  }
  /// A bundle holding one template named `asset`, with a particle system when asked.
  std::vector<uint8_t> TemplateBundle(const std::string& bundle, const std::string& asset, bool particles) {
    // The root lives in a throwaway scene that ends with this call; what remains is its form in
    // the bundle.
    engine::Scene scratch;
    engine::GameObject& root = scratch.CreateGameObject(asset);
    if (particles) root.AddComponent<engine::ParticleSystem>();
    engine::BundleBuilder builder(bundle);
    EXPECT_TRUE(builder.AddTemplate(asset, root, components_));
    return builder.Build().value_or(std::vector<uint8_t>{});
  }
  std::vector<uint8_t> SpriteBundle(const std::string& name, std::uint8_t shade) {
    engine::BundleBuilder builder(name);
    EXPECT_TRUE(builder.AddSprite(name, *engine::Sprite::Create(Page(shade), {}, {0.5f, 0.5f}, 100, name)));
    return builder.Build().value_or(std::vector<uint8_t>{});
  }
  template <class T>
  T Result(engine::Task<T> task) {
    // The task has to be finished before GetResult; a task that failed throws there, inside the
    // calling test.
    Finish(task);
    return task.GetResult();
  }

  engine::Scene scene_;
  engine::ComponentRegistry components_;
};

TEST_F(BuiltInAndPreviewLoadersTest, TheBuiltInBundlesGiveTheirAtlasesShineAndToolSlots) {
  WriteBuiltIn("category.dsb", AtlasBundle("category", "categorySpriteAtlas"));
  WriteBuiltIn("skinningcaredoll.dsb", AtlasBundle("skinningcaredoll", "skinningCareDoll"));
  WriteBuiltIn("shineskinningcaredoll.dsb", TemplateBundle("shineskinningcaredoll", "shineSkinningCareDoll", true));
  WriteBuiltIn("brushslot.dsb", TemplateBundle("brushslot", "brushSlot", false));
  DefaultAssetLoader loader;

  auto category = Result(loader.GetDefaultSpriteAtlasItemCategory());
  ASSERT_TRUE(category);
  EXPECT_EQ(category->Count(), 2u);
  EXPECT_TRUE(category->GetSprite("second"));
  auto care = Result(loader.GetDefaultTexturesForSkinningCareDoll());
  ASSERT_TRUE(care);
  EXPECT_EQ(care->Name(), "skinningCareDoll");
  engine::ParticleSystem* shine = Result(loader.GetDollShineParticle());
  ASSERT_NE(shine, nullptr);
  EXPECT_EQ(shine->gameObject().name(), "shineSkinningCareDoll");
  // The tool name brush leads to the bundle brushslot and the asset brushSlot.
  auto slot = Result(loader.LoadToolsSlot("brush"));
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->name(), "brushSlot");
  EXPECT_TRUE(web_.Requests().empty()) << "built-in bundles are never downloaded";

  // A tool without its bundle, and a bundle without the asset, reach the caller.
  auto missing = loader.LoadToolsSlot("sponge");
  // No bundle was written for sponge. Result is not used here, since its exception would escape
  // the check below.
  Finish(missing);
  EXPECT_THROW(missing.GetResult(), std::invalid_argument);
  // The bundle now exists but holds another asset. That this fails although the shine loaded
  // earlier shows that the second call reads the file again.
  WriteBuiltIn("shineskinningcaredoll.dsb", TemplateBundle("shineskinningcaredoll", "other", true));
  auto wrong = loader.GetDollShineParticle();
  Finish(wrong);
  try {
    wrong.GetResult();
    ADD_FAILURE() << "a bundle without the shine is an error";
  } catch (const MissingReferenceError& e) {
    EXPECT_STREQ(e.what(), "particle/shineskinningcaredoll [shineSkinningCareDoll]");
  }
}

TEST_F(BuiltInAndPreviewLoadersTest, ADollPictureBringsItsTextEntriesAndIsKeptInTheContestPictureFolder) {
  const auto png = engine::Texture::Create(6, 4, {200, 120, 180, 255})->EncodeToPNG();
  // The JSON text is stored with the PNG under the key doll; the loader must give back both the
  // picture and this entry.
  const auto tagged = Saves::Preview::DollPreviewService::AddDataToPreview(png, "doll", "{\"dollName\":\"mila\"}");
  web_.Serve("http://pics.test/contest/42/mila.png", tagged);
  DollImagePreviewLoader loader;

  Data::DollPreviewWithTextData preview = Result(loader.LoadDollImage("http://pics.test/contest/42/mila.png"));
  ASSERT_TRUE(preview.Texture);
  EXPECT_EQ(preview.Texture->Width(), 6);
  EXPECT_TRUE(preview.IsTextureNeedDestroy);
  EXPECT_EQ(preview.Data, (std::map<std::string, std::string>{{"doll", "{\"dollName\":\"mila\"}"}}));
  ASSERT_EQ(web_.Details().size(), 1u);
  // A copy, so the requests made further down cannot change what is checked here.
  const ContentWebRequest sent = web_.Details().front();
  EXPECT_TRUE(sent.asTexture);
  EXPECT_EQ(sent.caching, ContentCaching::LocalFirst);
  EXPECT_EQ(sent.timeoutSeconds, DollImagePreviewLoader::kTimeoutSeconds);
  EXPECT_EQ(sent.cachePath, LocalPathStorage::GetContestImageCacheLocationFromUrl("http://pics.test/contest/42/mila.png"));
  EXPECT_NE(sent.cachePath.find("contestImages"), std::string::npos);
  EXPECT_TRUE(sent.cachePath.ends_with(".png"));

  auto gone = loader.LoadDollImage("http://pics.test/contest/42/gone.png");
  Finish(gone);
  try {
    gone.GetResult();
    ADD_FAILURE() << "a missing picture is an error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to load texture: HTTP/1.1 404 Not Found");
  }
  // This request succeeds, but its bytes are no picture, so the failure comes from decoding and
  // not from the web.
  web_.Serve("http://pics.test/contest/42/text.png", std::string("not a picture"));
  auto text = loader.LoadDollImage("http://pics.test/contest/42/text.png");
  Finish(text);
  EXPECT_THROW(text.GetResult(), std::runtime_error);
}

class FixedItemsList : public IAdditionalItemsListLoader {
 public:
  // Inside the class the method's name hides the type of the same name, so the type is written
  // with game::.
  std::optional<game::AdditionalItemsConfig>& AdditionalItemsConfig() override { return config; }
  std::optional<game::AdditionalItemsConfig> config;
};

class CountingProgress : public IProgressWithCount {
 public:
  // An unknown count is stored as -1, the same as before a call, so a 3 later proves that a real
  // count was given.
  void SetCount(std::optional<int> n) override { count = n.value_or(-1); }
  void Report(float fraction) override { reports.push_back(fraction); }
  int count = -1;
  std::vector<float> reports;
};

// The loader needs a group progress to be built; this one drops what it is told, because the test
// using it does not check it.
class NullGroupProgress : public IGroupProgress {
 public:
  void AddGroup(const std::string&, float) override {}
  void SetSubgroupCount(const std::string&, int) override {}
  void ReportGroupProgress(const std::string&, float) override {}
  void IncrementCompletedSubGroupProgress(const std::string&) override {}
};

AdditionalBundlesDoll ListedGroup(const std::string& folder, const std::vector<std::string>& names) {
  AdditionalBundlesDoll group;
  group.folderName = folder;
  std::vector<BundleInfo> infos;
  for (const auto& name : names) {
    BundleInfo info;
    info.name = name;
    // The text and the parsed value are both set by hand, because this list does not pass through
    // the JSON reading that fills the value from the text. The url stays empty until FillUrls.
    info.hash128 = kHash;
    info.Hash128 = engine::Hash128::Parse(kHash).value();
    infos.push_back(info);
  }
  group.bundlesInfo = infos;
  return group;
}

TEST_F(BuiltInAndPreviewLoadersTest, AdditionalItemsComeFromTheServerWhenListedElseFromTheBuiltInFolder) {
  FixedItemsList list;
  list.config = AdditionalItemsConfig();
  list.config->additionalTextures = ListedGroup("textures", {"beach", "cat_hats"});
  list.config->additionalParticles = ListedGroup("particle", {"sparkle"});
  list.config->pets = ListedGroup("pets", {"pet_001"});
  NullGroupProgress groups;
  AdditionalItemsAssetLoader loader(list, groups, kBase);
  // Has to run after the list is filled and before a load: base address, folder and name are
  // joined, for example into kBase/textures/beach.dsb.
  loader.FillUrls();
  web_.Serve(std::string(kBase) + "/textures/beach.dsb", SpriteBundle("beach", 30));
  web_.Serve(std::string(kBase) + "/textures/cat_hats.dsb", AtlasBundle("cat_hats", "cat_hats"));
  web_.Serve(std::string(kBase) + "/particle/sparkle.dsb", TemplateBundle("sparkle", "sparkle", true));
  web_.Serve(std::string(kBase) + "/pets/pet_001.dsb", contenttest::TextBundle("pet_001", {"PetColor"}));
  // garden is in no listed group, and its shade of 60 tells it from beach with 30.
  WriteBuiltIn("garden.dsb", SpriteBundle("garden", 60));

  auto beach = Result(loader.LoadBackgroundDoll("beach", {}));
  ASSERT_TRUE(beach);
  EXPECT_EQ(beach->GetTexture()->GetPixel32(1, 1).r, 30);
  auto garden = Result(loader.LoadBackgroundDoll("garden", {}));
  ASSERT_TRUE(garden) << "an unlisted background is the built-in one";
  EXPECT_EQ(garden->GetTexture()->GetPixel32(1, 1).r, 60);
  // The web was not even asked for garden, so the choice rests on the list and not on a failed
  // download.
  EXPECT_EQ(web_.CountOf(std::string(kBase) + "/textures/garden.dsb"), 0u);

  auto atlas = Result(loader.GetAdditionalCategories("cat_hats"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Count(), 2u);
  engine::ParticleSystem* sparkle = Result(loader.GetParticle("sparkle", {}));
  ASSERT_NE(sparkle, nullptr);
  auto pet = Result(loader.GetPetAssetBundle("pet_001", {}));
  ASSERT_TRUE(pet);
  EXPECT_TRUE(pet->TryLoadAsset<engine::TextAsset>("PetColor"));
  pet->Unload(false);
  EXPECT_TRUE(cache_->IsCached("beach", engine::Hash128::Parse(kHash).value())) << "downloads keep their version";

  // A list of backgrounds keeps a place for each, empty where one could not be had.
  engine::ScopedLogCapture log;
  CountingProgress progress;
  // nowhere is neither listed nor built in; beach and garden keep places 0 and 2, and the count of
  // 3 includes the missing one.
  auto backs = Result(loader.LoadBackgroundsDoll({"beach", "nowhere", "garden"}, &progress));
  ASSERT_EQ(backs.size(), 3u);
  EXPECT_TRUE(backs[0]);
  EXPECT_FALSE(backs[1]);
  EXPECT_TRUE(backs[2]);
  EXPECT_EQ(progress.count, 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "background 'nowhere'"));

  // A listed name whose download fails gives nothing, with no built-in fallback.
  web_.Remove(std::string(kBase) + "/particle/sparkle.dsb");
  // Removing the address is not enough: the version cached by the load above would still be found.
  ASSERT_TRUE(cache_->ClearAllCachedVersions("sparkle"));
  EXPECT_EQ(Result(loader.GetParticle("sparkle", {})), nullptr);
}

}  // namespace
}  // namespace game
