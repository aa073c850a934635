// The platform services in the assembled game: every service step of the start-up finds its service,
// the reminders are scheduled and kept across a restart, the consent button follows the consent status
// and the rate-us question is a pop-up of the scene.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "app/root/StartupServices.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IEventsSender.h"
#include "foundation/bus/IZTracker.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/PopUpServices.h"
#include "menu/SettingsPopUp.h"
#include "scene/GameFiles.h"
#include "scene/GameScene.h"
#include "services/notifications/NotificationsManager.h"
#include "services/tracker/AnalyticsSenders.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class ServicesSceneTest : public ::testing::Test {
 protected:
  ServicesSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~ServicesSceneTest() override {
    scene.reset();
    engine.reset();
    ResetGameProcessStateForTests();
  }

  void Launch() {
    scene.reset();
    engine.reset();
    ResetGameProcessStateForTests();
    engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.width = 270, .height = 480, .render = true, .silentAudio = true});
    scene = BuildGameScene(*engine, options);
  }
  bool RunToTheEndOfTheStartup() {
    return engine->RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30);
  }
  std::vector<ScheduledNotification> Stored() { return scene->GameData().GetScheduledNotification(); }

  testing::GameDevice device_{"servicesscene", kContent};
  GameSceneOptions& options = device_.options;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameScene> scene;
};

TEST_F(ServicesSceneTest, EveryServiceStepOfTheStartupFindsItsService) {
  engine::ScopedLogCapture log;
  Launch();
  ASSERT_TRUE(RunToTheEndOfTheStartup()) << Joined(log);
  EXPECT_EQ(scene->root->RunStartupState().error, "");
  EXPECT_TRUE(scene->root->AllWasLoaded());
  for (const char* step :
       {"the tracking-consent check", "the notifications' set-up", "the event tracker's creation",
        "the rate-us manager's creation", "the attribution set-up", "the analytics set-up",
        "the install referrer's collection", "the install referrer's sending", "the consent request"}) {
    EXPECT_FALSE(log.Contains(std::string("nothing in the scene answers ") + step)) << step;
  }
  // The root holds the tracker and the rate-us manager it had made, and the senders it is given.
  EXPECT_NE(scene->root->Tracker(), nullptr);
  EXPECT_NE(scene->root->fields.rateUsManager, nullptr);
  ASSERT_NE(scene->root->fields.attManager, nullptr);
  ASSERT_NE(scene->root->fields.firebaseController, nullptr);
  // Both senders have ids the registration could send, the same on every start of this device.
  std::vector<IEventsSender*> senders = EventBus::GetSubscribers<IEventsSender>().ToList();
  ASSERT_EQ(senders.size(), 2u);
  std::vector<std::string> ids;
  for (IEventsSender* s : senders) {
    EXPECT_EQ(s->SenderId().size(), 32u);
    ids.push_back(s->SenderId());
  }
  EXPECT_NE(ids[0], ids[1]);
  // The usage tracker answers on the bus.
  EXPECT_NE(EventBus::GetSubscribers<IZTracker>().FirstOrDefault(), nullptr);
  // The attribution service has its keys from the game's settings: no place of the scene is left empty
  // for them.
  for (const std::string& slot : scene->EmptySlots()) EXPECT_EQ(slot.find("attribution"), std::string::npos) << slot;
  AppsFlyerController* appsFlyer = scene->root->fields.appsFlyerController;
  ASSERT_NE(appsFlyer, nullptr);
  EXPECT_TRUE(appsFlyer->attributionKeys);

  Launch();
  ASSERT_TRUE(RunToTheEndOfTheStartup()) << Joined(log);
  std::vector<std::string> again;
  for (IEventsSender* s : EventBus::GetSubscribers<IEventsSender>().ToList()) again.push_back(s->SenderId());
  EXPECT_EQ(again, ids);
}

TEST_F(ServicesSceneTest, TheRemindersAreScheduledOnceTheConfigsAreInAndTheListSurvivesARestart) {
  engine::ScopedLogCapture log;
  Launch();
  ASSERT_TRUE(RunToTheEndOfTheStartup()) << Joined(log);
  ASSERT_TRUE(engine->RunUntil(
      [&] {
        for (const ScheduledNotification& n : Stored()) {
          if (n.key == "notification.comeBack30") return true;
        }
        return false;
      },
      60 * 10))
      << Joined(log);
  std::vector<std::string> keys;
  for (const ScheduledNotification& n : Stored()) keys.push_back(n.key);
  // The two dated records of the sample config, then the two reminders.
  EXPECT_EQ(keys, (std::vector<std::string>{"new_doll", "contest", "notification.comeBack7",
                                            "notification.comeBack30"}));
  const std::vector<ScheduledNotification> first = Stored();

  // A second start finds the dated records already scheduled and keeps their ids.
  Launch();
  ASSERT_TRUE(RunToTheEndOfTheStartup()) << Joined(log);
  auto* manager =
      dynamic_cast<NotificationsManager*>(MarketSettings::Instance()->GetPlatform().NotificationsManager());
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(engine->RunUntil([&] { return manager->isInicialised(); }, 60 * 10));
  bool sawNewDoll = false;
  for (const ScheduledNotification& n : manager->ScheduledNotificationsList()) {
    if (n.key != "new_doll") continue;
    sawNewDoll = true;
    EXPECT_EQ(n.date, first[0].date);
  }
  EXPECT_TRUE(sawNewDoll);
}

TEST_F(ServicesSceneTest, TheConsentButtonStaysHiddenOutsideTheConsentRegionAndRateUsIsAQuestion) {
  engine::ScopedLogCapture log;
  Launch();
  ASSERT_TRUE(RunToTheEndOfTheStartup()) << Joined(log);
  // The start-up's consent request has run: the desktop answers as a device outside the consent region.
  auto* consent = dynamic_cast<IUserConsent*>(EventBus::GetSubscribers<IConsentRequester>().FirstOrDefault());
  ASSERT_NE(consent, nullptr);
  EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::NotRequired);
  PopUp* settings = scene->popUps->OnCallPopUp(PopUpName::SettingsPopUp);
  auto* popUp = dynamic_cast<SettingsPopUp*>(settings);
  ASSERT_NE(popUp, nullptr);
  engine->Tick(1.0 / 60);
  ASSERT_NE(popUp->consentSettings.Get(), nullptr);
  EXPECT_FALSE(popUp->consentSettings.Get()->activeSelf());
  settings->Close();

  PopUp* rateUs = scene->popUps->OnCallPopUp(PopUpName::RateUs);
  EXPECT_NE(dynamic_cast<IConfirmationPopUp*>(rateUs), nullptr);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The attribution keys file: each edition's key is read; a file that is missing or not the settings
// gives none, and the scene then says the keys are missing.
TEST(AttributionSettingsFileTest, EachEditionsKeyIsReadAndABrokenFileGivesNone) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("attribution-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "settings");
  engine::ScopedLogCapture log;
  EXPECT_FALSE(GameFiles::ReadAttributionSettings(folder.string()));
  const std::string file = (folder / "settings/attribution.json").string();
  ASSERT_TRUE(engine::Files::WriteAllText(file, R"({"appKeys":[{"Application":1,"DevKey":"key-one","KeyIos":""},
                                                 {"Application":1,"DevKey":"later","KeyIos":""},
                                                 {"Application":4,"DevKey":"key-four","KeyIos":"id4"}]})"));
  std::optional<AppsFlyerSettings> settings = GameFiles::ReadAttributionSettings(folder.string());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetSettings(ApplicationName::Dastel)->DevKey, "key-one");
  EXPECT_EQ(settings->GetSettings(ApplicationName::Tolvek)->KeyIos, "id4");
  EXPECT_FALSE(settings->GetSettings(ApplicationName::Pomeli));
  for (const char* broken : {R"({"appKeys":[{"Application":"one"}]})", R"({"appKeys":3})", "not json"}) {
    ASSERT_TRUE(engine::Files::WriteAllText(file, broken));
    EXPECT_FALSE(GameFiles::ReadAttributionSettings(folder.string())) << broken;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "attribution.json"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
