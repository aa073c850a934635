/*
 * Plays whole care games through SkinCareController with a fake doll loader, a fake slot loader
 * and recorders on the bus. SetUp builds the screen, its settings and the controller. A test then
 * chooses its kits, calls Start to run the set-up over a few frames, and may clear the bad things
 * with ClearAll or leave with Close. Kits must be in place before Start, because the set-up picks
 * one. The outcome is read from the recorded events, stars, actions and open pop-ups.
 */
#include <gtest/gtest.h>

#include <map>

#include "care/CareKits.h"
#include "care/CreamTools.h"
#include "care/SkinCareController.h"
#include "content/loaders/IDollAssetLoader.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/PopUp.h"
#include "foundation/screens/GameScreen.h"
#include "menu/DollInMainMenu.h"
#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

/// Makes the care doll with one acne area, as her care bundle would; or fails when told to.
class FakeCareDollLoader final : public IDollAssetLoader {
 public:
  explicit FakeCareDollLoader(engine::Scene& scene) : scene_(scene) {}
  void FillDollUrls() override {}
  engine::Task<bool> PreDownloadDollAndAdditionalItemsFromServer(
      DollResources, std::optional<AdditionalItemsConfig>) override {
    co_return true;
  }
  engine::Task<engine::Ref<engine::GameObject>> SpawnSkinningCareDoll(std::string name,
                                                                      engine::Transform* parent,
                                                                      ProgressReport progress) override {
    ++spawned;
    // Gives up one frame, so a start cannot finish inside the call and the caller has to tick the
    // engine.
    co_await engine::NextFrame();
    if (fail) throw std::runtime_error("no care bundle for " + name);
    if (progress) progress(1.0f);
    engine::GameObject& doll = scene_.CreateGameObject(name + "SkinningCare", parent);
    DollSkinningCare& care = doll.AddComponent<DollSkinningCare>();
    // Null unless a test sets it, and then the doll brings no kit of her own.
    care.skinCareKit = ownKit;
    engine::GameObject& area = scene_.CreateGameObject("acneArea", &doll.transform());
    area.AddComponent<engine::BoxCollider2D>().SetSize({2, 2});
    // The marked 2 x 2 box gives the acne a place on the doll.
    area.AddComponent<SomethingBadOnFaceArea>().marker = SpawnMarker::AcneArea;
    co_return engine::Ref<engine::GameObject>(&doll);
  }
  engine::Task<engine::Ref<engine::GameObject>> GetDressUpDoll(std::string, ProgressReport) override {
    co_return {};
  }
  engine::Task<engine::Ref<engine::GameObject>> SpawnDressUpDoll(std::string, engine::Transform*,
                                                                 ProgressReport) override {
    co_return {};
  }
  engine::Task<engine::Ref<DollInMainMenu>> SpawnDollToMainMenu(std::string, engine::Transform*) override {
    co_return {};
  }
  engine::Task<std::vector<engine::Ref<DollInMainMenu>>> SpawnLocalDollsInMainMenu(
      std::vector<std::string>, engine::Transform*, engine::CancellationToken) override {
    co_return {};
  }

  bool fail = false;
  int spawned = 0;
  std::shared_ptr<SkinCareKit> ownKit;

 private:
  engine::Scene& scene_;
};

// Counts the loading pop-up alone. Zero after a start means that each opening was matched by one
// closing; a closing too many would show as -1.
class RecordingPopUps final : public IPopUpManager {
 public:
  bool HasActivePopUps() const override { return open > 0; }
  PopUp* OnCallPopUp(PopUpName name) override {
    if (name == PopUpName::LoadingProgress) ++open;
    return nullptr;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName name) override {
    if (name == PopUpName::LoadingProgress) --open;
  }
  bool IsShowingPopUp(PopUpName) const override { return open > 0; }
  int open = 0;
};

// Each inner list becomes one page of the table, so `{{}}` is a single page without tools.
std::shared_ptr<SkinCareKit> KitOf(std::vector<std::vector<Tool>> pages) {
  auto kit = std::make_shared<SkinCareKit>();
  for (auto& page : pages) kit->toolsGroups.push_back({page});
  return kit;
}

class CareScreen : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Unsubscribe(&list);  // the screen brings its own live list
    EventBus::Unsubscribe(&current);
    EventBus::Subscribe(&popUps);
    EventBus::Subscribe(&awards);
    EventBus::Subscribe(&tracker);
    EventBus::Subscribe(&events);
    engine::Scene& scene = engine.scene();
    engine::GameObject& screenObject = scene.CreateGameObject("SkinCareScreen");
    GameScreen& screen = screenObject.AddComponent<GameScreen>();
    screen.screenName = ScreenNames::SkinCare;
    settings = &scene.CreateGameObject("SkinCareSettings").AddComponent<SkinCareSettings>();
    settings->parentForDoll = &scene.CreateGameObject("dollParent");
    settings->parentForTools = &scene.CreateGameObject("table");
    engine::GameObject& acne = scene.CreateTemplate("acne");
    auto& renderer = acne.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = SquareSprite(20);
    acne.AddComponent<Acne>().spriteRenderer = &renderer;
    // With both numbers at 2 a game gets exactly two acnes, which the tests count on.
    settings->acneCreatorData = {&acne, 2, 2};
    controllerObject = &scene.CreateGameObject("SkinCareController");
    // Switched off while its fields are filled, so that the controller becomes active only with
    // its screen, settings and loaders in place.
    controllerObject->SetActive(false);
    controller = &controllerObject->AddComponent<SkinCareController>();
    controller->screenSettings = &screen;
    controller->skinCareSettings = settings;
    controller->content.dollLoader = &dolls;
    controller->content.loadToolsSlot = [this](std::string name) { return Slot(std::move(name)); };
    controllerObject->SetActive(true);
    Frames(1);
  }

  // Stands in for loading a tool's slot. The name is noted first, so `slotRequests` keeps the
  // order in which the controller asked, repeats included.
  engine::Task<engine::Ref<engine::GameObject>> Slot(std::string name) {
    slotRequests.push_back(name);
    engine::Scene& scene = engine.scene();
    engine::GameObject& root = scene.CreateTemplate(name + "Slot");
    SlotOnTable& slot = root.AddComponent<SlotOnTable>();
    engine::GameObject& point = scene.CreateGameObject("point", &root.transform());
    RecordingTool& tool = scene.CreateGameObject("tool", &point.transform()).AddComponent<RecordingTool>();
    TestIcon& icon = scene.CreateGameObject("icon", &root.transform()).AddComponent<TestIcon>();
    // The icon's target says what the tool treats: cream is for acne, and whatever else a test
    // names is for dirt.
    icon.target = name == "cream" ? BadType::Acne : BadType::Dirt;
    slot.setOfTools = {&icon, &tool};
    slot.pointToReturn = &point;
    co_return engine::Ref<engine::GameObject>(&root);
  }

  // Keeps the task, so that a test can tell success from a fault afterwards. The four frames cover
  // the doll loader's wait and the steps after it.
  void Start(const std::string& doll = "Lina") {
    started = controller->InitializeScreen(doll);
    Frames(4);
  }
  // Null until the controller has built its live list, and also while no acne has ever joined it.
  BadListPtr Acnes() {
    return controller->BadController() ? controller->BadController()->LiveList().GetBadByType(BadType::Acne)
                                       : nullptr;
  }
  void ClearAll() {
    BadListPtr acnes = Acnes();
    ASSERT_TRUE(acnes);
    // Works on a copy, so that things leaving the live list cannot upset the loop. Three strikes
    // use up a thing's full health, and the frame below carries out the destruction and raises the
    // events.
    const BadList copy = *acnes;
    for (const BadRef& bad : copy) {
      for (int i = 0; i < 3; ++i) bad->OnStruck();
    }
    Frames(1);
  }
  void Close() { controller->PageChanger()->ResetScreen(); }

  FakeCareDollLoader dolls{engine.scene()};
  RecordingPopUps popUps;
  Awards awards;
  Tracker tracker;
  ListEvents events;
  SkinCareSettings* settings = nullptr;
  engine::GameObject* controllerObject = nullptr;
  SkinCareController* controller = nullptr;
  std::vector<std::string> slotRequests;
  engine::Task<void> started;
};

TEST_F(CareScreen, WithoutTeethOrNailKitsEveryGameIsASkinGame) {
  for (int i = 0; i < 200; ++i) ASSERT_EQ(controller->PickAvailableCareType(), CareType::Skin);
  // A teeth collection that is there but holds no kits counts the same as none.
  settings->teethCareKits = std::make_shared<TeethCareKits>();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(controller->PickAvailableCareType(), CareType::Skin);
}

// 3000 draws at one in three give 1000 each with a standard deviation of about 26, so the margin
// of 90 is some 3.5 deviations. The fixture seeds the engine's random numbers.
TEST_F(CareScreen, WithEveryKindOfKitEachCareTypeHasOneChanceInThree) {
  settings->teethCareKits = std::make_shared<TeethCareKits>();
  settings->teethCareKits->Kits.push_back(std::make_shared<TeethCareKit>());
  settings->nailsCareKits = std::make_shared<NailsCareKits>();
  settings->nailsCareKits->Kits.push_back(std::make_shared<NailsCareKit>());
  std::map<CareType, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[controller->PickAvailableCareType()];
  for (CareType t : {CareType::Skin, CareType::Teeth, CareType::Nails})
    EXPECT_NEAR(seen[t], 1000, 90) << CareTypeName(t);
}

// Twice as often as both others together means two draws in three, so 2000 of 3000. The common
// kits share the remaining 1000.
TEST_F(CareScreen, ADollsOwnKitIsDrawnTwiceAsOftenAsTwoCommonKitsTogether) {
  dolls.ownKit = KitOf({{Tool::cream}});
  settings->commonKits.Kits = {KitOf({{Tool::cream}}), KitOf({{Tool::cotton}})};
  Start();
  int own = 0;
  for (int i = 0; i < 3000; ++i) own += controller->GetKitByCareType(CareType::Skin) == dolls.ownKit.get();
  EXPECT_NEAR(own, 2000, 90);
}

TEST_F(CareScreen, AStartLaysOutTheKitsPagesAndCreatesWhatItsToolsTreat) {
  settings->commonKits.Kits = {KitOf({{Tool::cream, Tool::cotton}, {Tool::cream}, {Tool::cotton}})};
  Start();
  ASSERT_TRUE(started.IsSucceeded());
  EXPECT_EQ(controller->PageChanger()->PageCount(), 3);
  // Pages are loaded in order and tools are not shared between them: cream and cotton stand on two
  // pages each, which makes four slots.
  EXPECT_EQ(slotRequests, (std::vector<std::string>{"cream", "cotton", "cream", "cotton"}));
  auto& table = static_cast<CreatedSlotsList&>(controller->ToolsControllerOf()->CreatedSlotsList());
  EXPECT_EQ(table.Slots().size(), 4u);
  ASSERT_TRUE(Acnes());
  EXPECT_EQ(Acnes()->size(), 2u);
  EXPECT_EQ(popUps.open, 0);
  EXPECT_TRUE(controller->IsInitialize());
}

TEST_F(CareScreen, ClearingEverythingSendsOneEventAtOnceAndOneStarLater) {
  settings->commonKits.Kits = {KitOf({{Tool::cream}})};
  Start();
  ClearAll();
  // The single page treats acne alone and nothing else was created, so the last removal clears the
  // kind, the page and the whole face together.
  EXPECT_EQ(events.log, (std::vector<std::string>{"kind", "page", "all"}));
  EXPECT_EQ(tracker.actions, (std::vector<std::string>{"somethingbadonface"}));
  EXPECT_FALSE(tracker.hadParams);
  EXPECT_EQ(awards.stars, 0);
  // The star comes with a delay: none right after the clearing, one within 0.75 s (45 frames). The
  // two further seconds show that it is not given again.
  Seconds(0.75);
  EXPECT_EQ(awards.stars, 1);
  Seconds(2);
  EXPECT_EQ(awards.stars, 1);
}

TEST_F(CareScreen, ClosingWithBadThingsLeftGivesNeitherStarNorEventAndDestroysTheGame) {
  settings->commonKits.Kits = {KitOf({{Tool::cream}})};
  Start();
  // The reference turns false once the doll is destroyed, which a plain pointer could not show.
  engine::Ref<DollSkinningCare> doll(controller->Doll());
  ASSERT_TRUE(doll);
  Close();
  Seconds(1);
  EXPECT_FALSE(doll);
  // Closing removes the acnes too, but that must not look like a cure, so no list event is raised.
  EXPECT_TRUE(events.log.empty());
  EXPECT_TRUE(tracker.actions.empty());
  EXPECT_EQ(awards.stars, 0);
  EXPECT_EQ(Acnes()->size(), 0u);
}

// The first game is closed with its acnes still there, so the one action and the one star must
// come from the second. Controllers subscribed twice would double both.
TEST_F(CareScreen, ASecondGameReusesTheControllersWithoutDoubleEventsOrStars) {
  settings->commonKits.Kits = {KitOf({{Tool::cream}})};
  Start();
  Close();
  Frames(1);
  Start();
  ClearAll();
  Seconds(1);
  EXPECT_EQ(tracker.actions.size(), 1u);
  EXPECT_EQ(awards.stars, 1);
  EXPECT_EQ(EventBus::ListOf<IBadOnFaceListListener>()->List.size(),
            2u);  // the screen and the test's recorder
}

TEST_F(CareScreen, AKitlessStartLogsClosesThePopUpAndLeavesOnePage) {
  Start();
  // Having no kit is not a fault: the task succeeds, and IsInitialize tells that no game was set
  // up.
  ASSERT_TRUE(started.IsSucceeded());
  EXPECT_EQ(popUps.open, 0);
  EXPECT_EQ(controller->PageChanger()->PageCount(), 1);
  EXPECT_FALSE(controller->IsInitialize());
  // Its doll goes with the next close, and a later start builds no second set of controllers.
  engine::Ref<DollSkinningCare> doll(controller->Doll());
  Close();
  Frames(1);
  EXPECT_FALSE(doll);
  settings->commonKits.Kits = {KitOf({{Tool::cream}})};
  Start();
  ClearAll();
  Seconds(1);
  EXPECT_EQ(tracker.actions.size(), 1u);
  EXPECT_EQ(awards.stars, 1);
}

TEST_F(CareScreen, AKitWithoutToolsMakesNoBadThingsAndLogs) {
  engine::ScopedLogCapture log;
  const bool wasLogging = DebugLog::Enable();
  // The message is expected only with debug logging on. The switch outlives the test, so its old
  // value is put back at the end.
  DebugLog::SetEnable(true);
  settings->commonKits.Kits = {KitOf({{}})};
  Start();
  Frames(4);
  ASSERT_TRUE(started.IsSucceeded());
  EXPECT_EQ(controller->PageChanger()->PageCount(), 1);
  // Either no list for acne or an empty one will do.
  EXPECT_FALSE(Acnes() && !Acnes()->empty()) << "nothing on the table could treat them";
  EXPECT_TRUE(log.Contains("the kit holds no tools"));
  DebugLog::SetEnable(wasLogging);
}

TEST_F(CareScreen, AFailedSetUpClosesThePopUpDestroysWhatWasMadeAndReachesTheCaller) {
  settings->commonKits.Kits = {KitOf({{Tool::cream}})};
  // This is a plain function, not a coroutine, so it throws at the call itself instead of handing
  // back a faulted task. The error must still end up in the task of the start.
  controller->content.loadToolsSlot = [](std::string name) -> engine::Task<engine::Ref<engine::GameObject>> {
    throw std::runtime_error("no slot " + name);
  };
  Start();
  ASSERT_TRUE(started.IsFaulted());
  EXPECT_EQ(popUps.open, 0);
  EXPECT_EQ(controller->Doll(), nullptr);
  // The doll was made before the slots failed, so the clean-up has to take her from her parent
  // again.
  EXPECT_EQ(engine.scene().Find("dollParent")->transform().childCount(), 0);
}

TEST_F(CareScreen, AKitNamingAToolThatDoesNotExistSkipsIt) {
  SkinCareKit kit;
  // A stored kit as a downloaded bundle may hold it: 1 is the cream, 99 is nothing.
  class Reader final : public engine::FieldVisitor {
   public:
    using engine::FieldVisitor::Field;
    // One list entry, so the kit reads a single group of tools.
    std::optional<size_t> BeginList(std::string_view, size_t) override { return 1; }
    void Field(std::string_view, std::vector<int32_t>& value) override { value = {1, 99, -3}; }
  } reader;
  kit.Reflect(reader);
  ASSERT_EQ(kit.toolsGroups.size(), 1u);
  // Both 99 and -3 are dropped without failing the read, and the valid cream stays.
  EXPECT_EQ(kit.toolsGroups[0].Tools, (std::vector<Tool>{Tool::cream}));
}

}  // namespace
}  // namespace game::testing
