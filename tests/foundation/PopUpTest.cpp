/*
 * Opens and closes pop-ups through PopUpManager in a small hand-built scene, and checks which
 * object opens, its parent and camera, and when its closing is announced. A test registers a
 * template under a name and asks the manager for that name; the manager works on a copy placed
 * under a holder. The current screen, and with it the camera, comes from the Screens fake on the
 * EventBus, and closings come back through the ClosedListener on the same bus. The bus is static,
 * so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/async/testing/FrameDriver.h"
#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/popups/PopUpWithName.h"
#include "foundation/screens/GameScreen.h"

namespace game {
namespace {

// A pop-up that hides itself on close and, when asked, is destroyed then.
class Panel final : public engine::ComponentT<Panel, PopUp> {
 public:
  bool IsDestroyOnClose() const override { return destroyOnClose; }
  // The count tells a reused copy, which reaches two, from a fresh one, which stands at one.
  void Show() override {
    PopUp::Show();
    ++shows;
  }
  // The base Close runs first, while the object is still active; hiding and destroying it come
  // after.
  void Close() override {
    PopUp::Close();
    gameObject().SetActive(false);
    if (destroyOnClose) engine::Destroy(gameObject());
  }
  bool destroyOnClose = false;
  int shows = 0;
};

// Keeps repeats, since one pop-up opened twice is expected to be announced twice.
struct ClosedListener final : IPopUpClosedListener {
  void OnPopupClosed(PopUpName n) override { closed.push_back(n); }
  std::vector<PopUpName> closed;
};

// GetCamera answers null here, so a camera found on a canvas must have come from CurrentScreen.
struct Screens final : IScreenController {
  GameScreen* CurrentScreen() const override { return current; }
  engine::Camera* GetCamera(ScreenNames) const override { return nullptr; }
  engine::Task<void> OpenScreen(ScreenNames, SreenSwitchAllowAction) override { return engine::Task<void>::Completed(); }
  GameScreen* current = nullptr;
};

class PopUpTest : public ::testing::Test {
 protected:
  PopUpTest() {
    // Must come before the subscriptions below, which a later reset would drop.
    EventBus::ResetForTests();
    engine::GameObject& screenObject = scene.CreateGameObject("dress-up screen");
    screen = &screenObject.AddComponent<GameScreen>();
    screen->cameraRender = &screenObject.AddComponent<engine::Camera>();
    screens.current = screen;
    EventBus::Subscribe(&screens);
    EventBus::Subscribe(&listener);
    manager = &scene.CreateGameObject("popups").AddComponent<PopUpManager>();
    menuHolder = &scene.CreateGameObject("menu holder").AddComponent<PopUpHolder>();
    dressHolder = &scene.CreateGameObject("dress holder").AddComponent<PopUpHolder>();
    dressHolder->sceneName = ScreenNames::DressUp;
    // The order matters: the holder added first is used when no holder matches the screen.
    manager->AddHolder(*menuHolder);
    manager->AddHolder(*dressHolder);
  }
  // Runs before the members are destroyed, so the bus lets go of the fakes while they still exist.
  ~PopUpTest() override { EventBus::ResetForTests(); }
  // Returns the registered template, not the pop-up that later opens, so a test can check that the
  // two differ.
  Panel& Template(PopUpName name, bool destroyOnClose = false,
                  engine::RenderMode mode = engine::RenderMode::ScreenSpaceCamera) {
    engine::GameObject& object = scene.CreateTemplate("template");
    object.AddComponent<engine::Canvas>().renderMode = mode;
    Panel& p = object.AddComponent<Panel>();
    p.popUpName = name;
    p.destroyOnClose = destroyOnClose;
    manager->AddPopUp(p);
    return p;
  }

  engine::testing::FrameDriver frames;
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  GameScreen* screen = nullptr;
  Screens screens;
  ClosedListener listener;
  PopUpManager* manager = nullptr;
  PopUpHolder* menuHolder = nullptr;
  PopUpHolder* dressHolder = nullptr;
};

// A list of pop-ups with their names, set on a scene object.
class NamedPopUps final : public engine::ComponentT<NamedPopUps> {
 public:
  std::vector<PopUpWithName> entries;
  // Shows the list to the visitor as one record per entry, named by its index. This is how the
  // entries reach a copy of the object.
  void Reflect(engine::FieldVisitor& v) override {
    const std::optional<size_t> count = v.BeginList("entries", entries.size());
    if (!count) return;
    // The visitor may answer with a different count from the one it was given, so the list takes
    // that length before any entry is touched.
    entries.resize(*count);
    for (size_t i = 0; i < *count; ++i) {
      // A record that was not begun must not be ended either, so the loop skips both the entry and
      // EndRecord.
      if (!v.BeginRecord(std::to_string(i))) continue;
      entries[i].Reflect(v);
      v.EndRecord();
    }
    v.EndList();
  }
};

TEST_F(PopUpTest, ACopiedPairKeepsItsNameAndPointsAtTheCopysPopUp) {
  engine::GameObject& original = scene.CreateTemplate("named pop-ups");
  // The panel sits below the template root, so it is copied together with the list that points at
  // it.
  engine::GameObject& child = scene.CreateGameObject("settings", &original.transform());
  Panel& panel = child.AddComponent<Panel>();
  auto& list = original.AddComponent<NamedPopUps>();
  // The second entry has a name but no pop-up, to check that an empty reference stays empty in the
  // copy.
  list.entries = {{PopUpName::SettingsPopUp, &panel}, {PopUpName::RateUs, {}}};

  engine::GameObject& copy = scene.Instantiate(original);
  auto* copied = copy.GetComponent<NamedPopUps>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->entries.size(), 2u);
  EXPECT_EQ(copied->entries[0].popUpName, PopUpName::SettingsPopUp);
  ASSERT_NE(copied->entries[0].popUp.Get(), nullptr);
  EXPECT_NE(copied->entries[0].popUp.Get(), &panel);
  // The reference has moved to the panel below the copy; one left on the template's panel would
  // have the original as its parent.
  EXPECT_EQ(&copied->entries[0].popUp->gameObject().transform().parent()->gameObject(), &copy);
  EXPECT_EQ(copied->entries[1].popUpName, PopUpName::RateUs);
  EXPECT_EQ(copied->entries[1].popUp.Get(), nullptr);
}

TEST_F(PopUpTest, AFreshCopyIsOpenedUnderTheScreensHolderWithTheScreensCamera) {
  Panel& settingsTemplate = Template(PopUpName::SettingsPopUp);
  // Called directly, without a real screen controller; it selects the holder whose sceneName is
  // DressUp.
  manager->OnScreenSwitched(ScreenNames::DressUp, SreenSwitchAllowAction::All);
  auto* opened = dynamic_cast<Panel*>(manager->OnCallPopUp(PopUpName::SettingsPopUp));
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, &settingsTemplate);
  EXPECT_FALSE(opened->gameObject().isTemplate());
  EXPECT_EQ(opened->transform().parent(), &dressHolder->transform());
  // Made straight under the holder, so no re-parenting happened: the camera is still set.
  EXPECT_EQ(opened->Canvas()->worldCamera.Get(), screen->Camera());
  EXPECT_TRUE(manager->IsShowingPopUp(PopUpName::SettingsPopUp));
  // Opened again (already parented): the camera is set again, in case the screen changed.
  opened->Canvas()->worldCamera = nullptr;
  manager->OnCallPopUp(PopUpName::SettingsPopUp);
  EXPECT_EQ(opened->Canvas()->worldCamera.Get(), screen->Camera());
  EXPECT_EQ(opened->shows, 2);
  // Each opening adds a listing, even when the pop-up is already showing, so two calls for one
  // object count as two.
  EXPECT_EQ(manager->ActiveCount(), 2u);
}

TEST_F(PopUpTest, OnlyCameraAndWorldCanvasesTakeTheScreensCamera) {
  struct Case {
    engine::RenderMode mode;
    bool takesCamera;
  };
  for (const Case& c : {Case{engine::RenderMode::ScreenSpaceOverlay, false},
                        Case{engine::RenderMode::ScreenSpaceCamera, true}, Case{engine::RenderMode::WorldSpace, true}}) {
    // Each round starts with an empty bus, which also drops the fixture's own listener, and puts
    // back only the screens that supply the camera.
    EventBus::ResetForTests();
    EventBus::Subscribe(&screens);
    PopUpManager& fresh = scene.CreateGameObject("manager").AddComponent<PopUpManager>();
    fresh.AddHolder(*menuHolder);
    Panel& t = scene.CreateTemplate("t").AddComponent<Panel>();
    t.gameObject().AddComponent<engine::Canvas>().renderMode = c.mode;
    t.popUpName = PopUpName::ContestInfo;
    fresh.AddPopUp(t);
    PopUp* opened = fresh.OnCallPopUp(PopUpName::ContestInfo);
    EXPECT_EQ(opened->Canvas()->worldCamera.Get(), c.takesCamera ? screen->Camera() : nullptr)
        << static_cast<int>(c.mode);
  }
}

TEST_F(PopUpTest, AScreenSwitchClosesEveryListingAndCompletesTheAwaitable) {
  Template(PopUpName::GalleryPanel);
  PopUp* opened = manager->OnCallPopUp(PopUpName::GalleryPanel);
  EXPECT_EQ(opened->transform().parent(), &menuHolder->transform());  // no holder chosen yet: the first
  // Taken during the first opening. Opening the pop-up again must leave it pending, and only the
  // switch may complete it.
  engine::Task<void> closing = opened->GetAwaitClosingTask();
  manager->OnCallPopUp(PopUpName::GalleryPanel);
  EXPECT_FALSE(closing.IsCompleted());
  manager->OnScreenSwitched(ScreenNames::Podium, SreenSwitchAllowAction::Nothing);
  EXPECT_TRUE(closing.IsSucceeded());
  EXPECT_FALSE(manager->HasActivePopUps());
  // One object but two listings, so the name is announced twice.
  EXPECT_EQ(listener.closed, (std::vector<PopUpName>{PopUpName::GalleryPanel, PopUpName::GalleryPanel}));
  // No holder for the podium: the next opening falls back to the first holder.
  EXPECT_EQ(manager->OnCallPopUp(PopUpName::GalleryPanel), opened);  // reused, not made again
  EXPECT_EQ(opened->transform().parent(), &menuHolder->transform());
  EXPECT_FALSE(opened->GetAwaitClosingTask().IsCompleted());  // a new closing is pending
}

TEST_F(PopUpTest, DestroyOnCloseMakesAFreshCopyEachTime) {
  Template(PopUpName::ConfirmationDeleteDoll, true);
  PopUp* first = manager->OnCallPopUp(PopUpName::ConfirmationDeleteDoll);
  manager->OnClosePopUp(PopUpName::ConfirmationDeleteDoll);
  PopUp* second = manager->OnCallPopUp(PopUpName::ConfirmationDeleteDoll);
  EXPECT_NE(second, nullptr);
  EXPECT_TRUE(second->gameObject().activeSelf());
  // The first pointer is only compared and not read, since its object was destroyed on close.
  EXPECT_NE(second, first);  // a new copy of the template, not the destroyed one
  EXPECT_EQ(dynamic_cast<Panel*>(second)->shows, 1);
}

TEST_F(PopUpTest, ErrorsAndClosesOfPopUpsNotShowing) {
  try {
    manager->OnCallPopUp(PopUpName::RateUs);
    FAIL() << "opened a name without an entry";
  } catch (const std::invalid_argument& e) {
    // The message is the call's name and the pop-up's name joined without a space.
    EXPECT_STREQ(e.what(), "OnCallPopUpRateUs");
  }
  Panel& firstOfName = Template(PopUpName::Contest);
  Panel& secondOfName = Template(PopUpName::Contest);
  PopUp* contest = manager->OnCallPopUp(PopUpName::Contest);
  EXPECT_EQ(contest->transform().parent(), &menuHolder->transform());
  EXPECT_EQ(firstOfName.shows + secondOfName.shows, 0);  // templates never show; the copy of the first does
  EXPECT_EQ(dynamic_cast<Panel*>(contest)->shows, 1);
  manager->OnClosePopUp(PopUpName::Contest);
  manager->OnClosePopUp(PopUpName::Contest);  // not showing: its Close still runs
  // Opened once but closed twice: the second close is announced too.
  EXPECT_EQ(listener.closed.size(), 2u);
  // A pop-up that was never shown has no closing to wait for, so code awaiting it carries on at
  // once.
  EXPECT_TRUE(Panel().GetAwaitClosingTask().IsCompleted());
}

}  // namespace
}  // namespace game
