// The care games in the headless game against the game-server double: a doll opened from the main menu
// starts on the care screen with a drawn care type and kit (the draws seeded); the tools are dragged over
// her blemishes (or the hand's flaws) until the live list is empty, which posts one completion event to
// the server and stores one star; leaving early gives neither. Golden pictures show a skin and a nail
// game at their start and half-way.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "care/CreamTools.h"
#include "care/EyeCircleTools.h"
#include "care/FaceMask.h"
#include "care/MaskTools.h"
#include "care/NailParts.h"
#include "care/SkinCareController.h"
#include "dressup/flow/NextPrevButton.h"
#include "dressup/flow/UpButtonsController.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/IScreenBus.h"
#include "foundation/screens/ScreenController.h"
#include "progression/AwardProgressAnimation.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

class CareE2eTest : public ServedDeviceTest<CareE2eTest> {
 public:
  static constexpr const char* kSuite = "care-e2e";

 protected:
  CareE2eTest() : ServedDeviceTest(15) {}
  void TearDown() override { game_.reset(); }

  /// Starts the game and waits for the main menu; remembers the stars stored so far.
  void Launch() {
    game_ = std::make_unique<GameLaunch>(options_, kWidth, kHeight);
    ASSERT_TRUE(game_->RunUntil([&] { return game_->StartupFinished() && game_->AllWasLoaded(); }))
        << game_->StartupError();
    game_->RunFrames(30);
    starsAtStart_ = Stars();
  }
  int Stars() { return game_->Scene().GameData().GetDollStar(); }
  SkinCareController& Care() { return *game_->Scene().skinCare; }
  engine::Engine& Engine() { return game_->Engine(); }

  /// Opens the first doll's game with a seed that draws `type`, and waits for her care game to show.
  void OpenCareGame(CareType type) {
    int seed = 1;
    for (; seed < 500; ++seed) {
      engine::Random::InitState(static_cast<uint64_t>(seed));
      if (Care().PickAvailableCareType() == type) break;
    }
    engine::Random::InitState(static_cast<uint64_t>(seed));
    const std::string doll = game_->Scene().startDolls.at(0);
    game_->Scene().root->OpenGame(std::make_shared<DollData>(doll), std::nullopt).Forget();
    ASSERT_TRUE(game_->RunUntil([&] {
      GameScreen* current = game_->Scene().screens->CurrentScreen();
      return Care().IsInitialize() && !game_->Scene().root->IsMainDollAlreadyLoaded() && current != nullptr &&
             current->screenName == ScreenNames::SkinCare;
    })) << game_->StartupError();
    ASSERT_EQ(Care().currentCareType, type);
    game_->RunFrames(60);
  }

  engine::Vec2 Screen(engine::Vec2 world) {
    const engine::Vec3 s = game_->Scene().screens->GetCamera(ScreenNames::SkinCare)->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  BadListPtr Live(BadType type) { return Care().BadController()->LiveList().GetBadByType(type); }
  size_t LiveCount() {
    size_t n = 0;
    for (const auto& [type, list] : Care().BadController()->LiveList().ActiveBadOnFace()) n += list->size();
    return n;
  }
  FaceCareToolOnTable* Icon(BadType type) {
    auto& slots = static_cast<CreatedSlotsList&>(Care().ToolsControllerOf()->CreatedSlotsList());
    for (const auto& [page, slot] : slots.Slots()) {
      if (page == slots.CurrentScreen() && slot && slot->setOfTools.toolOnTable->Against() == type) {
        return slot->setOfTools.toolOnTable.Get();
      }
    }
    return nullptr;
  }
  /// A finger drag from the icon that brings the tool's working point (or `tip`) onto each target.
  void Drag(FaceCareToolOnTable& icon, const std::vector<engine::Vec2>& targets, int holdFrames,
            engine::GameObject* tip = nullptr) {
    const engine::Vec3 at = icon.transform().position();
    const engine::Vec2 p = Screen({at.x, at.y});
    Engine().events().PointerDown(p);
    game_->RunFrames(1);
    for (int i = 1; i <= 3; ++i) {
      Engine().events().PointerMove({p.x, p.y + 8.0f * i});
      game_->RunFrames(2);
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
      Engine().events().PointerMove(Screen(finger));
      game_->RunFrames(1);
      Engine().events().PointerMove(Screen({finger.x + 0.01f, finger.y}));
      game_->RunFrames(1 + holdFrames);
    }
    Engine().events().PointerUp(Screen(finger));
    game_->RunFrames(1);
    ToolsActive* back = &tool;
    ASSERT_TRUE(game_->RunUntil([back] { return !back->IsFightNow && !back->IsMovingToPlace; }));
    game_->RunFrames(2);
  }
  /// Each thing of the kind, one after the other: drop tools fight once, touch tools go in and out.
  void Clear(BadType type) {
    for (int guard = 0; guard < 8 && Live(type) && !Live(type)->empty(); ++guard) {
      FaceCareToolOnTable* icon = Icon(type);
      ASSERT_NE(icon, nullptr) << BadTypeName(type);
      const engine::Vec2 target = (*Live(type))[0]->Position();
      if (dynamic_cast<CreamActive*>(icon->ToolActive.Get()) != nullptr) {
        Drag(*icon, {target}, 6);
      } else if (type == BadType::BadCircle) {
        // A patch or slice dropped on each eye; the circles then fade out over the healing time.
        auto* circles = dynamic_cast<BadCircle*>((*Live(type))[0].Get());
        ASSERT_NE(circles->LeftPoint(), nullptr);
        for (ISomethingBadOnFacePointWithSide* eye : {circles->LeftPoint(), circles->RightPoint()}) {
          const engine::Vec3 p = eye->PointTransform().position();
          Drag(*icon, {{p.x, p.y}}, 6);
        }
        game_->RunFrames(150);
      } else if (type == BadType::Nail) {
        auto* nail = dynamic_cast<Nail*>((*Live(type))[0].Get());
        const std::optional<engine::Bounds> b = nail->spriteRenderer->GetBounds();
        ASSERT_TRUE(b);
        std::vector<engine::Vec2> raster;
        for (float y = b->center.y - b->extents.y; y <= b->center.y + b->extents.y; y += 0.07f) {
          for (float x = b->center.x - b->extents.x; x <= b->center.x + b->extents.x; x += 0.07f) raster.push_back({x, y});
        }
        Drag(*icon, raster, 0);
      } else {
        const engine::Vec2 away{target.x + 2.5f, target.y - 1.5f};
        Drag(*icon, {target, away, target, away, target, away}, 40);
      }
    }
    EXPECT_TRUE(!Live(type) || Live(type)->empty()) << BadTypeName(type);
  }
  void PaintAndWashTheMask() {
    FaceCareToolOnTable* brush = nullptr;
    FaceCareToolOnTable* shower = nullptr;
    auto& slots = static_cast<CreatedSlotsList&>(Care().ToolsControllerOf()->CreatedSlotsList());
    for (const auto& [page, slot] : slots.Slots()) {
      if (page != slots.CurrentScreen()) continue;
      if (dynamic_cast<BrushOnTable*>(slot->setOfTools.toolOnTable.Get())) brush = slot->setOfTools.toolOnTable.Get();
      if (dynamic_cast<ShowerOnTable*>(slot->setOfTools.toolOnTable.Get())) shower = slot->setOfTools.toolOnTable.Get();
    }
    if (brush == nullptr || shower == nullptr) return;
    for (int round = 0; round < 3 && Live(BadType::Mask) && !Live(BadType::Mask)->empty(); ++round) {
      auto* mask = dynamic_cast<Mask*>((*Live(BadType::Mask))[0].Get());
      const std::optional<engine::Bounds> b = mask->spriteRenderer->GetBounds();
      ASSERT_TRUE(b);
      std::vector<engine::Vec2> raster;
      for (float y = b->center.y - b->extents.y * 0.9f; y <= b->center.y + b->extents.y * 0.9f; y += 0.6f) {
        for (float x = b->center.x - b->extents.x * 0.9f; x <= b->center.x + b->extents.x * 0.9f; x += 0.6f) {
          raster.push_back({x, y});
        }
      }
      Drag(*brush, raster, 0, dynamic_cast<BrushActive*>(brush->ToolActive.Get())->pointForOffset.Get());
      Drag(*shower, raster, 0);
      game_->RunFrames(30);
    }
  }
  NextButton& NextOnScreen() { return *game_->Scene().dressUp.upButtons->nextButton; }
  /// A tap on the screen's next button, by the game's input script.
  void Next() {
    std::string error;
    EXPECT_TRUE(game_->Play("tap-object " + NextOnScreen().gameObject().Path() + "\nwait 90\n", error)) << error;
  }
  /// The "completed_action" events with this action that the server received.
  static int CompletedActions(const std::string& action) {
    int n = 0;
    for (const auto& request : content_->Server().Recorder().Requests()) {
      if (request.path != "/track_event.php") continue;
      bool completed = false, named = false;
      for (const auto& part : request.parts) {
        if (part.value.find("completed_action") != std::string::npos) completed = true;
        if (part.value.find(action) != std::string::npos) named = true;
      }
      n += completed && named;
    }
    return n;
  }
  void ExpectGolden(const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game_->Frame();
    ASSERT_NE(frame, nullptr);
    GoldenTolerance tolerance;
    tolerance.maxDifferingFraction = 0.01;
    const GoldenResult result = goldens_.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  }
  /// Plays every page of the care game, taking the golden half-way (after the first page).
  void PlayAllPages(const std::string& halfWayGolden) {
    const int pages = Care().PageChanger()->PageCount();
    for (int page = 0; page < pages; ++page) {
      for (BadType type : {BadType::Acne, BadType::Dirt, BadType::EyebrowHair, BadType::BadCircle, BadType::Rash, BadType::NailPus, BadType::Scratch,
                           BadType::BrokenNail, BadType::Nail, BadType::FoodInTooth, BadType::Caries,
                           BadType::YellowTooth, BadType::BadSmell}) {
        if (Icon(type) != nullptr) Clear(type);
      }
      PaintAndWashTheMask();
      game_->RunFrames(2);
      // A clear page makes the next button pulse.
      EXPECT_TRUE(NextOnScreen().IsAnimated()) << "page " << page;
      if (page == 0 && !halfWayGolden.empty()) {
        game_->RunFrames(120);
        ExpectGolden(halfWayGolden);
      }
      if (page + 1 < pages) Next();
    }
  }

  std::unique_ptr<GameLaunch> game_;
  int starsAtStart_ = 0;
};

TEST_F(CareE2eTest, ASkinGameIsPlayedToItsEndWithOneEventAndOneStar) {
  Launch();
  // The kit with the face mask: the cream, the cotton pad, the brush and the shower.
  std::erase_if(Care().skinCareSettings->commonKits.Kits, [](const auto& kit) { return kit->Mask() == nullptr; });
  OpenCareGame(CareType::Skin);
  EXPECT_GT(LiveCount(), 0u);
  game_->RunFrames(60);
  ExpectGolden("care-skin-start");
  PlayAllPages("care-skin-half");
  EXPECT_EQ(LiveCount(), 0u);
  game_->RunFrames(120);
  EXPECT_EQ(CompletedActions("somethingbadonface"), 1);
  EXPECT_EQ(Stars() - starsAtStart_, 1);
  // Next goes on to the dress-up screen.
  // The star's flight covers the screens and takes the taps until it has landed.
  AwardProgressAnimation* award = game_->Scene().progression.awardOverlay;
  ASSERT_NE(award, nullptr);
  ASSERT_TRUE(game_->RunUntil([award] { return !award->IsShowing() && !award->backgroundImage->enabled(); }));
  Next();
  EXPECT_EQ(game_->Scene().screens->CurrentScreen()->screenName, ScreenNames::DressUp);
}

TEST_F(CareE2eTest, ASkinGameWithTheTweezersPlucksTheStrayHairsAndEndsWithOneStar) {
  Launch();
  // The kit with the cotton pad and the tweezers on its first page.
  std::erase_if(Care().skinCareSettings->commonKits.Kits, [](const auto& kit) {
    const auto& first = kit->ToolsGroups().front().Tools;
    return std::find(first.begin(), first.end(), Tool::tweezers) == first.end();
  });
  ASSERT_FALSE(Care().skinCareSettings->commonKits.Kits.empty());
  OpenCareGame(CareType::Skin);
  ASSERT_TRUE(Live(BadType::EyebrowHair) && Live(BadType::EyebrowHair)->size() == 6u);
  // The doll's shine particle is made under her shine point.
  ASSERT_NE(Care().Doll()->ShineParticle(), nullptr);
  EXPECT_EQ(Care().Doll()->ShineParticle()->transform().parent(), &Care().Doll()->parentForShineParticle->transform());
  PlayAllPages("");
  EXPECT_EQ(LiveCount(), 0u);
  game_->RunFrames(120);
  EXPECT_EQ(CompletedActions("somethingbadonface"), 1);
  EXPECT_EQ(Stars() - starsAtStart_, 1);
}

TEST_F(CareE2eTest, CucumberSlicesKeepTheEyesClosedUntilThePairHasHealedTheDarkCircles) {
  Launch();
  std::erase_if(Care().skinCareSettings->commonKits.Kits, [](const auto& kit) {
    const auto& first = kit->ToolsGroups().front().Tools;
    return std::find(first.begin(), first.end(), Tool::cucumber) == first.end();
  });
  ASSERT_FALSE(Care().skinCareSettings->commonKits.Kits.empty());
  OpenCareGame(CareType::Skin);
  ASSERT_TRUE(Live(BadType::BadCircle) && Live(BadType::BadCircle)->size() == 1u);
  auto* circles = dynamic_cast<BadCircle*>((*Live(BadType::BadCircle))[0].Get());
  FaceCareToolOnTable* cucumber = Icon(BadType::BadCircle);
  ASSERT_NE(cucumber, nullptr);
  const engine::Vec3 left = circles->LeftPoint()->PointTransform().position();
  const engine::Vec3 right = circles->RightPoint()->PointTransform().position();
  // A slice dropped nearer the left eye goes there; the icon stays on the table.
  Drag(*cucumber, {{left.x + 0.1f, left.y}}, 6);
  EXPECT_EQ(circles->FreeSides(), (std::vector<SidesEnum>{SidesEnum::RightSide}));
  EXPECT_TRUE(cucumber->toolOnTableRenderer->enabled());
  game_->RunFrames(30);
  EXPECT_FALSE(Care().Doll()->EyesOpen()) << "a lying slice keeps the eyes closed between drags";
  Drag(*cucumber, {{right.x, right.y}}, 6);
  EXPECT_TRUE(circles->FreeSides().empty());
  game_->RunFrames(60);
  EXPECT_FALSE(Care().Doll()->EyesOpen());
  ASSERT_TRUE(game_->RunUntil([&] { return Care().Doll()->EyesOpen(); }))
      << "the eyes open when the pair has healed";
  EXPECT_TRUE(Live(BadType::BadCircle)->empty());
  EXPECT_TRUE(Care().Doll()->MouthShining()) << "the last dark circles gone, she smiles her shining smile";
  Clear(BadType::Dirt);
  EXPECT_EQ(LiveCount(), 0u);
  game_->RunFrames(120);
  EXPECT_EQ(CompletedActions("somethingbadonface"), 1);
  EXPECT_EQ(Stars() - starsAtStart_, 1);
}

TEST_F(CareE2eTest, ANailGameIsPlayedToItsEndWithOneEventAndOneStar) {
  Launch();
  OpenCareGame(CareType::Nails);
  EXPECT_GT(LiveCount(), 0u);
  ExpectGolden("care-nails-start");
  PlayAllPages("care-nails-half");
  EXPECT_EQ(LiveCount(), 0u);
  game_->RunFrames(120);
  EXPECT_EQ(CompletedActions("somethingbadonface"), 1);
  EXPECT_EQ(Stars() - starsAtStart_, 1);
}

TEST_F(CareE2eTest, ATeethGameIsPlayedToItsEndWithOneEventAndOneStar) {
  Launch();
  OpenCareGame(CareType::Teeth);
  // The jaw with its caries and yellow teeth, food between them and the bad smell.
  for (BadType type : {BadType::Caries, BadType::YellowTooth, BadType::FoodInTooth, BadType::BadSmell}) {
    ASSERT_TRUE(Live(type) && !Live(type)->empty()) << BadTypeName(type);
  }
  EXPECT_TRUE(Care().Doll()->MouthOpen());
  ExpectGolden("care-teeth-start");
  PlayAllPages("care-teeth-half");
  EXPECT_EQ(LiveCount(), 0u);
  game_->RunFrames(120);
  EXPECT_EQ(CompletedActions("somethingbadonface"), 1);
  EXPECT_EQ(Stars() - starsAtStart_, 1);
}

TEST_F(CareE2eTest, LeavingTheCareGameEarlyGivesNoEventAndNoStar) {
  Launch();
  OpenCareGame(CareType::Skin);
  ASSERT_GT(LiveCount(), 0u);
  game_->Scene().root->OpenMainMenu(SreenSwitchAllowAction::All).Forget();
  game_->RunFrames(180);
  EXPECT_EQ(LiveCount(), 0u);
  EXPECT_EQ(CompletedActions("somethingbadonface"), 0);
  EXPECT_EQ(Stars(), starsAtStart_);
}

}  // namespace
}  // namespace game::e2e
