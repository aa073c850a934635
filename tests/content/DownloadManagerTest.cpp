/*
 * Runs the whole startup chain of DownloadManager over a scripted web, with probes in place of the
 * menu, the pop-ups, the contest and daily-challenge managers and the progress display. The chain
 * reads the main config, then the doll list it points to, and works through the downloads step by
 * step, reaching the probes through EventBus and the settings. The tests check the order of
 * requests and menu calls, that one bad doll does not stop later steps, and that a failed config
 * is retried until it loads.
 */
#include <gtest/gtest.h>

#include "content/loaders/DownloadManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/PopUp.h"
#include "menu/IMainMenuController.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

// Opens and closes go into one list so their order can be compared. No pop-up object is created,
// so whoever opens one gets null.
class PopUpProbe : public IPopUpManager {
 public:
  bool HasActivePopUps() const override { return false; }
  PopUp* OnCallPopUp(PopUpName name) override {
    calls.push_back("open " + std::string(PopUpNameText(name)));
    return nullptr;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName name) override { calls.push_back("close " + std::string(PopUpNameText(name))); }
  bool IsShowingPopUp(PopUpName) const override { return false; }
  std::vector<std::string> calls;
};

class MenuProbe : public IMainMenuController {
 public:
  const std::vector<std::string>& dollsOnStart() const override { return start; }
  void SetMode(MenuMode) override {}
  engine::Task<void> ReplaceCreatedDoll(std::string name) override {
    calls.push_back("replace start " + name);
    co_return;
  }
  engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string name) override {
    calls.push_back("replace placeholder " + name);
    // The call is recorded before it throws, and since this is a coroutine the exception travels
    // in the task and not straight out of the call.
    if (name == failPlacing) throw std::runtime_error("'" + name + "MainMenu' has no main-menu doll");
    co_return;
  }
  std::string failPlacing;
  engine::Task<void> AddDoll(std::string) override { co_return; }
  void AddLoadingPlaceholderDoll(const std::string& name) override { calls.push_back("placeholder " + name); }
  void ShowLoading() override {}
  void HideLoading() override {}
  std::vector<std::string> start{"mila"};
  std::vector<std::string> calls;
};

class SwitchesProbe : public IContestManager, public IDailyChallengeManager {
 public:
  bool enableContest() const override { return true; }
  void SetContestConfig(const ContestConfig& config) override { rewards = config.contestRewards.size(); }
  bool isEnabled() const override { return true; }
  engine::Task<void> Init(const DailyChallengesResources& resources) override {
    initDates = resources.datingChallenges.size();
    co_return;
  }
  size_t rewards = 0, initDates = 0;
};

class ProgressProbe : public IGroupProgress {
 public:
  void AddGroup(const std::string& name, float weight) override { weights[name] = weight; }
  void SetSubgroupCount(const std::string& name, int count) override { counts[name] = count; }
  void ReportGroupProgress(const std::string&, float) override {}
  void IncrementCompletedSubGroupProgress(const std::string& name) override { ++completed[name]; }
  std::map<std::string, float> weights;
  std::map<std::string, int> counts, completed;
};

constexpr const char* kHash = "0123456789abcdef0123456789abcdef";

class DownloadManagerTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // The bus, the ready-doll list and the initial-download flag are static, so what an earlier
    // test left is cleared before the probes subscribe.
    EventBus::ResetForTests();
    DownloadManager::ResetForTests();
    DebugLog::SetEnable(true);
    AbstractTextLoader::SetWeb(&web_);
    PlatformServices services;
    services.clock = &clock_;
    platform_ = MakePlatform(PlatformEnum::PlayMarket, services);
    EventBus::Subscribe(&popUps_);
    EventBus::Subscribe(&menu_);
    // The cast picks one of the two bases; the tests also expect Init to arrive through
    // IDailyChallengeManager on the same object.
    EventBus::Subscribe(static_cast<IContestManager*>(&switches_));
  }
  void TearDown() override {
    // The text loader and the bus hold pointers to members of this fixture, so they let go of them
    // before the members are destroyed.
    AbstractTextLoader::SetWeb(nullptr);
    EventBus::ResetForTests();
    ContentFixture::TearDown();
  }
  std::string Url(const std::string& path) const { return std::string(kBase) + "/" + path; }
  std::unique_ptr<DownloadManager> Make() {
    DownloadManagerSettings settings;
    settings.paths.MainConfigURL = "http://content.test/config/main.json";
    settings.paths.AssetBundleURL = kBase;
    settings.platform = platform_.get();
    settings.progress = &progress_;
    return std::make_unique<DownloadManager>(settings);
  }
  /// A main config that lists the doll list and carries every other config inline.
  void ServeContent() {
    // Only the doll list is a separate file, which makes its request come second. 'pet_x' is
    // listed but neither served nor among the expected requests, so asking for it would break the
    // order check.
    web_.Serve("http://content.test/config/main.json", std::string(R"({
      "additionalConfigs":[{"configName":"dollsList","loadPath":"http://content.test/config/dolls.json"}],
      "pets":{"folderName":"pets","bundlesInfo":[{"name":"pet_001"},{"name":"pet_x"}]},
      "animations":{"folderName":"categoryanimations","bundlesInfo":[{"name":"catanim_01"}]},
      "datingCoolDown":"20:00:00",
      "datingChallenges":[{"datingId":"leo","mainBundleInfo":{"name":"leo_datingdailychallenge"}}],
      "dollSetList":[{"dollName":"mila_sticker","bundleInfo":{"name":"mila_sticker_dollset"},"Order":1}],
      "contestRewards":[{"contestId":1,"rewardId":1}],
      "scheduledNotification":[{"key":"a","imagePath":"http://content.test/n/a.png"}]})"));
    // The doll with a slash in its name sits between two good ones, so a chain that stopped at it
    // would show up as nora not being ready.
    web_.Serve("http://content.test/config/dolls.json", std::string(R"({"dolls":[
      {"dollName":"mila","dollNamesWithVersion":[{"name":"milamainmenu","hash128":")") + kHash + R"("}]},
      {"dollName":"bad/doll"},
      {"dollName":"nora","dollNamesWithVersion":[{"name":"noramainmenu","hash128":")" + kHash + R"("}]}]})");
    // The bundles share one content, since these tests check which addresses are asked for and not
    // what is inside.
    for (const std::string path : {"dollsmainmenu/milamainmenu.dsb", "dollsmainmenu/noramainmenu.dsb",
                                   "datingdailychallenge/leo_datingdailychallenge.dsb", "pets/pet_001.dsb",
                                   "categoryanimations/catanim_01.dsb", "dollset/mila_sticker_dollset.dsb"}) {
      web_.Serve(Url(path), contenttest::TextBundle("b", {"x"}));
    }
    web_.Serve("http://content.test/n/a.png", engine::Texture::Create(2, 2, {9, 9, 9, 255})->EncodeToPNG());
  }

  engine::ManualClock clock_;
  std::unique_ptr<Platform> platform_;
  ProgressProbe progress_;
  PopUpProbe popUps_;
  MenuProbe menu_;
  SwitchesProbe switches_;
};

TEST_F(DownloadManagerTest, TheChainRunsItsStepsInOrderAndABadDollCostsOnlyThatDoll) {
  ServeContent();
  auto manager = Make();
  engine::ScopedLogCapture log;
  auto chain = manager->RunStartupDownloads();
  Finish(chain, 400);
  ASSERT_TRUE(chain.IsSucceeded());
  EXPECT_TRUE(DownloadManager::IsInitialDownload());
  // Each address appears once: both configs, the two good dolls, then the date, pet, animation,
  // doll set and notification image. 'bad/doll' causes no request.
  EXPECT_EQ(web_.Requests(), (std::vector<std::string>{
                                 "http://content.test/config/main.json", "http://content.test/config/dolls.json",
                                 Url("dollsmainmenu/milamainmenu.dsb"), Url("dollsmainmenu/noramainmenu.dsb"),
                                 Url("datingdailychallenge/leo_datingdailychallenge.dsb"), Url("pets/pet_001.dsb"),
                                 Url("categoryanimations/catanim_01.dsb"), Url("dollset/mila_sticker_dollset.dsb"),
                                 "http://content.test/n/a.png"}));
  // Placeholders for the dolls not on the start list come first, even for 'bad/doll'. Mila is on
  // the start list, so she gets none and replaces the start doll instead; the bad doll's
  // placeholder is not replaced.
  EXPECT_EQ(menu_.calls, (std::vector<std::string>{"placeholder bad/doll", "placeholder nora", "replace start mila",
                                                   "replace placeholder nora"}));
  EXPECT_EQ(DownloadManager::ReadyDollsNames(), (std::vector<std::string>{"mila", "nora"}));
  EXPECT_TRUE(log.Contains("skip placeholder doll: mila"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "predownlaoding fail for bad/doll"));
  EXPECT_EQ(progress_.weights["DollAssetsLoader"], 30);
  // All three listed dolls count towards the group, but the failed one is not reported complete,
  // so it ends at 2 of 3.
  EXPECT_EQ(progress_.counts["DollAssetsLoader"], 3);
  EXPECT_EQ(progress_.completed["DollAssetsLoader"], 2);
  EXPECT_EQ(switches_.initDates, 1u);
  EXPECT_EQ(switches_.rewards, 1u);
  EXPECT_TRUE(manager->Notifications()->IsImagesLoaded());
}

TEST_F(DownloadManagerTest, ADollTheMenuCannotPlaceCostsOnlyThatDoll) {
  ServeContent();
  // Nora's bundle downloads well and the menu throws while placing her: the chain logs it and goes
  // on.
  menu_.failPlacing = "nora";
  auto manager = Make();
  engine::ScopedLogCapture log;
  auto chain = manager->RunStartupDownloads();
  Finish(chain, 400);
  ASSERT_TRUE(chain.IsSucceeded());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "doll 'nora' could not be placed in the main menu"));
  // The steps after the dolls still ran.
  EXPECT_EQ(switches_.initDates, 1u);
  EXPECT_TRUE(manager->Notifications()->IsImagesLoaded());
}

TEST_F(DownloadManagerTest, AFailedConfigOpensTheConnectionPopUpAndTheNextSuccessClosesIt) {
  auto manager = Make();
  engine::ScopedLogCapture log;
  auto chain = manager->RunStartupDownloads();
  // 130 frames are about 2.2 s, enough for the first attempt and the retry at 2 s (120 frames).
  // Each failure asks for the pop-up again, hence two opens.
  driver_.Step(130);  // the first attempt and one retry after 2 s
  EXPECT_FALSE(DownloadManager::IsInitialDownload());
  EXPECT_EQ(popUps_.calls, (std::vector<std::string>{"open FailConnection", "open FailConnection"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "fail con"));
  // Served only now, so the next retry is the first to succeed, and the close call lands at index
  // 2, right after the two opens.
  ServeContent();
  Finish(chain, 600);
  EXPECT_TRUE(DownloadManager::IsInitialDownload());
  ASSERT_GE(popUps_.calls.size(), 3u);
  EXPECT_EQ(popUps_.calls[2], "close FailConnection");
}

}  // namespace
}  // namespace game
