#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "app/root/GManager.h"
#include "app/saves/SaveManager.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/bus/EventBus.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "net/GameDataManagerRemote.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() { options.edition = ApplicationName::Dastel; }
  ~GameSceneTest() override { ResetGameProcessStateForTests(); }

  // One run of the game on this device: a fresh engine and scene on the same folders.
  struct Run {
    explicit Run(const GameSceneOptions& options) {
      ResetGameProcessStateForTests();
      auto fake = std::make_unique<engine::FakeHttpTransport>();
      http = fake.get();
      engine.SetTransport(std::move(fake));
      scene = BuildGameScene(engine, options);
    }
    engine::Engine engine{engine::EngineOptions{.width = 270, .height = 480, .render = true, .silentAudio = true}};
    engine::FakeHttpTransport* http = nullptr;
    std::unique_ptr<GameScene> scene;
  };

  testing::GameDevice device_{"gamescene", ""};
  GameSceneOptions& options = device_.options;
};

TEST_F(GameSceneTest, TheRootHoldsTheManagersPlacedInTheScene) {
  engine::ScopedLogCapture log;
  Run run(options);
  GameScene& g = *run.scene;
  ASSERT_NE(g.root, nullptr);
  EXPECT_EQ(GManager::Instance(), g.root);
  EXPECT_EQ(g.root->fields.screenController, g.screens);
  EXPECT_EQ(g.root->fields.popUpManager, g.popUps);
  EXPECT_EQ(g.root->fields.audioManager, g.audio);
  EXPECT_EQ(g.root->fields.companyLogo, g.logo);
  EXPECT_EQ(g.root->fields.gameController, g.gameController);
  EXPECT_EQ(g.root->GetApplicationName(), ApplicationName::Dastel);
  EXPECT_EQ(g.screens->GetCamera(ScreenNames::MainMenu), g.mainMenuCamera);
  EXPECT_TRUE(std::filesystem::is_directory(options.paths.persistentData + "/saves"));
  // What is not in the game yet is said, not faked.
  EXPECT_FALSE(g.EmptySlots().empty());
  EXPECT_TRUE(log.Contains("the attribution keys (no settings/attribution.json in"));
  EXPECT_FALSE(log.Contains("pop-up templates"));
  EXPECT_FALSE(log.Contains("no screen sequence")) << "the scene hands the game controller its screen sequence";
  run.engine.Tick(1.0 / 60);
  EXPECT_EQ(g.screens->CurrentScreen(), g.mainMenuScreen);
}

TEST_F(GameSceneTest, AFirstLaunchHoldsAtThePrivacyPopUpAndSendsNothing) {
  engine::ScopedLogCapture log;
  Run run(options);
  ASSERT_TRUE(run.engine.RunUntil(
      [&] { return run.scene->popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp); }, 120));
  for (int i = 0; i < 120; ++i) run.engine.Tick(1.0 / 60);
  EXPECT_TRUE(run.scene->popUps->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp));
  EXPECT_FALSE(run.scene->root->RunStartupState().finished);
  EXPECT_FALSE(run.scene->root->AllWasLoaded());
  EXPECT_TRUE(run.http->Sent().empty());
  // Without the game's files there are no fonts: the pop-up's labels say so and keep their wording.
  EXPECT_TRUE(log.Contains("the language has no font"));
}

TEST_F(GameSceneTest, ALaunchWithTheAnswersStoredReachesTheEndOfTheStartUpAndRegisters) {
  {
    Run first(options);
    first.scene->GameData().SaveUserAge(15);
    first.scene->GameData().OnAcceptPrivacyPolicyClick();
  }
  Run run(options);
  // The start-up reads its files on worker threads while the frames go on: on a busy machine the same
  // start-up takes more frames, so the bound is the one the other scene tests give it.
  ASSERT_TRUE(run.engine.RunUntil([&] { return run.scene->root->RunStartupState().finished; }, 60 * 30));
  EXPECT_EQ(run.scene->root->RunStartupState().error, "");
  EXPECT_TRUE(run.scene->root->AllWasLoaded());
  bool registered = false;
  for (const auto& sent : run.http->Sent()) registered = registered || sent.request.url == options.apiUrl + "/get_user.php";
  EXPECT_TRUE(registered);
  // The frames' writes go on beside them.
  engine::Preferences::WaitForWritesTo(options.paths.preferencesFile);
  EXPECT_TRUE(std::filesystem::exists(options.paths.preferencesFile));
  EXPECT_EQ(run.scene->screens->CurrentScreen(), run.scene->mainMenuScreen);
}

TEST_F(GameSceneTest, WhatThePreferencesHoldIsOnDiskWhenTheGameQuits) {
  {
    Run run(options);
    run.scene->Preferences().SetInt("quit_check", 7);
    run.scene->OnApplicationQuit();
  }
  engine::ManualClock clock;
  engine::Preferences reread(options.paths.preferencesFile, clock);
  EXPECT_EQ(reread.GetInt("quit_check", 0), 7);
}

TEST_F(GameSceneTest, ADataFolderThatCannotBeWrittenIsToldOnTheScreen) {
  auto toastShown = [](Run& run) {
    engine::GameObject* toast = run.engine.scene().Find("ToastCanvas/Toast");
    engine::GameObject* label = run.engine.scene().Find("ToastCanvas/Toast/Message");
    return toast != nullptr && label != nullptr && toast->activeInHierarchy() &&
           label->GetComponent<engine::Text>()->text == kProgressNotKeptMessage;
  };
  {
    Run run(options);
    for (int i = 0; i < 30; ++i) run.engine.Tick(1.0 / 60);
    EXPECT_FALSE(toastShown(run));
    EXPECT_FALSE(run.scene->Toasts().IsShowing());
  }
  // A file where the data folder goes: the game starts, and says on the screen that it forgets.
  std::filesystem::remove_all(options.paths.persistentData);
  ASSERT_TRUE(engine::Files::WriteAllText(options.paths.persistentData, "in the way"));
  Run run(options);
  for (int i = 0; i < 30; ++i) run.engine.Tick(1.0 / 60);
  EXPECT_EQ(run.scene->Toasts().Message(), kProgressNotKeptMessage);
  EXPECT_TRUE(toastShown(run));
  EXPECT_EQ(run.scene->screens->CurrentScreen(), run.scene->mainMenuScreen);
  // It stays long enough to be read, then goes.
  for (int i = 0; i < 60 * 8; ++i) run.engine.Tick(1.0 / 60);
  EXPECT_TRUE(toastShown(run));
  for (int i = 0; i < 60 * 3; ++i) run.engine.Tick(1.0 / 60);
  EXPECT_FALSE(toastShown(run));
}

}  // namespace
}  // namespace game
