/*
 * Drives the cross-promotion services and the advertisement policy through doubles that stand in
 * for the loader, the ad network, the pop-ups and the device. The doubles count or record what
 * they are asked, and the tests compare those records with what the manager, loader, controllers
 * or view then report. Offers enter through an inner config, are weighted and shuffled by the
 * manager, and reach the ads controller or the view from there. Many checks depend on stepping the
 * test device's frames, because a waiting task goes on in a later frame. Doubles subscribed to the
 * event bus are unsubscribed before they go out of scope.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/async/CompletionSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/DeviceSupport.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUp.h"
#include "services/ads/AdsController.h"
#include "services/crosspromo/CrossPromoLoader.h"
#include "services/crosspromo/CrossPromoManager.h"
#include "services/crosspromo/CrossPromoOfferView.h"
#include "tests/services/ServicesFixture.h"

namespace game {
namespace {

using namespace CrossPromo;
using namespace AdsModule;
using CrossPromo::CrossPromoOffer;

CrossPromoOffer Offer(const std::string& id, double weight, bool video = false) {
  CrossPromoOffer offer;
  offer.name = id;
  offer.packageName = "pkg." + id;
  offer.crossImg = "https://cdn.test/" + id + "_icon.png";
  offer.fullscreenImg = "https://cdn.test/" + id + "_full.png";
  offer.weight = weight;
  if (video) {
    offer.video.videoUrl = "https://cdn.test/" + id + ".mp4";
    offer.video.overlayUrl = "https://cdn.test/" + id + "_overlay.png";
  }
  // The offer is filled in by hand instead of being parsed, so the step that follows a JSON read
  // has to be called here, after the fields are set.
  offer.OnAfterJsonRead();
  return offer;
}

CrossPromoOffersConfig Inner(std::vector<CrossPromoOffer> offers) {
  CrossPromoOffersConfig config;
  config.ItemsList = std::move(offers);
  return config;
}

// Pre-caches by writing the file (or failing for addresses it is told to fail), counting the requests.
class FakeLoader final : public ICrossPromoLoader {
 public:
  explicit FakeLoader(std::string folder) : folder_(std::move(folder)) {}
  bool IsSuccessDownload() const override { return true; }
  void Load(std::string, ContentCaching) override {}
  void OnSuccessDownload(const std::string&) override {}
  engine::Task<std::shared_ptr<engine::Texture>> LoadCrossImage(std::string) override { co_return nullptr; }
  // Answers without suspending, so a caller's pre-caching is over by the time its call returns.
  // There are three outcomes: a path for success, an empty string for a failed download, and an
  // exception for a blank address.
  engine::Task<std::string> PreLoadCrossResource(std::string url) override {
    // Recorded before the blank check, so an address that throws still counts as a request.
    requests.push_back(url);
    if (url.empty()) throw std::invalid_argument("blank address");
    // The presence of the key decides; the bool stored under it is not read.
    if (failing.count(url) != 0) co_return std::string();
    // The running request count makes the name, so the second request writes 2.bin. Clearing
    // requests starts the numbers again, and later files then overwrite earlier ones.
    const std::string path = folder_ + "/" + std::to_string(requests.size()) + ".bin";
    (void)engine::Files::WriteAllBytes(path, std::vector<uint8_t>{1});
    // The path names a real file because an offer's preloaded state depends on the file being on
    // disk, as the test that removes it shows.
    co_return path;
  }
  std::vector<std::string> requests;
  std::map<std::string, bool> failing;

 private:
  std::string folder_;
};

class CrossPromoManagerTest : public ::testing::Test {
 protected:
  CrossPromoManagerTest() : loader(device.root) {
    manager = &scene.CreateGameObject("CrossPromo").AddComponent<CrossPromoManager>();
    manager->loader = &loader;
    // The map is read at the time of the call, so a test may mark a package as installed after the
    // fixture is built.
    manager->isPackageInstalled = [this](const std::string& package) {
      return installed.count(package) != 0;
    };
    manager->ownCrossPlatformPackage = "com.dollsalon.game";
  }
  std::vector<double> Weights(const std::vector<OfferPtr>& list) {
    std::vector<double> out;
    for (const OfferPtr& o : list) out.push_back(o->Weight());
    return out;
  }

  // Must stay declared before loader, which takes its folder from device.root: members are
  // initialised in declaration order.
  testing::ServicesDevice device;
  engine::Scene scene;
  FakeLoader loader;
  std::map<std::string, bool> installed;
  CrossPromoManager* manager = nullptr;
};

// With a config weight of 10, the offers 2, 4, 4 are scaled by their largest: 2 / 4 * 10 = 5, and
// each 4 becomes 10. An all-zero config stays at zero with no division by its maximum, and a
// negative weight counts as zero.
TEST_F(CrossPromoManagerTest, TheHeaviestOfferOfAConfigTakesItsWeightAndTheOthersTheirShare) {
  struct Case {
    std::vector<double> weights;
    std::vector<double> expected;
  };
  const Case cases[] = {{{2, 4, 4}, {5, 10, 10}}, {{0, 0, 0}, {0, 0, 0}}, {{-3, 5}, {0, 10}}, {{1}, {10}}};
  for (const Case& c : cases) {
    // A new manager for each case keeps the offers of one case out of the list of the next.
    CrossPromoManager& m = scene.CreateGameObject("M").AddComponent<CrossPromoManager>();
    std::vector<CrossPromoOffer> offers;
    for (size_t i = 0; i < c.weights.size(); ++i)
      offers.push_back(Offer("o" + std::to_string(i), c.weights[i]));
    m.AddInnerConfig(Inner(offers), 10);
    EXPECT_EQ(Weights(m.Offers()), c.expected);
  }
  // Installed apps are no candidates; a config of installed apps only changes nothing.
  installed["pkg.a"] = true;
  // The installed offer drops out before the largest weight is taken. Were it still counted, b
  // would get 4 / 8 * 10 = 5 instead of 10.
  manager->AddInnerConfig(Inner({Offer("a", 8), Offer("b", 4)}), 10);
  EXPECT_EQ(Weights(manager->Offers()), (std::vector<double>{10}));
  manager->AddInnerConfig(Inner({Offer("a", 8)}), 10);
  EXPECT_EQ(manager->Offers().size(), 1u);
  EXPECT_FALSE(manager->HasVideoOffers());
}

TEST_F(CrossPromoManagerTest, ImageOffersComeInCyclesAndWeightZeroComesLastInListOrder) {
  manager->AddInnerConfig(Inner({Offer("a", 1), Offer("b", 1), Offer("c", 1)}), 1);
  std::map<std::string, int> seen;
  // Three draws from three offers must deal each of them once. Independent random draws could
  // repeat one, which would show as a count of 2.
  for (int i = 0; i < 3; ++i) seen[manager->GetRandomOffer()->PromoOffer.name]++;
  EXPECT_EQ(seen, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
  // The fourth draw finds the cycle used up and has to begin another instead of returning null.
  EXPECT_NE(manager->GetRandomOffer(), nullptr);

  // The order is random, so one round proves little. If the two zero-weight offers were shuffled,
  // twenty rounds in the right order would come up about once in a million runs.
  for (int round = 0; round < 20; ++round) {
    CrossPromoManager& m = scene.CreateGameObject("M").AddComponent<CrossPromoManager>();
    m.AddInnerConfig(Inner({Offer("heavy", 1), Offer("z1", 0), Offer("z2", 0)}), 1);
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(m.GetRandomOffer()->PromoOffer.name);
    EXPECT_EQ(order, (std::vector<std::string>{"heavy", "z1", "z2"}));
  }
  EXPECT_EQ(scene.CreateGameObject("E").AddComponent<CrossPromoManager>().GetRandomOffer(), nullptr);
}

TEST_F(CrossPromoManagerTest, TheHeadVideoIsPreCachedFileByFileAndDealtOnlyWhenComplete) {
  manager->AddInnerConfig(Inner({Offer("v", 1, true), Offer("img", 1)}), 1);
  // Having a video offer and having one ready are separate states: this is true as soon as the
  // config is added, while the next two checks hold until the files are cached.
  ASSERT_TRUE(manager->HasVideoOffers());
  EXPECT_FALSE(manager->IsVideoPreloaded());
  EXPECT_EQ(manager->GetRandomPreloadedVideoOffer(), nullptr);
  auto first = manager->PreLoadingNextRandomVideoOffer();
  // A second call while the first fetches nothing again; here the loader answers at once.
  manager->PreLoadingNextRandomVideoOffer().Forget();
  EXPECT_TRUE(first.IsCompleted());
  // The order is fixed: video, overlay, full-screen picture. The icon is not among the pre-cached
  // files.
  EXPECT_EQ(loader.requests,
            (std::vector<std::string>{"https://cdn.test/v.mp4", "https://cdn.test/v_overlay.png",
                                      "https://cdn.test/v_full.png"}));
  EXPECT_TRUE(manager->IsVideoPreloaded());
  OfferPtr dealt = manager->GetRandomPreloadedVideoOffer();
  ASSERT_NE(dealt, nullptr);
  EXPECT_TRUE(dealt->IsFullyPreloaded());
  EXPECT_FALSE(dealt->AnyInProgress());
  // A cached file that has gone makes the offer not preloaded again.
  std::filesystem::remove(dealt->Video.CachedPath);
  EXPECT_FALSE(dealt->IsFullyPreloaded());
}

TEST_F(CrossPromoManagerTest, AVideoWhoseFilesFailLeavesTheCycleAndABlankPictureCountsAsAFailure) {
  manager->AddInnerConfig(Inner({Offer("bad", 1, true)}), 1);
  loader.failing["https://cdn.test/bad.mp4"] = true;
  // The failed download ends in an empty path, not an exception, and that alone must take the
  // offer out of the cycle.
  manager->PreLoadingNextRandomVideoOffer().Forget();
  EXPECT_FALSE(manager->IsVideoPreloaded());
  EXPECT_TRUE(manager->RandomizedVideoOffers().empty());

  CrossPromoOffer blank = Offer("blank", 1, true);
  // Blanked after the helper has run, so the video and overlay still load and the third file makes
  // the fake loader throw.
  blank.fullscreenImg = "";
  CrossPromoManager& m = scene.CreateGameObject("M").AddComponent<CrossPromoManager>();
  m.loader = &loader;
  m.AddInnerConfig(Inner({blank}), 1);
  engine::ScopedLogCapture log;
  m.PreLoadingNextRandomVideoOffer().Forget();
  EXPECT_TRUE(m.RandomizedVideoOffers().empty());
  // The in-progress marks must be cleared on the exception path too; an offer left marked as
  // loading would look busy for good.
  EXPECT_FALSE(m.VideoOffers()[0]->AnyInProgress());
  // The next call reshuffles and tries again.
  loader.requests.clear();
  // All three files are asked for again, including the two that had succeeded, so a partly cached
  // offer starts over.
  m.PreLoadingNextRandomVideoOffer().Forget();
  EXPECT_EQ(loader.requests.size(), 3u);
}

// The offer is registered with the platform ending .android and found by the package name without
// it. The game's own package and one that no offer carries both give null.
TEST_F(CrossPromoManagerTest, AnOfferForAContestIsASiblingAppsImageOffer) {
  CrossPromoOffer pets = Offer("pets", 1);
  pets.SetPackage("com.dollsalon.pets.android");
  manager->AddInnerConfig(Inner({Offer("other", 1), pets}), 1);
  EXPECT_EQ(manager->GetOfferForContest("com.dollsalon.game"), nullptr);
  EXPECT_EQ(manager->GetOfferForContest("com.unknown"), nullptr);
  ASSERT_NE(manager->GetOfferForContest("com.dollsalon.pets"), nullptr);
  EXPECT_EQ(manager->GetOfferForContest("com.dollsalon.pets")->PromoOffer.name, "pets");
}

TEST(CrossPromoRecordsTest, BackgroundColoursAndOfferKinds) {
  struct Case {
    const char* text;
    engine::Color expected;
  };
  // The eight-digit form ends in alpha: 80 hex is 128, and 128 / 255 is about 0.5. Three digits
  // and a colour name are accepted as well, while unreadable or empty text falls back to opaque
  // white.
  const Case cases[] = {
      {"#00000080", {0, 0, 0, 128 / 255.0f}}, {"#F00", {1, 0, 0, 1}}, {"#0000ff", {0, 0, 1, 1}},
      {"not a colour", {1, 1, 1, 1}},         {"", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    CrossVideoSettings video;
    video.bgColor = c.text;
    video.OnAfterJsonRead();
    EXPECT_NEAR(video.BackgroundColor.r, c.expected.r, 1e-3) << c.text;
    EXPECT_NEAR(video.BackgroundColor.a, c.expected.a, 1e-3) << c.text;
  }
  CrossPromoOffersConfig config;
  ASSERT_TRUE(
      engine::FromJson(R"({"ItemsList":[{"name":"a","weight":3,"video":{"videoUrl":"v","overlayUrl":" "}},
      {"name":"b","video":{"videoUrl":"v","overlayUrl":"o","bgColor":"#112233"}},{"name":"c"}]})",
                       config));
  ASSERT_EQ(config.ItemsList.size(), 3u);
  // A video needs both addresses: the overlay here is a single space, which counts as blank, so
  // the offer is treated as an image offer.
  EXPECT_FALSE(config.ItemsList[0].IsVideo());
  EXPECT_EQ(config.ItemsList[0].Weight(), 3);
  EXPECT_TRUE(config.ItemsList[1].IsVideo());
  // The colour is ready without a call to OnAfterJsonRead here, so reading the config has to run
  // that step for the nested records. Green is 22 hex, 34 / 255 or about 0.133.
  EXPECT_NEAR(config.ItemsList[1].video.BackgroundColor.g, 0x22 / 255.0f, 1e-3);
  EXPECT_FALSE(config.ItemsList[2].IsVideo());
}

// --- the loader's handling of what arrives ---

class RecordingManager final : public ICrossPromoManager {
 public:
  bool HasOffers() const override { return false; }
  bool HasVideoOffers() const override { return false; }
  bool IsVideoPreloaded() const override { return false; }
  // Keeps the number of inner configs, not their content, which is enough to tell an empty main
  // config from a filled one.
  void SetMainConfig(const CrossPromoConfigWithIncludes& config) override {
    mains.push_back(config.CrossPromoConfigs.size());
  }
  void AddInnerConfig(const CrossPromoOffersConfig&, double weight) override { inner.push_back(weight); }
  OfferPtr GetRandomOffer() override { return nullptr; }
  OfferPtr GetRandomPreloadedVideoOffer() override { return nullptr; }
  OfferPtr GetOfferForContest(const std::string&) override { return nullptr; }
  engine::Task<void> PreLoadingNextRandomVideoOffer() override { co_return; }
  std::vector<size_t> mains;
  std::vector<double> inner;
};

TEST(CrossPromoLoaderTest, BlankMissingAndBrokenConfigsCompleteTheLoaderWithNoOffers) {
  testing::ServicesDevice device;
  DebugLog::SetEnable(true);
  RecordingManager manager;
  // The loader is given no pointer to the manager and finds it on the bus. The manager is a local
  // object, so it has to be unsubscribed before the test returns.
  EventBus::Subscribe(&manager);
  engine::ScopedLogCapture log;
  {
    CrossPromoLoader blank;
    EXPECT_FALSE(blank.IsLoadStarted());
    // A blank address settles inside the call, with no frame stepped, so whoever waits for the
    // loader is not held up.
    blank.Load("   ", ContentCaching::NewerFirst);
    EXPECT_TRUE(blank.IsLoadStarted());
    EXPECT_TRUE(blank.IsSuccessDownload());
  }
  {
    CrossPromoLoader broken;
    broken.OnMainConfig(std::string("{not json")).Forget();
    EXPECT_TRUE(broken.IsSuccessDownload());
    EXPECT_TRUE(log.Contains("Failed to parse main cross config: "));
  }
  {
    CrossPromoLoader unreachable;
    // An empty optional stands for a main config that could not be fetched; it completes the
    // loader just as broken text does.
    unreachable.OnMainConfig(std::nullopt).Forget();
    EXPECT_TRUE(unreachable.IsSuccessDownload());
  }
  {
    CrossPromoLoader disabled;
    disabled
        .OnMainConfig(
            std::string(R"({"CrossPromoConfigs":[{"Enabled":false,"CrossUrl":"https://x.test/a.json"},
        {"Enabled":true,"CrossUrl":" "}]})"))
        .Forget();
    device.frames.Step(3);
    EXPECT_TRUE(disabled.IsSuccessDownload());
    EXPECT_TRUE(log.Contains("CrossPromo inner config load error: "));
  }
  // One entry per loader, in order: the blank, broken and unreachable ones each hand over an empty
  // config, and the last hands over both its records, the disabled one included. The manager
  // therefore hears from the loader on failure as well.
  EXPECT_EQ(manager.mains, (std::vector<size_t>{0, 0, 0, 2}));
  EXPECT_TRUE(manager.inner.empty());
  EventBus::Unsubscribe(&manager);
}

// --- the advertisement policy ---

template <class T>
constexpr bool kHasTestDeviceIds = requires(T& c) {
  // The check depends on T, so a class without the method gives false instead of a compile error.
  // That is why it is a template and not a plain expression on the controller.
  c.SetTestDeviceIds(std::string());
};

class TestAd final : public IAdNetworkAd {
 public:
  bool CanShowAd() const override { return canShow; }
  void Show() override { ++shows; }
  void Destroy() override { destroyed = true; }
  bool canShow = true;
  int shows = 0;
  bool destroyed = false;
};

class TestNetwork final : public IAdNetwork {
 public:
  void Initialize(std::function<void(bool)> done) override { done(true); }
  // Answers inside the call with either an ad or an error text, so a load is settled as soon as it
  // is asked for.
  void Load(AdKind kind, const std::string&,
            std::function<void(std::shared_ptr<IAdNetworkAd>, std::optional<std::string>)> done) override {
    // Counted before the outcome is chosen, so failed attempts are included and the retry test can
    // follow them.
    loads[kind]++;
    if (failLoads) {
      done(nullptr, std::string("no fill"));
      return;
    }
    auto ad = std::make_shared<TestAd>();
    // Holds the latest ad of each kind. A test that wants to look at an earlier one must keep its
    // own pointer before the next load replaces it.
    ads[kind] = ad;
    done(ad, std::nullopt);
  }
  void SetRequestConfiguration(const AdRequestConfiguration& c) override { configuration = c; }
  std::map<AdKind, int> loads;
  std::map<AdKind, std::shared_ptr<TestAd>> ads;
  AdRequestConfiguration configuration;
  bool failLoads = false;
};

class TestPopUp final : public engine::ComponentT<TestPopUp, PopUp> {
 public:
  // The pop-up has to outlive its closing, because OfferPopUps keeps one pointer to it and hands
  // the same object out at each call.
  bool IsDestroyOnClose() const override { return false; }
};

// The pop-up manager of the policy's tests: FullScreenAd opens and stays open until the test closes it.
class OfferPopUps final : public IPopUpManager {
 public:
  bool HasActivePopUps() const override { return false; }
  // Whatever name is asked for, the same pop-up opens; the name is kept for the tests to compare.
  PopUp* OnCallPopUp(PopUpName name) override {
    opened.push_back(name);
    popUp->Show();
    return popUp;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName) override {}
  bool IsShowingPopUp(PopUpName) const override { return false; }
  std::vector<PopUpName> opened;
  PopUp* popUp = nullptr;
};

// Builds on the manager fixture, so a policy test has the offers, the fake loader and the ads
// controller in one scene. Offers should be added before Start, which is when the controller
// prepares what it can show.
class AdsPolicyTest : public CrossPromoManagerTest {
 protected:
  AdsPolicyTest() {
    engine::GameObject& object = scene.CreateGameObject("Ads");
    adMob = &object.AddComponent<AdMobController>();
    adMob->network = &network;
    ads = &object.AddComponent<AdsController>();
    ads->adMob = adMob;
    popUps.popUp = &scene.CreateGameObject("FullScreenAd").AddComponent<TestPopUp>();
    EventBus::Subscribe(&popUps);
  }
  // Runs before the members are destroyed, so the bus does not keep the address of a popUps that
  // is gone.
  ~AdsPolicyTest() override { EventBus::Unsubscribe(&popUps); }

  // Both sources must be set before Init, which reads them. The assertion at the end leaves this
  // helper but not the calling test, which goes on after a failure.
  void Start(bool adMobEnabled, bool crossPromoEnabled) {
    AdsConfig config;
    config.GoogleAdMobEnabled = adMobEnabled;
    config.CrossPromoEnabled = crossPromoEnabled;
    // The config is captured by value because the controller keeps the function after this call
    // has returned.
    ads->adsConfigSource = [config] { return std::optional<AdsConfig>(config); };
    ads->crossPromoSettled = [] { return true; };
    ads->Init().Forget();
    device.frames.Step(3);
    ASSERT_TRUE(ads->initFinished());
  }
  /// A forced request; whether it was over after a few frames.
  bool Forced() {
    // The request ends when what it showed is closed, so a false result means something is still
    // on the screen.
    auto request = ads->TryShowInterstitialAd(true);
    device.frames.Step(2);
    return request.IsCompleted();
  }

  TestNetwork network;
  OfferPopUps popUps;
  AdMobController* adMob = nullptr;
  AdsController* ads = nullptr;
};

TEST_F(AdsPolicyTest, AnOrdinaryRequestShowsNothing) {
  manager->AddInnerConfig(Inner({Offer("img", 1)}), 1);
  Start(true, true);
  // Both an image offer and a loaded interstitial are at hand, yet a request that is not forced
  // completes at once and uses neither.
  EXPECT_TRUE(ads->TryShowInterstitialAd(false).IsCompleted());
  EXPECT_TRUE(popUps.opened.empty());
  EXPECT_EQ(network.ads[AdKind::Interstitial]->shows, 0);
}

TEST_F(AdsPolicyTest, APreCachedVideoOfferGoesBeforeTheNetworksInterstitial) {
  manager->AddInnerConfig(Inner({Offer("v", 1, true)}), 1);
  Start(true, true);
  // The test makes no pre-caching call itself, so the video must have been fetched during Start.
  ASSERT_TRUE(manager->IsVideoPreloaded());
  EXPECT_FALSE(Forced());
  EXPECT_EQ(popUps.opened, (std::vector<PopUpName>{PopUpName::FullScreenAd}));
  EXPECT_EQ(network.ads[AdKind::Interstitial]->shows, 0);
  popUps.popUp->Close();
  device.frames.Step(1);
}

TEST_F(AdsPolicyTest, WithoutAVideoTheInterstitialShowsAndItsCloseEndsTheRequest) {
  // An image offer ranks below the network: a cached video comes first, then the interstitial,
  // then the image offer.
  manager->AddInnerConfig(Inner({Offer("img", 1)}), 1);
  Start(true, true);
  EXPECT_EQ(network.loads[AdKind::Interstitial], 1);
  EXPECT_EQ(network.loads[AdKind::Rewarded], 1);
  EXPECT_EQ(network.loads[AdKind::RewardedInterstitial], 1);
  auto request = ads->TryShowInterstitialAd(true);
  // Taken before the close, since the reload that follows puts a new ad under the same key.
  std::shared_ptr<TestAd> shown = network.ads[AdKind::Interstitial];
  EXPECT_EQ(shown->shows, 1);
  device.frames.Step(2);
  EXPECT_FALSE(request.IsCompleted());
  shown->OnAdFullScreenContentClosed();
  device.frames.Step(1);
  EXPECT_TRUE(request.IsCompleted());
  EXPECT_TRUE(popUps.opened.empty());
  // The closed one is destroyed and the next one loaded.
  EXPECT_TRUE(shown->destroyed);
  // One load at the start and one after the close.
  EXPECT_EQ(network.loads[AdKind::Interstitial], 2);
}

TEST_F(AdsPolicyTest, AnInterstitialThatFailsToShowFallsBackToTheOffer) {
  manager->AddInnerConfig(Inner({Offer("img", 1)}), 1);
  Start(true, true);
  auto request = ads->TryShowInterstitialAd(true);
  // Plays the network reporting that the ad could not be shown. The same request then goes on to
  // the offer, and ends when that pop-up closes.
  network.ads[AdKind::Interstitial]->OnAdFullScreenContentFailed("the screen is busy");
  device.frames.Step(1);
  EXPECT_EQ(popUps.opened, (std::vector<PopUpName>{PopUpName::FullScreenAd}));
  EXPECT_FALSE(request.IsCompleted());
  popUps.popUp->Close();
  device.frames.Step(1);
  EXPECT_TRUE(request.IsCompleted());
}

TEST_F(AdsPolicyTest, AFailedLoadIsTriedAgainWithABackOffAndMeanwhileTheOfferIsShown) {
  network.failLoads = true;
  manager->AddInnerConfig(Inner({Offer("img", 1)}), 1);
  Start(true, true);
  EXPECT_EQ(network.loads[AdKind::Interstitial], 1);
  // The delay doubles with each failure in a row: the first constant after one, twice that after
  // two, and 0 once a load succeeds. The 31 and 61 seconds below each carry the clock past the
  // delay then in force.
  EXPECT_EQ(adMob->RetryDelay(AdKind::Interstitial), AdMobController::kFirstRetrySeconds);
  EXPECT_FALSE(Forced());
  EXPECT_EQ(popUps.opened.size(), 1u);
  popUps.popUp->Close();
  device.frames.AdvanceRealtime(31);
  device.frames.Step(2);
  EXPECT_EQ(network.loads[AdKind::Interstitial], 2);
  EXPECT_EQ(adMob->RetryDelay(AdKind::Interstitial), 2 * AdMobController::kFirstRetrySeconds);
  network.failLoads = false;
  device.frames.AdvanceRealtime(61);
  device.frames.Step(2);
  EXPECT_EQ(network.loads[AdKind::Interstitial], 3);
  EXPECT_TRUE(adMob->HasAd(AdKind::Interstitial));
  EXPECT_EQ(adMob->RetryDelay(AdKind::Interstitial), 0);
}

TEST_F(AdsPolicyTest, WithTheNetworkOffAnImageOfferIsShownAndWithBothOffNothing) {
  manager->AddInnerConfig(Inner({Offer("img", 1)}), 1);
  Start(false, true);
  // With the network switched off no ad is even requested, so the image offer is what remains.
  EXPECT_TRUE(network.loads.empty());
  EXPECT_FALSE(Forced());
  EXPECT_EQ(popUps.opened.size(), 1u);
  popUps.popUp->Close();
  device.frames.Step(1);

  // A second controller with a default config covers the case of both switched off. The list of
  // opened pop-ups still holds the earlier one, so a size of 1 means nothing was added.
  AdsController& off = scene.CreateGameObject("Off").AddComponent<AdsController>();
  off.adsConfigSource = [] { return std::optional<AdsConfig>(AdsConfig{}); };
  off.Init().Forget();
  device.frames.Step(3);
  EXPECT_TRUE(off.TryShowInterstitialAd(true).IsCompleted());
  EXPECT_EQ(popUps.opened.size(), 1u);
  EXPECT_FALSE(off.isCrossReady());
}

TEST_F(AdsPolicyTest, TheChildDirectedConfigurationFollowsTheAge) {
  // Called without Start: the network set in the fixture is enough, and the settings reach it
  // directly.
  adMob->SetRequestConfiguration(true);
  EXPECT_EQ(network.configuration.maxAdContentRating, "G");
  EXPECT_TRUE(network.configuration.tagForChildDirectedTreatment);
  adMob->SetRequestConfiguration(false);
  EXPECT_EQ(network.configuration.maxAdContentRating, "T");
  EXPECT_FALSE(network.configuration.tagForChildDirectedTreatment);
#ifdef NDEBUG
  // The test-device path is a debug-build tool only: release builds do not have it.
  EXPECT_FALSE(kHasTestDeviceIds<AdMobController>);
#else
  EXPECT_TRUE(kHasTestDeviceIds<AdMobController>);
#endif
}

// --- the in-screen offer view ---

// Pictures that arrive when the test says, in any order.
class HeldPictures final : public ICrossPromoLoader {
 public:
  bool IsSuccessDownload() const override { return true; }
  void Load(std::string, ContentCaching) override {}
  void OnSuccessDownload(const std::string&) override {}
  // The task stays suspended until the test calls Arrive or Fail for the same address, which lets
  // a test choose the order of the answers.
  engine::Task<std::shared_ptr<engine::Texture>> LoadCrossImage(std::string url) override {
    requests.push_back(url);
    auto& source = pending[url];
    source = std::make_shared<engine::CompletionSource<std::shared_ptr<engine::Texture>>>();
    // A copy of its own keeps the source alive if a later request for the same address replaces
    // the map entry.
    auto held = source;
    co_return co_await held->Task();
  }
  engine::Task<std::string> PreLoadCrossResource(std::string) override { co_return std::string(); }
  // An address that was not requested makes at() throw, so a mistyped one fails the test instead
  // of passing unnoticed.
  void Arrive(const std::string& url, std::shared_ptr<engine::Texture> texture) { (void)pending.at(url)->TrySetResult(std::move(texture)); }
  void Fail(const std::string& url) { (void)pending.at(url)->TrySetException(std::make_exception_ptr(std::runtime_error("404"))); }
  std::vector<std::string> requests;
  std::map<std::string, std::shared_ptr<engine::CompletionSource<std::shared_ptr<engine::Texture>>>> pending;
};

class LaunchLog final : public IDeviceSupport {
 public:
  void ShowToast(const std::string&, int, int) override {}
  bool IsPackageInstalled(const std::string&) override { return false; }
  void LaunchOrInstall(const std::vector<std::string>& arguments) override { launches.push_back(arguments); }
  std::vector<std::vector<std::string>> launches;
};

class CrossPromoOfferViewTest : public ::testing::Test {
 protected:
  CrossPromoOfferViewTest() {
    engine::GameObject& object = scene.CreateGameObject("Offer");
    image = &scene.CreateGameObject("Picture", &object.transform()).AddComponent<engine::Image>();
    preloader = &scene.CreateGameObject("Preloader", &object.transform()).AddComponent<engine::Image>();
    view = &object.AddComponent<UI::CrossPromoOfferView>();
    view->crossImage = image;
    view->preloader = preloader;
    view->loader = &pictures;
    // Starts inactive, so the view being active after ShowOffer is the view's own doing.
    object.SetActive(false);
  }
  // One colour fills the whole picture, and the red value tells the pictures apart when a pixel is
  // read back.
  std::shared_ptr<engine::Texture> Picture(uint8_t red) { return engine::Texture::Create(4, 2, {red, 0, 0, 255}); }

  testing::ServicesDevice device;
  engine::Scene scene;
  HeldPictures pictures;
  engine::Image* image = nullptr;
  engine::Image* preloader = nullptr;
  UI::CrossPromoOfferView* view = nullptr;
};

TEST_F(CrossPromoOfferViewTest, TheLaterOfferWinsWhateverOrderThePicturesArriveIn) {
  view->ShowOffer(Offer("first", 1));
  EXPECT_TRUE(view->gameObject().activeSelf());
  EXPECT_TRUE(preloader->enabled());
  EXPECT_FALSE(image->enabled());
  view->ShowOffer(Offer("second", 1));
  // The second offer does not wait for the first: both loads are under way, which is what makes a
  // late answer possible.
  ASSERT_EQ(pictures.requests, (std::vector<std::string>{"https://cdn.test/first_icon.png", "https://cdn.test/second_icon.png"}));
  auto late = Picture(10);
  // The newer picture arrives first and the outdated one after it, the order in which a plain
  // assignment on arrival would leave the wrong picture showing.
  pictures.Arrive("https://cdn.test/second_icon.png", Picture(200));
  pictures.Arrive("https://cdn.test/first_icon.png", late);
  device.frames.Step(1);
  ASSERT_NE(image->sprite, nullptr);
  // The sprite has to use the very texture the view holds, not a second one.
  EXPECT_EQ(image->sprite->GetTexture().get(), view->OfferTexture().get());
  EXPECT_EQ(view->OfferTexture()->GetPixel32(0, 0).r, 200);
  EXPECT_TRUE(late->IsDestroyed()) << "a stale picture is destroyed, never shown";
  EXPECT_TRUE(image->enabled());
  EXPECT_FALSE(preloader->enabled());
  EXPECT_EQ(view->Offer()->name, "second");

  // The same picture again: no new load.
  view->ShowOffer(Offer("second", 1));
  // Still the two earlier requests: the picture on show is reused when the same offer comes again.
  EXPECT_EQ(pictures.requests.size(), 2u);
  // A video offer or none changes nothing; hiding deactivates.
  view->ShowOffer(Offer("clip", 1, true));
  view->ShowOffer(std::nullopt);
  EXPECT_EQ(pictures.requests.size(), 2u);
  EXPECT_EQ(view->Offer()->name, "second");
  view->HideOffer();
  EXPECT_FALSE(view->gameObject().activeSelf());
}

TEST_F(CrossPromoOfferViewTest, AFailedPictureKeepsThePreloaderAndATapLaunchesTheOffer) {
  // The market settings are shared across the process, so they are reset before the test and again
  // at its end. Otherwise a later test could reach the local launch log after it is gone.
  MarketSettings::ResetForTests();
  engine::Scene::ScopedCurrent current(scene);
  MarketSettings& market = scene.CreateGameObject("Market").AddComponent<MarketSettings>();
  LaunchLog launches;
  PlatformServices services;
  services.deviceSupport = &launches;
  market.SetServices(std::move(services));
  engine::PointerEventData tap;
  view->OnPointerClick(tap);
  EXPECT_TRUE(launches.launches.empty()) << "no offer, no launch";

  engine::ScopedLogCapture log;
  view->ShowOffer(Offer("broken", 1));
  pictures.Fail("https://cdn.test/broken_icon.png");
  device.frames.Step(1);
  EXPECT_TRUE(preloader->enabled());
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(image->sprite, nullptr);
  // The tap depends on the offer and not on its picture, so it launches pkg.broken even though the
  // image did not load.
  view->OnPointerClick(tap);
  EXPECT_EQ(launches.launches, (std::vector<std::vector<std::string>>{{"pkg.broken"}}));
  MarketSettings::ResetForTests();
}

}  // namespace
}  // namespace game
