// Pages are decoded on first take: a bundle whose pixel data is damaged past the load-time checks still
// loads, and every take that needs that image fails with a BundleError naming it, every time, while the
// rest of the bundle stays usable.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tools/packer/BundleBuilder.h"

namespace engine::assettest {
namespace {

// A checksum-correct PNG whose image data is not a zlib stream, as a texture, a sprite on it, an atlas
// with it as its page, a template whose icon is that sprite, and an intact texture and text beside them.
std::vector<uint8_t> BundleWithBrokenPixels(const ComponentRegistry& registry) {
  const std::vector<uint8_t> broken = PngWithImageData(4, 4, {0x78, 0x9C, 0xFF, 0xEE, 0xDD, 0xCC, 0x01, 0x02});
  const std::string atlas = DumpJson(Json{{"format", kAtlasFormatName},
                                          {"version", 1},
                                          {"pages", {"pages/broken.png"}},
                                          {"sprites", {{{"name", "s"}, {"rect", {0, 0, 2, 2}}}}}});
  Scene authoring;
  GameObject& root = authoring.CreateTemplate("uses");
  root.AddComponent<Holder>().icon = AssetRef<Sprite>("dot");
  BundleBuilder b("lazy");
  EXPECT_TRUE(b.AddEntry(Json{{"name", "broken"}, {"type", "texture"}, {"file", "pages/broken.png"}}, broken));
  EXPECT_TRUE(b.AddEntry(Json{{"name", "dot"}, {"type", "sprite"}, {"file", "pages/broken.png"}, {"rect", {0, 0, 1, 1}}},
                         broken));
  EXPECT_TRUE(b.AddEntry(Json{{"name", "sheet"}, {"type", "atlas"}, {"file", "sheet.atlas.json"}},
                         std::vector<uint8_t>(atlas.begin(), atlas.end())));
  EXPECT_TRUE(b.AddTemplate("uses", root, registry));
  EXPECT_TRUE(b.AddTexture("fine", *PatternTexture(3, 3, 9)));
  EXPECT_TRUE(b.AddText("note", "still here"));
  return b.Build().value();
}

TEST(LazyDecodeTest, DamagedPixelDataFailsEveryTakeThatNeedsItAndNothingElse) {
  Scene scene;
  Registries registries;
  AssetBundle::LoadResult loaded = AssetBundle::LoadFromMemory(BundleWithBrokenPixels(registries.components),
                                                               registries.Context(scene));
  ASSERT_TRUE(loaded) << loaded.error;
  AssetBundle& bundle = *loaded.bundle;

  struct Take {
    const char* asset;
    std::function<bool(std::string*)> tryTake;
    std::function<void()> take;
  };
  const std::vector<Take> takes = {
      {"broken", [&](std::string* e) { return bool(bundle.TryLoadAsset<Texture>("broken", e)); },
       [&] { bundle.LoadAsset<Texture>("broken"); }},
      {"dot", [&](std::string* e) { return bool(bundle.TryLoadAsset<Sprite>("dot", e)); },
       [&] { bundle.LoadAsset<Sprite>("dot"); }},
      {"sheet", [&](std::string* e) { return bool(bundle.TryLoadAsset<SpriteAtlas>("sheet", e)); },
       [&] { bundle.LoadAsset<SpriteAtlas>("sheet"); }},
      {"uses", [&](std::string* e) { return bool(bundle.TryLoadAsset<GameObject>("uses", e)); },
       [&] { bundle.LoadAsset<GameObject>("uses"); }},
  };
  for (int round = 0; round < 2; ++round) {  // the second round meets the remembered failure
    for (const Take& t : takes) {
      std::string error;
      EXPECT_FALSE(t.tryTake(&error)) << t.asset;
      EXPECT_NE(error.find("image 'pages/broken.png' cannot be decoded"), std::string::npos) << error;
      EXPECT_NE(error.find("bundle 'lazy'"), std::string::npos) << error;
      EXPECT_THROW(t.take(), BundleError) << t.asset;
    }
  }
  EXPECT_EQ(scene.objectCount(), 0u);  // the template that could not get its icon left nothing behind

  auto fine = bundle.LoadAsset<Texture>("fine");
  EXPECT_EQ(fine->GetPixel32(2, 1), (Color32{2, 1, 9, 255}));
  EXPECT_EQ(bundle.LoadAsset<TextAsset>("note")->text, "still here");
}

// Taking an image-backed asset decodes its pages once: the same texture object serves every asset
// drawing from that file, whichever is taken first.
TEST(LazyDecodeTest, AssetsSharingAnImageShareOneTexture) {
  auto page = PatternTexture(16, 16, 4, "page");
  SpriteAtlas atlas("faces");
  atlas.Add(Sprite::Create(page, {0, 0, 8, 8}, {0.5f, 0.5f}, 100, "eye"));
  BundleBuilder b("shared");
  ASSERT_TRUE(b.AddSprite("whole", *Sprite::Create(page, {}, {0.5f, 0.5f}, 100, "whole")));
  ASSERT_TRUE(b.AddAtlas("faces", atlas));
  AssetBundle::LoadResult loaded = AssetBundle::LoadFromMemory(b.Build().value());
  ASSERT_TRUE(loaded) << loaded.error;
  auto eye = loaded.bundle->LoadAsset<SpriteAtlas>("faces")->GetSprite("eye");
  auto whole = loaded.bundle->LoadAsset<Sprite>("whole");
  ASSERT_TRUE(eye && whole);
  EXPECT_EQ(eye->GetTexture(), whole->GetTexture());
  EXPECT_EQ(whole->GetTexture()->GetPixel32(7, 5), (Color32{7, 5, 4, 255}));
}

}  // namespace
}  // namespace engine::assettest
