// The sticker doll sets: the list order of built-in and announced sets, a set's progress from its first
// play to its sticker, the stars a completion awards, and the record as it is stored.

#include <gtest/gtest.h>

#include "app/prefs/GdmStickers.h"
#include "app/saves/DollPreviewService.h"
#include "app/state/ColorInHVS.h"
#include "engine/platform/Crypto.h"
#include "foundation/bus/IStickersDollSetsProgressChanged.h"
#include "foundation/bus/IZTracker.h"
#include "progression/stickers/StickerDollSet.h"
#include "progression/stickers/StickersDollSetsManager.h"
#include "tests/progression/ProgressFixture.h"

namespace game::testing {
namespace {

// The smallest item the tests can build a SkeletonSlotState from: an ID and a list of coloured
// slots. The tests pass ItemId{3, {}} or ItemId{9, {}}, so the slot list stays empty and no Color
// pointer is followed here.
struct ItemId {
  struct NoSlot {
    int NumberColor = 0;
    const ColorInHVS* Color = nullptr;
  };
  int ID = 0;
  std::vector<NoSlot> SlotsList;
};

// One object stands on the bus for both the progress events and the tracker. It records what the
// tests compare and swallows the other tracker calls, so an unexpected click event would not fail
// a test.
class StickerListener final : public IStickersDollSetsProgressChanged, public IZTracker {
 public:
  void OnProgressDataReady() override { ++ready; }
  void OnProgressChanged(const std::string& setName) override { changed.push_back(setName); }
  void SendCustomEvent(const std::string&, const ZTrackerParams*) override {}
  void SendButtonClick(const std::string&) override {}
  void SendDollClick(const std::string&, EventPlace) override {}
  void SendCompletedAction(const std::string& action, const ZTrackerParams* params) override {
    // The parameters are copied because the list outlives the call. A null pointer is stored as an
    // empty set, so an event without parameters can still be compared.
    actions.emplace_back(action, params != nullptr ? *params : ZTrackerParams{});
  }
  int ready = 0;
  std::vector<std::string> changed;
  std::vector<std::pair<std::string, ZTrackerParams>> actions;
};

DollSetInfo Announced(const std::string& name, int order) {
  DollSetInfo info;
  info.dollName = name;
  info.Order = order;
  return info;
}

/// A set whose example picture carries `record` (none: a picture without one).
StickerDollSet SetWithExample(const std::string& name, std::optional<DollData> record) {
  StickerDollSet set;
  set.setName = name;
  // A real encoded picture is needed because the doll's record travels inside the PNG bytes. With
  // no record the result is still a valid picture, which is what separates that case from bytes
  // that are no picture at all.
  std::vector<uint8_t> png = engine::Texture::Create(8, 8, {200, 80, 160, 255})->EncodeToPNG();
  if (record)
    png = Saves::Preview::DollPreviewService::AddDataToPreview(png, "dolldata", engine::ToJson(*record));
  set.dollPngBytes = std::move(png);
  return set;
}

class StickersTest : public ProgressTest {
 protected:
  StickersTest() { EventBus::Subscribe(&listener); }
  // The listener is a member, so it is taken off the bus here, before it is destroyed.
  ~StickersTest() override { EventBus::Unsubscribe(&listener); }

  // Builds a manager over the fixture's gameData but leaves Init to the test, so sets can be
  // announced before the start. A second call makes another manager on the same stored data, which
  // is how the tests imitate a restart; `manager`, and with it Play, then means the newest one.
  StickersDollSetsManager& Make(std::vector<std::string> local = {"a", "b", "c"}) {
    engine::GameObject& object = engine.scene().CreateGameObject("Stickers");
    // The object stays inactive until the list and gameData are set, so nothing that runs on
    // activation meets a null gameData.
    object.SetActive(false);
    manager = &object.AddComponent<StickersDollSetsManager>();
    manager->dollSetsLocal = std::move(local);
    manager->gameData = &gameData;
    object.SetActive(true);
    return *manager;
  }
  /// Plays set `name` (example doll "doll_x" wearing a dress) and scans `stars`.
  void Play(const std::string& name, int stars) {
    DollData example("doll_x");
    // The dress exists only on the example, so a test can tell the example's outfit from the
    // player's.
    example.DollState().DollItems().insert_or_assign(Category::dress, SkeletonSlotState(ItemId{3, {}}));
    // A failed ASSERT leaves only this helper, not the calling test, and the stars are then not
    // set.
    ASSERT_TRUE(manager->SetCurrentStickerSet(name, SetWithExample(name, example)));
    // This only notes the scan. The record changes when the test calls OnChallangeComplete, or
    // OnChallangeQuit, which drops these stars.
    manager->SetDressedStarsCount(stars);
  }

  StickerListener listener;
  StickersDollSetsManager* manager = nullptr;
};

TEST_F(StickersTest, BuiltInSetsListInTenthsAndAnnouncedSetsTakeTheirConfiguredPlace) {
  StickersDollSetsManager& m = Make();
  m.Init();
  EXPECT_EQ(listener.ready, 1);
  EXPECT_EQ(m.DollSets(), (std::vector<std::string>{"a", "b", "c"}));
  // The built-in sets stand at 10, 20 and 30 in the order of dollSetsLocal. Order 5 moves "b" from
  // 20 to ahead of "a" at 10, and its old place must go, or it would be listed twice.
  m.OnStickerDollSetPreloaded(Announced("b", 5));
  EXPECT_EQ(m.DollSets(), (std::vector<std::string>{"b", "a", "c"}));
  // 25 falls between "a" at 10 and "c" at 30.
  m.OnStickerDollSetPreloaded(Announced("d", 25));
  EXPECT_EQ(m.DollSets(), (std::vector<std::string>{"b", "a", "d", "c"}));
  // Announced twice: listed once, at the newer place.
  m.OnStickerDollSetPreloaded(Announced("d", 35));
  EXPECT_EQ(m.DollSets(), (std::vector<std::string>{"b", "a", "c", "d"}));
  // An order another set holds: both stay, the earlier one first.
  m.OnStickerDollSetPreloaded(Announced("e", 30));
  // "c" already holds 30, so "e" comes right after it but still ahead of "d" at 35. Overwriting by
  // order would lose "c".
  EXPECT_EQ(m.DollSets(), (std::vector<std::string>{"b", "a", "c", "e", "d"}));
  // The plain list and the ordered one must stay the same length, since a leftover entry in either
  // would show up as a difference.
  EXPECT_EQ(m.DollSets().size(), m.OrderedSets().size());
}

TEST_F(StickersTest, ASetAnnouncedBeforeTheStartKeepsItsPlace) {
  StickersDollSetsManager& m = Make();
  // Init must not put "c" back to its built-in 30. The places end up as c 1, a 10, z 15, b 20.
  m.OnStickerDollSetPreloaded(Announced("c", 1));
  m.OnStickerDollSetPreloaded(Announced("z", 15));
  m.Init();
  EXPECT_EQ(m.DollSets(), (std::vector<std::string>{"c", "a", "z", "b"}));
}

TEST_F(StickersTest, AFirstPlayCreatesTheRecordAndQuitStoresItWithTheOutfit) {
  StickersDollSetsManager& m = Make();
  m.Init();
  Play("b", 2);
  ASSERT_NE(m.CurrentStickerProgress, nullptr);
  std::shared_ptr<DollData> mine = m.PlayerDollData();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->DollName(), "doll_x");
  EXPECT_TRUE(mine->DollState().DollItems().empty()) << "the player starts from a bare doll, not the example";
  ASSERT_TRUE(m.ExampleDollData().DollData.has_value());
  EXPECT_TRUE(m.ExampleDollData().DollData->DollState().DollItems().contains(Category::dress));
  // The test keeps its own pointer so that it can still ask, after the quit, whether the picture
  // was destroyed.
  std::shared_ptr<engine::Texture> picture = m.ExampleDollData().Texture;
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(prefs.HasKey("stickers_progress")) << "nothing is written when a set starts";

  // The hat goes straight into the doll the manager holds, so the quit has to store the live
  // outfit and not a copy made at the start.
  mine->DollState().DollItems().insert_or_assign(Category::hat, SkeletonSlotState(ItemId{9, {}}));
  m.OnChallangeQuit();
  EXPECT_TRUE(picture->IsDestroyed());
  EXPECT_EQ(m.CurrentStickerProgress, nullptr);
  EXPECT_EQ(m.PlayerDollData(), nullptr);
  std::map<std::string, StickerProgressData> stored = gameData.GdmStickers()->LoadProgressData();
  ASSERT_TRUE(stored.contains("b"));
  // Play scanned 2 stars, but only a completion counts them, so the new record stays at 0.
  EXPECT_EQ(stored["b"].stars, 0) << "a quit keeps the stars it had";
  std::optional<std::vector<uint8_t>> text = engine::Crypto::Base64Decode(stored["b"].dollStateB64);
  ASSERT_TRUE(text.has_value());
  DollData outfit;
  ASSERT_TRUE(engine::FromJson(std::string(text->begin(), text->end()), outfit));
  EXPECT_TRUE(outfit.DollState().DollItems().contains(Category::hat));

  // A set played again continues from the player's last outfit for it.
  StickersDollSetsManager& again = Make();
  again.Init();
  // This example wears nothing, so a hat on the player's doll can only have come from the stored
  // outfit.
  DollData example("doll_x");
  ASSERT_TRUE(again.SetCurrentStickerSet("b", SetWithExample("b", example)));
  ASSERT_NE(again.PlayerDollData(), nullptr);
  EXPECT_TRUE(again.PlayerDollData()->DollState().DollItems().contains(Category::hat));
}

TEST_F(StickersTest, TheOutfitIsBase64OfItsUtf8Text) {
  StickersDollSetsManager& m = Make();
  m.Init();
  DollData example("zoe_doll");
  ASSERT_TRUE(m.SetCurrentStickerSet("a", SetWithExample("a", example)));
  // The text is taken before the quit, because PlayerDollData is null afterwards.
  const std::string json = engine::ToJson(*m.PlayerDollData());
  m.OnChallangeQuit();
  std::map<std::string, StickerProgressData> stored = gameData.GdmStickers()->LoadProgressData();
  EXPECT_EQ(stored["a"].dollStateB64, engine::Crypto::Base64Encode(json));
  StickersDollSetsManager& again = Make();
  again.Init();
  ASSERT_NE(again.GetProgressData("a"), nullptr);
  // The outfit is decoded when the progress is loaded; no set has been started on this manager
  // yet.
  ASSERT_NE(again.GetProgressData("a")->DollData, nullptr);
  EXPECT_EQ(again.GetProgressData("a")->DollData->DollName(), "zoe_doll");
}

TEST_F(StickersTest, ACompletionAwardsTheImprovementAndKeepsTheBest) {
  struct Step {
    int scanned, award, starsAfter;
    bool ready;
  };
  StickersDollSetsManager& m = Make();
  m.Init();
  // The steps build on each other because the manager is shared. The award is the scan minus the
  // best so far, not below zero: 4 - 0 = 4, then 3 against 4 gives 0, 5 - 4 = 1, and 0 against 5
  // gives 0. The order of the steps therefore matters.
  for (Step s : {Step{4, 4, 4, true}, Step{3, 0, 4, true}, Step{5, 1, 5, true}, Step{0, 0, 5, true}}) {
    SCOPED_TRACE("scanned " + std::to_string(s.scanned));
    listener.actions.clear();
    listener.changed.clear();
    Play("c", s.scanned);
    // Read before the completion, which raises the saved stars that the difference is measured
    // against.
    EXPECT_EQ(m.GetDeltaFromLastSavedStarsCount(), s.award);
    m.OnChallangeComplete();
    const StickerProgressData* record = m.GetProgressData("c");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stars, s.starsAfter);
    EXPECT_EQ(record->ReadyToGet(), s.ready);
    // One notice is due per completion, even when the award is 0. The list was cleared before
    // Play, so starting a set must not send one either.
    EXPECT_EQ(listener.changed, std::vector<std::string>{"c"});
    ASSERT_EQ(listener.actions.size(), 1u);
    EXPECT_EQ(listener.actions[0].first, "stickersdollset_complete");
    // The event carries the best count, not the scan: the second step scans 3 and reports "4".
    EXPECT_EQ(listener.actions[0].second,
              (ZTrackerParams{{"set", "c"}, {"stars", std::to_string(s.starsAfter)}}));
    EXPECT_EQ(gameData.GdmStickers()->LoadProgressData()["c"].stars, s.starsAfter);
  }
  EXPECT_EQ(m.PopupAfterCompleteDressing(), PopUpName::StickersDollSets);
}

TEST_F(StickersTest, TheStickerIsHandedOverOnceFourStarsAreReached) {
  StickersDollSetsManager& m = Make();
  m.Init();
  Play("a", 3);
  m.OnChallangeComplete();
  // The completion has already saved, so the key is removed to show that MarkAsGetted writes it
  // again by itself.
  prefs.DeleteKey("stickers_progress");
  m.MarkAsGetted("a");
  EXPECT_FALSE(m.GetProgressData("a")->getted);
  EXPECT_TRUE(prefs.HasKey("stickers_progress")) << "the progress is saved even when nothing changed";

  Play("a", 4);
  m.OnChallangeComplete();
  EXPECT_TRUE(m.GetProgressData("a")->ReadyToGet());
  m.MarkAsGetted("a");
  EXPECT_TRUE(m.GetProgressData("a")->getted);
  EXPECT_FALSE(m.GetProgressData("a")->ReadyToGet());
  EXPECT_TRUE(gameData.GdmStickers()->LoadProgressData()["a"].getted);
  Play("a", 1);
  m.OnChallangeComplete();
  EXPECT_TRUE(m.GetProgressData("a")->getted) << "a got sticker stays got";
}

TEST_F(StickersTest, AnExampleWithoutItsRecordCannotBePlayed) {
  StickersDollSetsManager& m = Make();
  m.Init();
  EXPECT_FALSE(m.SetCurrentStickerSet("a", SetWithExample("a", std::nullopt)));
  // Three bytes that no picture decoder accepts, as opposed to the valid picture without a record
  // above.
  StickerDollSet notAPicture;
  notAPicture.dollPngBytes = {1, 2, 3};
  EXPECT_FALSE(m.SetCurrentStickerSet("a", notAPicture));
  EXPECT_EQ(m.CurrentStickerProgress, nullptr);
  // A refused start must leave no trace: no current set, no record for "a" and nothing to award.
  EXPECT_EQ(m.GetProgressData("a"), nullptr);
  EXPECT_EQ(m.GetDeltaFromLastSavedStarsCount(), 0);
}

TEST_F(StickersTest, UnreadableStoredProgressCountsAsNone) {
  // The first text is broken JSON. The second parses, but its stars are a word where a number
  // belongs, and the whole record is dropped.
  for (const char* stored : {"{not json", R"({"data":[{"setName":"a","stars":"many"}]})"}) {
    SCOPED_TRACE(stored);
    prefs.SetString("stickers_progress", stored);
    StickersDollSetsManager& m = Make();
    m.Init();
    EXPECT_EQ(m.GetProgressData("a"), nullptr);
  }
  // A record whose outfit is not Base64 keeps its stars and starts the outfit anew.
  prefs.SetString("stickers_progress",
                  R"({"data":[{"setName":"a","stars":3,"dollStateB64":"%%%","getted":false}]})");
  StickersDollSetsManager& m = Make();
  m.Init();
  ASSERT_NE(m.GetProgressData("a"), nullptr);
  // Only the outfit is lost, as "%" is not in the Base64 alphabet. The next play then starts from
  // the example's doll.
  EXPECT_EQ(m.GetProgressData("a")->stars, 3);
  Play("a", 0);
  ASSERT_NE(m.PlayerDollData(), nullptr);
  EXPECT_EQ(m.PlayerDollData()->DollName(), "doll_x");
}

}  // namespace
}  // namespace game::testing
