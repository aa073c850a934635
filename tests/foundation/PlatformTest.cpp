/*
 * Checks what each store build sends to the device and the URL opener and what it answers its
 * caller, using fakes that record the calls. The PlatformTest fixture gives every platform the
 * same device, opener and clock, so a test makes a call through a platform and then reads the
 * effect from those shared recorders. The other tests use the URL gate, the desktop device
 * support, the market settings and the path helper directly. The last two keep static state, so
 * their tests set it up first and put it back at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/platform/LocalPathStorage.h"
#include "foundation/platform/Platform.h"

namespace game {
namespace {

// Records the plug-in calls exactly as a store build would make them.
struct RecordingDeviceSupport final : IDeviceSupport {
  // Keeps the raw gravity and length, so a test can check the numbers a platform passes and not
  // just the text.
  void ShowToast(const std::string& message, int gravity, int length) override {
    toasts.push_back({message, gravity, length});
  }
  // Records the question before answering, so a test can tell an answer that came from the plug-in
  // from one given without asking it.
  bool IsPackageInstalled(const std::string& packageName) override {
    asked.push_back(packageName);
    return installed;
  }
  void LaunchOrInstall(const std::vector<std::string>& arguments) override { launches.push_back(arguments); }
  struct Toast {
    std::string message;
    int gravity, length;
  };
  std::vector<Toast> toasts;
  std::vector<std::string> asked;
  std::vector<std::vector<std::string>> launches;
  // True by default, so a "not installed" answer from a platform on this device cannot have come
  // from the plug-in.
  bool installed = true;
};

struct FakeNotifications final : INotificationsManager {
  explicit FakeNotifications(NotificationsFamily f) : family(f) {}
  void OnChangeLanguage() override {}
  NotificationsFamily family;
};

// Each test gets a new fixture and so starts with empty recordings, but platforms made within one
// test share them.
class PlatformTest : public ::testing::Test {
 protected:
  // The services point at fixture members, so a platform made from them must not outlive the test.
  PlatformServices Services() {
    PlatformServices s;
    s.deviceSupport = &device;
    s.urlOpener = &opener;
    s.clock = &clock;
    // Filled by position: the first test reads these back as the asset bundle, privacy policy and
    // terms of use addresses.
    s.serverAddresses = {"https://cdn.example/bundles/", "https://example.org/privacy", "https://example.org/terms"};
    s.makeNotifications = [](NotificationsFamily f) { return std::make_unique<FakeNotifications>(f); };
    return s;
  }
  RecordingDeviceSupport device;
  engine::RecordingUrlOpener opener;
  // Set late in the evening so that the offset changes the date as well as the hour, and a
  // forgotten offset cannot pass.
  engine::ManualClock clock{engine::DateTime(2026, 3, 1, 22, 30, 0, 0, engine::DateTimeKind::Utc), engine::TimeSpan(3, 0, 0)};
};

TEST_F(PlatformTest, EachStoreFixesItsConfigAddressNotificationsAndToast) {
  const ConfigLoadPaths paths{"amazon.json", "play.json", "ios.json"};
  // The toasts field is the number of plug-in calls expected from one ShowToast; zero means that
  // the store never forwards it.
  struct Case {
    PlatformEnum store;
    const char* config;
    NotificationsFamily family;
    size_t toasts;
  };
  for (const Case& c : {Case{PlatformEnum::Amazon, "amazon.json", NotificationsFamily::Android, 1},
                        Case{PlatformEnum::PlayMarket, "play.json", NotificationsFamily::Android, 1},
                        Case{PlatformEnum::IOS, "ios.json", NotificationsFamily::IOS, 0}}) {
    // The device is shared by all three rounds; without this the second store would find two
    // toasts where one is expected.
    device.toasts.clear();
    auto platform = MakePlatform(c.store, Services());
    EXPECT_EQ(platform->GetPlatformEnum(), c.store);
    EXPECT_EQ(platform->GetURLFromMainConfig(paths), c.config);
    // The cast gives null if the platform did not use the factory from Services, and the assertion
    // then stops before the pointer is read.
    auto* notifications = dynamic_cast<FakeNotifications*>(platform->NotificationsManager());
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(notifications->family, c.family);
    platform->ShowToast("Image saved to Gallery!");
    ASSERT_EQ(device.toasts.size(), c.toasts);
    if (c.toasts == 1) {
      EXPECT_EQ(device.toasts[0].message, "Image saved to Gallery!");
      EXPECT_EQ(device.toasts[0].gravity, 49);  // top, centred horizontally
      EXPECT_EQ(device.toasts[0].length, 1);    // long
    }
    EXPECT_EQ(platform->GetURLPrivacyPolicy(), "https://example.org/privacy");
    EXPECT_EQ(platform->GetURLTermsOfUse(), "https://example.org/terms");
    EXPECT_EQ(platform->GetURLAssetBundles(), "https://cdn.example/bundles/");
    // Local wall clock: 22:30 UTC at +3 h is 01:30 the next day.
    EXPECT_EQ(platform->GetDataTimeNow(), engine::DateTime(2026, 3, 2, 1, 30, 0));
    // The time expected above is built without a kind, so the kind needs its own check.
    EXPECT_EQ(platform->GetDataTimeNow().Kind(), engine::DateTimeKind::Local);
  }
  // The inner catch checks the text and rethrows, so that EXPECT_THROW still sees the exception
  // and also fails if none is thrown.
  EXPECT_THROW(
      {
        try {
          MakePlatform(static_cast<PlatformEnum>(7), Services());
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "Unsupported platform: 7");
          throw;
        }
      },
      std::invalid_argument);
}

TEST_F(PlatformTest, InstalledChecksAskThePluginOnAndroidOnly) {
  EXPECT_TRUE(MakePlatform(PlatformEnum::PlayMarket, Services())->IsPackageInstalled("com.sibling.app"));
  EXPECT_FALSE(MakePlatform(PlatformEnum::IOS, Services())->IsPackageInstalled("com.sibling.app"));
  // One entry after two checks: the iOS answer was given without asking the plug-in.
  EXPECT_EQ(device.asked, std::vector<std::string>{"com.sibling.app"});
}

// The Play build hands the offer to the plug-in, while the other two open the offer's address.
TEST_F(PlatformTest, LaunchOrInstallPerStore) {
  const CrossPromoOffer bare{"https://store.example/app", "com.sibling.app", ""};
  const CrossPromoOffer withPayload{"market://details?id=com.sibling.app", "com.sibling.app", "campaign=7"};
  auto play = MakePlatform(PlatformEnum::PlayMarket, Services());
  play->LaunchOrInstallPackage(bare);
  play->LaunchOrInstallPackage(withPayload);
  ASSERT_EQ(device.launches.size(), 2u);
  // An empty payload is left out of the arguments, not passed on as an empty string.
  EXPECT_EQ(device.launches[0], std::vector<std::string>{"com.sibling.app"});
  EXPECT_EQ(device.launches[1], (std::vector<std::string>{"com.sibling.app", "campaign=7"}));
  // Checked before the other two stores run, because they write to the same opener.
  EXPECT_TRUE(opener.Opened().empty());
  MakePlatform(PlatformEnum::Amazon, Services())->LaunchOrInstallPackage(withPayload);
  MakePlatform(PlatformEnum::IOS, Services())->LaunchOrInstallPackage(bare);
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{withPayload.url, bare.url}));
}

TEST(SafeUrlOpenerTest, OnlyWebAndStoreAddressesReachTheHandler) {
  engine::RecordingUrlOpener opener;
  SafeUrlOpener gate(&opener);
  engine::ScopedLogCapture log;
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme is matched without regard to case, and a bare "https:" with nothing after it is
  // refused just like an address with no scheme.
  for (const Case& c : {Case{"https://example.org/a", true}, Case{"HTTPS://example.org/a", true},
                        Case{"market://details?id=x", true}, Case{"itms-apps://itunes.example/app/id1", true},
                        Case{"http://example.org/a", false}, Case{"file:///etc/passwd", false},
                        Case{"javascript:alert(1)", false}, Case{"intent://x", false}, Case{"https:", false},
                        Case{"example.org", false}, Case{"", false}}) {
    EXPECT_EQ(gate.Open(c.url), c.allowed) << c.url;
  }
  // Allowed addresses arrive exactly as given, so the upper-case scheme is matched but not
  // rewritten.
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://example.org/a", "HTTPS://example.org/a",
                                                        "market://details?id=x", "itms-apps://itunes.example/app/id1"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "file:///etc/passwd"));
}

TEST(DesktopDeviceSupportTest, ToastIsShownInGameAndLoggedAndNothingIsInstalled) {
  ToastBoard board;
  DesktopDeviceSupport desktop(&board);
  engine::ScopedLogCapture log;
  desktop.ShowToast("Image saved to Gallery!", 49, 1);
  EXPECT_TRUE(board.IsShowing());
  EXPECT_EQ(board.Message(), "Image saved to Gallery!");
  EXPECT_TRUE(log.Contains("Image saved to Gallery!"));
  // Goes a little past the long duration, so the result does not hang on what happens at the exact
  // end.
  board.Tick(ToastBoard::kLongSeconds + 0.1f);
  EXPECT_FALSE(board.IsShowing());
  EXPECT_FALSE(desktop.IsPackageInstalled("com.sibling.app"));
  desktop.LaunchOrInstall({"com.sibling.app", "campaign=7"});
  EXPECT_TRUE(log.Contains("'com.sibling.app' 'campaign=7'"));
}

TEST(MarketSettingsTest, MakesThePlatformOnceFromTheSceneSetting) {
  // The platform is kept between calls, so one made by an earlier test would otherwise be returned
  // here.
  MarketSettings::ResetForTests();
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  MarketSettings* settings = MarketSettings::Instance();
  ASSERT_NE(settings, nullptr);
  // Has to be set before the first GetPlatform, which fixes the choice.
  settings->currentBuildPlatform = PlatformEnum::IOS;
  Platform& first = settings->GetPlatform();
  settings->currentBuildPlatform = PlatformEnum::Amazon;  // read once per run
  EXPECT_EQ(&settings->GetPlatform(), &first);
  EXPECT_EQ(first.GetPlatformEnum(), PlatformEnum::IOS);
  MarketSettings::ResetForTests();
}

TEST(LocalPathStorageTest, PathsFromUrlsAndStores) {
  engine::AppPaths paths{"/data/p", "/data/c", "/app/streaming", "/data/prefs.json"};
  LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, "https://cdn.example/bundles/");
  struct Case {
    const char* url;
    const char* persistent;
  };
  // The host, query and fragment are dropped and repeated slashes collapse, but an escape such as
  // %20 stays as written.
  for (const Case& c : {Case{"https://host.example/a/b/c.json?v=3#top", "/data/p/a/b/c.json"},
                        Case{"https://other.example//a//b/c.json", "/data/p/a/b/c.json"},
                        Case{"https://host.example/a%20b/c.json", "/data/p/a%20b/c.json"},
                        Case{"https://host.example", ""}}) {  // no file name: refused
    EXPECT_EQ(LocalPathStorage::GetPersistentLocationFromUrl(c.url), c.persistent) << c.url;
  }
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("https://h.example/x/y.png?q"), "/data/c/x/y.png");
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocation(), "/data/p/contestImages");
  // Only the extension of the address survives; folders and file name give way to one fixed-length
  // name directly in the contest folder. Deriving that name differently would make images already
  // stored impossible to find.
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocationFromUrl("https://h.example/img/2024/w1.png?x=1"),
            "/data/p/contestImages/7845ba4453468dff220fae2737b5cd66.png");
  // The bundle address given to Init is cut off as a prefix. The plain URL mapping would have kept
  // its folder and given /data/p/bundles/dolls/anna.
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("https://cdn.example/bundles/dolls/anna"),
            "/data/p/dolls/anna");
  // For the Play build the subfolder argument is ignored; after the second Init, for iOS, the same
  // call keeps it.
  EXPECT_EQ(LocalPathStorage::GetStreamingAssetFolderLocation("doll.bundle", "bundles"), "/app/streaming/doll.bundle");
  LocalPathStorage::Init(paths, PlatformEnum::IOS, "");
  EXPECT_EQ(LocalPathStorage::GetStreamingAssetFolderLocation("doll.bundle", "bundles"),
            "/app/streaming/bundles/doll.bundle");
  EXPECT_EQ(LocalPathStorage::CombinePath({}), "");
  EXPECT_EQ(LocalPathStorage::CombinePath({"a", "b", "c.txt"}), "a/b/c.txt");
  // Unlike the URL mapping above, splitting with false keeps the empty part between two slashes.
  EXPECT_EQ(LocalPathStorage::SplitPath("a//b/c", false), (std::vector<std::string>{"a", "", "b", "c"}));
  // Overwrites the static paths, so later tests in the same process do not inherit these folders.
  LocalPathStorage::Init(engine::AppPaths{}, PlatformEnum::PlayMarket, "");
}

}  // namespace
}  // namespace game
