// Generates the sample content into a temporary folder and reads it back the way the game does:
// configs as JSON with the fields the loaders read, every bundle a config names present where the
// loaders look for it, doll slots and preview sprites readable by the game's naming rules, and
// the same seed giving byte-identical output.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "SlotGrammar.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/ExtraContent.h"
#include "tools/contentgen/Sounds.h"

namespace contentgen_test {
namespace {

using engine::Files;
using engine::Json;
namespace fs = std::filesystem;

std::string TempDir(const std::string& leaf) {
  auto dir = fs::temp_directory_path() / ("contentgen_test_" + std::to_string(::getpid()) + "_" + leaf);
  return dir.string();
}

std::string Generate(const std::string& leaf, unsigned long long seed) {
  contentgen::GeneratorOptions options;
  options.outDir = TempDir(leaf);
  options.seed = seed;
  options.baseUrl = "http://127.0.0.1:9000";
  auto status = contentgen::ContentGenerator(options).Run();
  EXPECT_TRUE(status) << status.Message();
  return options.outDir;
}

class GeneratedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { root_ = new std::string(Generate("a", 7)); }
  static void TearDownTestSuite() {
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
  static std::string BundleDir(const std::string& folder, const std::string& name) {
    return Files::Combine(Files::Combine(*root_, folder), name);
  }
  /// The bundle's manifest, after checking that every asset it lists has its file.
  static Json Manifest(const std::string& folder, const std::string& name) {
    std::string dir = BundleDir(folder, name);
    Json m = Read(fs::relative(fs::path(dir) / "manifest.json", *root_).string());
    EXPECT_EQ(m.value("name", ""), name);
    for (const auto& a : m["assets"]) EXPECT_TRUE(Files::Exists(Files::Combine(dir, a["file"].get<std::string>()))) << name << " " << a["file"];
    return m;
  }
  static Json Asset(const std::string& folder, const std::string& bundle, const std::string& asset) {
    Json manifest = Manifest(folder, bundle);
    for (const auto& a : manifest["assets"])
      if (a["name"] == asset) return Read(fs::relative(fs::path(BundleDir(folder, bundle)) / a["file"].get<std::string>(), *root_).string());
    ADD_FAILURE() << bundle << " has no asset " << asset;
    return Json();
  }
  static bool HasAsset(const std::string& folder, const std::string& bundle, const std::string& asset) {
    Json manifest = Manifest(folder, bundle);
    for (const auto& a : manifest["assets"])
      if (a["name"] == asset) return true;
    return false;
  }
  /// A descriptor of a config: a name, a 32-hex-digit version, no address (the game fills it).
  static void ExpectDescriptor(const Json& d) {
    EXPECT_TRUE(d.contains("url") && d.contains("path") && d.contains("name") && d.contains("hash128")) << d.dump();
    EXPECT_TRUE(std::regex_match(d.value("hash128", ""), std::regex("[0-9a-f]{32}"))) << d.dump();
    EXPECT_NE(d.value("hash128", ""), std::string(32, '0'));
  }

  static std::string* root_;
};
std::string* GeneratedContent::root_ = nullptr;

TEST_F(GeneratedContent, MainConfigListsEveryNamedConfigAtTheBaseAddress) {
  Json main = Read("host/config/main.json");
  ASSERT_TRUE(main["additionalConfigs"].is_array());
  std::set<std::string> listed;
  for (const auto& c : main["additionalConfigs"]) {
    for (const char* key : {"configName", "loadPath", "configLoadPathIOS", "configLoadPathAmazon", "configLoadPathPlayMarket"})
      EXPECT_TRUE(c.contains(key)) << key;
    std::string name = c["configName"];
    listed.insert(name);
    EXPECT_EQ(c["loadPath"], "http://127.0.0.1:9000/config/" + name + ".json");
    EXPECT_TRUE(Read("host/config/" + name + ".json").is_object()) << name;
  }
  for (const auto& name : {"dollsList", "additionalItems", "dailyChallengeConfig", "stickerDollSetConfig", "contestConfig",
                           "localizationOverride", "notificationConfig"})
    EXPECT_TRUE(listed.count(name)) << name;
  const Json& ads = main["adsConfig"];
  for (const char* key : {"GoogleAdMobEnabled", "CrossPromoEnabled", "ItemListFrequency", "AdMobFrequencyAfterExitDressUp", "CrossPromoForceShowCount"})
    EXPECT_TRUE(ads.contains(key)) << key;

  // The one-file form carries every named config's keys at its top level and lists none.
  Json all = Read("host/config/main_all.json");
  EXPECT_FALSE(all.contains("additionalConfigs"));
  for (const char* key : {"dolls", "additionalParticles", "additionalTextures", "pets", "animations", "datingCoolDown", "datingChallenges",
                          "dollSetList", "contestRewards", "languages", "scheduledNotification", "notificationsConfigs", "adsConfig"})
    EXPECT_TRUE(all.contains(key)) << key;
  EXPECT_EQ(all["dolls"], Read("host/config/dollsList.json")["dolls"]);
}

TEST_F(GeneratedContent, EveryDollHasHerThreeScreenBundlesAndHerExtrasAreListed) {
  Json dolls = Read("host/config/dollsList.json")["dolls"];
  ASSERT_GE(dolls.size(), 6u);
  Json items = Read("host/config/additionalItems.json");
  auto listedIn = [&items](const char* group, const std::string& name) {
    for (const auto& d : items[group]["bundlesInfo"])
      if (d["name"] == name) return true;
    return false;
  };
  std::set<std::string> names;
  for (const auto& doll : dolls) {
    std::string name = doll["dollName"];
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z0-9_-]+")));
    EXPECT_TRUE(names.insert(name).second);
    EXPECT_TRUE(std::regex_match(doll.value("releaseDate", ""), std::regex(R"(\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?)")));
    std::set<std::string> screens;
    for (const auto& d : doll["dollNamesWithVersion"]) {
      ExpectDescriptor(d);
      std::string bundle = d["name"], screen = bundle.substr(name.size());
      ASSERT_EQ(bundle.rfind(name, 0), 0u);
      screens.insert(screen);
      Json manifest = Manifest("host/bundles/dolls" + screen, bundle);
      const std::map<std::string, std::string> templates = {{"mainmenu", "MainMenu"}, {"skinningcare", "SkinningCare"}, {"dressup", "DressUp"}};
      ASSERT_TRUE(templates.count(screen)) << screen;
      Json tmpl = Asset("host/bundles/dolls" + screen, bundle, name + templates.at(screen));
      EXPECT_EQ(tmpl["root"]["name"], name + templates.at(screen));
    }
    EXPECT_EQ(screens, (std::set<std::string>{"mainmenu", "skinningcare", "dressup"}));
    // A doll's extra that its group does not list fails her whole pre-download.
    EXPECT_TRUE(listedIn("additionalTextures", doll["dressUpBackgroundName"]));
    EXPECT_TRUE(listedIn("additionalParticles", doll["dressUpParticleName"]));
    for (const auto& b : doll["backgrounds"]) EXPECT_TRUE(listedIn("additionalTextures", b));
    for (const auto& c : doll["additionalCategoriesList"]) EXPECT_TRUE(listedIn("additionalTextures", c));
  }
}

TEST_F(GeneratedContent, AdditionalItemGroupsPointAtTheirBundles) {
  Json items = Read("host/config/additionalItems.json");
  const std::map<std::string, std::string> folders = {{"additionalParticles", "particle"}, {"additionalTextures", "textures"},
                                                      {"pets", "pets"}, {"animations", "categoryanimations"}};
  for (const auto& [group, folder] : folders) {
    SCOPED_TRACE(group);
    EXPECT_EQ(items[group]["folderName"], folder);
    ASSERT_FALSE(items[group]["bundlesInfo"].empty());
    for (const auto& d : items[group]["bundlesInfo"]) {
      ExpectDescriptor(d);
      std::string name = d["name"];
      Manifest("host/bundles/" + folder, name);
      if (group == "additionalTextures") {
        EXPECT_TRUE(HasAsset("host/bundles/" + folder, name, name)) << "asset named like its bundle";
      }
      if (group == "additionalParticles") {
        EXPECT_EQ(Asset("host/bundles/" + folder, name, name)["root"]["components"][0]["type"], "ParticleSystem");
      }
    }
  }
  for (const auto& d : items["pets"]["bundlesInfo"]) {
    std::string name = d["name"];
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::regex_match(name, std::regex("pet_[0-9]{3}")));
    Json colours = Asset("host/bundles/pets", name, "PetColor")["colors"];
    EXPECT_FALSE(colours.empty());
    EXPECT_TRUE(HasAsset("host/bundles/pets", name, name + "_preview.png"));
    EXPECT_TRUE(HasAsset("host/bundles/pets", name, name));
    EXPECT_TRUE(HasAsset("host/bundles/pets", name, name + "_ui"));
    auto skeleton = engine::SkeletonJson::Read(Asset("host/bundles/pets", name, name + "_skeleton").dump());
    ASSERT_TRUE(skeleton) << skeleton.error;
    int colourable = 0;
    for (const auto& slot : skeleton.data->Slots()) {
      int part = PetColourPart(slot.name);
      colourable += part > 0;
      EXPECT_LE(part, static_cast<int>(colours.size())) << slot.name;
    }
    EXPECT_GT(colourable, 0);
  }
  for (const auto& d : items["animations"]["bundlesInfo"]) {
    std::string name = d["name"];
    ASSERT_TRUE(std::regex_match(name, std::regex("catanim_[0-9]{2}"))) << name;
    std::string nn = name.substr(8);
    EXPECT_TRUE(HasAsset("host/bundles/categoryanimations", name, "prev_animation_" + nn + ".png"));
    EXPECT_TRUE(HasAsset("host/bundles/categoryanimations", name, "Animation_" + nn));
  }
}

TEST_F(GeneratedContent, DollSetsDatesAndBuiltInBundlesAreWhereTheLoadersLook) {
  Json setConfig = Read("host/config/stickerDollSetConfig.json");
  for (const auto& set : setConfig["dollSetList"]) {
    std::string name = set["dollName"];
    ExpectDescriptor(set["bundleInfo"]);
    EXPECT_EQ(set["bundleInfo"]["name"], name + "_dollset");
    EXPECT_TRUE(set.contains("order") && set.contains("Order"));
    Json asset = Asset("host/bundles/dollset", name + "_dollset", name + "_stickerset");
    for (const char* field : {"whiteBackgroundSticker", "colorSticker", "dollPreviewButton", "dollPreviewButtonHalo", "dollPngBytes"})
      EXPECT_TRUE(HasAsset("host/bundles/dollset", name + "_dollset", asset[field])) << field;
  }
  Json dating = Read("host/config/dailyChallengeConfig.json");
  EXPECT_TRUE(std::regex_match(dating.value("datingCoolDown", ""), std::regex(R"((\d+\.)?\d{2}:\d{2}(:\d{2})?)")));
  ASSERT_FALSE(dating["datingChallenges"].empty());
  for (const auto& date : dating["datingChallenges"]) {
    std::string id = date["datingId"];
    EXPECT_EQ(id.find('_'), std::string::npos);
    ExpectDescriptor(date["mainBundleInfo"]);
    EXPECT_EQ(date["mainBundleInfo"]["name"], id + "_datingdailychallenge");
    Json info = Asset("host/bundles/datingdailychallenge", id + "_datingdailychallenge", id + "_datingdailychallenge");
    for (const char* field : {"boySprite", "boyBackground", "boySpine"})
      EXPECT_TRUE(HasAsset("host/bundles/datingdailychallenge", id + "_datingdailychallenge", info[field])) << field;
  }
  for (const auto& tool : contentgen::CareToolNames())
    EXPECT_EQ(Asset("streaming/tools", tool + "slot", tool + "Slot")["root"]["components"][1]["type"], "SlotOnTable") << tool;
  Json categories = Asset("streaming/textures", "category", "categorySpriteAtlas");
  EXPECT_EQ(categories["sprites"].size(), 2 * 41u);
  EXPECT_TRUE(HasAsset("streaming/textures", "skinningcaredoll", "skinningCareDoll"));
  EXPECT_EQ(Asset("streaming/particle", "shineskinningcaredoll", "shineSkinningCareDoll")["root"]["components"][0]["type"], "ParticleSystem");
}

TEST_F(GeneratedContent, DollSkeletonsFollowTheSlotNamingWithPreviewsForEveryItem) {
  Json dolls = Read("host/config/dollsList.json")["dolls"];
  ASSERT_FALSE(dolls.empty());
  for (const auto& doll : dolls) {
    std::string name = doll["dollName"], bundle = name + "dressup", folder = "host/bundles/dollsdressup";
    SCOPED_TRACE(name);
    auto skeleton = engine::SkeletonJson::Read(Asset(folder, bundle, name + "_skeleton").dump());
    ASSERT_TRUE(skeleton) << skeleton.error;

    std::map<std::pair<int, int>, int> colourCounts;
    Json colourSets = Asset(folder, bundle, name + "ColorsForItems");
    for (const auto& group : colourSets["itemColorsList"])
      for (const auto& item : group["indexWithHvsColors"]) colourCounts[{group["category"].get<int>(), item["index"].get<int>()}] = static_cast<int>(item["colors"].size());

    std::map<int, std::set<int>> items;
    std::set<int> worn;
    bool bra = false, underpants = false;
    for (const auto& slot : skeleton.data->Slots()) {
      bra = bra || slot.name == "bra";
      underpants = underpants || slot.name == "underpants";
      std::optional<SlotMeaning> m;
      ASSERT_NO_THROW(m = ParseDollSlot(slot.name)) << slot.name;
      if (!m) continue;
      ASSERT_NE(m->category, 42) << slot.name;
      EXPECT_NE(m->category, contentgen::CategoryValue("pet"));
      EXPECT_NE(m->category, contentgen::CategoryValue("animation"));
      items[m->category].insert(m->id);
      if (m->colourPart > 0) {
        int count = colourCounts[{m->category, m->id}];
        EXPECT_GE(count, m->colourPart) << slot.name << ": the colour set must cover the part";
        EXPECT_NE(m->category, contentgen::CategoryValue("eye")) << slot.name;
        EXPECT_NE(m->category, contentgen::CategoryValue("mouth")) << slot.name;
      }
      if (slot.attachment >= 0) worn.insert(m->category);
    }
    EXPECT_TRUE(bra && underpants);
    EXPECT_GE(items.size(), 30u) << "most categories";
    int several = 0;
    for (const auto& [category, ids] : items) several += ids.size() >= 2;
    EXPECT_GE(several, 28);
    for (const char* c : {"hair", "eye", "mouth", "shoes"}) EXPECT_TRUE(worn.count(contentgen::CategoryValue(c))) << c;

    // Every item has its preview, and the atlas holds nothing the panel cannot read.
    std::map<int, std::set<int>> previews;
    Json previewAtlas = Asset(folder, bundle, name + "Preview");
    for (const auto& sprite : previewAtlas["sprites"]) {
      SlotMeaning m;
      ASSERT_NO_THROW(m = ParsePreviewSprite(sprite["name"])) << sprite["name"];
      previews[m.category].insert(m.id);
    }
    EXPECT_EQ(previews, items);

    Json conflicts = Asset(folder, bundle, name + "ConflictingCategoryList")["conflictsList"];
    EXPECT_FALSE(conflicts.empty());
    Json underwear = Asset(folder, bundle, name + "UnderwearTakeOffCategories");
    EXPECT_FALSE(underwear["Bra"]["categoryWithout"].empty());
    EXPECT_FALSE(underwear["UnderPants"]["categoryWithout"].empty());
    Json deps = Asset(folder, bundle, name + "DressUp")["root"]["components"][2]["fields"]["dependencies"];
    EXPECT_EQ(deps["backGroundName"], doll["dressUpBackgroundName"]);
    for (const char* ref : {"preview", "colorsForItems", "conflictingList", "dollItemCategories", "takeOffCategories", "categoryForPlayAnimation"})
      EXPECT_TRUE(HasAsset(folder, bundle, deps[ref])) << ref;
  }
}

TEST_F(GeneratedContent, TranslationsSoundsAndFontsAreComplete) {
  Json languages = Read("game/settings/languages.json")["languages"];
  ASSERT_GE(languages.size(), 2u);
  std::vector<std::map<std::string, std::string>> tables;
  for (const auto& language : languages) {
    std::map<std::string, std::string> table;
    for (const auto& entry : Read("game/" + language["translate"].get<std::string>())) {
      EXPECT_FALSE(entry.value("text", "").empty());
      EXPECT_TRUE(table.emplace(entry["key"], entry["text"]).second) << "duplicate key " << entry["key"];
    }
    for (const auto& font : language["fonts"]) EXPECT_TRUE(Files::Exists(Files::Combine(*root_, "game/" + font["font"].get<std::string>())));
    EXPECT_EQ(language["fonts"].size(), 3u) << "one font per text type";
    tables.push_back(table);
  }
  int translated = 0;
  for (const auto& [key, text] : tables[0]) {
    ASSERT_TRUE(tables[1].count(key)) << key;
    translated += tables[1][key] != text;
  }
  EXPECT_GT(translated, 20) << "the second language has real texts of its own";
  for (const char* key : {"key.music", "key.sounds", "key.ok", "key.d", "key.h", "key.min", "key.IC_ThemeTemplate"}) EXPECT_TRUE(tables[0].count(key)) << key;
  Json index = Read("content.json");
  ASSERT_FALSE(index["dolls"].empty());
  for (const auto& doll : index["dolls"]) EXPECT_TRUE(tables[1].count("key.dollname_" + doll.get<std::string>()));
  EXPECT_NE(tables[0]["key.music"].find('|'), std::string::npos) << "on and off texts";

  for (const auto& effect : contentgen::EffectNames()) {
    auto wav = Files::ReadAllBytes(Files::Combine(*root_, "game/sounds/effects/" + effect + ".wav"));
    ASSERT_TRUE(wav) << effect;
    ASSERT_GT(wav->size(), 44u);
    EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");
  }
  EXPECT_TRUE(Files::Exists(Files::Combine(*root_, "game/sounds/music/main_theme.wav")));
}

TEST(ContentGenerator, SameSeedGivesIdenticalFilesAndAnotherSeedDiffers) {
  std::string a = Generate("same1", 3), b = Generate("same2", 3), c = Generate("other", 4);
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
  for (const auto& dir : {a, b, c}) (void)Files::DeleteDirectory(dir);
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
