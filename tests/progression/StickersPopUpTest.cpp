// The sticker sets pop-up and its main-menu button: one hand-over per opening, the sticker looks, a close
// that gives back every handle (also of a load still running) and closes the loading pop-up, a set that
// cannot be loaded, and the button's choice of the set to show.

#include <gtest/gtest.h>

#include <map>

#include "app/state/ColorInHVS.h"
#include "engine/async/CompletionSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/popups/PopUp.h"
#include "progression/stickers/StickersDollSetsManager.h"
#include "progression/stickers/StickersDollSetsPopup.h"
#include "tests/progression/ProgressFixture.h"

namespace game::testing {
namespace {

using SetTask = engine::Task<std::shared_ptr<const StickerDollSet>>;

/// Sets with pictures of their own; a set can fail, or wait until the test lets it through.
class FakeSets final : public IStickerDollSetSource {
 public:
  // A get that fails is counted in `gets` but takes no handle. One that waits takes its handle at
  // once, before its gate opens, so Held also counts loads still running.
  SetTask GetStickerDollSet(std::string setName, ProgressReport) override {
    ++gets[setName];
    if (failing.count(setName) != 0) {
      return SetTask::FromException(std::make_exception_ptr(std::runtime_error("no bundle")));
    }
    ++held[setName];
    if (waiting.count(setName) != 0) return Wait(waiting[setName]);
    return SetTask::FromResult(Make(setName));
  }
  void ReleaseStickerDollSet(const std::string& setName) override {
    // A release without a matching get drives the count below zero. In the sum of Held that could
    // cancel out a handle left open elsewhere, so some tests also look at single names.
    ++releases[setName];
    --held[setName];
  }
  // Each call builds new sprites with textures of their own, so two gets of one set share no
  // picture.
  static std::shared_ptr<const StickerDollSet> Make(const std::string& name) {
    auto set = std::make_shared<StickerDollSet>();
    set->setName = name;
    auto sprite = [&](const char* part) {
      return engine::Sprite::Create(engine::Texture::Create(8, 8, {255, 255, 255, 255}, name + part));
    };
    set->whiteBackgroundSticker = sprite("_white");
    set->colorSticker = sprite("_color");
    set->dollPreviewButton = sprite("_button");
    set->dollPreviewButtonHalo = sprite("_halo");
    return set;
  }
  // The gate is taken by value, so the coroutine keeps its own share of it while suspended,
  // whatever happens to the map entry.
  static SetTask Wait(std::shared_ptr<engine::CompletionSource<std::shared_ptr<const StickerDollSet>>> gate) {
    std::shared_ptr<const StickerDollSet> got = co_await gate->Task();
    co_return got;
  }
  int Held() const {
    int n = 0;
    for (const auto& [name, count] : held) n += count;
    return n;
  }

  std::map<std::string, int> gets, releases, held;
  std::set<std::string> failing;
  std::map<std::string, std::shared_ptr<engine::CompletionSource<std::shared_ptr<const StickerDollSet>>>>
      waiting;
};

class LoadingPopUp final : public engine::ComponentT<LoadingPopUp, PopUp> {
 public:
  // The same object is shown and hidden again, so `loading` stays valid after a close.
  bool IsDestroyOnClose() const override { return false; }
  void Show() override {
    PopUp::Show();
    gameObject().SetActive(true);
  }
  void Close() override {
    PopUp::Close();
    gameObject().SetActive(false);
  }
};

/// The pop-up manager as the sets pop-up uses it: it hands out the loading pop-up and notes closes.
class FakePopUps final : public IPopUpManager {
 public:
  bool HasActivePopUps() const override { return !open.empty(); }
  PopUp* OnCallPopUp(PopUpName name) override {
    // Only the loading pop-up can be asked for, and only once the fixture has set it. Another name
    // throws, so an unexpected pop-up does not pass unnoticed.
    if (name != PopUpName::LoadingProgress || loading == nullptr) throw std::invalid_argument("OnCallPopUp");
    open.insert(name);
    loading->Show();
    return loading;
  }
  /// Only the books, as the real manager does: the pop-up itself stays up.
  void OnClosePopUp(PopUp* popUp) override {
    if (popUp != nullptr) open.erase(popUp->popUpName);
  }
  void OnClosePopUp(PopUpName name) override { open.erase(name); }
  bool IsShowingPopUp(PopUpName name) const override {
    // Both halves must hold: the name is on the books and the object is active. Closing through
    // the manager clears only the first, the pop-up's own Close only the second.
    return open.count(name) != 0 && loading != nullptr && loading->gameObject().activeSelf();
  }
  PopUp* loading = nullptr;
  std::set<PopUpName> open;
};

class StickersPopUpTest : public ProgressTest {
 protected:
  StickersPopUpTest() {
    engine::Scene& scene = engine.scene();
    engine::GameObject& managerObject = scene.CreateGameObject("Stickers");
    // The list and gameData are filled in while the object is inactive, as activation may already
    // use them. Init is left to each test.
    managerObject.SetActive(false);
    manager = &managerObject.AddComponent<StickersDollSetsManager>();
    manager->dollSetsLocal = {"a", "b", "c"};
    manager->gameData = &gameData;
    managerObject.SetActive(true);

    engine::GameObject& loadingObject = scene.CreateGameObject("Loading");
    popUps.loading = &loadingObject.AddComponent<LoadingPopUp>();
    // The name must match the one OnCallPopUp files, because OnClosePopUp takes it from the pop-up
    // to clear the entry.
    popUps.loading->popUpName = PopUpName::LoadingProgress;
    EventBus::Subscribe(&popUps);

    engine::GameObject& root = scene.CreateGameObject("StickersDollSetsPopup");
    // The root stays inactive while it is put together; Open shows it later through Show.
    root.SetActive(false);
    engine::GameObject& content = scene.CreateGameObject("Content", &root.transform());
    // Only one cell is built although three sets are listed. The pop-up has to provide the others
    // from it.
    engine::GameObject& cell = scene.CreateGameObject("Element", &content.transform());
    auto& element = cell.AddComponent<StickerDollSetElement>();
    element.stickerButton = &cell.AddComponent<engine::Button>();
    element.whiteBackgroundSticker =
        &scene.CreateGameObject("White", &cell.transform()).AddComponent<engine::Image>();
    element.colorSticker = &scene.CreateGameObject("Color", &cell.transform()).AddComponent<engine::Image>();
    engine::GameObject& row = scene.CreateGameObject("Stars", &cell.transform());
    element.starsRootContainer = &row;
    auto on = engine::Sprite::Create(engine::Texture::Create(4, 4));
    auto off = engine::Sprite::Create(engine::Texture::Create(4, 4));
    // Five stars, the highest count the tests give, so a set with 5 can light the whole row.
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& starObject = scene.CreateGameObject("Star", &row.transform());
      auto& star = starObject.AddComponent<ResultStar>();
      star.starImage = &starObject.AddComponent<engine::Image>();
      star.activeSprite = on;
      star.inactiveSprite = off;
      element.stars.push_back(&star);
    }
    popUp = &root.AddComponent<StickersDollSetsPopup>();
    popUp->content = &content;
    popUp->manager = manager;
    // The pop-up and the menu button draw on the same source, so the test can follow every get and
    // release through `sets`.
    popUp->source = sets;
  }
  ~StickersPopUpTest() override { EventBus::Unsubscribe(&popUps); }

  void WithStars(const std::string& name, int stars, bool got = false) {
    StickerProgressData record;
    record.setName = name;
    record.stars = stars;
    record.getted = got;
    // The record is written straight into the manager, replacing any earlier one. Nothing is saved
    // and no event is sent, so a test that wants the menu button to notice has to call its
    // controller itself. The tests do this after Init.
    manager->progressData[name] = record;
  }
  void Open() {
    popUp->Show();
    // Two frames let the sets whose tasks are already finished come through and the hand-over
    // begin, but are too few for it to end.
    Frames(2);
  }
  /// The main-menu button with its controller, listening to the manager's sets.
  StickerDollSetsMainMenuButtonController& MenuButton() {
    engine::Scene& scene = engine.scene();
    engine::GameObject& buttonObject = scene.CreateGameObject("StickerButton");
    buttonObject.AddComponent<engine::Button>();
    auto& button = buttonObject.AddComponent<StickerDollSetsMainMenuButton>();
    button.dollImage =
        &scene.CreateGameObject("Doll", &buttonObject.transform()).AddComponent<engine::Image>();
    button.dollHaloImage =
        &scene.CreateGameObject("Halo", &buttonObject.transform()).AddComponent<engine::Image>();
    engine::GameObject& controllerObject = scene.CreateGameObject("Controller");
    // The controller becomes active only after its button, manager and source are set. A test
    // calls this before Init, so that the controller is there to hear that the progress is ready.
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<StickerDollSetsMainMenuButtonController>();
    controller.button = &button;
    controller.manager = manager;
    controller.source = sets;
    controllerObject.SetActive(true);
    return controller;
  }
  static std::vector<std::string> Ids(const std::vector<StickerDollSetElement*>& elements) {
    std::vector<std::string> ids;
    // The order is kept, since the tests compare the cells with the list order of the sets.
    for (auto* e : elements) ids.push_back(e->Id);
    return ids;
  }
  static int Lit(const StickerDollSetElement& e) {
    int n = 0;
    for (const auto& star : e.stars) n += star->IsActive() ? 1 : 0;
    return n;
  }

  std::shared_ptr<FakeSets> sets = std::make_shared<FakeSets>();
  FakePopUps popUps;
  StickersDollSetsManager* manager = nullptr;
  StickersDollSetsPopup* popUp = nullptr;
};

TEST_F(StickersPopUpTest, OneReadyStickerIsHandedOverPerOpeningAndEveryHandleGoesBackOnClose) {
  manager->Init();
  WithStars("b", 4);
  WithStars("c", 5);
  Open();
  std::vector<StickerDollSetElement*> shown = popUp->Elements();
  ASSERT_EQ(Ids(shown), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(popUps.IsShowingPopUp(PopUpName::LoadingProgress));
  // Both "b" and "c" have at least 4 stars and are not got, so the first of them in list order is
  // taken.
  EXPECT_EQ(popUp->HandingOver(), shown[1]);
  EXPECT_TRUE(manager->GetProgressData("b")->getted);
  EXPECT_FALSE(manager->GetProgressData("c")->getted) << "one hand-over per opening";
  // The sticker is marked and stored when the hand-over starts, not when it ends. Closing in the
  // middle therefore cannot bring the same sticker up again.
  EXPECT_TRUE(gameData.GdmStickers()->LoadProgressData()["b"].getted);
  EXPECT_FALSE(shown[1]->stickerButton->interactable()) << "a sticker being handed over cannot be tapped";
  Frames(40);
  EXPECT_EQ(popUp->HandingOver(), nullptr);
  EXPECT_TRUE(shown[1]->stickerButton->interactable());
  // No Canvas may remain on the cell after the hand-over, or the sticker would keep its own
  // drawing layer.
  EXPECT_EQ(shown[1]->gameObject().GetComponent<engine::Canvas>(), nullptr);
  // The three sets stay held for as long as the pop-up shows their sprites; only Close gives them
  // back.
  EXPECT_EQ(sets->Held(), 3);
  popUp->Close();
  EXPECT_EQ(sets->Held(), 0);
  EXPECT_TRUE(popUp->loadedAssets.empty());

  Open();
  shown = popUp->Elements();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(popUp->HandingOver(), shown[2]) << "the other ready sticker comes at the next opening";
  EXPECT_EQ(shown[1]->Material(), StickerMaterial::Highlight);
  // This close falls in the middle of the hand-over of "c". The frames that follow show that
  // nothing left running disturbs the closed pop-up, and the next opening finds "c" already got.
  popUp->Close();
  Frames(40);
  Open();
  EXPECT_EQ(popUp->HandingOver(), nullptr) << "nothing is handed over twice";
  popUp->Close();
  EXPECT_EQ(sets->Held(), 0);
}

TEST_F(StickersPopUpTest, EachStickerShowsItsStarsAndWhetherItIsGot) {
  manager->Init();
  WithStars("a", 2);
  WithStars("c", 5, true);
  Open();
  std::vector<StickerDollSetElement*> shown = popUp->Elements();
  ASSERT_EQ(shown.size(), 3u);
  // Two stars, not got: grey, tinted, two stars lit.
  EXPECT_EQ(shown[0]->Material(), StickerMaterial::Grayscale);
  // A sticker below 4 stars gets the cell's own tint on top of the grey material, while a got one
  // is drawn in plain white, which leaves its colours as they are.
  EXPECT_EQ(shown[0]->colorSticker->color, shown[0]->notBegining);
  EXPECT_TRUE(shown[0]->starsRootContainer->activeSelf());
  EXPECT_EQ(Lit(*shown[0]), 2);
  // Not started: grey and no stars.
  EXPECT_EQ(shown[1]->Material(), StickerMaterial::Grayscale);
  // "b" has no record at all, which hides the whole row instead of showing it unlit.
  EXPECT_FALSE(shown[1]->starsRootContainer->activeSelf());
  // Got: in full colour with every star.
  EXPECT_EQ(shown[2]->Material(), StickerMaterial::Highlight);
  EXPECT_EQ(shown[2]->colorSticker->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(Lit(*shown[2]), 5);
  // loadedAssets keeps the list order, so index 2 is "c". The cell shows the set's own sprite, not
  // a copy, which is why the handle must outlive the cell's use of it.
  EXPECT_EQ(shown[2]->colorSticker->sprite, popUp->loadedAssets[2].second->colorSticker);
}

TEST_F(StickersPopUpTest, ClosingWhileTheSetsLoadGivesBackEveryHandleAndClosesTheLoadingPopUp) {
  manager->Init();
  // The gate holds "b" open, so the loading stops between "a" and "c" until the test sets a
  // result.
  sets->waiting["b"] = std::make_shared<engine::CompletionSource<std::shared_ptr<const StickerDollSet>>>();
  Open();
  EXPECT_TRUE(popUp->Loading());
  EXPECT_TRUE(popUps.IsShowingPopUp(PopUpName::LoadingProgress));
  EXPECT_EQ(sets->Held(), 2) << "a is loaded, b is on its way";
  popUp->Close();
  EXPECT_FALSE(popUps.IsShowingPopUp(PopUpName::LoadingProgress));
  // "a" goes back at once. "b" cannot yet, because its set has not arrived; the running load has
  // to release it when it wakes up.
  EXPECT_EQ(sets->releases["a"], 1);
  // The result comes after the close, so the load resumes for a pop-up that is no longer open.
  sets->waiting["b"]->TrySetResult(FakeSets::Make("b"));
  Frames(2);
  EXPECT_EQ(sets->releases["b"], 1) << "the load that finished after the close gives its handle back";
  // The sets are fetched one after another, so the check after "b" is enough to keep "c" from
  // being asked for.
  EXPECT_EQ(sets->gets.count("c"), 0u) << "the loading stops";
  EXPECT_EQ(sets->Held(), 0);
  EXPECT_TRUE(popUp->loadedAssets.empty());
}

TEST_F(StickersPopUpTest, ASetThatCannotBeLoadedIsLeftOutAndTheLoadingPopUpCloses) {
  manager->Init();
  // The failing set stands in the middle, so the test also shows that the loop goes on to "c"
  // after the error.
  sets->failing.insert("b");
  Open();
  EXPECT_EQ(Ids(popUp->Elements()), (std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(popUps.IsShowingPopUp(PopUpName::LoadingProgress));
  EXPECT_FALSE(popUp->Loading());
  popUp->Close();
  // A release here would take the count for "b" to -1, as the failed get never raised it.
  EXPECT_EQ(sets->releases.count("b"), 0u) << "a get that failed holds nothing";
  EXPECT_EQ(sets->Held(), 0);
}

TEST_F(StickersPopUpTest, TheMenuButtonShowsTheFirstSetNotGotAndKeepsTheBundlesPictures) {
  StickerDollSetsMainMenuButtonController& controller = MenuButton();
  StickerDollSetsMainMenuButton& button = *controller.button.Get();

  manager->Init();  // tells the controller the progress is ready
  Frames(1);
  EXPECT_EQ(controller.currentStickerSet, "a") << "none started: the first set";
  // The extra pointer keeps the sprite alive after the button changes, so its texture can still be
  // examined below.
  std::shared_ptr<engine::Sprite> first = button.dollImage->sprite;
  ASSERT_NE(first, nullptr);
  WithStars("a", 5, true);
  WithStars("b", 4, true);
  // WithStars sends no event, so the return to the main menu is what makes the controller choose
  // again. "a" and "b" are got, which leaves "c".
  controller.OnScreenSwitched(ScreenNames::MainMenu, SreenSwitchAllowAction::All);
  Frames(1);
  EXPECT_EQ(controller.currentStickerSet, "c");
  EXPECT_EQ(sets->releases["a"], 1) << "the set shown before gives its handle back";
  EXPECT_FALSE(first->GetTexture()->IsDestroyed()) << "the picture belongs to the set's bundle";
  WithStars("c", 4, true);
  controller.OnProgressChanged("c");
  Frames(1);
  EXPECT_EQ(controller.currentStickerSet, "c") << "every sticker got: the last set";
  // The new choice is again "c", so the controller has to keep the handle it has instead of taking
  // a second one.
  EXPECT_EQ(sets->gets["c"], 1) << "the same set is not loaded again";
  EXPECT_EQ(sets->Held(), 1);
}

TEST_F(StickersPopUpTest, ASetAnnouncedAheadOfTheShownOneTakesTheButtonWhicheverLoadEndsFirst) {
  StickerDollSetsMainMenuButtonController& controller = MenuButton();

  // The built-in "a" is chosen at start, but its bundle is slow; meanwhile the download announces "z"
  // ahead of every built-in set, and "z" comes in while "a" is still loading.
  auto slowA = std::make_shared<engine::CompletionSource<std::shared_ptr<const StickerDollSet>>>();
  sets->waiting["a"] = slowA;
  // Init reports the progress as ready, and the controller picks "a" and waits at the gate with
  // nothing shown yet.
  manager->Init();
  Frames(1);
  EXPECT_TRUE(controller.IsChoosing());
  DollSetInfo announced;
  announced.dollName = "z";
  // 5 is ahead of "a" at 10, so the announcement changes the first set not got while the load of
  // "a" is still running.
  announced.Order = 5;
  manager->OnStickerDollSetPreloaded(announced);
  Frames(1);
  EXPECT_EQ(controller.currentStickerSet, "z") << "the first set not got is the announced one";
  EXPECT_EQ(controller.LowSet(), "z");
  EXPECT_FALSE(controller.IsChoosing()) << "the latest choice has shown its set";
  // The older load ends after the newer one. Showing whatever arrives last would put "a" back on
  // the button, so a result counts only if its choice is still the latest.
  slowA->TrySetResult(FakeSets::Make("a"));
  Frames(2);
  EXPECT_EQ(controller.currentStickerSet, "z") << "the earlier choice, ending last, changes nothing";
  // Being dropped does not free the handle by itself: the outdated choice has to release what it
  // was given.
  EXPECT_EQ(sets->held["a"], 0) << "the earlier choice gives its handle back";
  EXPECT_EQ(sets->Held(), 1);

  // And the other way round: the earlier load ends first and is still not shown.
  auto slowY = std::make_shared<engine::CompletionSource<std::shared_ptr<const StickerDollSet>>>();
  auto slowX = std::make_shared<engine::CompletionSource<std::shared_ptr<const StickerDollSet>>>();
  sets->waiting["y"] = slowY;
  sets->waiting["x"] = slowX;
  announced.dollName = "y";
  announced.Order = 3;
  manager->OnStickerDollSetPreloaded(announced);
  announced.dollName = "x";
  // With 1 for "x", 3 for "y" and 5 for "z", "x" becomes the first set while "y" is still loading,
  // so the choice of "y" is outdated before its bundle arrives.
  announced.Order = 1;
  manager->OnStickerDollSetPreloaded(announced);
  slowY->TrySetResult(FakeSets::Make("y"));
  Frames(2);
  // "y" is the only bundle to have arrived so far, yet it must be passed over although nothing
  // newer is ready.
  EXPECT_NE(controller.currentStickerSet, "y");
  EXPECT_TRUE(controller.IsChoosing()) << "the latest choice still waits for its bundle";
  slowX->TrySetResult(FakeSets::Make("x"));
  Frames(2);
  EXPECT_EQ(controller.currentStickerSet, "x");
  EXPECT_EQ(sets->held["y"], 0);
  EXPECT_EQ(sets->held["z"], 0) << "the set shown before gives its handle back";
  // Of the sets asked for in this test, only the one on the button is still held: "a" and "y" were
  // given back as outdated choices, "z" when "x" replaced it.
  EXPECT_EQ(sets->Held(), 1);
}

}  // namespace
}  // namespace game::testing
