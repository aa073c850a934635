// The bundle files as files: every one the index lists opens with all its assets, its version is the
// hash of its bytes, settings come typed when their record type is registered, and the same seed
// writes the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "GeneratedContent.h"
#include "engine/assets/SettingsRegistry.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/ContentGenerator.h"

namespace contentgen_test {
namespace {

namespace fs = std::filesystem;

/// A settings record the way a loader might register one, to take a bundle's settings typed.
struct Conflict {
  ENGINE_JSON_FIELDS(category, conflictWith)
  int category = -1;
  std::vector<int> conflictWith;
};
struct ConflictList {
  ENGINE_JSON_FIELDS(conflictsList)
  std::vector<Conflict> conflictsList;
};


TEST_F(GeneratedContent, EveryBundleOfTheIndexOpensWithEveryAssetTaken) {
  Json bundles = Read("content.json")["bundles"];
  ASSERT_GE(bundles.size(), 60u);
  std::set<std::string> files;
  for (const auto& entry : bundles) {
    std::string file = entry["file"], name = entry["name"];
    SCOPED_TRACE(file);
    EXPECT_TRUE(files.insert(file).second) << "written twice";
    fs::path path(file);
    EXPECT_EQ(path.filename().string(), BundleFile(name));
    auto bytes = Files::ReadAllBytes(Files::Combine(*root_, file));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), entry["size"].get<size_t>());
    EXPECT_EQ(entry["hash128"], engine::Crypto::Md5Hex(*bytes));
    auto bundle = Open(path.parent_path().string(), name);  // takes every asset it lists
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->GetAllAssetNames().empty());
    // A template's game components are read beside it; nothing else carries that suffix.
    for (const auto& asset : bundle->GetAllAssetNames()) {
      const std::string suffix = ".components";
      if (asset.size() <= suffix.size() || asset.compare(asset.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      EXPECT_EQ(bundle->TypeOf(asset.substr(0, asset.size() - suffix.size())), AssetType::Template) << asset;
      EXPECT_EQ(bundle->LoadAsset<engine::SettingsAsset>(asset)->recordType, "TemplateComponents");
    }
  }
  // Bundle files and nothing else where bundles are looked for: no folder left from another layout.
  for (const char* dir : {"streaming", "host/bundles/dollsdressup", "host/bundles/pets", "host/bundles/textures"}) {
    for (const auto& item : fs::directory_iterator(Files::Combine(*root_, dir))) {
      EXPECT_TRUE(item.is_regular_file()) << item.path();
      EXPECT_EQ(item.path().extension().string(), std::string(engine::kBundleExtension)) << item.path();
    }
  }
}

TEST_F(GeneratedContent, SettingsAreTakenAsTypedRecordsWhenTheirTypeIsRegistered) {
  engine::SettingsRegistry records;
  records.Register<ConflictList>("ConflictingCategoryList");
  engine::AssetContext context = world_->Context();
  context.settings = &records;
  std::string doll = Read("host/config/dollsList.json")["dolls"][0]["dollName"];
  auto loaded = AssetBundle::LoadFromFile(BundlePath("host/bundles/dollsdressup", doll + "dressup"), context);
  ASSERT_TRUE(loaded) << loaded.error;
  auto typed = loaded.bundle->LoadAsset<ConflictList>(doll + "ConflictingCategoryList");
  ASSERT_FALSE(typed->conflictsList.empty());
  EXPECT_EQ(typed->conflictsList[0].category, contentgen::CategoryValue("dress"));
  EXPECT_FALSE(typed->conflictsList[0].conflictWith.empty());
  // A record of another type is refused for it, not misread.
  std::string why;
  EXPECT_FALSE(loaded.bundle->TryLoadAsset<ConflictList>(doll + "ColorsForItems", &why));
  EXPECT_NE(why.find("ColorsForItems"), std::string::npos) << why;
}

TEST_F(GeneratedContent, SameSeedGivesIdenticalFilesAndAnotherSeedDiffers) {
  const std::string& a = *root_;
  std::string b = Generate("same", 7), c = Generate("other", 8);
  auto filesA = Files::EnumerateFiles(a, true), filesB = Files::EnumerateFiles(b, true), filesC = Files::EnumerateFiles(c, true);
  ASSERT_TRUE(filesA && filesB && filesC);
  ASSERT_EQ(filesA->size(), filesB->size());
  bool anyDiffers = false;
  for (size_t i = 0; i < filesA->size(); ++i) {
    std::string rel = fs::relative((*filesA)[i], a).string();
    ASSERT_EQ(rel, fs::relative((*filesB)[i], b).string());
    EXPECT_EQ(Files::ReadAllBytes((*filesA)[i]), Files::ReadAllBytes((*filesB)[i])) << rel;
    auto other = Files::ReadAllBytes(Files::Combine(c, rel));
    anyDiffers = anyDiffers || !other || *other != *Files::ReadAllBytes((*filesA)[i]);
  }
  EXPECT_TRUE(anyDiffers);
  for (const auto& dir : {b, c}) (void)Files::DeleteDirectory(dir);
}

TEST(ContentGenerator, MissingFontsAreReportedNotSkipped) {
  contentgen::GeneratorOptions options;
  options.outDir = TempDir("nofonts");
  options.fontDir = TempDir("no_such_font_dir");
  auto status = contentgen::ContentGenerator(options).Run();
  EXPECT_FALSE(status);
  EXPECT_NE(status.Message().find("DejaVuSans.ttf"), std::string::npos) << status.Message();
  (void)Files::DeleteDirectory(options.outDir);
}

}  // namespace
}  // namespace contentgen_test
