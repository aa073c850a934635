/*
 * Runs the start-up downloads and on-demand loads of doll sets, pets and dating challenges against
 * a fake web. Urls are built from the base address and the listed names, and finished items are
 * announced on the event bus, where probes subscribed by a test record the names in order. The
 * tests compare these with the progress counts, the web requests and the log, and so tell a
 * skipped entry from a failed or a cancelled one. The bus is shared state, so the fixture resets
 * it before and after a test.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DailyChallengeAssetLoader.h"
#include "content/loaders/DollSetAssetLoader.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "tests/content/CatalogueDoubles.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

class ProgressProbe : public IGroupProgress {
 public:
  void AddGroup(const std::string& name, float weight) override { weights[name] = weight; }
  void SetSubgroupCount(const std::string& name, int count) override { counts[name] = count; }
  void ReportGroupProgress(const std::string&, float) override {}
  void IncrementCompletedSubGroupProgress(const std::string& name) override { ++completed[name]; }
  std::map<std::string, float> weights;
  std::map<std::string, int> counts, completed;
};

class StickersProbe : public IStickersDollSetsManager {
 public:
  void OnStickerDollSetPreloaded(const DollSetInfo& info) override { names.push_back(info.dollName); }
  std::vector<std::string> names;
};

class PetsProbe : public PetsManagerDouble {
 public:
  void OnPetsListLoaded(const std::vector<std::string>& names) override { list = names; }
  // The name is recorded before the method can fail, so loaded also holds the pets that could not
  // be had. As a coroutine the method passes its exceptions on through the returned task.
  engine::Task<void> OnPetLoad(std::string name) override {
    loaded.push_back(name);
    if (name == cancelledAt) throw engine::OperationCanceledException();
    if (failing.count(name) != 0) throw std::runtime_error("the bundle of " + name + " cannot be had");
    co_return;
  }
  std::vector<std::string> list, loaded;
  std::set<std::string> failing;
  std::string cancelledAt;
};

class ItemsList : public IAdditionalItemsListLoader {
 public:
  std::optional<game::AdditionalItemsConfig>& AdditionalItemsConfig() override { return config; }
  std::optional<game::AdditionalItemsConfig> config;
};

class DatesList : public IDailyChallengeListLoader {
 public:
  std::optional<game::DailyChallengesResources>& DailyChallengesResources() override { return resources; }
  std::optional<game::DailyChallengesResources> resources;
};

std::vector<uint8_t> SettingsBundle(const std::string& bundle, const std::string& asset) {
  engine::BundleBuilder builder(bundle);
  // The settings carry their own asset name as id, which lets a test prove what was loaded.
  EXPECT_TRUE(builder.AddSettings(asset, engine::Json::object({{"id", asset}})));
  std::string error;
  auto bytes = builder.Build(&error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<uint8_t>{});
}

class ContentLoadersTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // An ASSERT that returns early skips a test's Unsubscribe; the reset here and in TearDown
    // drops what it left behind.
    EventBus::ResetForTests();
    DebugLog::SetEnable(true);
  }
  void TearDown() override {
    EventBus::ResetForTests();
    ContentFixture::TearDown();
  }
  std::string Url(const std::string& path) const { return std::string(kBase) + "/" + path; }
  ProgressProbe progress_;
};

TEST_F(ContentLoadersTest, ADownloadedDollSetIsFoundByItsNameAndADuplicateOrderIsSkipped) {
  DollSetConfigLoader config([] {}, [] {});
  // zara repeats the order 1 of mila, and ../evil is no plain name; neither has a bundle on the
  // fake web.
  config.OnSuccessDownload(R"({"dollSetList":[
      {"dollName":"mila_sticker","bundleInfo":{"name":"mila_sticker_dollset","hash128":"0123456789abcdef0123456789abcdef"},"Order":1},
      {"dollName":"zara_sticker","bundleInfo":{"name":"zara_sticker_dollset"},"Order":1},
      {"dollName":"../evil","bundleInfo":{"name":"evil_dollset"},"Order":2},
      {"dollName":"ivy_sticker","bundleInfo":{"name":"ivy_sticker_dollset"},"Order":3}]})");
  web_.Serve(Url("dollset/mila_sticker_dollset.dsb"), SettingsBundle("mila_sticker_dollset", "mila_sticker_stickerset"));
  web_.Serve(Url("dollset/ivy_sticker_dollset.dsb"), SettingsBundle("ivy_sticker_dollset", "ivy_sticker_stickerset"));
  StickersProbe stickers;
  EventBus::Subscribe(&stickers);
  DollSetAssetLoader loader(config, progress_, kBase);
  engine::ScopedLogCapture log;
  auto start = loader.DownloadMissingDollSetsFromServer();
  Finish(start);
  ASSERT_TRUE(start.IsSucceeded());
  EXPECT_EQ(stickers.names, (std::vector<std::string>{"mila_sticker", "ivy_sticker"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "doll set 'zara_sticker' skipped: another set has the order 1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "doll set '../evil' skipped"));
  // The two skipped sets count as completed too, so progress reaches 4 of 4 instead of stopping at
  // 2.
  EXPECT_EQ(progress_.counts["dollset"], 4);
  EXPECT_EQ(progress_.completed["dollset"], 4);
  // From here on a request would mean that the set was fetched again.
  web_.ClearRequests();

  auto first = loader.GetStickerDollSet("mila_sticker", {});
  auto second = loader.GetStickerDollSet("mila_sticker", {});
  Finish(first);
  Finish(second);
  ASSERT_TRUE(first.GetResult()) << "the set listed under its own name is the downloaded one";
  // The listed name mila_sticker leads to the bundle mila_sticker_dollset and in it to the asset
  // mila_sticker_stickerset.
  EXPECT_EQ(first.GetResult()->json["id"], "mila_sticker_stickerset");
  EXPECT_TRUE(web_.Requests().empty()) << "taken from the download cache";
  // Each get adds a hold, and each release has to match one. The third release below finds none
  // and is logged as an error.
  EXPECT_EQ(loader.HeldCount("mila_sticker"), 2u);
  loader.ReleaseStickerDollSet("mila_sticker");
  loader.ReleaseStickerDollSet("mila_sticker");
  driver_.Step(2);
  EXPECT_EQ(loader.HeldCount("mila_sticker"), 0u);
  loader.ReleaseStickerDollSet("mila_sticker");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Asset 'mila_sticker' for realese not found."));
  EventBus::Unsubscribe(&stickers);
}

TEST_F(ContentLoadersTest, PetsWithoutANumberOrListedTwiceAreSkippedAndTheOthersGoOn) {
  ItemsList items;
  items.config = AdditionalItemsConfig();
  items.config->pets = AdditionalBundlesDoll();
  items.config->pets->folderName = "pets";
  // pet_cat has no number and the second pet_001 is a repeat. The first pet_001 is not served, so
  // its download fails, yet it is still asked for and announced.
  items.config->pets->bundlesInfo = std::vector<BundleInfo>{
      BundleInfo("pet_001", ""), BundleInfo("pet_cat", ""), BundleInfo("pet_001", ""), BundleInfo("pet_002", "")};
  web_.Serve(Url("pets/pet_002.dsb"), contenttest::TextBundle("pet_002", {"p"}));
  AdditionalItemsAssetLoader loader(items, progress_, kBase);
  loader.FillUrls();
  PetsProbe pets;
  EventBus::Subscribe(&pets);
  engine::ScopedLogCapture log;
  auto run = loader.DownloadMissingPetsFromServer();
  Finish(run);
  ASSERT_TRUE(run.IsSucceeded());
  EXPECT_EQ(pets.list, (std::vector<std::string>{"pet_001", "pet_002"}));
  EXPECT_EQ(pets.loaded, pets.list) << "a failed pre-download is still announced";
  EXPECT_EQ(web_.Requests(), (std::vector<std::string>{Url("pets/pet_001.dsb"), Url("pets/pet_002.dsb")}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pet 'pet_cat' skipped"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pet 'pet_001' skipped: listed twice"));
  // Skipped entries are left out of the count here, so four listed pets make 2 of 2; the doll sets
  // above count theirs.
  EXPECT_EQ(progress_.counts["pets"], 2);
  EXPECT_EQ(progress_.completed["pets"], 2);
  EventBus::Unsubscribe(&pets);

  struct Case {
    std::string name;
    bool numbered;
  };
  // A numbered name needs text, an underscore and then digits to the end: pet_ lacks the digits,
  // pet_01a ends in a letter and 7 has no prefix.
  for (const Case& c : std::vector<Case>{{"pet_001", true}, {"catanim_01", true}, {"pet_", false}, {"pet", false},
                                         {"pet_01a", false}, {"7", false}}) {
    EXPECT_EQ(AdditionalItemsAssetLoader::HasNumberedName(c.name), c.numbered) << c.name;
  }
}

TEST_F(ContentLoadersTest, APetThatCannotBeHadIsLeftOutAndThePetsAfterItStillCome) {
  ItemsList items;
  items.config = AdditionalItemsConfig();
  items.config->pets = AdditionalBundlesDoll();
  items.config->pets->folderName = "pets";
  items.config->pets->bundlesInfo =
      std::vector<BundleInfo>{BundleInfo("pet_001", ""), BundleInfo("pet_002", ""), BundleInfo("pet_003", "")};
  AdditionalItemsAssetLoader loader(items, progress_, kBase);
  loader.FillUrls();
  PetsProbe pets;
  // Two failures in a row show that the loop goes on after a failure; a failed pet still counts as
  // completed, which gives 3 below.
  pets.failing = {"pet_001", "pet_002"};
  EventBus::Subscribe(&pets);
  engine::ScopedLogCapture log;
  auto run = loader.DownloadMissingPetsFromServer();
  Finish(run);
  EXPECT_TRUE(run.IsSucceeded()) << "two failed pets do not end the start-up downloads";
  EXPECT_EQ(pets.loaded, (std::vector<std::string>{"pet_001", "pet_002", "pet_003"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pet 'pet_002' is left out: the bundle of pet_002 cannot be had"));
  EXPECT_EQ(progress_.completed["pets"], 3);

  // A cancellation is not a failed pet: it still ends the downloads.
  PetsProbe cancelled;
  cancelled.cancelledAt = "pet_002";
  // The first probe has to leave the bus, or both would be told about the second run.
  EventBus::Unsubscribe(&pets);
  EventBus::Subscribe(&cancelled);
  auto stopped = loader.DownloadMissingPetsFromServer();
  Finish(stopped);
  EXPECT_FALSE(stopped.IsSucceeded());
  // pet_003 is not reached: the cancellation at pet_002 ends the run.
  EXPECT_EQ(cancelled.loaded, (std::vector<std::string>{"pet_001", "pet_002"}));
  EventBus::Unsubscribe(&cancelled);
}

TEST_F(ContentLoadersTest, ADateIsLoadedOnceWhileOverlappingCallsShareTheLoad) {
  DatesList dates;
  dates.resources = DailyChallengesResources();
  DatingDailyChallengeResources leo;
  leo.datingId = "leo";
  // The bundle and its asset are named after the id with the suffix _datingdailychallenge;
  // FillUrlsOnConfig turns the listed name into an address.
  leo.mainBundleInfo.name = "leo_datingdailychallenge";
  dates.resources->datingChallenges = {leo};
  DailyChallengeAssetLoader loader(dates, progress_, kBase);
  loader.FillUrlsOnConfig(*dates.resources);
  web_.Serve(Url("datingdailychallenge/leo_datingdailychallenge.dsb"),
             SettingsBundle("leo_datingdailychallenge", "leo_datingdailychallenge"));
  WriteBuiltIn("max_datingdailychallenge.dsb", SettingsBundle("max_datingdailychallenge", "max_datingdailychallenge"));
  // The answer is held until both calls are waiting, so b meets a's load in progress. Equal
  // results and one request prove the sharing.
  web_.Hold(true);
  auto a = loader.LoadDatingChallengePreview("leo");
  auto b = loader.LoadDatingChallengePreview("leo");
  driver_.Step(1);
  web_.Release();
  Finish(a);
  Finish(b);
  ASSERT_TRUE(a.GetResult());
  EXPECT_EQ(a.GetResult(), b.GetResult());
  EXPECT_EQ(web_.Requests().size(), 1u);
  web_.Hold(false);
  auto local = loader.LoadDatingChallengePreview("max");
  Finish(local);
  ASSERT_TRUE(local.GetResult()) << "an unlisted id comes from the built-in folder";
  EXPECT_EQ(local.GetResult()->settings->json["id"], "max_datingdailychallenge");
  // Unloading drops the shared result, so the next load asks the web again and the total goes from
  // 1 to 2; max added none.
  loader.UnLoadDatingChallengePreview("leo");
  auto again = loader.LoadDatingChallengePreview("leo");
  Finish(again);
  EXPECT_EQ(web_.Requests().size(), 2u);
  // An id that is no plain name makes the task fault, unlike a listed bundle name without an
  // address, which gives null in the next test.
  auto refused = loader.LoadDatingChallengePreview("../leo");
  Finish(refused);
  EXPECT_TRUE(refused.IsFaulted());
}

TEST_F(ContentLoadersTest, AListedDateWithoutAnAddressAnswersNothingAndADollSetRefusedByNameStillPairsItsRelease) {
  DatesList dates;
  dates.resources = DailyChallengesResources();
  DatingDailyChallengeResources odd;
  odd.datingId = "odd";
  // The id is plain but the bundle name is not, so no address is made for it and the load ends
  // with null and no request.
  odd.mainBundleInfo.name = "../odd_datingdailychallenge";
  dates.resources->datingChallenges = {odd};
  DailyChallengeAssetLoader dating(dates, progress_, kBase);
  engine::ScopedLogCapture log;
  dating.FillUrlsOnConfig(*dates.resources);
  auto date = dating.LoadDatingChallengePreview("odd");
  Finish(date);
  ASSERT_TRUE(date.IsSucceeded()) << "a listed date without an address is no programming error";
  EXPECT_EQ(date.GetResult(), nullptr);
  EXPECT_TRUE(web_.Requests().empty());

  DollSetConfigLoader config([] {}, [] {});
  config.OnSuccessDownload(R"({"dollSetList":[]})");
  DollSetAssetLoader sets(config, progress_, kBase);
  auto set = sets.GetStickerDollSet("../evil", {});
  Finish(set);
  ASSERT_TRUE(set.IsSucceeded());
  EXPECT_EQ(set.GetResult(), nullptr);
  // The refused set still takes a hold, because its caller will release it like a loaded one. The
  // count then returns to 0 and the release logs no error about an asset not found.
  EXPECT_EQ(sets.HeldCount("../evil"), 1u);
  sets.ReleaseStickerDollSet("../evil");
  EXPECT_EQ(sets.HeldCount("../evil"), 0u);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "for realese not found"));
}

}  // namespace
}  // namespace game
