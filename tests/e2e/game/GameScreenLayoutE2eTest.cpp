// The game screens as a player meets them on every screen shape: from the first tap on a doll the top
// Next leads page by page to the photo screen, each page's category row and item strip showing within
// half a second of the tap; and the care, dress-up and photo screens (a date's too) keep every control
// inside the screen and clear of the others, the doll and her pet clear of the buttons and the strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/root/GManager.h"
#include "dressup/doll/DollHolder.h"
#include "dressup/flow/GameScreensController.h"
#include "dressup/palette/PaletteController.h"
#include "dressup/palette/PaletteParts.h"
#include "dressup/palette/Slider.h"
#include "dressup/pets/Pet.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "contests/dating/BoyOnDateSpineAnimation.h"
#include "contests/dating/DatingButtons.h"
#include "contests/dating/DatingPopUps.h"
#include "contests/dating/DailyChallengeManager.h"
#include "dressup/screen/DressUpController.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GamePlayer.h"
#include "tests/e2e/game/LayoutCheck.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

/// Frames in half a second.
constexpr int kHalfSecond = 30;

// One entry of the shape table at the end of the file. The name also becomes the test-name suffix
// and the start of each saved picture's file name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest asks.
struct ScreenShape {
  const char* name;
  int width;
  int height;
};

// Runs each test once per ScreenShape. The class passes itself to its base as a template argument,
// and its own constant gives the suite name. Every test builds its own GameLaunch at the shape's
// size, so no game state carries over between shapes.
class GameScreenLayoutE2eTest : public ServedDeviceTest<GameScreenLayoutE2eTest, ::testing::TestWithParam<ScreenShape>> {
 public:
  static constexpr const char* kSuite = "screen-layout-e2e";

 protected:
  GameScreenLayoutE2eTest() : ServedDeviceTest(20) {}

  // True once loading is over, the main menu is the current screen, a front doll exists and the
  // carousel is not gliding. The null checks come before the calls that go through those pointers,
  // so it can be polled from the first frames on.
  static bool MenuAtRest(GameLaunch& game) {
    DollsStateController* dolls = game.Scene().mainMenu->dollsStateController();
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return game.AllWasLoaded() && current != nullptr && current->screenName == ScreenNames::MainMenu &&
           dolls != nullptr && dolls->createdDollsController().MainDoll() != nullptr &&
           !game.Scene().mainMenu->moveMoveCoroutineController->isStartNow();
  }
  /// Taps the carousel's front doll where the screen shows her.
  static void TapFrontDoll(GameLaunch& game) {
    // An ASSERT leaves only this function, not the test that called it. Callers therefore check
    // HasFatalFailure() straight after, or they would go on with no doll tapped.
    ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
    IDollInMainMenu* front = game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll();
    // The carousel hands out dolls by interface, while a tap needs a game object; the cast crosses
    // from the interface to the component side, and a doll that is no component stops here.
    auto* doll = dynamic_cast<engine::Component*>(front);
    ASSERT_NE(doll, nullptr);
    std::string error;
    ASSERT_TRUE(game.Tap(doll->gameObject(), error)) << error;
  }
  /// Saves the last frame beside the test's output, for a look at the shape.
  void Keep(GameLaunch& game, const std::string& what) {
    // The shape's name and the moment make up the file name, for example
    // layout/phone_540x960-care.png. The pictures are for looking at only: a missing frame writes
    // nothing, and the result of the write is dropped, so neither fails the test.
    const fs::path dir = fs::path(DOLLSALON_TEST_OUTPUT_DIR) / "layout";
    fs::create_directories(dir);
    std::shared_ptr<engine::Texture> frame = game.Frame();
    if (frame)
      (void)engine::Files::WriteAllBytes((dir / (std::string(GetParam().name) + "-" + what + ".png")).string(),
                                         frame->EncodeToPNG());
  }
};

/// The row's buttons and arrows that show, each at rest where the row puts it.
bool RowAtRest(MiddleButtonsController& row) {
  // Compares each visible button's current x with the x the row assigned to it, allowing 0.001 for
  // rounding. Empty slots and hidden buttons are passed over, so a row with nothing visible also
  // counts as at rest; callers must check separately that something shows.
  for (const auto& ref : row.Buttons()) {
    MiddleButton* b = ref.Get();
    if (b == nullptr || !b->gameObject().activeInHierarchy()) continue;
    if (std::abs(b->transform().localPosition().x - b->LocalPosX) > 1e-3f) return false;
  }
  return true;
}

/// The top buttons that show.
void AddTopButtons(GameLaunch& game, std::vector<Placed>& into) {
  // Each reference is tested before its object is taken, so an unset button goes on as null
  // instead of being dereferenced. The names given here end up in the lists, and the date test
  // looks for "Date" among them.
  UpButtonsController& top = *game.Scene().dressUp.upButtons;
  AddShown(game, into, "Home", top.homeButton.Get() ? &top.homeButton->gameObject() : nullptr);
  AddShown(game, into, "Prev", top.prevButton.Get() ? &top.prevButton->gameObject() : nullptr);
  AddShown(game, into, "Next", top.nextButton.Get() ? &top.nextButton->gameObject() : nullptr);
  AddShown(game, into, "Complete", top.completeButton.Get() ? &top.completeButton->gameObject() : nullptr);
  AddShown(game, into, "Date", top.datingButton.Get() ? &top.datingButton->gameObject() : nullptr);
}

/// The dress-up screen's row, its arrows and the item strip.
void AddRowAndStrip(GameLaunch& game, std::vector<Placed>& into) {
  MiddleButtonsController& row = *game.Scene().dressUp.controller->MiddleButtons();
  // Counts every slot, unset ones too, so the number in a reported name is the button's position
  // in the row: the third slot is "category button 2".
  int i = 0;
  for (const auto& ref : row.Buttons())
    AddShown(game, into, "category button " + std::to_string(i++), ref.Get() ? &ref->gameObject() : nullptr);
  LeftBtn* left = row.Arrows().leftBtn();
  RightBtn* right = row.Arrows().rightBtn();
  AddShown(game, into, "left arrow", left ? &left->gameObject() : nullptr);
  AddShown(game, into, "right arrow", right ? &right->gameObject() : nullptr);
  for (engine::ScrollRect* scroll : game.Engine().scene().FindObjectsOfType<engine::ScrollRect>()) {
    // The strip is picked out from the scene's scroll areas by its object name. If that object is
    // renamed, the strip drops out of the layout checks without any failure here.
    if (scroll->gameObject().name() == "ItemStrip") AddShown(game, into, "item strip", &scroll->gameObject());
  }
}

// Finds the first active T in the scene that is not a template, or null when there is none.
// Templates are passed over because they are not what the player sees.
template <class T>
T* Live(GameLaunch& game) {
  for (T* t : game.Engine().scene().FindObjectsOfType<T>()) {
    if (!t->gameObject().isTemplate() && t->gameObject().activeInHierarchy()) return t;
  }
  return nullptr;
}

/// The held doll and her pet.
void AddDollAndPet(GameLaunch& game, std::vector<Placed>& into) {
  // The pet is reached through the doll's holder, which may itself be unset. Doll and pet go in as
  // separate entries, so a caller can tell from the list's size whether both were added.
  DressUpController& dressUp = *game.Scene().dressUp.controller;
  AddShown(game, into, "doll", dressUp.Doll() ? &dressUp.Doll()->gameObject() : nullptr);
  engine::Component* pet = dressUp.dollHolder.Get() ? dressUp.dollHolder->Pet() : nullptr;
  AddShown(game, into, "pet", pet ? &pet->gameObject() : nullptr);
}
TEST_P(GameScreenLayoutE2eTest, FromTheFirstTapNextLeadsPageByPageToThePhotoWithEachPageShownAtOnce) {
  GameLaunch game(options_, GetParam().width, GetParam().height);
  Player player(game);
  TapFrontDoll(game);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game.RunUntil([&] {
    return player.On(ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded();
  })) << "the game did not open on the care screen";
  GameScreensController& sequence = *game.Scene().dressUp.sequence;
  // The photo page is the mode's last: the taps the pages need.
  const int taps = sequence.MaxScreenIndex() - 1 - sequence.CurrentPageIndex();
  // With too few pages the loop below would check next to nothing and the test could still pass.
  ASSERT_GT(taps, 2);
  UpButtonsController& top = player.Top();
  for (int tap = 1; tap <= taps; ++tap) {
    // Checked before each tap, so a photo screen that comes too early is reported with the number
    // of taps already made: on entering round 5, that is 4.
    ASSERT_FALSE(player.On(ScreenNames::ScreenShot)) << "the photo screen came after " << tap - 1 << " taps";
    // Any wait for Next to appear is spent before the tap, so it does not count towards the half
    // second measured after it.
    ASSERT_TRUE(game.RunUntil([&] { return top.nextButton->gameObject().activeInHierarchy(); }));
    std::string error;
    ASSERT_TRUE(game.Tap(top.nextButton->gameObject(), error)) << error;
    game.RunFrames(kHalfSecond);
    // Care pages and the photo page have no category row to check, but their taps still count
    // towards the total.
    if (!player.On(ScreenNames::DressUp)) continue;
    // Half a second after the tap the page's row stands still and the strip shows its category.
    MiddleButtonsController& row = *player.DressUp().MiddleButtons();
    EXPECT_TRUE(RowAtRest(row)) << "tap " << tap << ": the row of page " << row.CurrentIndex() << " still slides";
    PreviewItemController* strip = player.Strip();
    ASSERT_NE(strip, nullptr);
    // Looks up the category chosen for this page by its index. A page without an entry stops the
    // test before the iterator is read on the next check.
    const auto active = row.ActiveCategories().find(row.CurrentIndex());
    ASSERT_NE(active, row.ActiveCategories().end()) << "tap " << tap << ": page " << row.CurrentIndex()
                                                    << " chose no category";
    EXPECT_EQ(strip->CurrentCategory(), active->second)
        << "tap " << tap << ": the strip does not show page " << row.CurrentIndex() << "'s category";
    std::vector<Placed> shown;
    for (const auto& ref : row.Buttons()) AddShown(game, shown, "category button", ref.Get() ? &ref->gameObject() : nullptr);
    // RowAtRest also accepts a row with nothing visible, so this makes sure that there was
    // something to judge.
    EXPECT_FALSE(shown.empty()) << "tap " << tap << ": no category button shows";
    // Lines() gives an empty string when there is nothing to report, so a failure prints the
    // offending controls themselves. Only the screen's edges matter here; the next test checks
    // that controls keep apart.
    EXPECT_EQ(Lines(OutsideScreen(shown)), "") << "tap " << tap;
  }
  EXPECT_TRUE(player.On(ScreenNames::ScreenShot)) << "the photo screen after " << taps << " taps";
}


TEST_P(GameScreenLayoutE2eTest, TheCareDressUpAndPhotoScreensKeepTheirControlsOnTheScreenAndApart) {
  GameLaunch game(options_, GetParam().width, GetParam().height);
  Player player(game);
  TapFrontDoll(game);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game.RunUntil([&] {
    return player.On(ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded();
  })) << "the game did not open on the care screen";
  game.RunFrames(kHalfSecond);
  std::vector<Placed> care;
  AddTopButtons(game, care);
  EXPECT_EQ(Lines(LayoutFaults(care)), "") << "the care screen";
  // The layout check above is an EXPECT, so the picture is still saved when it fails, which is
  // when it is most useful.
  Keep(game, "care");

  ASSERT_NO_FATAL_FAILURE(player.ThroughCare());
  // The item looked for next is picked by its ID alone, so the strip must already be showing the
  // pets.
  ASSERT_EQ(player.Strip()->CurrentCategory(), Category::pet);
  // Her pet on, with the palette it opens.
  PreviewFrame* cat = nullptr;
  for (PreviewFrame* f : player.Strip()->Frames())
    if (f->ID() == 1) cat = f;
  ASSERT_NE(cat, nullptr);
  player.Tap(cat->gameObject());
  auto* palette = dynamic_cast<PaletteController*>(player.DressUp().Palette());
  ASSERT_NE(palette, nullptr);
  // One tap has two results, the palette opening and the pet appearing. Both are awaited, since
  // the palette and later the pet itself are measured.
  ASSERT_TRUE(game.RunUntil([&] { return palette->IsShown() && player.DressUp().dollHolder->Pet() != nullptr; }));
  game.RunFrames(kHalfSecond * 2);
  Keep(game, "dressup-palette");
  // Gathered once and copied twice: first with the palette's parts added, later with the doll and
  // her pet. Keeping this base list apart leaves the sliders out of the second check, made after
  // the palette has closed.
  std::vector<Placed> controls;
  AddTopButtons(game, controls);
  AddRowAndStrip(game, controls);
  std::vector<Placed> sliders = controls;
  auto* left = Live<LeftSlidersWithCloseAndColorButtons>(game);
  auto* right = Live<RightSliders>(game);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  AddShown(game, sliders, "palette close", left->buttonClosePalette.Get() ? &left->buttonClosePalette->gameObject() : nullptr);
  AddShown(game, sliders, "hue slider", left->hueSlider.Get() ? &left->hueSlider->gameObject() : nullptr);
  AddShown(game, sliders, "saturation slider", right->saturationSlider.Get() ? &right->saturationSlider->gameObject() : nullptr);
  AddShown(game, sliders, "value slider", right->valueSlider.Get() ? &right->valueSlider->gameObject() : nullptr);
  int part = 0;
  for (ChoseColorNumberButtons* b : game.Engine().scene().FindObjectsOfType<ChoseColorNumberButtons>()) {
    // The count goes up before it is used, so the names start at "part button 1" and the final
    // value is the number of buttons that are not templates.
    if (!b->gameObject().isTemplate()) AddShown(game, sliders, "part button " + std::to_string(++part), &b->gameObject());
  }
  EXPECT_GT(part, 0) << "the pet's palette shows its parts";
  EXPECT_EQ(Lines(LayoutFaults(sliders)), "") << "the dress-up screen with the palette open";
  // The handles ride their bars: they stay on the screen.
  std::vector<Placed> handles;
  // A handle lies on its own bar, so a check for overlaps would always report it; handles get a
  // list of their own and are held only to the screen's edges. The casts give the three slider
  // types one common pointer type for the loop.
  for (Slider* s : {static_cast<Slider*>(left->hueSlider.Get()), static_cast<Slider*>(right->saturationSlider.Get()),
                    static_cast<Slider*>(right->valueSlider.Get())}) {
    if (s != nullptr && s->sliderHandle.Get() != nullptr)
      AddShown(game, handles, s->gameObject().name() + " handle", &s->sliderHandle->gameObject());
  }
  // The loop skips a missing slider or handle without a word, so the count is what turns one into
  // a failure.
  EXPECT_EQ(handles.size(), 3u);
  EXPECT_EQ(Lines(OutsideScreen(handles)), "") << "the palette's handles";

  // The palette put away: the doll and her pet stand clear of the buttons, the row and the strip.
  EventBus::RaiseEvent<IPaletteCloseListener>([](IPaletteCloseListener* p) { p->OnBtnClosePaletteClick(); });
  ASSERT_TRUE(game.RunUntil([&] { return !palette->IsShown(); }));
  game.RunFrames(kHalfSecond * 2);
  Keep(game, "dressup");
  std::vector<Placed> dressed = controls;
  AddDollAndPet(game, dressed);
  // Exactly two entries must have been added. Otherwise a doll or pet that does not show would let
  // the layout check pass without having been looked at.
  ASSERT_EQ(dressed.size(), controls.size() + 2) << "the doll and her pet show";
  EXPECT_EQ(Lines(LayoutFaults(dressed)), "") << "the dress-up screen";

  // The photo screen.
  for (int i = 0; i < 30 && !player.On(ScreenNames::ScreenShot); ++i) {
    // Taps Next until the photo screen comes, at most 30 times. With 30 frames after each tap that
    // is 900 frames, or 15 seconds of game time, so a sequence that gets stuck ends at the
    // assertion below instead of looping forever.
    player.TapButton(*player.Top().nextButton.Get());
    game.RunFrames(kHalfSecond);
  }
  ASSERT_TRUE(player.On(ScreenNames::ScreenShot))
      << "page " << game.Scene().dressUp.sequence->CurrentPageIndex() << " of " << game.Scene().dressUp.sequence->MaxScreenIndex();
  // Two seconds, 120 frames, for the screen to settle before it is pictured and measured.
  game.RunFrames(kHalfSecond * 4);
  Keep(game, "photo");
  std::vector<Placed> photo;
  AddTopButtons(game, photo);
  ScreenShotScreenController& shot = *game.Scene().photo.controller;
  AddShown(game, photo, "camera", shot.screenShotButton.Get() ? &shot.screenShotButton->gameObject() : nullptr);
  AddShown(game, photo, "backdrop", shot.backgroundButton.Get() ? &shot.backgroundButton->gameObject() : nullptr);
  AddShown(game, photo, "send", Live<SendDollButton>(game) ? &Live<SendDollButton>(game)->gameObject() : nullptr);
  AddShown(game, photo, "play", Live<PlayICOfflineButton>(game) ? &Live<PlayICOfflineButton>(game)->gameObject() : nullptr);
  AddDollAndPet(game, photo);
  EXPECT_EQ(Lines(LayoutFaults(photo)), "") << "the photo screen";
}

TEST_P(GameScreenLayoutE2eTest, OnADateTheDateButtonAndTheBoyKeepClearOfTheOtherControls) {
  GameLaunch game(options_, GetParam().width, GetParam().height);
  Player player(game);
  const DatingParts& dating = game.Scene().dating;
  ASSERT_TRUE(game.RunUntil([&] {
    // The date must be ready and its menu button visible as well as the menu at rest, since the
    // next step taps that button.
    return MenuAtRest(game) && dating.manager->CurrentStatus() == DatingStatus::CurrentDateReady &&
           dating.menuButton != nullptr && dating.menuButton->gameObject().activeInHierarchy();
  })) << game.StartupError();
  std::string error;
  ASSERT_TRUE(game.Tap(dating.menuButton->gameObject(), error)) << error;
  // The pop-up's start button is tapped only after its views have been filled.
  ASSERT_TRUE(game.RunUntil([&] { return dating.datePopUp->FilledViews() > 0; }));
  game.RunFrames(kHalfSecond);
  ASSERT_TRUE(game.Tap(dating.datePopUp->buttonStartDating.Get()->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return dating.manager->CurrentStatus() == DatingStatus::OnDate; }));
  // The status can change while the pop-up is still up. The front doll is tapped only once it has
  // gone and the menu is clear.
  ASSERT_TRUE(game.RunUntil([&] { return !game.Scene().popUps->IsShowingPopUp(PopUpName::DailyDatingChallenge); }));
  TapFrontDoll(game);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game.RunUntil([&] {
    return player.On(ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded() &&
           dating.gameButton->gameObject().activeInHierarchy();
  })) << "the date's game did not open on the care screen with its date button";
  game.RunFrames(kHalfSecond);
  Keep(game, "date-care");
  std::vector<Placed> care;
  AddTopButtons(game, care);
  // Without this, a date button missing from the list would let the layout check pass without
  // testing what this case is about.
  ASSERT_TRUE(std::any_of(care.begin(), care.end(), [](const Placed& p) { return p.name == "Date"; }));
  EXPECT_EQ(Lines(LayoutFaults(care)), "") << "the date's care screen";

  ASSERT_NO_FATAL_FAILURE(player.ThroughCare());
  game.RunFrames(kHalfSecond);
  Keep(game, "date-dressup");
  std::vector<Placed> dressUp;
  AddTopButtons(game, dressUp);
  AddRowAndStrip(game, dressUp);
  AddDollAndPet(game, dressUp);
  EXPECT_EQ(Lines(LayoutFaults(dressUp)), "") << "the date's dress-up screen";

  for (int i = 0; i < 30 && !player.On(ScreenNames::ScreenShot); ++i) {
    player.TapButton(*player.Top().nextButton.Get());
    game.RunFrames(kHalfSecond);
  }
  ASSERT_TRUE(player.On(ScreenNames::ScreenShot));
  // The boy is awaited separately from the screen, so that his animation object is there to be
  // measured below.
  ASSERT_TRUE(game.RunUntil([&] { return dating.photoBoy->HasBoy(); }));
  game.RunFrames(kHalfSecond * 4);
  Keep(game, "date-photo");
  std::vector<Placed> photo;
  AddTopButtons(game, photo);
  ScreenShotScreenController& shot = *game.Scene().photo.controller;
  // On a date the photo screen's camera is a button of its own, not the screenShotButton measured
  // in the test before.
  AddShown(game, photo, "camera", shot.screenShotButtonOnDate.Get() ? &shot.screenShotButtonOnDate->gameObject() : nullptr);
  AddShown(game, photo, "backdrop", shot.backgroundButton.Get() ? &shot.backgroundButton->gameObject() : nullptr);
  AddDollAndPet(game, photo);
  AddShown(game, photo, "boy", dating.photoBoy->CurrentBoySpineAnimation());
  EXPECT_EQ(Lines(LayoutFaults(photo)), "") << "the date's photo screen";
}

// Three tests over six shapes give 18 cases. The shapes run from the tall 1080x2340 phone through
// 9:16 phones and a 3:4 tablet to a 4:3 landscape screen. The last argument names each case after
// its shape, so a failure shows the size instead of an index.
INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenLayoutE2eTest,
                         ::testing::Values(ScreenShape{"phone_540x960", 540, 960}, ScreenShape{"phone_720x1280", 720, 1280},
                                           ScreenShape{"phone_1080x1920", 1080, 1920},
                                           ScreenShape{"phone_1080x2340", 1080, 2340},
                                           ScreenShape{"tablet_1536x2048", 1536, 2048},
                                           ScreenShape{"landscape_1024x768", 1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenShape>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace game::e2e
