/*
 * Runs DollAssetsLoader against a scripted web and a temporary device folder, then checks the
 * requests, log texts and task results it leaves behind. A test describes its dolls in list_ and
 * its extras in items_, serves the bundles it wants found, and steps driver_ until the returned
 * task completes. FillDollUrls has to come before a doll's own bundles are loaded from the server,
 * since it writes their addresses into the list. Waits are counted in frames, about 60 to the
 * second.
 */
#include <gtest/gtest.h>

#include "content/loaders/DollAssetsLoader.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

constexpr const char* kHashA = "0123456789abcdef0123456789abcdef";
constexpr const char* kHashB = "fedcba9876543210fedcba9876543210";

// Hands out a mutable reference to its own resources, so a test sees the addresses FillDollUrls
// writes without asking the loader.
class FixedDollList : public IDollListLoader {
 public:
  std::optional<game::DollsResources>& DollsResources() override { return resources; }
  std::optional<game::DollsResources> resources;
};

BundleInfo Versioned(const std::string& name, const std::string& hash) {
  BundleInfo info;
  info.name = name;
  info.hash128 = hash;
  info.Hash128 = engine::Hash128::Parse(hash).value_or(engine::Hash128{});
  return info;
}

class DollAssetsLoaderTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    DebugLog::SetEnable(true);
  }
  std::string Url(const std::string& path) const { return std::string(kBase) + "/" + path; }
  // items_ stays empty unless a test assigns it, so by default only the doll's own bundles are in
  // play.
  engine::Task<bool> PreDownload(DollAssetsLoader& loader, const DollResources& doll) {
    return loader.PreDownloadDollAndAdditionalItemsFromServer(doll, items_);
  }
  // A group's folder and a listed name form the address, as in textures/bg_a.dsb; a name outside
  // these lists has no version to fetch.
  AdditionalItemsConfig Items() {
    AdditionalItemsConfig items;
    items.additionalTextures = AdditionalBundlesDoll();
    items.additionalTextures->folderName = "textures";
    items.additionalTextures->bundlesInfo = std::vector<BundleInfo>{Versioned("bg_a", kHashA), Versioned("bg_b", kHashB)};
    items.additionalParticles = AdditionalBundlesDoll();
    items.additionalParticles->folderName = "particle";
    items.additionalParticles->bundlesInfo = std::vector<BundleInfo>{Versioned("spark", kHashA)};
    return items;
  }

  FixedDollList list_;
  std::optional<AdditionalItemsConfig> items_;
};

TEST_F(DollAssetsLoaderTest, TheScreenKeyIsTheBundleNameLessTheDollNamePrefix) {
  struct Case {
    std::string doll, bundle, key;
  };
  // Only the leading prefix goes, and only once: 'mamainmenu' less 'ma' is 'mainmenu', where
  // removing each 'ma' would leave 'inmenu'. A bundle without the prefix stays whole, and one
  // equal to the doll name gives an empty key.
  for (const Case& c : std::vector<Case>{{"anna", "annadressup", "dressup"},
                                         {"ma", "mamainmenu", "mainmenu"},  // "ma" also inside the key
                                         {"lulu", "luluskinningcare", "skinningcare"},
                                         {"ivy", "dressup", "dressup"},
                                         {"ivy", "ivy", ""}}) {
    EXPECT_EQ(DollAssetsLoader::ScreenKey(c.doll, c.bundle), c.key) << c.doll << " " << c.bundle;
  }
  EXPECT_THROW(DollAssetsLoader::ScreenKey("", "dressup"), std::invalid_argument);
}

// The folder is 'dolls' plus the screen key and the file is the bundle name, so 'annadressup' of
// 'anna' becomes dollsdressup/annadressup.dsb.
TEST_F(DollAssetsLoaderTest, VersionedScreenBundlesGetTheirServerAddress) {
  DollResources anna;
  anna.dollName = "anna";
  anna.dollNamesWithVersion = {Versioned("annamainmenu", kHashA), Versioned("annaskinningcare", ""),
                               Versioned("annadressup", kHashB)};
  DollResources ma;
  ma.dollName = "ma";
  ma.dollNamesWithVersion = {Versioned("mamainmenu", kHashA)};
  DollResources bad;
  // The '..' would lead the address out of its folder. This doll is skipped and logged while the
  // two before it keep their addresses.
  bad.dollName = "../up";
  bad.dollNamesWithVersion = {Versioned("../upmainmenu", kHashA)};
  list_.resources = DollsResources{{anna, ma, bad}};
  engine::ScopedLogCapture log;
  DollAssetsLoader loader(list_, kBase);
  loader.FillDollUrls();
  const auto& dolls = list_.resources->dolls;
  EXPECT_EQ(dolls[0].dollNamesWithVersion[0].url, Url("dollsmainmenu/annamainmenu.dsb"));
  EXPECT_EQ(dolls[0].dollNamesWithVersion[1].url, "") << "no version, no address";
  EXPECT_EQ(dolls[0].dollNamesWithVersion[2].url, Url("dollsdressup/annadressup.dsb"));
  EXPECT_EQ(dolls[1].dollNamesWithVersion[0].url, Url("dollsmainmenu/mamainmenu.dsb"));
  EXPECT_EQ(dolls[2].dollNamesWithVersion[0].url, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "doll '../up' skipped"));
}

TEST_F(DollAssetsLoaderTest, AFailingBundleGetsThreeAttemptsWithWaitsOfFiveAndTenSeconds) {
  DollResources anna;
  anna.dollName = "anna";
  anna.dollNamesWithVersion = {Versioned("annamainmenu", kHashA), Versioned("annadressup", kHashB)};
  list_.resources = DollsResources{{anna}};
  // Only the second bundle is served: the first fails on each attempt, and a zero count for the
  // second shows it was not tried, not that it was unavailable.
  web_.Serve(Url("dollsdressup/annadressup.dsb"), contenttest::TextBundle("annadressup", {"x"}));
  DollAssetsLoader loader(list_, kBase);
  loader.FillDollUrls();
  engine::ScopedLogCapture log;
  const std::string failing = Url("dollsmainmenu/annamainmenu.dsb");
  auto run = PreDownload(loader, list_.resources->dolls[0]);
  driver_.Step(1);
  EXPECT_EQ(web_.CountOf(failing), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Predownloading 'annamainmenu' failed. Try again after 5 seconds. Attempts left: 2"));
  // The first wait is 5 s, or 300 frames: 295 more frames still fall short of it, and the 10 after
  // them pass it.
  driver_.Step(295);  // about 4.9 s
  EXPECT_EQ(web_.CountOf(failing), 1u);
  driver_.Step(10);
  EXPECT_EQ(web_.CountOf(failing), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Predownloading 'annamainmenu' failed. Try again after 10 seconds. Attempts left: 1"));
  driver_.Step(588);  // about 9.9 s after the second attempt
  EXPECT_EQ(web_.CountOf(failing), 2u);
  driver_.Step(10);
  EXPECT_EQ(web_.CountOf(failing), 3u);
  // The last message still names 15 seconds, but no attempt is left to wait for: the task has to
  // end with false within 5 frames.
  Finish(run, 5);
  EXPECT_FALSE(run.GetResult());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Predownloading 'annamainmenu' failed. Try again after 15 seconds. Attempts left: 0"));
  EXPECT_EQ(web_.CountOf(Url("dollsdressup/annadressup.dsb")), 0u) << "the doll's later bundles are not tried";
}

TEST_F(DollAssetsLoaderTest, ExtrasArePreDownloadedOncePerRunWithTheirListedVersion) {
  items_ = Items();
  web_.Serve(Url("textures/bg_a.dsb"), contenttest::TextBundle("bg_a", {"bg_a"}));
  web_.Serve(Url("textures/bg_b.dsb"), contenttest::TextBundle("bg_b", {"bg_b"}));
  web_.Serve(Url("particle/spark.dsb"), contenttest::TextBundle("spark", {"spark"}));
  DollResources anna;
  anna.dollName = "anna";
  anna.dressUpBackgroundName = "bg_a";
  anna.dressUpParticleName = "spark";
  // 'bg_built_in' is not in Items(), so it earns a warning and no request, and the run still
  // succeeds.
  anna.backgrounds = {"bg_b", "bg_built_in"};
  DollResources ivy;
  ivy.dollName = "ivy";
  ivy.dressUpBackgroundName = "bg_a";
  list_.resources = DollsResources{{anna, ivy}};
  engine::ScopedLogCapture log;
  {
    DollAssetsLoader loader(list_, kBase);
    auto first = PreDownload(loader, anna);
    Finish(first);
    EXPECT_TRUE(first.GetResult()) << "an extra its group does not list comes from the built-in folder";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "extra bundle 'bg_built_in' is not listed"));
    // Ivy's only extra, 'bg_a', was already handled for anna by this same loader, so the request
    // list stays at three.
    auto second = PreDownload(loader, ivy);
    Finish(second);
    EXPECT_TRUE(second.GetResult());
    EXPECT_EQ(web_.Requests(), (std::vector<std::string>{Url("textures/bg_a.dsb"), Url("particle/spark.dsb"),
                                                         Url("textures/bg_b.dsb")}));
  }
  web_.ClearRequests();
  // A new loader remembers nothing of the first run; the empty request list therefore rests on
  // cache_, which holds the same names at the same hashes.
  DollAssetsLoader nextRun(list_, kBase);
  auto again = PreDownload(nextRun, anna);
  Finish(again);
  EXPECT_TRUE(again.GetResult());
  EXPECT_TRUE(web_.Requests().empty()) << "the versions in the download cache are not fetched again";
}

TEST_F(DollAssetsLoaderTest, ADollWhoseNameIsNotPlainIsAFailedPreDownload) {
  // An empty name, a parent path, a space and a slash are each turned down before any request. The
  // refusal is a false result and not an exception, which GetResult would rethrow here.
  for (const std::string name : {"", "../anna", "an na", "anna/x"}) {
    DollResources doll;
    doll.dollName = name;
    DollAssetsLoader loader(list_, kBase);
    auto run = PreDownload(loader, doll);
    Finish(run);
    EXPECT_FALSE(run.GetResult()) << "'" << name << "'";
  }
  EXPECT_TRUE(web_.Requests().empty());
}

TEST_F(DollAssetsLoaderTest, AScreenBundleComesFromTheServerWhenUsableElseFromTheBuiltInFolder) {
  DollResources anna;
  anna.dollName = "anna";
  // The second bundle has no version and so gets no address, which sends its load to the streaming
  // folder. The asset names 'remote' and 'local' then tell which source was used.
  anna.dollNamesWithVersion = {Versioned("annadressup", kHashA), Versioned("annaskinningcare", "")};
  list_.resources = DollsResources{{anna}};
  DollAssetsLoader loader(list_, kBase);
  loader.FillDollUrls();
  web_.Serve(Url("dollsdressup/annadressup.dsb"), contenttest::TextBundle("annadressup", {"remote"}));
  WriteBuiltIn("annaskinningcare.dsb", contenttest::TextBundle("annaskinningcare", {"local"}));

  auto dressUp = loader.LoadBundle("anna", "dressup", "dollsdressup", "dressup", {});
  Finish(dressUp);
  ASSERT_TRUE(dressUp.GetResult().Bundle);
  EXPECT_TRUE(dressUp.GetResult().Bundle->TryLoadAsset<engine::TextAsset>("remote"));
  auto care = loader.LoadBundle("anna", "skinningcare", "dollsskinningcare", "skinningcare", {});
  Finish(care);
  ASSERT_TRUE(care.GetResult().Bundle);
  EXPECT_TRUE(care.GetResult().Bundle->TryLoadAsset<engine::TextAsset>("local"));
  // A doll found in neither place gives a completed task with an invalid result, while the name
  // with '..' below faults the task.
  auto missing = loader.LoadBundle("ivy", "mainmenu", "dollsmainmenu", "mainmenu", {});
  Finish(missing);
  EXPECT_FALSE(missing.GetResult().IsValid());
  EXPECT_EQ(web_.Requests(), std::vector<std::string>{Url("dollsdressup/annadressup.dsb")});
  auto refused = loader.LoadBundle("../anna", "mainmenu", "dollsmainmenu", "mainmenu", {});
  Finish(refused);
  EXPECT_TRUE(refused.IsFaulted());
  // Both results still hold their bundles, and disposal is itself a task, so it is stepped to its
  // end before the fixture tears down.
  auto d1 = dressUp.GetResult().DisposeAsync();
  auto d2 = care.GetResult().DisposeAsync();
  Finish(d1);
  Finish(d2);
}

}  // namespace
}  // namespace game
