// The item strip, the palette, the pets and the category animations of the dress-up screen in the
// assembled game on the sample content.

#include <gtest/gtest.h>

#include <string>

#include "app/root/GManager.h"
#include "dressup/animations/CategoryAnimationController.h"
#include "dressup/animations/CategoryAnimationManager.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollHolder.h"
#include "dressup/flow/UpButtonsController.h"
#include "dressup/palette/PaletteController.h"
#include "dressup/panel/PreviewItemController.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetsManager.h"
#include "dressup/screen/DressUpController.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"
#include "tests/support/NoBackup.h"

namespace game {
namespace {

using testing::Joined;

// Drives the assembled game from start-up to the dress-up screen and checks what choosing strip
// items does to the doll and to her record. The fixture seeds a fresh data folder before a scene
// exists; each test then calls OpenFrontDoll, which builds the scene and walks through the menu
// and the care pages. From there Choose switches the strip's category, Tap presses a frame, and
// the assertions compare the controllers with the DollData being edited. Effects need engine
// frames to arrive, so actions are followed by RunFrames or a bounded RunUntil.
const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class DressUpPanelSceneTest : public ::testing::Test {
 protected:
  // The stored state has to be written here, ahead of BuildGameScene in OpenFrontDoll. Without the
  // privacy answers the start-up would hold at the privacy pop-up and OpenFrontDoll would time
  // out.
  DressUpPanelSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
    // An earlier game earned the first category animation.
    engine::Preferences prefs(device_.options.paths.preferencesFile, device_.clock);
    testing::NoBackup backup;
    GameDataManager data(prefs, device_.options.paths.persistentData, backup, device_.clock);
    // This unlock is what the other tests lean on: frame 1 of the animation strip reads Unlock,
    // and the random draw of a locked animation must not return 1.
    data.AddUnlockItem(Category::animation, 1, GameDataManager::GLOBAL_ITEMS_NAME);
  }
  ~DressUpPanelSceneTest() override {
    // The scene goes first, while the engine member it was built on is still alive; the
    // process-wide state is reset once nothing in the scene can use it.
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
  // Dereferences the cast directly, so PreviewItems() must already be non-null; OpenFrontDoll
  // asserts that before its first call to Strip().
  PreviewItemController& Strip() { return *dynamic_cast<PreviewItemController*>(Controller().PreviewItems()); }
  PaletteController& Palette() { return *dynamic_cast<PaletteController*>(Controller().Palette()); }
  // Searches the current strip on each call, so the result follows a category change; null means
  // the strip has no frame with that id.
  PreviewFrame* Frame(int id) {
    for (PreviewFrame* f : Strip().Frames())
      if (f->ID() == id) return f;
    return nullptr;
  }
  // Raises the choice on the event bus instead of pressing a category button, so it works
  // whichever menu page is showing.
  void Choose(Category category) {
    EventBus::RaiseEvent<IPreviewItemController>([category](IPreviewItemController* p) { p->OnChooseCategory(category); });
  }
  // Invokes the button's click directly, without a pointer position, then gives the result two
  // frames. A missing frame fails the test but returns from Tap alone; the caller carries on.
  void Tap(int id) {
    PreviewFrame* frame = Frame(id);
    ASSERT_NE(frame, nullptr) << id;
    frame->button->onClick.Invoke();
    RunFrames(2);
  }

  // A failed ASSERT leaves only this function, which is why the tests check HasFatalFailure right
  // after calling it.
  void OpenFrontDoll() {
    scene = BuildGameScene(engine, device_.options);
    ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30)) << Joined(log);
    MoveMoveCoroutineController& glide = *scene->mainMenu->moveMoveCoroutineController;
    // Both waits are needed: before the glide begins isStartNow is false too, so waiting only for
    // false would pass at once and tap a carousel that has not moved yet.
    ASSERT_TRUE(engine.RunUntil([&] { return glide.isStartNow(); }, 60 * 10));
    ASSERT_TRUE(engine.RunUntil([&] { return !glide.isStartNow(); }, 60 * 10));
    // The centre of the 540 by 960 screen, where the front doll stands. The frame between down and
    // up lets the press be handled before the release.
    engine.events().PointerDown({270, 480});
    RunFrames(1);
    engine.events().PointerUp({270, 480});
    // The game starts on the care screen; Next goes through its pages on to the dress-up screen.
    ASSERT_TRUE(engine.RunUntil(
        [&] {
          GameScreen* current = scene->screens->CurrentScreen();
          return current != nullptr && current->screenName == ScreenNames::SkinCare &&
                 !scene->root->IsMainDollAlreadyLoaded();
        },
        60 * 10))
        << Joined(log);
    // Each click gets 90 frames, one and a half seconds, for the page to change. The screen is
    // checked before each click, so Next is not pressed again once the dress-up screen is reached;
    // eight clicks is the limit.
    for (int i = 0; i < 8 && !OnDressUp(); ++i) {
      scene->dressUp.upButtons->OnNextButtonClick();
      RunFrames(90);
    }
    ASSERT_TRUE(OnDressUp()) << Joined(log);
    // The category row finishes sliding in and chooses the start category's strip.
    ASSERT_NE(Controller().PreviewItems(), nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return Strip().CurrentCategory() != Category::None; }, 60 * 5)) << Joined(log);
  }

  engine::ScopedLogCapture log;
  // Declared before the engine and the scene, so it is destroyed after them and its folder is
  // removed when they are gone.
  testing::GameDevice device_{"dresspanelscene", kContent};
  engine::Engine engine{engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(DressUpPanelSceneTest, TheCataloguesHoldTheShippedPetsAndAnimationsAndTheDownloadsTellThem) {
  OpenFrontDoll();
  ASSERT_FALSE(HasFatalFailure());
  PetsManager* pets = scene->root->fields.petsManager;
  CategoryAnimationManager* animations = scene->root->fields.categoryAnimationManager;
  ASSERT_NE(pets, nullptr);
  ASSERT_NE(animations, nullptr);
  EXPECT_GE(pets->Catalogue().size(), 2u) << "the shipped pets";
  // The downloads announce the served animations to the catalogue; nothing says it is missing any more.
  EXPECT_TRUE(engine.RunUntil([&] { return animations->Catalogue().size() >= 4; }, 60 * 20));
  // Runs after the wait for the catalogue, so the captured lines cover the start-up and the
  // downloads as well.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("no category-animation catalogue"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("the pet catalogue"), std::string::npos) << line.text;
  }
  auto draw = animations->GetRandomLockedAnimation();
  ASSERT_TRUE(engine.RunUntil([&] { return draw.IsCompleted(); }, 60 * 5));
  // The draw is random, so any id from 2 up passes.
  EXPECT_GT(draw.GetResult(), 1) << "animation 1 is earned";
}

TEST_F(DressUpPanelSceneTest, TheStripPutsItemsAndPetsOnAndThePaletteRecoloursThem) {
  OpenFrontDoll();
  ASSERT_FALSE(HasFatalFailure());
  DollDressUp* doll = Controller().Doll();
  ASSERT_NE(doll, nullptr);
  // A reference, so the later reads see the changes made by the taps and the drag.
  DollData& record = *Controller().CurrentDollData();

  // The pet page is first: pet 1 is won, pet 2 is the weekly contest's to give.
  ASSERT_EQ(Strip().CurrentCategory(), Category::pet) << Joined(log);
  ASSERT_NE(Frame(1), nullptr);
  ASSERT_NE(Frame(2), nullptr);
  EXPECT_EQ(Frame(1)->LockType(), LockType::Unlock);
  EXPECT_EQ(Frame(2)->LockType(), LockType::Contest);
  Tap(1);
  EXPECT_EQ(record.PetData().PetId(), 1);
  ASSERT_NE(scene->dressUp.controller->dollHolder->Pet(), nullptr);
  EXPECT_TRUE(scene->dressUp.controller->dollHolder->Pet()->gameObject().activeInHierarchy());
  EXPECT_TRUE(Palette().IsShown()) << "the pet has colour parts";

  // A dress goes on and takes the top and skirt off; it has colour parts, so the palette opens for it.
  Choose(Category::dress);
  RunFrames(2);
  std::vector<int> ids;
  for (PreviewFrame* f : Strip().Frames()) ids.push_back(f->ID());
  ASSERT_GE(ids.size(), 2u);
  // Read from the back, the ids must not fall: 5, 3, 1 on the strip reads 1, 3, 5 in reverse and
  // passes.
  EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend())) << "newest first";
  const std::map<Category, std::vector<int>> colourable = doll->GetColorableItems();
  int dress = -1;
  for (int id : colourable.at(Category::dress)) {
    // Skips the dress she already wears, since tapping that one would take it off. With colourable
    // dresses 3 and 5 and 5 worn, 3 is chosen; with none worn the last, 5, is.
    if (doll->GetActiveItems().count(Category::dress) == 0 || doll->GetActiveItems().at(Category::dress) != id) dress = id;
  }
  ASSERT_NE(dress, -1);
  Tap(dress);
  EXPECT_EQ(doll->GetActiveItems().at(Category::dress), dress);
  EXPECT_EQ(record.DollState().DollItems().count(Category::top), 0u);
  EXPECT_EQ(record.DollState().DollItems().count(Category::skirt), 0u);
  EXPECT_TRUE(Palette().IsShown());

  // Dragging the hue handle down its bar with a finger recolours part 1 of the dress in her record.
  RunFrames(40);  // the panels slide in
  // Copied by value, so it keeps the old colour while the drag changes the record.
  const engine::Color before = record.DollState().DollItems().find(Category::dress)->second.SlotPartColors().at(1);
  std::vector<HueSlider*> hues = engine.scene().FindObjectsOfType<HueSlider>();
  ASSERT_EQ(hues.size(), 1u);
  engine::Camera* camera = scene->screens->GetCamera(ScreenNames::DressUp);
  const engine::Vec3 handle = camera->WorldToScreenPoint(hues[0]->sliderHandle->transform().position());
  const float startY = hues[0]->sliderHandle->transform().position().y;
  engine.events().PointerDown({handle.x, handle.y});
  RunFrames(1);
  // Eight moves of 12 pixels end 96 below the start, the point where the finger is then released.
  // A frame after each move lets the slider follow it step by step.
  for (int step = 1; step <= 8; ++step) {
    engine.events().PointerMove({handle.x, handle.y + 12.0f * static_cast<float>(step)});
    RunFrames(1);
  }
  engine.events().PointerUp({handle.x, handle.y + 96});
  RunFrames(2);
  EXPECT_NE(hues[0]->sliderHandle->transform().position().y, startY) << Joined(log);
  const engine::Color after = record.DollState().DollItems().find(Category::dress)->second.SlotPartColors().at(1);
  EXPECT_NE(after, before) << "the dress took the new hue";

  // Taking the dress off with a second tap hides the palette.
  Tap(dress);
  EXPECT_EQ(doll->GetActiveItems().count(Category::dress), 0u);
  RunFrames(40);
  EXPECT_FALSE(Palette().IsShown());
}

TEST_F(DressUpPanelSceneTest, AnEarnedAnimationIsWornAndALockedOneOnlyTriedOn) {
  OpenFrontDoll();
  ASSERT_FALSE(HasFatalFailure());
  DollData& record = *Controller().CurrentDollData();
  Choose(Category::animation);
  RunFrames(2);
  ASSERT_NE(Frame(1), nullptr) << Joined(log);
  EXPECT_EQ(Frame(1)->LockType(), LockType::Unlock);
  ASSERT_NE(Frame(2), nullptr);
  EXPECT_EQ(Frame(2)->LockType(), LockType::Progress);
  Tap(1);
  CategoryAnimationController* animations = Controller().CategoryAnimations();
  ASSERT_NE(animations, nullptr);
  ASSERT_NE(animations->ActiveItem(), nullptr);
  EXPECT_TRUE(animations->ActiveItem()->gameObject().activeInHierarchy());
  EXPECT_EQ(record.CatogorySettings().at(Category::animation), 1);

  // The locked one is tried on while its help is open; closing the help puts animation 1 back.
  Tap(2);
  EXPECT_EQ(record.CatogorySettings().at(Category::animation), 2);
  // Called directly in place of closing the help pop-up. The record held 2 during the try-on, so
  // this call has to restore the earlier choice.
  Strip().OnRemoveLastItemPreview();
  RunFrames(2);
  EXPECT_EQ(record.CatogorySettings().at(Category::animation), 1);
  ASSERT_NE(animations->ActiveItem(), nullptr);
  // The record alone could be right while the wrong object is showing; the name ties the active
  // object to animation 1.
  EXPECT_EQ(animations->ActiveItem()->gameObject().name(), "Animation_01(Clone)");
}

}  // namespace
}  // namespace game
