/*
 * Writes a small content folder to disk, packs it with FolderPacker and loads the resulting bundle
 * back to compare names and contents. The same folder is packed in two ways: without a manifest,
 * where asset names and types follow from the file names, and with one, which then decides what
 * goes in. The last test runs the packer as a separate program and judges it by exit code and
 * error output. Each test works in its own ScratchFolder, filled by WriteContentFolder before
 * anything is packed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetBundle.h"
#include "engine/audio/WavWriter.h"
#include "engine/platform/Files.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tools/packer/FolderPacker.h"

namespace engine::assettest {
namespace {

// The region is called "eye" like the sprite in the atlas that WriteContentFolder writes, and the
// slot name is checked after the manifest pack.
const char* kSkeleton = R"({"format":"dollsalon-skeleton","version":1,"bones":[{"name":"root"}],
  "slots":[{"name":"eye","bone":"root","show":"eye","regions":[{"name":"eye","size":[4,4]}]}]})";

// Writes one file for each kind of asset the packer infers, plus the page image that belongs to
// the atlas. PatternTexture makes pixels that tell their own position: in hero.png, made with 4 as
// last argument, pixel (2, 1) is {2, 1, 4, 255}.
void WriteContentFolder(const ScratchFolder& folder) {
  ASSERT_TRUE(Files::WriteAllBytes(folder / "doll/hero.png", PatternTexture(3, 2, 4)->EncodeToPNG()));
  ASSERT_TRUE(Files::WriteAllBytes(folder / "doll/pages/faces0.png", PatternTexture(8, 8, 6)->EncodeToPNG()));
  // The page path is relative to the doll folder, where the atlas file lies too.
  const Json atlas = {{"format", kAtlasFormatName},
                      {"version", 1},
                      {"pages", {"pages/faces0.png"}},
                      {"sprites", {{{"name", "eye"}, {"rect", {0, 0, 4, 4}}}}}};
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/faces.atlas.json", DumpJson(atlas)));
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/doll.skeleton.json", kSkeleton));
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/tuning.json", R"({"speed": 9, "names": ["q"]})"));
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/hello.txt", "hi"));
  const std::vector<int16_t> samples(80, 1000);
  // Lies in a subfolder, yet its asset is expected to be plain "chime": neither folder nor
  // extension becomes part of the name.
  ASSERT_TRUE(Files::WriteAllBytes(folder / "doll/sub/chime.wav", WavWriter::Encode(samples, 8000, 1)));
  const Json tpl = {{"format", kTemplateFormatName},
                    {"version", 1},
                    {"root", {{"name", "Box"}, {"components", {{{"type", "Marker"}, {"fields", {{"note", "boxed"}}}}}}}}};
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/box.template.json", DumpJson(tpl)));
}

TEST(FolderPackerTest, InfersAssetsFromFileNames) {
  ScratchFolder folder;
  WriteContentFolder(folder);
  ASSERT_TRUE(FolderPacker::PackToFile(folder / "doll", folder / "doll.dsb").IsOk());

  Scene scene;
  Registries registries;
  AssetBundle::LoadResult result = AssetBundle::LoadFromFile(folder / "doll.dsb", registries.Context(scene));
  ASSERT_TRUE(result) << result.error;
  AssetBundle& bundle = *result.bundle;
  EXPECT_EQ(bundle.Name(), "doll");
  auto names = bundle.GetAllAssetNames();
  // Sorted so that the test does not depend on the order in which the packer meets the files.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"box", "chime", "doll", "faces", "hello", "hero", "tuning"}))
      << "the atlas page is part of the atlas, not a texture of its own";
  // Nothing in the folder's files links the skeleton to the atlas. The packer has to pair them
  // itself, here with the only atlas present.
  EXPECT_EQ(bundle.LoadAsset<SkeletonAsset>("doll")->atlas, bundle.LoadAsset<SpriteAtlas>("faces"));
  EXPECT_EQ(bundle.LoadAsset<Texture>("hero")->GetPixel32(2, 1), (Color32{2, 1, 4, 255}));
  EXPECT_EQ(bundle.LoadAsset<SpriteAtlas>("faces")->GetSprite("eye")->GetRect(), (Rect{0, 0, 4, 4}));
  // Without a record type the settings stay plain JSON. The manifest test names the record
  // "Tuning" for the same file and takes it as that type.
  EXPECT_EQ(bundle.LoadAsset<SettingsAsset>("tuning")->json["speed"], 9);
  EXPECT_EQ(bundle.LoadAsset<TextAsset>("hello")->text, "hi");
  EXPECT_EQ(bundle.LoadAsset<AudioClip>("chime")->Samples(), 80u);
  EXPECT_EQ(bundle.LoadComponent<Marker>("box").note, "boxed");
}

TEST(FolderPackerTest, UsesTheFolderManifestAndRefusesPathsOutsideTheFolder) {
  ScratchFolder folder;
  WriteContentFolder(folder);
  // Lists three of the files and renames one: faces.atlas.json becomes "atlas", and the skeleton
  // refers to it by that new name. Files left out, such as hero.png, must not reach the bundle.
  const Json manifest = {{"name", "dollsalon"},
                         {"assets",
                          {{{"name", "atlas"}, {"type", "atlas"}, {"file", "faces.atlas.json"}},
                           {{"name", "doll"}, {"type", "skeleton"}, {"file", "doll.skeleton.json"}, {"atlas", "atlas"}},
                           {{"name", "tuning"}, {"type", "settings"}, {"file", "tuning.json"}, {"record", "Tuning"}}}}};
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/manifest.json", DumpJson(manifest)));
  ASSERT_TRUE(FolderPacker::PackToFile(folder / "doll", folder / "out.dsb").IsOk());
  Scene scene;
  Registries registries;
  AssetBundle::LoadResult result = AssetBundle::LoadFromFile(folder / "out.dsb", registries.Context(scene));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.bundle->Name(), "dollsalon");
  // Not sorted here, so the assets also have to keep the manifest's order.
  EXPECT_EQ(result.bundle->GetAllAssetNames(), (std::vector<std::string>{"atlas", "doll", "tuning"}));
  EXPECT_EQ(result.bundle->LoadAsset<SkeletonAsset>("doll")->data->Slots()[0].name, "eye");
  EXPECT_EQ(result.bundle->LoadAsset<Tuning>("tuning")->names, (std::vector<std::string>{"q"}));

  // The file really exists one level above the packed folder, so the refusal comes from the path
  // and not from a missing file.
  ASSERT_TRUE(Files::WriteAllText(folder / "secret.txt", "not for bundles"));
  const Json escaping = {{"name", "x"}, {"assets", {{{"name", "s"}, {"type", "text"}, {"file", "../secret.txt"}}}}};
  ASSERT_TRUE(Files::WriteAllText(folder / "doll/manifest.json", DumpJson(escaping)));
  Status status = FolderPacker::PackToFile(folder / "doll", folder / "escaped.dsb");
  EXPECT_FALSE(status);
  EXPECT_NE(status.Message().find("not a safe path"), std::string::npos) << status.Message();
  // A refused pack must leave no output file behind.
  EXPECT_FALSE(Files::Exists(folder / "escaped.dsb"));
}

TEST(FolderPackerTest, CommandLineWritesABundleAndFailsWithAMessage) {
  ScratchFolder folder;
  WriteContentFolder(folder);
  // The build has to define BUNDLE_PACKER_PATH as the path of the packer program.
  const std::string packer = BUNDLE_PACKER_PATH;
  const std::string out = folder / "cli.dsb";
  EXPECT_EQ(std::system((packer + " '" + folder / "doll" + "' '" + out + "'").c_str()), 0);
  Scene scene;
  Registries registries;
  EXPECT_TRUE(AssetBundle::LoadFromFile(out, registries.Context(scene)));

  ASSERT_TRUE(Files::WriteAllText(folder / "doll/movie.mp4", "?"));
  // Error output goes to a file so that the test can look for the name of the file with the
  // unknown extension.
  const std::string failing = packer + " '" + folder / "doll" + "' '" + folder / "bad.dsb" + "' 2>'" +
                              folder / "err.txt" + "'";
  EXPECT_NE(std::system(failing.c_str()), 0);
  auto message = Files::ReadAllText(folder / "err.txt");
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("movie.mp4"), std::string::npos) << *message;
  EXPECT_NE(std::system((packer + " only-one-argument >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace engine::assettest
