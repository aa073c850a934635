// The care screen in the assembled game: a doll opened in the DressUp mode gets a care game with her
// care doll, the kit's tools on the table and the blemishes they treat; dragging the tools over the
// blemishes clears them and the last one awards one star (its completion event reaching the game server
// is shown end to end in tests/e2e/game), and closing the game early gives none.

#include <gtest/gtest.h>

#include <memory>

#include "app/root/GManager.h"
#include "app/root/IProgressAwards.h"
#include "care/CreamTools.h"
#include "care/FaceMask.h"
#include "care/MaskTools.h"
#include "care/SkinCareController.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/screens/ScreenController.h"
#include "scene/CareScreenAssembly.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class StarsSeen final : public IProgressAwards {
 public:
  engine::Task<void> Award(int n) override {
    stars += n;
    co_return;
  }
  engine::Task<void> AwardOne() override { return Award(1); }
  int stars = 0;
};


class CareSceneTest : public ::testing::Test {
 protected:
  CareSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~CareSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  void Start() {
    scene = BuildGameScene(engine, device_.options);
    ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30)) << Joined(log);
    Frames(2);
    // Where the game's progression or its tracker is not in the scene yet, these stand in for them.
    fakeStars_ = EventBus::GetSubscribers<IProgressAwards>().FirstOrDefault() == nullptr;
    if (fakeStars_) EventBus::Subscribe(&stars);
    starsAtStart_ = scene->GameData().GetDollStar();
  }
  /// The stars the care game gave: stored by the progression, or seen by its stand-in.
  int Stars() { return fakeStars_ ? stars.stars : scene->GameData().GetDollStar() - starsAtStart_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  /// Opens the first sample doll's game and waits until her care game is set up and showing.
  void OpenCareGame() {
    ASSERT_NE(scene->skinCare, nullptr);
    engine::Random::InitState(11);
    scene->root->OpenGame(std::make_shared<DollData>(scene->startDolls.at(0)), std::nullopt).Forget();
    ASSERT_TRUE(engine.RunUntil([&] { return scene->skinCare->IsInitialize() && !scene->root->fields.IsMainDollAlreadyLoaded; },
                                60 * 20))
        << Joined(log);
    // Without the screen sequence in the scene the care screen is opened as it would open it.
    if (scene->screens->CurrentScreen() == nullptr || scene->screens->CurrentScreen()->ScreenName() != ScreenNames::SkinCare) {
      scene->screens->OpenScreen(ScreenNames::SkinCare, SreenSwitchAllowAction::Nothing).Forget();
      scene->skinCare->PageChanger()->SetPage(0);
    }
    Seconds(0.5);
  }
  engine::Camera& Camera() { return *scene->screens->GetCamera(ScreenNames::SkinCare); }
  engine::Vec2 Screen(engine::Vec2 world) {
    const engine::Vec3 s = Camera().WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  BadListPtr Live(BadType type) { return scene->skinCare->BadController()->LiveList().GetBadByType(type); }
  size_t LiveCount() {
    size_t n = 0;
    for (const auto& [type, list] : scene->skinCare->BadController()->LiveList().ActiveBadOnFace()) n += list->size();
    return n;
  }
  /// The table icon of the tool that treats `type` on the current page.
  FaceCareToolOnTable* Icon(BadType type) {
    auto& slots = static_cast<CreatedSlotsList&>(scene->skinCare->ToolsControllerOf()->CreatedSlotsList());
    for (const auto& [page, slot] : slots.Slots()) {
      if (page == slots.CurrentScreen() && slot && slot->setOfTools.toolOnTable->Against() == type) {
        return slot->setOfTools.toolOnTable.Get();
      }
    }
    return nullptr;
  }
  /// A finger drag from the icon that brings the tool's working point (or, with `byTip`, its painting
  /// tip) onto each target (world) in turn, holding at each; the offsets are read once the drag began.
  void Drag(FaceCareToolOnTable& icon, const std::vector<engine::Vec2>& targets, double holdSeconds,
            engine::GameObject* tip = nullptr) {
    const engine::Vec3 at = icon.transform().position();
    engine::Vec2 p = Screen({at.x, at.y});
    engine.events().PointerDown(p);
    Frames(1);
    for (int i = 1; i <= 3; ++i) {
      engine.events().PointerMove({p.x, p.y + 8.0f * i});
      Frames(2);
    }
    ToolsActive& tool = *icon.ToolActive;
    engine::Vec2 offset = tool.OffsetForPoint;
    if (tip != nullptr) {
      const engine::Vec3 t = tip->transform().position(), r = tool.transform().position();
      offset = {t.x - r.x, t.y - r.y};
    }
    engine::Vec2 finger{};
    for (engine::Vec2 w : targets) {
      finger = {w.x - offset.x, w.y - offset.y};
      engine.events().PointerMove(Screen(finger));
      Frames(1);
      engine.events().PointerMove(Screen({finger.x + 0.01f, finger.y}));
      Frames(1);
      Seconds(holdSeconds);
    }
    engine.events().PointerUp(Screen(finger));
    Frames(1);
  }
  /// Waits until the icon's tool is back on the table, where its icon takes touches again.
  void BackOnTable(FaceCareToolOnTable& icon) {
    ToolsActive* tool = icon.ToolActive.Get();
    ASSERT_TRUE(engine.RunUntil([tool] { return !tool->IsFightNow && !tool->IsMovingToPlace; }, 60 * 10));
    Frames(2);
  }
  template <class T>
  T* IconOf() {
    auto& slots = static_cast<CreatedSlotsList&>(scene->skinCare->ToolsControllerOf()->CreatedSlotsList());
    for (const auto& [page, slot] : slots.Slots()) {
      if (page != slots.CurrentScreen() || !slot) continue;
      if (auto* icon = dynamic_cast<T*>(slot->setOfTools.toolOnTable.Get())) return icon;
    }
    return nullptr;
  }
  /// Paints the face mask on row by row with the brush, then washes it off with the shower.
  void PaintAndWashTheMask() {
    BrushOnTable* brush = IconOf<BrushOnTable>();
    ShowerOnTable* shower = IconOf<ShowerOnTable>();
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(shower, nullptr);
    for (int round = 0; round < 3 && Live(BadType::Mask) && !Live(BadType::Mask)->empty(); ++round) {
      auto* mask = dynamic_cast<Mask*>((*Live(BadType::Mask))[0].Get());
      ASSERT_NE(mask, nullptr);
      const std::optional<engine::Bounds> b = mask->spriteRenderer->GetBounds();
      ASSERT_TRUE(b);
      std::vector<engine::Vec2> raster;
      for (float y = b->center.y - b->extents.y * 0.9f; y <= b->center.y + b->extents.y * 0.9f; y += 0.6f) {
        for (float x = b->center.x - b->extents.x * 0.9f; x <= b->center.x + b->extents.x * 0.9f; x += 0.6f) {
          raster.push_back({x, y});
        }
      }
      auto* brushTool = dynamic_cast<BrushActive*>(brush->ToolActive.Get());
      Drag(*brush, raster, 0, brushTool->pointForOffset.Get());
      BackOnTable(*brush);
      EXPECT_TRUE(mask->IsHalfPixels()) << mask->CountActivePixels() << " of " << mask->HalfPixelsCount();
      Drag(*shower, raster, 0);
      BackOnTable(*shower);
      Seconds(0.5);
    }
  }
  /// Clears every thing of `type` with its tool: the cream drops three times per fight at its drop
  /// point 0.6 below the finger, the cotton strikes once per entry.
  void ClearWithTool(BadType type) {
    for (int guard = 0; guard < 8 && Live(type) && !Live(type)->empty(); ++guard) {
      FaceCareToolOnTable* icon = Icon(type);
      ASSERT_NE(icon, nullptr) << BadTypeName(type);
      const engine::Vec2 target = (*Live(type))[0]->Position();
      if (type == BadType::Acne) {
        // Let go at once: the drops still fall, and the jar goes back after its fight.
        Drag(*icon, {target}, 0.1);
      } else {
        const engine::Vec2 away{target.x, target.y + 3};
        Drag(*icon, {target, away, target, away, target, away}, 0.02);
      }
      BackOnTable(*icon);
    }
  }
  /// Goes on to the next page of the care screen, as Next does.
  void NextPage() {
    if (EventBus::GetSubscribers<IGameScreensController>().FirstOrDefault() != nullptr) {
      EventBus::RaiseEvent<IGameScreensController>([](IGameScreensController* screens) { screens->OnNextButtonClick(); });
    } else {
      bool switchScreen = false;
      scene->skinCare->PageChanger()->SetNextPage(switchScreen);
    }
    Seconds(1.5);
  }

  // A smaller screen keeps the software drawing of many seconds of play quick.
  engine::Engine engine{engine::EngineOptions{360, 640, true, true}};
  engine::ScopedLogCapture log;
  testing::GameDevice device_{"care-scene", kContent};
  std::unique_ptr<GameScene> scene;
  StarsSeen stars;
  bool fakeStars_ = false;
  int starsAtStart_ = 0;
};

TEST_F(CareSceneTest, TheDollsCareGameIsPlayedToItsStarWithTheTableTools) {
  Start();
  // The common kit with the face mask: its pages hold the cream, the cotton pad, the brush and the shower.
  auto& kits = scene->skinCare->skinCareSettings->commonKits.Kits;
  std::erase_if(kits, [](const auto& kit) { return kit->Mask() == nullptr; });
  ASSERT_EQ(kits.size(), 1u);
  OpenCareGame();
  ASSERT_EQ(scene->skinCare->PageChanger()->PageCount(), 2);
  ASSERT_TRUE(Live(BadType::Mask));
  EXPECT_EQ(Live(BadType::Mask)->size(), 1u);
  SkinCareController& care = *scene->skinCare;
  ASSERT_EQ(care.currentCareType, CareType::Skin) << Joined(log);
  ASSERT_NE(care.Doll(), nullptr);
  EXPECT_GT(LiveCount(), 0u);
  const int pages = care.PageChanger()->PageCount();
  for (int page = 0; page < pages; ++page) {
    for (BadType type : {BadType::Acne, BadType::Dirt}) {
      if (Icon(type) != nullptr) ClearWithTool(type);
    }
    if (IconOf<BrushOnTable>() != nullptr) PaintAndWashTheMask();
    if (page + 1 < pages) NextPage();
  }
  EXPECT_EQ(LiveCount(), 0u) << Joined(log);
  Seconds(1);
  EXPECT_EQ(Stars(), 1);
}

TEST_F(CareSceneTest, LeavingTheGameEarlyGivesNoStarAndNoEvent) {
  Start();
  OpenCareGame();
  engine::Ref<DollSkinningCare> doll(scene->skinCare->Doll());
  ASSERT_TRUE(doll);
  ASSERT_GT(LiveCount(), 0u);
  scene->root->OpenMainMenu(SreenSwitchAllowAction::All).Forget();
  // Without the screen sequence in the scene, its reset of the care screen's page state is done here.
  if (EventBus::GetSubscribers<IGameScreensController>().FirstOrDefault() == nullptr) {
    scene->skinCare->PageChanger()->ResetScreen();
  }
  Seconds(2);
  EXPECT_FALSE(doll);
  EXPECT_EQ(LiveCount(), 0u);
  EXPECT_EQ(Stars(), 0);
}

}  // namespace
}  // namespace game
