// The dress-up screen in the assembled game on the sample content: a tap on the front doll opens her
// dress-up screen with her own look, the category row pages through the menu, Home asks first, and
// leaving the screen takes apart what it built.

#include <gtest/gtest.h>

#include <string>

#include "app/root/GManager.h"
#include "care/SkinCareController.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/screen/DressUpController.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class DressUpSceneTest : public ::testing::Test {
 protected:
  DressUpSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~DressUpSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  bool OnDressUp() const {
    GameScreen* current = scene->screens->CurrentScreen();
    return current != nullptr && current->screenName == ScreenNames::DressUp;
  }
  DressUpController& Controller() { return *scene->dressUp.controller; }
  ConfirmPopUp* ExitQuestion() {
    for (ConfirmPopUp* p : engine.scene().FindObjectsOfType<ConfirmPopUp>()) {
      if (p->popUpName == PopUpName::ConfirmationExitGame) return p;
    }
    return nullptr;
  }

  // Starts the game and taps the front doll once the carousel has rolled in; answers her name.
  std::string OpenFrontDoll() {
    EXPECT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30))
        << Joined(log);
    MoveMoveCoroutineController& glide = *scene->mainMenu->moveMoveCoroutineController;
    EXPECT_TRUE(engine.RunUntil([&] { return glide.isStartNow(); }, 60 * 10));
    EXPECT_TRUE(engine.RunUntil([&] { return !glide.isStartNow(); }, 60 * 10));
    IDollInMainMenu* front = scene->mainMenu->dollsStateController()->createdDollsController().MainDoll();
    EXPECT_NE(front, nullptr);
    const std::string name = front != nullptr ? front->uniqueName() : "";
    engine.events().PointerDown({270, 480});
    RunFrames(1);
    engine.events().PointerUp({270, 480});
    // The game starts on the care screen; Next goes through its pages on to the dress-up screen.
    EXPECT_TRUE(engine.RunUntil(
        [&] {
          GameScreen* current = scene->screens->CurrentScreen();
          return current != nullptr && current->screenName == ScreenNames::SkinCare &&
                 !scene->root->IsMainDollAlreadyLoaded();
        },
        60 * 10))
        << Joined(log);
    for (int i = 0; i < 8 && !OnDressUp(); ++i) {
      scene->dressUp.upButtons->OnNextButtonClick();
      RunFrames(90);
    }
    EXPECT_TRUE(OnDressUp()) << Joined(log);
    return name;
  }

  engine::ScopedLogCapture log;
  testing::GameDevice device_{"dressupscene", kContent};
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(DressUpSceneTest, ATapOnTheFrontDollOpensHerDressUpScreenWithHerLookAndTheMenuPages) {
  scene = BuildGameScene(engine, device_.options);
  const std::string name = OpenFrontDoll();
  ASSERT_TRUE(OnDressUp()) << Joined(log);

  DressUpController& controller = Controller();
  DollDressUp* doll = controller.Doll();
  ASSERT_NE(doll, nullptr);
  EXPECT_EQ(doll->DollName(), name);
  EXPECT_EQ(doll->transform().parent(), &scene->dressUp.controller->dollHolder->transform());
  // A new doll wears what her skeleton shows, and her record now says so.
  EXPECT_TRUE(controller.CurrentDollData()->DollState().Initialized());
  EXPECT_EQ(doll->GetActiveItems().size(), controller.CurrentDollData()->DollState().DollItems().size());
  EXPECT_FALSE(doll->GetActiveItems().empty());

  // The pet page first, the doll's pages three categories at a time, the animation page last.
  const std::vector<CategoryEntry>& menu = controller.Categories();
  ASSERT_GE(menu.size(), 3u);
  EXPECT_EQ(menu.front().entry.category, Category::pet);
  EXPECT_EQ(menu.front().entry.onWhichScreen, 0);
  EXPECT_EQ(menu.back().entry.category, Category::animation);
  EXPECT_EQ(menu.back().entry.onWhichScreen, controller.PageCount() - 1);
  for (const CategoryEntry& e : menu) {
    EXPECT_NE(e.DefaultBtnSprite, nullptr) << e.entry.categoryString;
    EXPECT_NE(e.ChoosenBtnSprite, nullptr) << e.entry.categoryString;
  }
  EXPECT_EQ(scene->dressUp.sequence->MaxScreenIndex(),
            scene->skinCare->PageChanger()->PageCount() + controller.PageCount() + 1)
      << "the care pages, the dress-up pages and the photo screen's page";

  // Page 0 shows the pet button alone, chosen; the row finishes its slide in.
  MiddleButtonsController* row = controller.MiddleButtons();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(engine.RunUntil([&] { return row->CurrentSwap().IsCompleted(); }, 60 * 5));
  EXPECT_EQ(row->ActiveCategories().at(0), Category::pet);
  EXPECT_TRUE(row->Buttons()[0]->gameObject().activeSelf());
  EXPECT_FALSE(row->Buttons()[1]->gameObject().activeSelf());
  EXPECT_FALSE(row->Arrows().leftBtn()->gameObject().activeSelf());
  EXPECT_TRUE(row->Arrows().rightBtn()->gameObject().activeSelf());
  // The care screen's pages come before: the previous button leads back to them.
  EXPECT_TRUE(scene->dressUp.upButtons->prevButton->gameObject().activeSelf());
  EXPECT_FALSE(scene->dressUp.upButtons->completeButton->gameObject().activeSelf());

  // The next button moves to page 1: three doll categories, the first one chosen.
  scene->dressUp.upButtons->OnNextButtonClick();
  ASSERT_TRUE(
      engine.RunUntil([&] { return row->CurrentIndex() == 1 && row->CurrentSwap().IsCompleted(); }, 60 * 6));
  EXPECT_EQ(row->ActiveCategories().at(1), menu[1].entry.category);
  EXPECT_EQ(controller.PageChanger()->CurrentIndex(), 1);
  EXPECT_TRUE(row->Buttons()[2]->gameObject().activeSelf());
  EXPECT_TRUE(scene->dressUp.upButtons->prevButton->gameObject().activeSelf());
}

TEST_F(DressUpSceneTest, HomeAsksFirstAndAYesTakesTheScreenApartBackOnTheMainMenu) {
  scene = BuildGameScene(engine, device_.options);
  OpenFrontDoll();
  ASSERT_TRUE(OnDressUp()) << Joined(log);
  engine::Ref<DollDressUp> doll = Controller().Doll();

  engine::Task<void> home = scene->dressUp.upButtons->OnHomeButtonClick();
  RunFrames(2);
  ASSERT_TRUE(scene->popUps->IsShowingPopUp(PopUpName::ConfirmationExitGame));
  EXPECT_TRUE(scene->dressUp.upButtons->HomeInProgress());
  // The second tap while the question is open does nothing.
  engine::Task<void> second = scene->dressUp.upButtons->OnHomeButtonClick();
  EXPECT_TRUE(second.IsCompleted()) << "ignored at once";
  ConfirmPopUp* question = ExitQuestion();
  ASSERT_NE(question, nullptr);
  question->Complete(false);
  ASSERT_TRUE(engine.RunUntil([&] { return home.IsCompleted(); }, 60 * 3));
  EXPECT_TRUE(OnDressUp()) << "a no keeps the game";
  EXPECT_FALSE(scene->dressUp.upButtons->HomeInProgress());

  home = scene->dressUp.upButtons->OnHomeButtonClick();
  RunFrames(2);
  question = ExitQuestion();
  ASSERT_NE(question, nullptr);
  question->Complete(true);
  ASSERT_TRUE(engine.RunUntil([&] { return home.IsCompleted(); }, 60 * 3));
  RunFrames(2);
  EXPECT_EQ(scene->screens->CurrentScreen()->screenName, ScreenNames::MainMenu);
  EXPECT_EQ(doll.Get(), nullptr) << "the doll's copy is destroyed when the screen closes";
  EXPECT_EQ(Controller().MiddleButtons(), nullptr);
  EXPECT_EQ(scene->dressUp.controller->dollHolder->Doll(), nullptr);
}

}  // namespace
}  // namespace game
