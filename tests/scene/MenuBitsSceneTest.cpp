// The game's scene on the sample content: the logo plays its art, the menu's settings button opens
// the settings pop-up, and a picked doll opens the game through the root with the loading view up
// meanwhile, and a failed opening puts the menu back for the next tap.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/root/CompanyLogo.h"
#include "app/root/GManager.h"
#include "app/root/GameController.h"
#include "app/saves/SaveManager.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "content/loaders/DownloadManager.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/LoadingCircle.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuController.h"
#include "net/GameDataManagerRemote.h"
#include "scene/GameOpener.h"
#include "scene/GameScene.h"
#include "scene/LoadingView.h"
#include "scene/Logo.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

// A minimal pop-up for the settings test: closing keeps the object and only deactivates it, so it
// could be shown again.
class Panel final : public engine::ComponentT<Panel, PopUp> {
 public:
  bool IsDestroyOnClose() const override { return false; }
  void Close() override {
    PopUp::Close();
    gameObject().SetActive(false);
  }
};

// A dress-up screen whose preparation takes a few frames and then fails, as a broken doll would.
class FailingDressUp final : public engine::ComponentT<FailingDressUp>, public IDressUpScreen {
 public:
  static constexpr int kFrames = 5;
  int prepared = 0;
  engine::Task<void> InitializeScreen(DressUpScreenDependencies, DressUpScreenParams) override {
    // Counted before the first suspension, so a test can read the new count right after the tap,
    // while the preparation is still waiting.
    ++prepared;
    co_await engine::DelayFrame(kFrames);
    // The exception leaves through the task to whoever awaits it. Its text is looked for in the
    // log, so the two must stay the same.
    throw std::runtime_error("the doll's dress-up bundle is damaged");
  }
  engine::Ref<engine::Component> DollHolder() const override { return {}; }
  int StartScreenIndex() const override { return 0; }
  DollData* CurrentDollData() override { return nullptr; }
  std::shared_ptr<DollStateComparer> MakeDollStateComparer(const DollState&, const DollState&) override {
    return nullptr;
  }
};

class MenuBitsSceneTest : public ::testing::Test {
 protected:
  MenuBitsSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~MenuBitsSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  bool StartedUp() { return scene->root->RunStartupState().finished; }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  // The last frame's pixel one world unit right of the screen's centre, where the loading card lies.
  engine::Color CardSample() {
    std::shared_ptr<engine::Texture> frame = engine.device()->ReadPixels();
    // The division takes the view as 10 world units high: a 540 by 960 frame gives 96 pixels per
    // unit, so the sample lies at (366, 480).
    const float pixelsPerUnit = static_cast<float>(frame->Height()) / 10.0f;
    return frame->GetPixel(frame->Width() / 2 + static_cast<int>(pixelsPerUnit), frame->Height() / 2);
  }
  // A pixel of the settings button's disc, between two teeth of its gear, in the last frame.
  engine::Color SettingsDiscSample() {
    std::shared_ptr<engine::Texture> frame = engine.device()->ReadPixels();
    // The canvas is 1920 units high, so a 960 pixel frame has a scale of 0.5. The button's layout
    // position is an offset from the frame's right and top edges, hence the additions to the width
    // and height below.
    const float canvasScale = static_cast<float>(frame->Height()) / 1920.0f;
    const engine::Vec2 layout = scene->mainMenu->mainMenuSettings->Layout().settings.ToVec2();
    const float centreX = static_cast<float>(frame->Width()) + layout.x * canvasScale;
    const float centreY = static_cast<float>(frame->Height()) + layout.y * canvasScale;
    const float r = kMenuButtonSize * 0.33f * canvasScale;
    // The factors 0.92 and 0.38 make a direction about 22 degrees above the horizontal at almost
    // exactly the distance r. A change to the gear's shape or the button's size may move this
    // point off the plain disc.
    return frame->GetPixel(static_cast<int>(centreX + r * 0.92f), static_cast<int>(centreY + r * 0.38f));
  }
  LoadingCircle& Circle() { return *scene->mainMenu->mainMenuSettings->loadingCircle.Get(); }

  // The device comes first because options refers into it, and the scene last so that it is
  // destroyed before the engine.
  testing::GameDevice device_{"menubits", kContent};
  GameSceneOptions& options = device_.options;
  engine::Engine engine{engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST(LogoArtTest, HasBothPlaysOfTheirLengthsAndLeavesOutOnlyTheNameWithoutAFont) {
  // Without a font the art is still built, and the error tells what was left out. A filled error
  // therefore does not mean that the skeleton is null.
  const LogoArt art = MakeLogoArt(nullptr);
  ASSERT_NE(art.skeleton, nullptr) << art.error;
  EXPECT_NE(art.error, "");
  EXPECT_EQ(art.skeleton->FindSlot("title"), -1);
  EXPECT_NE(art.skeleton->FindSlot("bow"), -1);
  const engine::Animation* longPlay = art.skeleton->FindAnimation(CompanyLogo::LONG_VERSION);
  const engine::Animation* shortPlay = art.skeleton->FindAnimation(CompanyLogo::SHORT_VERSION);
  ASSERT_NE(longPlay, nullptr);
  ASSERT_NE(shortPlay, nullptr);
  EXPECT_FLOAT_EQ(longPlay->Duration(), kLogoLongSeconds);
  EXPECT_FLOAT_EQ(shortPlay->Duration(), kLogoShortSeconds);
  // Every region the skeleton names is painted in the atlas.
  for (const engine::SlotData& slot : art.skeleton->Slots()) {
    for (const engine::RegionAttachment& region : slot.attachments) {
      EXPECT_NE(art.atlas->GetSprite(region.region), nullptr) << region.region;
    }
  }
}

// The menu holds plain numbers where the root has enums. The first part follows one full set of
// settings through the conversion, the second checks that a number with no counterpart throws.
TEST(RootGameOpenerTest, TurnsTheMenuSettingsIntoTheRootsAndRefusesUnknownNumbers) {
  MenuGameSceneSettings contest{.GameMode = kGameModeInstaContestDressup, .StartScreen = kStartScreenDressUp,
                                .StartCategory = kCategoryPet, .DisabledCategories = {kCategoryPet}};
  const AdditionalGameSceneSettings root = RootGameOpener::ToRootSettings(contest);
  EXPECT_EQ(root.GameMode, GameMode::InstaContestDressup);
  EXPECT_EQ(root.StartScreen, ScreenNames::DressUp);
  EXPECT_EQ(root.StartCategory, Category::pet);
  ASSERT_TRUE(root.DisabledCategories.has_value());
  EXPECT_EQ(*root.DisabledCategories, std::vector<Category>{Category::pet});
  // With no categories disabled the result is an empty optional, not an optional holding an empty
  // list.
  EXPECT_FALSE(RootGameOpener::ToRootSettings(MenuGameSceneSettings{.GameMode = kGameModeDating}).DisabledCategories);

  struct Bad {
    MenuGameSceneSettings settings;
    const char* field;
  };
  // The last row has a game mode that is accepted, so the conversion gets as far as the start
  // screen and must name that field instead.
  for (const Bad& bad : {Bad{{.GameMode = 6}, "game mode"}, Bad{{.GameMode = -1}, "game mode"},
                         Bad{{.GameMode = 1, .StartScreen = 5}, "start screen"}}) {
    try {
      // The result is dropped because only the exception counts. If nothing is thrown, the next
      // line records the failure and the loop goes on with the remaining rows.
      RootGameOpener::ToRootSettings(bad.settings);
      ADD_FAILURE() << bad.field;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad.field), std::string::npos) << e.what();
    }
  }
}

TEST_F(MenuBitsSceneTest, TheLogoPlaysItsLongArtOverTheMenuAndGoesWhenItEnds) {
  scene = BuildGameScene(engine, options);
  CompanyLogo* logo = scene->logo;
  ASSERT_NE(logo, nullptr);
  // Held as a Ref and not a plain pointer: it turns null when the logo is removed, which is how
  // the test below notices the end of the play.
  engine::Ref<engine::SkeletonAnimation> art = logo->skeletonAnimation;
  ASSERT_NE(art.Get(), nullptr);
  EXPECT_TRUE(art.Get()->IsValid());
  EXPECT_NE(art.Get()->skeletonData->FindSlot("title"), -1) << "the game's font gives the logo its name";
  EXPECT_FALSE(art.Get()->visible);
  // The null check guards the visibility read in case the logo is removed while this waits.
  ASSERT_TRUE(engine.RunUntil([&] { return art.Get() != nullptr && art.Get()->visible; }, 60 * 10));
  // No install referrer was collected on an earlier run: the long play.
  EXPECT_EQ(logo->PlayedVersion(), CompanyLogo::LONG_VERSION);
  RunFrames(60);
  ASSERT_NE(art.Get(), nullptr);
  EXPECT_TRUE(art.Get()->visible) << "the long play lasts longer than a second";
  // The logo covers the menu's UI too: the settings button's pink disc does not show through.
  const engine::Color covered = SettingsDiscSample();
  // The green channel tells the two states apart: above 0.75 the logo lies over the disc, below
  // 0.6 the pink disc itself is seen. The gap between the limits leaves room for small colour
  // changes.
  EXPECT_GT(covered.g, 0.75f) << covered.r << " " << covered.g << " " << covered.b;
  ASSERT_TRUE(engine.RunUntil([&] { return art.Get() == nullptr; }, 60 * 10)) << "the logo is removed after it played";
  // The pixels come from the last drawn frame, so frames without the logo have to be drawn before
  // the next sample.
  RunFrames(2);
  const engine::Color shown = SettingsDiscSample();
  EXPECT_LT(shown.g, 0.6f) << shown.r << " " << shown.g << " " << shown.b;
}

TEST_F(MenuBitsSceneTest, TheSettingsButtonOpensTheSettingsPopUpAndTheButtonsLeftOutAreNamed) {
  // The capture starts before the scene is built so that lines logged during the build are also
  // searched for buttons left out.
  engine::ScopedLogCapture log;
  scene = BuildGameScene(engine, options);
  ASSERT_NE(scene->menuButtons.settings, nullptr);
  // The pop-up is made as a template with its own canvas and registered under the settings name,
  // giving the manager something to show when the button asks for it.
  engine::GameObject& templ = engine.scene().CreateTemplate("Settings");
  templ.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceCamera;
  Panel& panel = templ.AddComponent<Panel>();
  panel.popUpName = PopUpName::SettingsPopUp;
  scene->popUps->AddPopUp(panel);
  ASSERT_TRUE(engine.RunUntil([&] { return StartedUp(); }, 60 * 30)) << Joined(log);

  // Checked just before the click, so that the pop-up seen afterwards can only have come from the
  // button.
  ASSERT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::SettingsPopUp));
  engine::Button* button = scene->menuButtons.settings->UiButton();
  ASSERT_NE(button, nullptr);
  button->onClick.Invoke();
  EXPECT_TRUE(scene->popUps->IsShowingPopUp(PopUpName::SettingsPopUp));

  // These searches expect to find nothing: a line naming one of these buttons or groups would mean
  // that the build had skipped it. The empty leftOut list says the same without depending on the
  // wording.
  const std::string logged = Joined(log);
  EXPECT_EQ(logged.find("contest button"), std::string::npos);
  EXPECT_EQ(logged.find("gallery button"), std::string::npos);
  EXPECT_EQ(logged.find("instant contest group"), std::string::npos);
  EXPECT_EQ(logged.find("dating group"), std::string::npos);
  EXPECT_TRUE(scene->menuButtons.leftOut.empty());
  ASSERT_NE(scene->menuButtons.contest, nullptr);
  EXPECT_NE(scene->menuButtons.instaContest.enter, nullptr);
  EXPECT_NE(scene->menuButtons.instaContest.exit, nullptr);
}

TEST_F(MenuBitsSceneTest, APickedDollOpensTheGameThroughTheRootAndAFailedOpeningLeavesTheMenuReady) {
  engine::ScopedLogCapture log;
  scene = BuildGameScene(engine, options);
  FailingDressUp& dressUp = engine.scene().CreateGameObject("DressUp").AddComponent<FailingDressUp>();
  // The failing screen is put in place before startup, so the later openings run into it. The
  // scene's object owns the component; the controller is only given its address.
  scene->gameController->dressUpController = &dressUp;
  ASSERT_TRUE(engine.RunUntil([&] { return StartedUp(); }, 60 * 30)) << Joined(log);
  RunFrames(2);
  ASSERT_FALSE(Circle().activeNow());

  // The choice is made directly, without a pointer event. The opening runs at once up to the
  // screen's five-frame wait, which is why the checks below hold before another frame has passed.
  scene->mainMenu->OnDollChoosen("Ava");
  EXPECT_EQ(dressUp.prepared, 1);
  // Despite its name, the flag is used here as "an opening is under way": it is true while the
  // screens are prepared and false again after the failure.
  EXPECT_TRUE(scene->root->IsMainDollAlreadyLoaded());
  EXPECT_TRUE(Circle().activeNow());
  // One frame lets the loading view appear and be drawn. It has to stay below the five frames of
  // the preparation, or the view would already be gone.
  RunFrames(1);
  // The loading view is up while the screens are prepared: the dim, the card and the word.
  EXPECT_TRUE(scene->loadingView->label->enabled());
  EXPECT_TRUE(Circle().backGround->enabled());
  EXPECT_EQ(scene->loadingView->Shown(), "Loading...");
  // It is drawn over the carousel: beside the circle the card's light pink shows.
  const engine::Color onCard = CardSample();
  EXPECT_GT(onCard.g, 0.9f) << onCard.r << " " << onCard.g << " " << onCard.b;
  if (const char* shot = std::getenv("DOLLSALON_LOADING_SHOT")) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(shot, engine.device()->ReadPixels()->EncodeToPNG()));
  }

  // The flag dropping marks the end of the failed opening; the circle must be off by that same
  // moment, with no extra frame.
  ASSERT_TRUE(engine.RunUntil([&] { return !scene->root->IsMainDollAlreadyLoaded(); }, 60 * 5)) << Joined(log);
  EXPECT_FALSE(Circle().activeNow());
  RunFrames(1);
  EXPECT_FALSE(scene->loadingView->label->enabled());
  const engine::Color offCard = CardSample();
  // The colour under the card depends on the menu, so no fixed value is expected. It is enough
  // that one channel differs by 0.02 or more: a green going from 0.95 to 0.90 would do.
  EXPECT_FALSE(std::abs(offCard.r - onCard.r) < 0.02f && std::abs(offCard.g - onCard.g) < 0.02f &&
               std::abs(offCard.b - onCard.b) < 0.02f)
      << "the card is gone with the view";
  EXPECT_NE(Joined(log).find("could not be opened: the doll's dress-up bundle is damaged"), std::string::npos)
      << Joined(log);
  // The screens of the dress-up mode that are not in the game are named as they are skipped.
  EXPECT_EQ(scene->root->CurrentDollName(), "Ava");

  // A second doll is chosen after the failure. A count of 2 shows that the failed opening did not
  // leave the game blocked, and the new name that the root no longer holds the first doll.
  scene->mainMenu->OnDollChoosen("Bea");
  EXPECT_EQ(dressUp.prepared, 2) << "the next tap opens the game again";
  EXPECT_EQ(scene->root->CurrentDollName(), "Bea");

  // The word follows the language.
  const Languages& languages = scene->localization->GetAllLanguages();
  // The swap takes an index into the language list, so Spanish is looked up by name. If it were
  // not listed, no swap would happen and the check of the word below would fail.
  for (size_t i = 0; i < languages.languages.size(); ++i) {
    if (languages.languages[i].name == SystemLanguage::Spanish) scene->localization->OnSwapLanguage(static_cast<int>(i));
  }
  EXPECT_EQ(scene->loadingView->Shown(), "Cargando...");
}

TEST_F(MenuBitsSceneTest, ATapOnTheFrontDollSkipsTheScreensNotInTheGameWithTheirLinesAndOpensTheDressUpScreen) {
  engine::ScopedLogCapture log;
  scene = BuildGameScene(engine, options);
  ASSERT_TRUE(engine.RunUntil([&] { return StartedUp(); }, 60 * 30)) << Joined(log);
  // The carousel's start roll begins once the built-in dolls stand, and a tap waits for its end.
  MoveMoveCoroutineController& glide = *scene->mainMenu->moveMoveCoroutineController;
  // Both waits are needed: before the roll begins the glide also counts as not running, so waiting
  // for its end alone could pass too early.
  ASSERT_TRUE(engine.RunUntil([&] { return glide.isStartNow(); }, 60 * 10));
  ASSERT_TRUE(engine.RunUntil([&] { return !glide.isStartNow(); }, 60 * 10));
  IDollInMainMenu* front = scene->mainMenu->dollsStateController()->createdDollsController().MainDoll();
  ASSERT_NE(front, nullptr);
  // The name is copied before the tap, so the comparison does not depend on the carousel's entry
  // once the game is opening.
  const std::string name = front->uniqueName();
  // Pressed and released at the same point, the centre of the 540 by 960 screen, with a frame
  // between: without movement it counts as a tap on the front doll and not as a swipe.
  engine.events().PointerDown({270, 480});
  RunFrames(1);
  engine.events().PointerUp({270, 480});
  RunFrames(1);
  EXPECT_EQ(scene->root->CurrentDollName(), name) << "the tap opened the game for the front doll";
  // The flag falls when the opening ends, whether it worked or failed. The log lines and the
  // current screen checked below tell which of the two it was.
  ASSERT_TRUE(engine.RunUntil([&] { return !scene->root->IsMainDollAlreadyLoaded(); }, 60 * 5));
  const std::string logged = Joined(log);
  EXPECT_EQ(logged.find("no dress-up screen in the scene"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("no care screen in the scene"), std::string::npos) << logged;
  EXPECT_FALSE(Circle().activeNow());
  RunFrames(2);
  // A doll opened in the DressUp mode starts on the care screen.
  EXPECT_EQ(scene->screens->CurrentScreen()->screenName, ScreenNames::SkinCare);
}

}  // namespace
}  // namespace game
