// The gallery in the assembled game: the main menu's gallery button opens it over the menu with the
// saved dolls newest first, a tapped picture shows its buttons, delete asks and then removes the doll
// with her picture, and edit opens a copy of her record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/root/GManager.h"
#include "app/saves/SaveManager.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Engine.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/MainMenuButtons.h"
#include "menu/gallery/GalleryPanel.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

// Saves three dolls through the real save manager, opens the gallery from the main menu's button
// and follows one delete and one edit through to their effects. Start brings the game to the end
// of its start-up, SaveDoll supplies records with pictures, and Gallery finds the opened panel.
// The ids SaveDoll returns are the keys for the rest: they give the expected tile order and look
// up tiles in DollPlaces and records in the save manager. The dolls must be saved before the
// gallery button is pressed, as the test expects their tiles two frames later.
const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class GallerySceneTest : public ::testing::Test {
 protected:
  GallerySceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    // With these answers stored the start-up does not stop at the privacy pop-up, so Start can
    // wait for it to finish.
    device_.AnswerPrivacyEarlier(15);
  }
  ~GallerySceneTest() override {
    // Torn down before the process-wide state is reset and while the engine member still exists.
    scene.reset();
    ResetGameProcessStateForTests();
  }
  void Start() {
    scene = BuildGameScene(engine, device_.options);
    ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30))
        << Joined(log);
    RunFrames(2);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  // Writes a plain 64 by 64 picture, then the record, and ticks the engine until the asynchronous
  // save is done, for at most 600 frames. Returns the id the save gave the doll. It uses EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  int SaveDoll(const std::string& name, engine::Color32 colour) {
    auto doll = std::make_shared<DollData>(name);
    scene->saves->SaveDollPreview(*doll, *engine::Texture::Create(64, 64, colour));
    engine::Task<int> saved = scene->saves->SaveDollAsync(doll);
    EXPECT_TRUE(engine.RunUntil([&] { return saved.IsCompleted(); }, 600));
    return saved.GetResult();
  }
  GalleryPanel* Gallery() {
    for (GalleryPanel* g : engine.scene().FindObjectsOfType<GalleryPanel>(true)) {
      // Templates are passed over, so the caller gets the panel that was opened or null.
      if (!g->gameObject().isTemplate()) return g;
    }
    return nullptr;
  }

  engine::ScopedLogCapture log;
  testing::GameDevice device_{"gallery", kContent};
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(GallerySceneTest, TheMenuButtonOpensTheGalleryAndDeleteAndEditWorkOnTheSavedDolls) {
  Start();
  ASSERT_NE(scene->menuButtons.gallery, nullptr);
  const int first = SaveDoll("Ava", {240, 120, 160, 255});
  const int second = SaveDoll("Zara", {120, 160, 240, 255});
  const int third = SaveDoll("Mia", {120, 220, 140, 255});

  scene->menuButtons.gallery->UiButton()->onClick.Invoke();
  RunFrames(2);
  ASSERT_TRUE(scene->popUps->IsShowingPopUp(PopUpName::GalleryPanel));
  GalleryPanel* gallery = Gallery();
  ASSERT_NE(gallery, nullptr);
  // Newest first after the add tile.
  engine::Transform& content = gallery->scroll.Get()->content.Get()->transform();
  ASSERT_EQ(content.childCount(), 4);
  std::vector<int> order;
  // Child 0 is the add tile, which is not a doll's, so the ids are read from child 1; three dolls
  // make four children.
  for (int i = 1; i < content.childCount(); ++i) {
    order.push_back(content.GetChild(i)->gameObject().GetComponent<DollPlaceInGallery>()->Id());
  }
  EXPECT_EQ(order, (std::vector<int>{third, second, first}));
  EXPECT_FALSE(gallery->emptyPlace.Get()->activeSelf());
  ASSERT_NE(gallery->DollPlaces().at(second).Get()->PreviewTexture(), nullptr);
  // Optional: when the variable names a path, the rendered gallery is written there as a PNG, with
  // all three dolls still in it.
  if (const char* shot = std::getenv("DOLLSALON_GALLERY_SHOT")) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(shot, engine.device()->ReadPixels()->EncodeToPNG()));
  }

  // Delete the middle one after confirming.
  const std::string preview = scene->saves->GetPreviewPath(scene->saves->GetDoll(second)->PreviewFilename());
  engine::PointerEventData tap;
  gallery->DollPlaces().at(second).Get()->OnPointerClick(tap);
  // Half a second for the tile to bring up its buttons before one is pressed.
  RunFrames(30);
  gallery->DollPlaces().at(second).Get()->deleteButton.Get()->UiButton()->onClick.Invoke();
  RunFrames(2);
  ASSERT_TRUE(scene->popUps->IsShowingPopUp(PopUpName::ConfirmationDeleteDoll));
  ConfirmPopUp* confirm = nullptr;
  for (ConfirmPopUp* c : engine.scene().FindObjectsOfType<ConfirmPopUp>()) {
    // Picked by name, as the same class serves other questions, such as the one about leaving the
    // game.
    if (c->popUpName == PopUpName::ConfirmationDeleteDoll) confirm = c;
  }
  ASSERT_NE(confirm, nullptr);
  confirm->confirmButton.Get()->UiButton()->onClick.Invoke();
  RunFrames(10);
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::ConfirmationDeleteDoll));
  // The doll has to be gone from three places: the gallery's tiles, the saved records and the
  // picture file on disk.
  EXPECT_EQ(gallery->DollPlaces().size(), 2u);
  EXPECT_EQ(scene->saves->GetDoll(second), nullptr);
  EXPECT_FALSE(std::filesystem::exists(preview));

  // Edit opens the doll's game (a copy of her record: the unit tests of the gallery show it).
  gallery->DollPlaces().at(first).Get()->OnPointerClick(tap);
  RunFrames(30);
  gallery->DollPlaces().at(first).Get()->editButton.Get()->UiButton()->onClick.Invoke();
  RunFrames(2);
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::GalleryPanel));
  // Ava is the name saved under the first id, so this shows that the edited tile's doll was
  // opened, not a neighbour.
  EXPECT_EQ(scene->root->fields.CurrentDollName, "Ava");
}

}  // namespace
}  // namespace game
