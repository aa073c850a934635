#pragma once
// A player's taps on the headless game: the carousel, the care and dress-up screens' buttons, the item
// strip, the photo screen's Complete and the gallery, each reached by a tap where the screen shows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/root/GManager.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/panel/PreviewFrame.h"
#include "dressup/panel/PreviewItemController.h"
#include "dressup/screen/DressUpController.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneDump.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/gallery/GalleryPanel.h"
#include "tests/e2e/game/GameLaunch.h"

namespace game::e2e {

/// A player's taps on the headless game.
class Player {
 public:
  explicit Player(GameLaunch& game) : game_(game) {}

  bool On(ScreenNames screen) const {
    GameScreen* current = game_.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == screen;
  }
  bool MenuAtRest() const {
    DollsStateController* dolls = game_.Scene().mainMenu->dollsStateController();
    return On(ScreenNames::MainMenu) && game_.AllWasLoaded() && dolls != nullptr &&
           dolls->createdDollsController().MainDoll() != nullptr &&
           !game_.Scene().mainMenu->moveMoveCoroutineController->isStartNow() &&
           !game_.Scene().popUps->IsShowingPopUp(PopUpName::GalleryPanel);
  }
  std::string FrontDoll() const {
    return game_.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll()->uniqueName();
  }
  DressUpController& DressUp() const { return *game_.Scene().dressUp.controller; }
  UpButtonsController& Top() const { return *game_.Scene().dressUp.upButtons; }
  PreviewItemController* Strip() const {
    return dynamic_cast<PreviewItemController*>(DressUp().PreviewItems());
  }
  bool Interactive() const {
    MiddleButtonsController* row = DressUp().MiddleButtons();
    PreviewItemController* strip = Strip();
    return On(ScreenNames::DressUp) && !game_.Scene().root->IsMainDollAlreadyLoaded() && row != nullptr &&
           row->CurrentSwap().IsCompleted() && strip != nullptr && strip->CurrentCategory() != Category::None;
  }

  /// Taps an object where the screen shows it, once it is shown.
  void Tap(const engine::GameObject& object) {
    ASSERT_TRUE(game_.RunUntil([&] { return object.activeInHierarchy(); }))
        << object.Path() << " is not shown";
    std::string error;
    ASSERT_TRUE(game_.Tap(object, error)) << error;
  }
  void TapButton(const engine::Component& button) { Tap(button.gameObject()); }

  /// Rolls the carousel on by one doll with a swipe.
  void SwipeCarousel() {
    const std::string before = FrontDoll();
    std::string error;
    ASSERT_TRUE(game_.Play("drag 760 1150 320 1150 12\n", error)) << error;
    ASSERT_TRUE(game_.RunUntilSteady([&] { return MenuAtRest(); }, 60));
    ASSERT_NE(FrontDoll(), before) << "the swipe did not roll the carousel";
  }
  /// Taps the front doll and goes through her care pages with the Next button to her dress-up screen.
  void OpenFrontDoll() {
    std::string error;
    ASSERT_TRUE(game_.Play("tap 540 1150\n", error)) << error;
    ThroughCare();
  }
  void ThroughCare() {
    ASSERT_TRUE(game_.RunUntil([&] {
      return Interactive() || (On(ScreenNames::SkinCare) && !game_.Scene().root->IsMainDollAlreadyLoaded());
    })) << "the game did not open";
    for (int i = 0; i < 20 && !On(ScreenNames::DressUp); ++i) {
      TapButton(*Top().nextButton.Get());
      if (::testing::Test::HasFatalFailure()) return;
      game_.RunFrames(30);
    }
    ASSERT_TRUE(game_.RunUntil([&] { return Interactive(); })) << "the dress-up screen did not open";
  }
  /// The category's button, paging the row forward with its arrow until it shows.
  MiddleButton* PageTo(Category category) {
    MiddleButtonsController& row = *DressUp().MiddleButtons();
    auto shown = [&]() -> MiddleButton* {
      for (const auto& ref : row.Buttons()) {
        MiddleButton* b = ref.Get();
        if (b != nullptr && b->gameObject().activeInHierarchy() && b->Category() == category) return b;
      }
      return nullptr;
    };
    // Forward to the last page, then back to the first: every page is seen once.
    for (bool forward : {true, false}) {
      for (int i = 0; i < 20; ++i) {
        if (MiddleButton* b = shown()) return b;
        engine::GameObject& arrow =
            forward ? row.Arrows().rightBtn()->gameObject() : row.Arrows().leftBtn()->gameObject();
        if (!arrow.activeInHierarchy()) break;
        const int page = row.CurrentIndex();
        std::string error;
        if (!game_.Tap(arrow, error)) {
          ADD_FAILURE() << error;
          return nullptr;
        }
        if (!game_.RunUntil([&] { return row.CurrentIndex() != page && Interactive(); })) {
          ADD_FAILURE() << "the row did not settle on page " << row.CurrentIndex();
          return nullptr;
        }
      }
    }
    return shown();
  }
  /// Opens the category's strip with its button.
  void OpenCategory(Category category) {
    MiddleButton* button = PageTo(category);
    ASSERT_NE(button, nullptr) << static_cast<int>(category);
    Tap(button->gameObject());
    ASSERT_TRUE(game_.RunUntil([&] { return Strip()->CurrentCategory() == category; }));
    game_.RunFrames(30);
  }
  /// Opens the category's strip with its button and taps the item's frame there.
  void PutOn(Category category, int itemId) {
    OpenCategory(category);
    if (::testing::Test::HasFatalFailure()) return;
    PreviewFrame* frame = nullptr;
    for (PreviewFrame* f : Strip()->Frames())
      if (f->ID() == itemId) frame = f;
    ASSERT_NE(frame, nullptr) << "no frame of item " << itemId;
    Tap(frame->gameObject());
    ASSERT_TRUE(game_.RunUntil([&] {
      const auto& worn = DressUp().Doll()->GetActiveItems();
      return worn.contains(category) && worn.at(category) == itemId;
    })) << "item "
        << itemId << " was not put on";
  }
  /// Taps the worn item's frame again, which takes it off.
  void TakeOff(Category category, int itemId) {
    ASSERT_EQ(Strip()->CurrentCategory(), category);
    PreviewFrame* frame = nullptr;
    for (PreviewFrame* f : Strip()->Frames())
      if (f->ID() == itemId) frame = f;
    ASSERT_NE(frame, nullptr) << "no frame of item " << itemId;
    Tap(frame->gameObject());
    ASSERT_TRUE(game_.RunUntil([&] { return !DressUp().Doll()->GetActiveItems().contains(category); }))
        << "item " << itemId << " was not taken off";
  }
  /// Drags from the middle of an object (a world object or a UI one) by `dy` design units upwards.
  void DragUp(const engine::GameObject& object, float dy) {
    engine::SceneDump dump(game_.Engine().scene());
    dump.SetSizes({GameLaunch::kDesignWidth, GameLaunch::kDesignHeight},
                  {static_cast<float>(game_.Engine().device()->Width()),
                   static_cast<float>(game_.Engine().device()->Height())});
    const engine::ObjectInfo info = dump.Inspect(object);
    ASSERT_TRUE(info.screenRect) << object.Path() << " is not on the screen";
    const engine::Vec2 c = info.screenRect->center();
    std::string error;
    ASSERT_TRUE(game_.Play("drag " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                               std::to_string(c.x) + " " + std::to_string(c.y - dy) + " 12\n",
                           error))
        << error;
  }
  /// Next up to the photo screen, then Complete; ends on the main menu with the gallery over it.
  void CompleteOnThePhotoScreen() {
    for (int i = 0; i < 30 && !On(ScreenNames::ScreenShot); ++i) {
      TapButton(*Top().nextButton.Get());
      if (::testing::Test::HasFatalFailure()) return;
      game_.RunFrames(8);
    }
    ASSERT_TRUE(On(ScreenNames::ScreenShot));
    TapButton(*Top().completeButton.Get());
    ASSERT_TRUE(game_.RunUntil([&] {
      return On(ScreenNames::MainMenu) && !Top().CompleteInProgress() &&
             game_.Scene().popUps->IsShowingPopUp(PopUpName::GalleryPanel);
    })) << "Complete did not end on the gallery";
  }
  GalleryPanel* Gallery() const {
    for (GalleryPanel* g : game_.Engine().scene().FindObjectsOfType<GalleryPanel>(true)) {
      if (!g->gameObject().isTemplate()) return g;
    }
    return nullptr;
  }
  /// The doll ids of the gallery's cells, top to bottom (the add tile first is left out).
  std::vector<int> GalleryOrder() const {
    std::vector<int> ids;
    engine::Transform& content = Gallery()->scroll.Get()->content.Get()->transform();
    for (int i = 0; i < content.childCount(); ++i) {
      engine::GameObject& cell = content.GetChild(i)->gameObject();
      if (!cell.activeSelf()) continue;
      if (auto* place = cell.GetComponent<DollPlaceInGallery>()) ids.push_back(place->Id());
    }
    return ids;
  }
  void OpenGalleryFromTheMenu() {
    ASSERT_TRUE(game_.RunUntilSteady([&] { return MenuAtRest(); }, 30));
    TapButton(*game_.Scene().menuButtons.gallery);
    ASSERT_TRUE(
        game_.RunUntil([&] { return game_.Scene().popUps->IsShowingPopUp(PopUpName::GalleryPanel); }));
    game_.RunFrames(30);
  }
  void CloseGallery() {
    TapButton(*Gallery()->closeButton.Get());
    ASSERT_TRUE(
        game_.RunUntil([&] { return !game_.Scene().popUps->IsShowingPopUp(PopUpName::GalleryPanel); }));
  }
  /// Taps a cell's picture, then one of the buttons it shows.
  void TapCellButton(int id, bool edit) {
    DollPlaceInGallery* place = Gallery()->DollPlaces().at(id).Get();
    ASSERT_NE(place, nullptr);
    Tap(place->dollImage.Get()->gameObject());
    ASSERT_TRUE(game_.RunUntil([&] {
      return !place->ButtonsAnimating() && Gallery()->SelectedDollPlace() == id;
    })) << "the tap on doll "
        << id << "'s picture did not select her";
    TapButton(edit ? *place->editButton.Get() : *place->deleteButton.Get());
  }
  /// Answers the confirmation pop-up `name` with its confirm button.
  void Confirm(PopUpName name) {
    ASSERT_TRUE(game_.RunUntil([&] { return game_.Scene().popUps->IsShowingPopUp(name); }));
    ConfirmPopUp* confirm = nullptr;
    for (ConfirmPopUp* c : game_.Engine().scene().FindObjectsOfType<ConfirmPopUp>()) {
      if (c->popUpName == name && c->gameObject().activeInHierarchy()) confirm = c;
    }
    ASSERT_NE(confirm, nullptr);
    game_.RunFrames(30);
    TapButton(*confirm->confirmButton.Get());
  }

 private:
  GameLaunch& game_;
};

}  // namespace game::e2e
