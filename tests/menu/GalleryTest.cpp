// The gallery of saved dolls over the real save manager in a fresh folder: its order, the buttons of a
// tapped cell, delete after the confirmation (through the saves' write queue), edit on a copy of the
// record, add, and what a cell does with a preview it must not or cannot read.

#include <deque>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/root/IGManager.h"
#include "app/saves/SaveManager.h"
#include "engine/async/CompletionSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/screens/IScreenBus.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/gallery/GalleryPanel.h"
#include "tests/menu/PopUpFixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

/// The root as the gallery reaches it: records what it was asked to open.
class FakeRoot final : public IGManager {
 public:
  // The two load queries return fixed answers, and OpenMainMenu completes without leaving a trace.
  bool IsMainDollAlreadyLoaded() const override { return false; }
  bool AllWasLoaded() const override { return true; }
  engine::Task<void> OpenMainMenu(SreenSwitchAllowAction) override { return engine::Task<void>::Completed(); }
  // Finishes at once, so no frames are needed for a game to load. Ownership of the doll moves into
  // the opened list, which keeps it alive for the test to inspect.
  engine::Task<void> OpenGame(std::shared_ptr<DollData> dollData,
                              std::optional<AdditionalGameSceneSettings> settings) override {
    opened.push_back({std::move(dollData), std::move(settings)});
    return engine::Task<void>::Completed();
  }
  // The doll opened last counts as the current one. The empty check has to come first because
  // back() on an empty vector is undefined; the returned pointer stays owned by the opened list.
  DollData* GetCurrentDollData() override { return opened.empty() ? nullptr : opened.back().doll.get(); }

  struct Opened {
    std::shared_ptr<DollData> doll;
    std::optional<AdditionalGameSceneSettings> settings;
  };
  std::vector<Opened> opened;
};

// Stands in for the parts of the menu that hear about screen switches and carousel moves. Screen
// switches and start rolls are recorded; the remaining overrides do nothing.
class Listeners final : public IScreenSwitchListener, public IMoveCoroutineController {
 public:
  void OnScreenSwitched(ScreenNames screen, SreenSwitchAllowAction allow) override {
    switches.emplace_back(screen, allow);
  }
  bool OnClickOnDoll(IDollInMainMenu*) override { return false; }
  void StartMoveCoroutine(IDollInMainMenu*, SidesEnum) override {}
  void StartMoveOnStartGame() override { ++rolls; }
  void StopMoveCoroutine() override {}

  std::vector<std::pair<ScreenNames, SreenSwitchAllowAction>> switches;
  int rolls = 0;
};

/// Saves-file writes that finish only when the test lets them, to see that none overlaps another.
class HeldFileIo final : public Saves::ISavesFileIo {
 public:
  engine::Task<Saves::SavesFileReadResult> ReadAllTextAsync(std::string path) override {
    return direct_.ReadAllTextAsync(std::move(path));
  }
  // With holding off, the text goes straight to the direct writer. With it on, the write is
  // counted at the moment of the call and parked in pending, so a second call made before the
  // first is released would raise maxOpen to 2.
  engine::Task<void> WriteAllTextAsync(std::string path, std::string text) override {
    if (!holding) return direct_.WriteAllTextAsync(std::move(path), std::move(text));
    ++open;
    maxOpen = std::max(maxOpen, open);
    pending.emplace_back();
    return Finish(pending.back().Task(), std::move(path), std::move(text));
  }
  // Each source leaves the queue before it is completed, because completing it may resume code
  // that starts another held write and appends to pending. The loop runs until the queue is empty,
  // so such a write is released in the same call.
  void ReleaseAll() {
    while (!pending.empty()) {
      engine::CompletionSource<void> next = pending.front();
      pending.pop_front();
      next.TrySetResult();
    }
  }
  bool holding = false;
  int open = 0;
  int maxOpen = 0;
  std::deque<engine::CompletionSource<void>> pending;

 private:
  // The strings are taken by value so that the coroutine frame owns them while it is suspended;
  // references to the caller's strings could dangle by then.
  engine::Task<void> Finish(engine::Task<void> released, std::string path, std::string text) {
    co_await released;
    (void)engine::Files::WriteAllText(path, text);
    // Lowered only after the write call has returned, so a write counts as open from the request
    // through the wait and the disk access.
    --open;
  }
  Saves::DirectSavesFileIo direct_;
};

// Runs the gallery, the confirmation and the save manager themselves; only the root, the menu
// listeners and the timing of held file writes are replaced.
class GalleryTest : public PopUpTest {
 protected:
  // The shared save manager state is reset before a new manager is created, so nothing carries
  // over from an earlier test. The templates come last, once the saves that the gallery reads are
  // loaded.
  GalleryTest() {
    Saves::SaveManager::ResetForTests();
    root.Subscribe();
    listeners.Subscribe();
    saves = &engine.scene().CreateGameObject("SaveManager").AddComponent<Saves::SaveManager>();
    // The io object is shared with the fixture, so a test can start holding writes long after this
    // call. Preview names are a counter printed as 32 hex digits, the first being 31 zeros and a
    // 1, which keeps them distinct and repeatable within a test; the 33rd char of the buffer holds
    // the terminator.
    saves->Initialize(
        {.persistentDataPath = folder.Path(), .io = io, .clock = nullptr, .previewNames = [this] {
           char stem[33];
           std::snprintf(stem, sizeof(stem), "%032x", ++names);
           return std::string(stem);
         }});
    // The load has to finish inside the call itself, since no frames are run for it here.
    EXPECT_TRUE(saves->LoadAsync().IsCompleted());
    MakeTemplates();
  }
  // Both unsubscribe while they still exist: the members are destroyed after this body has run,
  // and the base fixture after them.
  ~GalleryTest() override {
    root.Unsubscribe();
    listeners.Unsubscribe();
  }

  // DefaultAnimatedButton is added last, when the Image and Button on the same object already
  // exist.
  DefaultAnimatedButton& Button(const std::string& name, engine::Transform& parent) {
    engine::GameObject& go = Ui(name, &parent);
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>();
    return go.AddComponent<DefaultAnimatedButton>();
  }

  // Builds the cell first because the gallery's prefab field points at it, then the gallery panel
  // and the delete confirmation. Each popup is fully wired before it is registered with the
  // manager.
  void MakeTemplates() {
    engine::GameObject& cell = engine.scene().CreateTemplate("DollPlace");
    cell.AddComponent<engine::RectTransform>();
    engine::GameObject& picture = Ui("Picture", &cell.transform());
    auto& image = picture.AddComponent<engine::Image>();
    DefaultAnimatedButton& edit = Button("Edit", cell.transform());
    DefaultAnimatedButton& remove = Button("Delete", cell.transform());
    // Both buttons start hidden, so a fresh cell shows only its picture until it is tapped.
    edit.gameObject().SetActive(false);
    remove.gameObject().SetActive(false);
    auto& place = cell.AddComponent<DollPlaceInGallery>();
    // Kept so that a test can change the cell before the gallery opens, as the halved preview test
    // does with the picture's size.
    cellTemplate = &place;
    place.dollImage = &image;
    place.editButton = &edit;
    place.deleteButton = &remove;

    engine::GameObject& panel = engine.scene().CreateTemplate("GalleryPanel");
    panel.AddComponent<engine::RectTransform>();
    DefaultAnimatedButton& close = Button("Close", panel.transform());
    engine::GameObject& empty = Ui("Empty", &panel.transform());
    engine::GameObject& view = Ui("Scroll", &panel.transform());
    engine::GameObject& content = Ui("Content", &view.transform());
    // The add tile stays the content's first child; the dolls follow it.
    DefaultAnimatedButton& add = Button("AddDoll", content.transform());
    auto& scrollRect = view.AddComponent<engine::ScrollRect>();
    scrollRect.content = content.GetComponent<engine::RectTransform>();
    auto& gallery = panel.AddComponent<GalleryPanel>();
    gallery.closeButton = &close;
    gallery.addDollButton = &add;
    gallery.emptyPlace = &empty;
    gallery.dollPlacePrefab = &place;
    gallery.scroll = &scrollRect;
    manager->AddPopUp(gallery);

    engine::GameObject& confirmObject = engine.scene().CreateTemplate("ConfirmationDeleteDoll");
    confirmObject.AddComponent<engine::RectTransform>();
    auto& confirm = confirmObject.AddComponent<ConfirmPopUp>();
    // Set before registration, so the manager receives a popup that already says which
    // confirmation it is.
    confirm.popUpName = PopUpName::ConfirmationDeleteDoll;
    manager->AddPopUp(confirm);
  }

  // Runs the engine until the doll is stored and returns its id. An id of 0 leaves the choice to
  // the save manager, which hands out 1, 2, 3 in a fresh folder; ids such as 7 that a test passes
  // in are kept.
  int SaveDoll(const std::string& name, int id = 0) {
    auto doll = std::make_shared<DollData>(name);
    doll->SetId(id);
    // The preview is saved first because the doll then knows its preview filename, which the
    // record saved next has to carry.
    saves->SaveDollPreview(*doll, *engine::Texture::Create(8, 8, {200, 50, 90, 255}));
    engine::Task<int> saved = saves->SaveDollAsync(doll);
    EXPECT_TRUE(engine.RunUntil([&] { return saved.IsCompleted(); }, 10));
    return saved.GetResult();
  }

  // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
  // function that returns a reference.
  GalleryPanel& Open() {
    auto* gallery = dynamic_cast<GalleryPanel*>(manager->OnCallPopUp(PopUpName::GalleryPanel));
    EXPECT_NE(gallery, nullptr);
    return *gallery;
  }

  /// The ids of the cells as the grid shows them, after the add tile.
  std::vector<int> GridOrder(GalleryPanel& gallery) {
    std::vector<int> ids;
    engine::Transform& content = gallery.scroll.Get()->content.Get()->transform();
    for (int i = 0; i < content.childCount(); ++i) {
      engine::GameObject& child = content.GetChild(i)->gameObject();
      // Walking the children rather than the gallery's own map checks the visible order, so
      // children that are switched off must not count.
      if (!child.activeSelf()) continue;
      // The add tile has no DollPlaceInGallery and drops out here, which leaves dolls only.
      if (auto* place = child.GetComponent<DollPlaceInGallery>()) ids.push_back(place->Id());
    }
    return ids;
  }

  // at() throws for an id that has no cell, so a wrong id fails the test with an exception.
  DollPlaceInGallery& Place(GalleryPanel& gallery, int id) { return *gallery.DollPlaces().at(id).Get(); }
  // Calls the cell's click handler directly with blank event data, so neither raycasting nor the
  // cell's place on the screen matters.
  void Tap(GalleryPanel& gallery, int id) {
    engine::PointerEventData data;
    Place(gallery, id).OnPointerClick(data);
  }
  // Only an active popup counts, because one that was answered earlier may still be in the scene.
  // When none is shown it throws, as a returned reference has no way to say so.
  ConfirmPopUp& Confirmation() {
    for (ConfirmPopUp* c : engine.scene().FindObjectsOfType<ConfirmPopUp>()) {
      if (c->gameObject().activeSelf()) return *c;
    }
    throw std::runtime_error("no confirmation shown");
  }

  FakeRoot root;
  Listeners listeners;
  std::shared_ptr<HeldFileIo> io = std::make_shared<HeldFileIo>();
  // Owned by the scene object it was added to, not by the fixture.
  Saves::SaveManager* saves = nullptr;
  DollPlaceInGallery* cellTemplate = nullptr;
  int names = 0;
};

// The ids have gaps, so the expected 12, 7, 3 can only come from the records and not from cell
// positions.
TEST_F(GalleryTest, ListsTheSavedDollsNewestFirstAfterTheAddTile) {
  SaveDoll("Ann", 3);
  SaveDoll("Bea", 7);
  SaveDoll("Cat", 12);
  GalleryPanel& gallery = Open();
  EXPECT_EQ(GridOrder(gallery), (std::vector<int>{12, 7, 3}));
  engine::Transform& content = gallery.scroll.Get()->content.Get()->transform();
  EXPECT_EQ(content.GetChild(0)->gameObject().name(), "AddDoll");
  EXPECT_FALSE(gallery.emptyPlace.Get()->activeSelf());
  // -1 stands for no cell being selected.
  EXPECT_EQ(gallery.SelectedDollPlace(), -1);
  // Each cell shows the picture of its own preview file.
  const std::shared_ptr<engine::Texture>& picture = Place(gallery, 7).PreviewTexture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 8);
  // SaveDoll fills its 8 by 8 texture with a red of 200, and PNG is lossless, so the exact value
  // must come back.
  EXPECT_EQ(picture->GetPixel32(3, 3).r, 200);
  EXPECT_EQ(Place(gallery, 7).dollImage.Get()->sprite->GetTexture(), picture);
}

// Only rows 0 to 127 of the 256 are coloured. At a quarter of the size the edge falls at row 32,
// so row 10, from source rows 40 to 43, is coloured, and row 50, from rows 200 to 203, is clear. A
// flipped picture would swap the two.
TEST_F(GalleryTest, APreviewIsReadHalvedWhileItStaysAsLargeAsItsCellShowsIt) {
  auto doll = std::make_shared<DollData>("Big");
  auto big = engine::Texture::Create(256, 256, {0, 0, 0, 0});
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) big->SetPixel32(x, y, {40, 160, 220, 255});
  }
  saves->SaveDollPreview(*doll, *big);
  engine::Task<int> saved = saves->SaveDollAsync(doll);
  ASSERT_TRUE(engine.RunUntil([&] { return saved.IsCompleted(); }, 10));
  // The size is changed on the template and before Open, because the cells take it over when the
  // gallery makes them.
  engine::RectTransform& shownAt = cellTemplate->dollImage.Get()->rectTransform();
  shownAt.SetSizeDelta({60, 50});
  GalleryPanel& gallery = Open();
  // 256 -> 128 -> 64 still covers the 60 pixels shown; 32 would not.
  const std::shared_ptr<engine::Texture>& picture = Place(gallery, saved.GetResult()).PreviewTexture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 64);
  EXPECT_EQ(picture->Height(), 64);
  EXPECT_EQ(picture->GetPixel32(10, 10), (engine::Color32{40, 160, 220, 255}));
  EXPECT_EQ(picture->GetPixel32(10, 50), (engine::Color32{0, 0, 0, 0}));
}

TEST_F(GalleryTest, WithoutSavedDollsOnlyTheEmptyPlaceShows) {
  GalleryPanel& gallery = Open();
  // The add tile may still be there; GridOrder counts doll cells only.
  EXPECT_TRUE(GridOrder(gallery).empty());
  EXPECT_TRUE(gallery.emptyPlace.Get()->activeSelf());
}

// Closing must empty the gallery's map as well as hide the panel, because the same object is shown
// again and would otherwise start with the cells of the earlier opening.
TEST_F(GalleryTest, EveryOpeningShowsTheDollsSavedAtThatMoment) {
  SaveDoll("Ann");
  GalleryPanel& first = Open();
  EXPECT_EQ(GridOrder(first), (std::vector<int>{1}));
  first.Close();
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_TRUE(first.DollPlaces().empty());
  SaveDoll("Bea");
  GalleryPanel& second = Open();
  EXPECT_EQ(&second, &first);  // the gallery is kept and reused
  Frames(1);
  EXPECT_EQ(GridOrder(second), (std::vector<int>{2, 1}));
}

// The close goes through the button's click event, so its wiring is covered too. One switch must
// arrive, not one for the button and another for the popup.
TEST_F(GalleryTest, ClosingTellsTheListenersTheMainMenuIsBackWithEverythingAllowed) {
  GalleryPanel& gallery = Open();
  gallery.closeButton.Get()->onClick().Invoke();
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::GalleryPanel));
  ASSERT_EQ(listeners.switches.size(), 1u);
  EXPECT_EQ(listeners.switches[0].first, ScreenNames::MainMenu);
  EXPECT_EQ(listeners.switches[0].second, SreenSwitchAllowAction::All);
}

// The steps share one gallery, so each starts from the selection the last one left: 7 is chosen,
// 12 takes over from it, a second tap on 12 clears the selection, and 7 can then be chosen afresh.
TEST_F(GalleryTest, OneCellAtATimeShowsItsButtonsAndASecondTapHidesThem) {
  SaveDoll("Ann", 7);
  SaveDoll("Bea", 12);
  GalleryPanel& gallery = Open();
  // Returns the edit and delete states as a pair, so a cell showing just one of its buttons fails
  // the comparison.
  auto shown = [&](int id) {
    DollPlaceInGallery& place = Place(gallery, id);
    return std::pair{place.editButton.Get()->gameObject().activeSelf(),
                     place.deleteButton.Get()->gameObject().activeSelf()};
  };
  struct Step {
    int tap;
    int selected;
    bool sevenShown;
    bool twelveShown;
  };
  const Step steps[] = {
      {7, 7, true, false}, {12, 12, false, true}, {12, -1, false, false}, {7, 7, true, false}};
  for (const Step& step : steps) {
    Tap(gallery, step.tap);
    EXPECT_EQ(gallery.SelectedDollPlace(), step.selected) << "tap " << step.tap;
    EXPECT_EQ(shown(7), std::pair(step.sevenShown, step.sevenShown)) << "tap " << step.tap;
    EXPECT_EQ(shown(12), std::pair(step.twelveShown, step.twelveShown)) << "tap " << step.tap;
  }
  EXPECT_EQ(audio.heard.size(), 4u);  // every tap on a cell clicks
}

// The clock is advanced by hand. At 0.2 s edit is nearly full size while delete is still at zero,
// at 0.44 s delete has begun to grow, and by 0.94 s both rest at exactly 1.
TEST_F(GalleryTest, EditPopsInFirstAndDeleteFollowsAfterItsPause) {
  SaveDoll("Ann");
  GalleryPanel& gallery = Open();
  Tap(gallery, 1);
  DollPlaceInGallery& place = Place(gallery, 1);
  engine::Transform& edit = place.editButton.Get()->transform();
  engine::Transform& remove = place.deleteButton.Get()->transform();
  // Checked before any tick: the tap itself must put both buttons at zero scale, or they would
  // flash at full size for a frame.
  EXPECT_EQ(edit.localScale().x, 0.0f);
  EXPECT_EQ(remove.localScale().x, 0.0f);
  engine.Tick(0.1);
  engine.Tick(0.1);
  EXPECT_GT(edit.localScale().x, 0.9f);  // back ease overshoots towards the end
  EXPECT_EQ(remove.localScale().x, 0.0f);
  for (int i = 0; i < 4; ++i) engine.Tick(0.06);
  EXPECT_GT(remove.localScale().x, 0.0f);
  for (int i = 0; i < 10; ++i) engine.Tick(0.05);
  EXPECT_FLOAT_EQ(edit.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(remove.localScale().x, 1.0f);
  EXPECT_FALSE(place.ButtonsAnimating());
}

TEST_F(GalleryTest, ConfirmedDeleteRemovesCellRecordAndPreviewAndShowsTheEmptyPlace) {
  SaveDoll("Ann");
  // The path is worked out now because the record that holds the filename is gone after the
  // delete.
  const std::string preview = saves->GetPreviewPath(saves->GetDoll(1)->PreviewFilename());
  ASSERT_TRUE(fs::exists(preview));
  GalleryPanel& gallery = Open();
  Tap(gallery, 1);
  Place(gallery, 1).deleteButton.Get()->onClick().Invoke();
  ConfirmPopUp& confirm = Confirmation();
  EXPECT_EQ(GridOrder(gallery), (std::vector<int>{1}));  // nothing happens before the answer
  // The cell, the empty place and the selection change within this call, with no frame in between;
  // the record and the files are checked only after two frames.
  confirm.Complete(true);
  EXPECT_TRUE(GridOrder(gallery).empty());
  EXPECT_TRUE(gallery.emptyPlace.Get()->activeSelf());
  EXPECT_EQ(gallery.SelectedDollPlace(), -1);
  Frames(2);
  EXPECT_EQ(saves->GetDoll(1), nullptr);
  EXPECT_FALSE(fs::exists(preview));
  // Reads the saves file back from disk, so a delete that changed only the records in memory would
  // fail here.
  DollsSave stored;
  ASSERT_TRUE(engine::FromJson(*engine::Files::ReadAllText(saves->Repository().SaveFilePath()), stored));
  EXPECT_TRUE(stored.Dolls().empty());
}

// Closing the popup without an answer has to count as a no. The second round also shows that a
// declined delete leaves the button able to ask again.
TEST_F(GalleryTest, DeclinedOrClosedConfirmationKeepsTheDoll) {
  SaveDoll("Ann");
  GalleryPanel& gallery = Open();
  for (bool viaClose : {false, true}) {
    Place(gallery, 1).deleteButton.Get()->onClick().Invoke();
    ConfirmPopUp& confirm = Confirmation();
    if (viaClose) {
      confirm.Close();
    } else {
      confirm.Complete(false);
    }
    Frames(2);
    EXPECT_EQ(GridOrder(gallery), (std::vector<int>{1}));
    EXPECT_NE(saves->GetDoll(1), nullptr);
  }
}

// Holding starts after Ann and Bea are stored, so only the two writes of interest are parked.
// Cat's write is open when the delete arrives; if the delete did not queue behind it, open would
// already be 2.
TEST_F(GalleryTest, DeleteWaitsForTheSaveBeingWrittenSoNoTwoWritesOverlap) {
  SaveDoll("Ann");
  SaveDoll("Bea");
  GalleryPanel& gallery = Open();
  io->holding = true;
  // Complete of another doll is still writing the saves file when the player deletes doll 1.
  engine::Task<int> saving = saves->SaveDollAsync(std::make_shared<DollData>("Cat"));
  // Calls the delete directly, without the confirmation, which other tests cover.
  gallery.DeleteDoll(1);
  EXPECT_EQ(io->open, 1);
  // The first release lets Cat's write finish, and the frame gives the delete the chance to start
  // its own, which the second release then finishes.
  io->ReleaseAll();
  Frames(1);
  io->ReleaseAll();
  Frames(1);
  EXPECT_TRUE(saving.IsCompleted());
  EXPECT_EQ(io->maxOpen, 1);
  DollsSave stored;
  // Cat was given id 3. Seeing 2 and 3 in the file shows that the later write kept the new doll
  // and dropped doll 1, so neither change overwrote the other.
  ASSERT_TRUE(engine::FromJson(*engine::Files::ReadAllText(saves->Repository().SaveFilePath()), stored));
  std::vector<int> ids;
  for (const auto& [id, record] : stored.Dolls()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

// Follows the edit button from the gallery to the root: the gallery closes, and the root receives
// one doll with the screen, mode and category to start in.
TEST_F(GalleryTest, EditOpensACopyOfTheRecordOnTheDressUpScreen) {
  SaveDoll("Ann", 4);
  GalleryPanel& gallery = Open();
  Tap(gallery, 4);
  Place(gallery, 4).editButton.Get()->onClick().Invoke();
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::GalleryPanel));
  ASSERT_EQ(root.opened.size(), 1u);
  const FakeRoot::Opened& opened = root.opened[0];
  ASSERT_TRUE(opened.settings.has_value());
  EXPECT_EQ(opened.settings->GameMode, GameMode::DressUp);
  EXPECT_EQ(opened.settings->StartScreen, ScreenNames::DressUp);
  EXPECT_EQ(opened.settings->StartCategory, Category::pet);
  EXPECT_EQ(opened.doll->Id(), 4);
  EXPECT_EQ(opened.doll->DollName(), "Ann");
  // The game dresses the copy; the stored record only changes when Complete saves it.
  EXPECT_NE(opened.doll.get(), saves->GetDoll(4));
  // Different addresses alone would not rule out settings shared between the two dolls, so the
  // copy is changed and the stored record must stay empty.
  opened.doll->SetCatogorySettings(Category::animation, 9);
  EXPECT_TRUE(saves->GetDoll(4)->CatogorySettings().empty());
}

// Adding leaves through the same closing notice as the close button, hence one screen switch
// besides the roll.
TEST_F(GalleryTest, AddClosesTheGalleryAndRollsTheCarousel) {
  GalleryPanel& gallery = Open();
  gallery.addDollButton.Get()->onClick().Invoke();
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::GalleryPanel));
  EXPECT_EQ(listeners.rolls, 1);
  EXPECT_EQ(listeners.switches.size(), 1u);
}

// Dolls 1 and 2 fail at different stages, the name and the decoding, and each has its own log
// line. Doll 3 is untouched and shows that one bad preview does not spoil the others; all three
// cells stay in the grid.
TEST_F(GalleryTest, APreviewNameTheGameDoesNotWriteOrADamagedFileLeavesTheCellEmpty) {
  SaveDoll("Ann");
  SaveDoll("Bea");
  SaveDoll("Cat");
  // A record that points outside the previews folder is never followed; neither is a legacy full path.
  const std::string outside = folder / "outside.png";
  // A real PNG, so doll 1's empty cell cannot be put down to a damaged picture.
  ASSERT_TRUE(engine::Files::WriteAllBytes(outside, engine::Texture::Create(4, 4)->EncodeToPNG()).IsOk());
  // Changes the loaded record in memory, which is what the gallery reads when it opens.
  saves->GetDoll(1)->SetPreviewPath("../../outside.png");
  const std::string damaged = saves->GetPreviewPath(saves->GetDoll(2)->PreviewFilename());
  ASSERT_TRUE(engine::Files::WriteAllText(damaged, "not a picture").IsOk());
  // The capture has to exist before Open, because the previews are read and the messages logged
  // during that call.
  engine::ScopedLogCapture capture;
  GalleryPanel& gallery = Open();
  EXPECT_EQ(GridOrder(gallery), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Place(gallery, 1).PreviewTexture(), nullptr);
  EXPECT_EQ(Place(gallery, 1).dollImage.Get()->sprite, nullptr);
  EXPECT_EQ(Place(gallery, 2).PreviewTexture(), nullptr);
  EXPECT_NE(Place(gallery, 3).PreviewTexture(), nullptr);
  EXPECT_TRUE(capture.Contains("Gallery: doll 1 has no preview the game can read ('../../outside.png')"));
  EXPECT_TRUE(capture.Contains("Gallery: the preview of doll 2 does not decode"));
}

TEST_F(GalleryTest, ACellFreesItsPictureWhenTheGridIsTornDown) {
  SaveDoll("Ann");
  GalleryPanel& gallery = Open();
  // A copy of the pointer, not a reference into the cell, which is torn down below. It keeps the
  // texture object alive, so IsDestroyed can still be asked and shows that the cell released the
  // picture explicitly.
  std::shared_ptr<engine::Texture> picture = Place(gallery, 1).PreviewTexture();
  ASSERT_NE(picture, nullptr);
  gallery.Close();
  Frames(1);
  EXPECT_TRUE(picture->IsDestroyed());
}

}  // namespace
}  // namespace game::testing
