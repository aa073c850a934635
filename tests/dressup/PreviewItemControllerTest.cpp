/*
 * Drives the dress-up panel's item strip on an engine that does not render and checks what it
 * tells the outside. The fixture builds a frame prefab, a small set of items and an in-memory mark
 * store; Make creates the controller and puts it on the bus; tests choose categories directly and
 * tap items over the bus. Answers come back on two paths: the controller's delegates append lines
 * to heard, and the bus recorder keeps pop-ups, the reward pet and sounds. Tests clear a log
 * before the step they examine, so the expected lists also fix the order of events.
 */
#include "dressup/panel/PreviewItemController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/root/IProgressRewardHelpPopUp.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IContestRewardPopUp.h"
#include "foundation/popups/PopUp.h"
#include "tests/support/RecordingAudio.h"

namespace game {
namespace {

/// The player's unlocked and new items, in memory.
class Marks final : public IPanelItemMarks {
 public:
  bool IsUnlockItem(Category category, int id) override { return unlocked.count({category, id}) != 0; }
  // The key is built from owner, category and id, with general for an empty owner: pet 3 gives
  // general_pet_3, Mia's dress 2 gives Mia_dress_2. It is written even when the item is not new;
  // RemoveNewItem takes the same key.
  bool IsNewItem(Category category, int id, std::string& key, const std::string& owner) override {
    key = (owner.empty() ? "general" : owner) + "_" + std::string(CategoryName(category)) + "_" +
          std::to_string(id);
    return fresh.count(key) != 0;
  }
  void RemoveNewItem(const std::string& key) override { fresh.erase(key); }
  std::set<std::pair<Category, int>> unlocked;
  std::set<std::string> fresh;
};

// Being both a pop-up and the help interface, it can be returned from OnCallPopUp and still be
// given the item id, which it keeps for the test; -1 means none was given.
class HelpPopUp final : public engine::ComponentT<HelpPopUp, PopUp>, public IProgressRewardHelpPopUp {
 public:
  bool IsDestroyOnClose() const override { return false; }
  void SetItemId(int id) override { itemId = id; }
  int itemId = -1;
};

/// The pop-ups, the contest reward and the audio as the strip reaches them over the bus.
class BusRecorder final : public IPopUpManager, public IContestRewardPopUp, public testing::RecordingAudio {
 public:
  bool HasActivePopUps() const override { return false; }
  // Every request is logged, but only the help pop-up yields an object. The contest reward yields
  // null, and its pet id arrives separately through SetPetId.
  PopUp* OnCallPopUp(PopUpName name) override {
    opened.push_back(name);
    return name == PopUpName::ProgressRewardHelpPopup ? help : nullptr;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName) override {}
  bool IsShowingPopUp(PopUpName) const override { return false; }
  void SetPetId(int id) override { rewardPet = id; }

  std::vector<PopUpName> opened;
  int rewardPet = -1;
  // Not owned: it points at a component in the engine's scene, set by the fixture's constructor.
  HelpPopUp* help = nullptr;
};

// Each item gets a sprite of its own, so the closing test can tell which pictures were destroyed.
std::shared_ptr<PreviewItem> Item(int id, Category category, bool removable = true) {
  return std::make_shared<PreviewItem>(id, category, engine::Sprite::Create(engine::Texture::Create(2, 2)),
                                       removable);
}

class PreviewItemControllerTest : public ::testing::Test {
 protected:
  PreviewItemControllerTest() {
    // The bus is global and holds raw pointers. It is cleared here of what other tests left, and
    // again in the destructor before the recorder and the panel go away.
    EventBus::ResetForTests();
    engine::Scene& scene = engine.scene();
    // A frame: its border, picture, lock and new marks, and a palette button.
    engine::GameObject& prefab = scene.CreateGameObject("FramePrefab");
    // Kept inactive so that its components are not enabled while the references below are still
    // unset.
    prefab.SetActive(false);
    prefab.AddComponent<engine::RectTransform>();
    auto child = [&scene](engine::GameObject& parent, const char* name) -> engine::GameObject& {
      engine::GameObject& c = scene.CreateGameObject(name, &parent.transform());
      c.AddComponent<engine::RectTransform>();
      return c;
    };
    PreviewFrame& frame = prefab.AddComponent<PreviewFrame>();
    frame.frame = &child(prefab, "Border").AddComponent<engine::Image>();
    frame.previewBehaviour = &child(prefab, "Picture").AddComponent<engine::Image>();
    frame.defaultLock = &child(prefab, "Lock").AddComponent<engine::Image>();
    frame.newStatus = &child(prefab, "New");
    frame.button = &prefab.AddComponent<engine::Button>();
    // Two separate sprite objects, so the worn and the plain border differ as pointers even though
    // both are blank.
    frame.defaultSprite = std::make_shared<engine::Sprite>();
    frame.activeSprite = std::make_shared<engine::Sprite>();
    engine::GameObject& paletteObject = child(prefab, "Palette");
    PaletteButton& palette = paletteObject.AddComponent<PaletteButton>();
    palette.image = &paletteObject.AddComponent<engine::Image>();
    palette.button = &paletteObject.AddComponent<engine::Button>();
    frame.paletteButton = &palette;
    data.previewFramePrefab = &frame;
    data.contentInScrollRect = &scene.CreateGameObject("Content").AddComponent<engine::RectTransform>();

    items[Category::pet] = {Item(1, Category::pet), Item(3, Category::pet), Item(7, Category::pet)};
    // The ids are deliberately out of order: merely reversing this list would give 4, 5, 2,
    // whereas the strip must show 5, 4, 2.
    items[Category::animation] = {Item(2, Category::animation), Item(5, Category::animation),
                                  Item(4, Category::animation)};
    items[Category::dress] = {Item(1, Category::dress), Item(4, Category::dress), Item(2, Category::dress)};
    items[Category::hair] = {Item(1, Category::hair, false), Item(2, Category::hair, false)};
    items[Category::top] = {Item(6, Category::top)};
    // Pet 1 and animation 2 are the only unlocked items, so other pets and animations count as
    // locked until a test adds them.
    marks.unlocked = {{Category::pet, 1}, {Category::animation, 2}};
    engine::GameObject& helpObject = scene.CreateGameObject("Help");
    recorder.help = &helpObject.AddComponent<HelpPopUp>();
    EventBus::Subscribe(&recorder);
  }
  ~PreviewItemControllerTest() override { EventBus::ResetForTests(); }

  // Builds the panel for the doll Mia wearing the given items, and records its events as short
  // texts such as "on dress 2". May be called again: the old panel leaves the bus before it is
  // destroyed, or the bus would keep a dangling pointer.
  PreviewItemController& Make(std::map<Category, int> worn) {
    if (panel) EventBus::Unsubscribe(panel.get());
    panel = std::make_unique<PreviewItemController>("Mia", std::move(worn), colorable, items, data, marks);
    // The dress-up screen keeps its panel on the bus while it is set up.
    EventBus::Subscribe(panel.get());
    panel->CategoryChoosen.Add(
        [this](Category c) { heard.push_back("category " + std::string(CategoryName(c))); });
    panel->ItemChoosen.Add([this](int id, Category c, bool recovery) {
      heard.push_back("on " + std::string(CategoryName(c)) + " " + std::to_string(id) +
                      (recovery ? " recovery" : ""));
    });
    panel->ItemRemoved.Add([this](int id, Category c) {
      heard.push_back("off " + std::string(CategoryName(c)) + " " + std::to_string(id));
    });
    panel->TogglePaletteRequested.Add(
        [this](bool on) { heard.push_back(on ? "palette open" : "palette hide"); });
    return *panel;
  }
  std::vector<int> StripIds() const {
    std::vector<int> ids;
    for (PreviewFrame* f : panel->Frames()) ids.push_back(f->ID());
    return ids;
  }
  // Finds the frame in the strip now shown, or null when the id is not in it. Frames are reused
  // between categories, so fetch the pointer again after a category change.
  PreviewFrame* Frame(int id) const {
    for (PreviewFrame* f : panel->Frames())
      if (f->ID() == id) return f;
    return nullptr;
  }
  // Goes over the bus, not through the frame's button, and therefore needs a panel that Make has
  // subscribed.
  void Tap(int id) {
    EventBus::RaiseEvent<IPreviewItemController>(
        [id](IPreviewItemController* p) { p->OnClickPreviewFrame(id); });
  }

  // Declared before the other members, so it exists when the constructor body uses its scene and
  // is destroyed after the panel.
  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  PreviewControllerData data;
  PreviewItemsByCategory items;
  // Dress 1, top 6 and all hair are left out on purpose: they are the cases in which the palette
  // must be hidden.
  std::map<Category, std::vector<int>> colorable = {{Category::dress, {2, 4}}, {Category::pet, {1, 3, 7}}};
  Marks marks;
  BusRecorder recorder;
  std::unique_ptr<PreviewItemController> panel;
  std::vector<std::string> heard;
};

TEST_F(PreviewItemControllerTest, PetsKeepTheCataloguesOrderEveryOtherStripShowsTheNewestFirst) {
  PreviewItemController& p = Make({});
  const std::vector<std::pair<Category, std::vector<int>>> cases = {
      {Category::pet, {1, 3, 7}}, {Category::animation, {5, 4, 2}}, {Category::dress, {4, 2, 1}}};
  for (const auto& [category, order] : cases) {
    p.OnChooseCategory(category);
    EXPECT_EQ(StripIds(), order) << CategoryName(category);
  }
}

TEST_F(PreviewItemControllerTest, LockAndNewMarksFollowTheStoreWithTheRightOwner) {
  // Two of the four keys carry the wrong owner: Mia_pet_7 and general_dress_4 must be ignored,
  // because pets are looked up without an owner and doll items under the doll's name.
  marks.fresh = {"general_pet_3", "Mia_dress_2", "general_dress_4", "Mia_pet_7"};
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::pet);
  EXPECT_EQ(Frame(1)->LockType(), LockType::Unlock);
  // The kind of lock depends on the category: a locked pet shows the contest lock, a locked
  // animation the progress lock.
  EXPECT_EQ(Frame(3)->LockType(), LockType::Contest);
  EXPECT_TRUE(Frame(3)->IsNewShown());
  EXPECT_FALSE(Frame(7)->IsNewShown()) << "pets are new for every doll, not for one";
  p.OnChooseCategory(Category::animation);
  EXPECT_EQ(Frame(2)->LockType(), LockType::Unlock);
  EXPECT_EQ(Frame(5)->LockType(), LockType::Progress);
  p.OnChooseCategory(Category::dress);
  // The store lists no dress as unlocked, yet none shows a lock.
  for (int id : {1, 2, 4}) EXPECT_EQ(Frame(id)->LockType(), LockType::Unlock);
  EXPECT_TRUE(Frame(2)->IsNewShown());
  EXPECT_FALSE(Frame(4)->IsNewShown()) << "doll items are new per doll";
}

TEST_F(PreviewItemControllerTest, AChosenNewItemKeepsItsMarkUntilTheStripIsBuiltAgain) {
  marks.fresh = {"Mia_dress_2"};
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::dress);
  Tap(2);
  EXPECT_TRUE(marks.fresh.empty()) << "no longer new";
  EXPECT_TRUE(Frame(2)->IsNewShown());
  // Choosing dress again while it is current would do nothing, so the strip has to go through
  // another category to be rebuilt from the store.
  p.OnChooseCategory(Category::top);
  p.OnChooseCategory(Category::dress);
  EXPECT_FALSE(Frame(2)->IsNewShown());
}

TEST_F(PreviewItemControllerTest, ChoosingACategoryAsksForThePaletteOnlyWhenItsWornItemHasColours) {
  PreviewItemController& p = Make({{Category::dress, 4}, {Category::top, 6}});
  p.OnChooseCategory(Category::dress);
  // The worn item decides: dress 4 is colourable and opens the palette, top 6 is not, and hair has
  // nothing worn.
  EXPECT_EQ(heard, (std::vector<std::string>{"category dress", "palette open"}));
  EXPECT_TRUE(Frame(4)->IsActiveNow());
  EXPECT_FALSE(Frame(2)->IsActiveNow());
  heard.clear();
  p.OnChooseCategory(Category::top);
  EXPECT_EQ(heard, (std::vector<std::string>{"category top", "palette hide"}));
  heard.clear();
  p.OnChooseCategory(Category::hair);
  EXPECT_EQ(heard, (std::vector<std::string>{"category hair", "palette hide"}));
  heard.clear();
  p.OnChooseCategory(Category::hair);
  EXPECT_TRUE(heard.empty()) << "the same category again";
}

TEST_F(PreviewItemControllerTest, TapsPutItemsOnAndTakeRemovableOnesOff) {
  PreviewItemController& p = Make({{Category::hair, 1}});
  p.OnChooseCategory(Category::dress);
  heard.clear();
  Tap(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"on dress 2", "palette open"}));
  EXPECT_TRUE(Frame(2)->IsActiveNow());
  EXPECT_EQ(p.ChoosenItems().at(Category::dress), 2);
  heard.clear();
  Tap(1);
  // Replacing a worn item raises no removal for the old one; its frame just stops being active.
  EXPECT_EQ(heard, (std::vector<std::string>{"on dress 1", "palette hide"}));
  EXPECT_FALSE(Frame(2)->IsActiveNow());
  heard.clear();
  Tap(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"off dress 1", "palette hide"}));
  EXPECT_FALSE(Frame(1)->IsActiveNow());
  EXPECT_EQ(p.ChoosenItems().count(Category::dress), 0u);

  // Hair cannot be taken off: tapping the worn one only clicks.
  p.OnChooseCategory(Category::hair);
  heard.clear();
  // Two logs with the same name: this one holds sounds, the fixture's own holds panel events.
  recorder.heard.clear();
  Tap(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(recorder.heard, (std::vector<SoundName>{SoundName::button}));
}

TEST_F(PreviewItemControllerTest, ALockedPetOpensTheContestRewardAndIsNotPutOn) {
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::pet);
  heard.clear();
  Tap(3);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(recorder.opened, (std::vector<PopUpName>{PopUpName::ContestReward}));
  EXPECT_EQ(recorder.rewardPet, 3);
}

TEST_F(PreviewItemControllerTest, ALockedAnimationIsTriedOnAndClosingItsHelpTakesItOff) {
  PreviewItemController& p = Make({{Category::dress, 4}, {Category::top, 6}});
  p.OnChooseCategory(Category::animation);
  heard.clear();
  // Animation 5 is locked, but unlike a locked pet it goes on while its help is open.
  Tap(5);
  EXPECT_EQ(recorder.opened, (std::vector<PopUpName>{PopUpName::ProgressRewardHelpPopup}));
  EXPECT_EQ(recorder.help->itemId, 5);
  EXPECT_EQ(heard, (std::vector<std::string>{"on animation 5", "palette hide", "palette hide"}));
  heard.clear();
  p.OnRemoveLastItemPreview();
  // No animation was worn before, so 5 is simply taken off; then the worn doll items are put on
  // again, flagged as recovery.
  EXPECT_EQ(heard, (std::vector<std::string>{"off animation 5", "palette hide", "on dress 4 recovery",
                                             "on top 6 recovery"}));
  EXPECT_FALSE(Frame(5)->IsActiveNow());
  EXPECT_EQ(p.ChoosenItems(), (std::map<Category, int>{{Category::dress, 4}, {Category::top, 6}}));
  heard.clear();
  p.OnRemoveLastItemPreview();
  EXPECT_TRUE(heard.empty()) << "no try-on running";
}

TEST_F(PreviewItemControllerTest, ClosingTheHelpPutsTheEarlierAnimationBack) {
  PreviewItemController& p = Make({{Category::animation, 2}});
  p.OnChooseCategory(Category::animation);
  Tap(5);
  heard.clear();
  p.OnRemoveLastItemPreview();
  // Here an earlier animation exists, so it replaces the tried one directly and no removal is
  // raised.
  EXPECT_EQ(heard, (std::vector<std::string>{"on animation 2 recovery", "palette hide"}));
  EXPECT_TRUE(Frame(2)->IsActiveNow());
  EXPECT_FALSE(Frame(5)->IsActiveNow());
}

TEST_F(PreviewItemControllerTest, AnAnimationEarnedBeforeTheHelpClosesStaysOn) {
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::animation);
  Tap(5);
  // The store changes behind the panel's back; closing the help must read it again, keep the item
  // on and refresh the frame's lock.
  marks.unlocked.insert({Category::animation, 5});
  heard.clear();
  p.OnRemoveLastItemPreview();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(p.ChoosenItems().at(Category::animation), 5);
  EXPECT_EQ(Frame(5)->LockType(), LockType::Unlock);
}

TEST_F(PreviewItemControllerTest, PreSelectionChoosesEachCategoryAndSkipsWhatIsWorn) {
  PreviewItemController& p = Make({{Category::dress, 4}});
  p.SetStartSettings(std::map<Category, int>{{Category::dress, 4}, {Category::pet, 3}});
  // Dress 4 is already worn and is skipped, since choosing a worn removable item would take it
  // off. Pet first hides the palette, as nothing is worn there, then opens it once the colourable
  // pet 3 is on. Pet 3 is locked in the store, yet a preselection puts it on where a tap would
  // not.
  EXPECT_EQ(heard, (std::vector<std::string>{"category dress", "palette open", "category pet", "palette hide",
                                             "on pet 3", "palette open"}));
  EXPECT_EQ(p.CurrentCategory(), Category::pet);
  heard.clear();
  p.SetStartSettings(std::nullopt);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PreviewItemControllerTest, AConflictForgetsTheCategoryQuietly) {
  PreviewItemController& p = Make({{Category::top, 6}});
  // Only the record of worn items changes; no removal event goes out, unlike after a tap.
  p.OnConflictedItemRemoved(Category::top);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(p.ChoosenItems().empty());
}

TEST_F(PreviewItemControllerTest, FramesAreReusedAcrossCategories) {
  PreviewItemController& p = Make({});
  engine::Transform& content = data.contentInScrollRect->transform();
  p.OnChooseCategory(Category::dress);
  EXPECT_EQ(content.childCount(), 3);
  p.OnChooseCategory(Category::top);
  // The single top needs one frame; the other two stay as hidden children, and the three pets use
  // them again without creating more.
  EXPECT_EQ(content.childCount(), 3);
  EXPECT_EQ(p.Frames().size(), 1u);
  EXPECT_FALSE(content.GetChild(2)->gameObject().activeSelf()) << "the surplus frame is hidden";
  p.OnChooseCategory(Category::pet);
  EXPECT_EQ(content.childCount(), 3);
  // A reused frame holds the palette handler once: one tap asks once.
  p.OnChooseCategory(Category::dress);
  Tap(4);
  heard.clear();
  Frame(4)->PaletteButton()->OnTap();
  EXPECT_EQ(heard, (std::vector<std::string>{"palette open"}));
}

TEST_F(PreviewItemControllerTest, ThePaletteButtonAlternatesStartingWithOpenEachTimeItsFrameIsWorn) {
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::dress);
  Tap(4);
  PaletteButton* button = Frame(4)->PaletteButton();
  EXPECT_TRUE(button->IsTappable());
  heard.clear();
  button->OnTap();
  button->OnTap();
  button->OnTap();
  EXPECT_EQ(heard, (std::vector<std::string>{"palette open", "palette hide", "palette open"}));
  Tap(2);
  EXPECT_FALSE(button->IsTappable()) << "its frame is no longer worn";
  // After open, hide, open the next tap would ask to hide. Wearing the item again resets the
  // button, so it starts with open.
  Tap(4);
  heard.clear();
  button->OnTap();
  EXPECT_EQ(heard, (std::vector<std::string>{"palette open"}));
}

TEST_F(PreviewItemControllerTest, ThePaletteButtonPulsesOnceThroughItsThreeSizes) {
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::dress);
  Tap(4);
  engine::Transform& image = Frame(4)->PaletteButton()->image->transform();
  // Both start outside the range of the pulse, so the first frame replaces them.
  float largest = 0, smallest = 10;
  // Forty frames are about 0.67 s, enough for the pulse to end at 1.3. Sizes are sampled once a
  // frame and can miss the exact peak, hence the wider tolerance for the extremes.
  for (int i = 0; i < 40; ++i) {
    engine.Tick(1.0 / 60);
    largest = std::max(largest, image.localScale().x);
    smallest = std::min(smallest, image.localScale().x);
  }
  EXPECT_NEAR(largest, 1.6f, 0.05f);
  EXPECT_NEAR(smallest, 0.8f, 0.05f);
  EXPECT_NEAR(image.localScale().x, 1.3f, 1e-4);
  Tap(2);
  EXPECT_EQ(image.localScale().x, 1.0f) << "back to plain when its frame is no longer worn";
}

TEST_F(PreviewItemControllerTest, ClosingDestroysTheFramesAndOnlyTheDollsOwnPictures) {
  PreviewItemController& p = Make({});
  p.OnChooseCategory(Category::dress);
  // These references turn false once their object is destroyed, which raw pointers could not show.
  // They are collected first because closing empties the frame list.
  std::vector<engine::Ref<engine::GameObject>> frames;
  for (PreviewFrame* f : p.Frames()) frames.emplace_back(&f->gameObject());
  p.OnMainMenuClick();
  EXPECT_TRUE(p.Frames().empty());
  // The frames' destruction is completed by the engine's next frame, so one is run before looking.
  engine.Tick(1.0 / 60);
  for (const auto& f : frames) EXPECT_FALSE(f) << "destroyed";
  // Pictures are released by a separate call. Those of pets and animations belong to the shared
  // catalogue and must outlive this panel.
  p.DestroyPreviewSprites();
  for (Category c : {Category::dress, Category::hair, Category::top})
    for (const auto& item : items[c]) EXPECT_TRUE(item->Sprite->IsDestroyed()) << CategoryName(c);
  for (Category c : {Category::pet, Category::animation})
    for (const auto& item : items[c])
      EXPECT_FALSE(item->Sprite->IsDestroyed()) << "the catalogue's " << CategoryName(c);
}

}  // namespace
}  // namespace game
