/*
 * Runs the assembled game on the sample content through one launch and checks the main menu's
 * carousel at each stage. Helper methods read the carousel, the glide state and the title from the
 * live scene, so each call sees the current state. The stages must come in this order: the
 * placeholders are read before the bundles replace them, and the swipe is sent once nothing
 * glides. The fixture owns the device folders, the engine and the scene, and resets the
 * process-wide game state before and after the test.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/root/GManager.h"
#include "app/saves/SaveManager.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "content/loaders/DownloadManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Platform.h"
#include "menu/CreatedDollsController.h"
#include "menu/LoadedDoll.h"
#include "menu/MainMenuController.h"
#include "menu/MainMenuDollName.h"
#include "menu/MoveMoveCoroutineController.h"
#include "net/GameDataManagerRemote.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

// The names come back in the order of the content's index, which the test later expects of the
// carousel. An unreadable or unparsable index gives an empty list, which the test's first
// assertion turns into a failure.
std::vector<std::string> SampleDolls() {
  auto text = engine::Files::ReadAllText(kContent + "/content.json");
  auto index = text ? engine::ParseJson(*text) : std::nullopt;
  std::vector<std::string> names;
  if (index) {
    for (const auto& n : (*index)["dolls"]) names.push_back(n.get<std::string>());
  }
  return names;
}

class MainMenuSceneTest : public ::testing::Test {
 protected:
  MainMenuSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~MainMenuSceneTest() override {
    // Members are destroyed only after this body, so the scene is dropped by hand to have it gone
    // before the process state is reset.
    scene.reset();
    ResetGameProcessStateForTests();
  }

  DollsStateController& Dolls() { return *scene->mainMenu->dollsStateController(); }
  // Returns a copy of the pointers, since the list changes as dolls replace their placeholders.
  // Take a new one after each wait rather than keeping it across frames.
  std::vector<IDollInMainMenu*> Carousel() {
    return {Dolls().dollsList().DollsLinkedList().begin(), Dolls().dollsList().DollsLinkedList().end()};
  }
  bool Gliding() { return scene->mainMenu->moveMoveCoroutineController->isStartNow(); }
  /// The text the title above the carousel draws.
  std::string Title() {
    // Either reference on the way to the text may be empty; the marker returned then makes a title
    // comparison fail with a readable value instead of crashing.
    TMPProWithFont* label = scene->dollNameTitle != nullptr ? scene->dollNameTitle->nameText.Get() : nullptr;
    engine::Text* text = label != nullptr ? label->Text.Get() : nullptr;
    return text != nullptr ? text->text : "<no title>";
  }
  /// The sample content names each doll, in every language, by her name with a capital first letter.
  static std::string DisplayName(std::string name) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    // For example "ava" becomes "Ava", and an empty name is returned as it is.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
  }

  // The order of these members matters: options refers into device_, and scene comes last so that
  // it is destroyed before the engine it was built on.
  testing::GameDevice device_{"mainmenuscene", kContent};
  GameSceneOptions& options = device_.options;
  engine::Engine engine{engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(MainMenuSceneTest, ASecondLaunchGivesEveryDownloadedSampleDollAPlaceInTheCarouselAndASwipeTurnsIt) {
  const std::vector<std::string> dolls = SampleDolls();
  ASSERT_GE(dolls.size(), 4u) << "no sample content in " << kContent;
  engine::ScopedLogCapture log;
  scene = BuildGameScene(engine, options);
  ASSERT_NE(scene->mainMenu, nullptr);
  EXPECT_EQ(scene->mainConfigUrl, "file://" + kContent + "/host/config/main_all.json");
  EXPECT_EQ(scene->bundleBaseUrl, "file://" + kContent + "/host/bundles");
  // The built-in dolls are the ones whose main-menu bundle ships in the streaming folder.
  ASSERT_FALSE(scene->startDolls.empty());
  EXPECT_EQ(scene->startDolls.front(), dolls.front());

  // The doll list comes in from the config files; every doll not built in gets a placeholder, in the
  // content's order.
  std::vector<std::string> downloaded(dolls.begin() + static_cast<long>(scene->startDolls.size()), dolls.end());
  // The null check has to come first, because Carousel() dereferences the controller. The size
  // test is "at least" since built-in dolls may stand in the list beside the placeholders.
  ASSERT_TRUE(engine.RunUntil(
      [&] { return scene->mainMenu->dollsStateController() != nullptr && Carousel().size() >= downloaded.size(); },
      60 * 30))
      << Joined(log);
  std::vector<std::string> names;
  for (auto* d : Carousel()) {
    if (IsLoadingPlaceholder(d)) names.push_back(d->uniqueName());
  }
  EXPECT_EQ(names, downloaded);
  EXPECT_TRUE(DownloadManager::IsInitialDownload());

  ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished && !Gliding(); }, 60 * 30));
  EXPECT_EQ(scene->root->RunStartupState().error, "");
  EXPECT_TRUE(scene->root->AllWasLoaded());
  // The downloads go on behind the menu: every doll loads from her bundle and replaces her placeholder,
  // in the content's order.
  auto allLoaded = [&] {
    // An empty carousel would pass this check too; the comparison with the full doll list below
    // rules that out.
    for (auto* d : Carousel()) {
      if (IsLoadingPlaceholder(d)) return false;
    }
    return true;
  };
  EXPECT_TRUE(engine.RunUntil(allLoaded, 60 * 30)) << Joined(log);
  std::vector<std::string> carousel;
  for (auto* d : Carousel()) {
    EXPECT_FALSE(IsLoadingPlaceholder(d)) << d->uniqueName();
    carousel.push_back(d->uniqueName());
  }
  EXPECT_EQ(carousel, dolls) << Joined(log);
  IDollInMainMenu* front = Dolls().createdDollsController().MainDoll();
  ASSERT_NE(front, nullptr);
  EXPECT_FALSE(IsLoadingPlaceholder(front));
  EXPECT_EQ(Title(), DisplayName(front->uniqueName()));

  // A quick swipe to the left across the carousel, through the engine's pointer events, glides the
  // next entry to the front.
  const float y = 960 * 0.4f;
  // The finger goes from x = 400 to 160 in four steps of 60 at y = 384, with a frame after each
  // event so that the menu sees a movement and not one jump.
  engine.events().PointerDown({400, y});
  engine.Tick(1.0 / 60);
  for (int i = 1; i <= 4; ++i) {
    engine.events().PointerMove({400.0f - 60 * i, y});
    engine.Tick(1.0 / 60);
  }
  engine.events().PointerUp({160, y});
  engine.Tick(1.0 / 60);
  ASSERT_TRUE(engine.RunUntil([&] { return !Gliding(); }, 60 * 10));
  IDollInMainMenu* after = Dolls().createdDollsController().MainDoll();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, front);
  // Once the glide has ended, the doll found anew with no offset must be the same one the
  // controller already holds as its main doll.
  EXPECT_EQ(after, Dolls().createdDollsController().FindNewMainDoll(0));
  EXPECT_EQ(Title(), DisplayName(after->uniqueName()));

  if (const char* shot = std::getenv("DOLLSALON_SCENE_SHOT")) {
    for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
    auto pixels = engine.device()->ReadPixels();
    ASSERT_TRUE(engine::Files::WriteAllBytes(shot, pixels->EncodeToPNG()));
  }
}

}  // namespace
}  // namespace game
