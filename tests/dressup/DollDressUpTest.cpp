/*
 * Checks that a doll's skeleton and her saved state stay in step while items are put on,
 * recoloured and taken off. The fixture builds dolls from the slot list and colour table below;
 * Init ties a doll to a DollState that the test owns, and later changes are written into that
 * object, so a test can compare what the slots show with what would be saved. The state keeps
 * items in the order they were put on, and both save formats have to carry that order. Further
 * tests cover the tap area, the copied settings, the holder and records without a pet state.
 */
#include <gtest/gtest.h>

#include "app/state/DollData.h"
#include "app/state/RecordJson.h"
#include "app/state/RecordTextReader.h"
#include "app/state/RecordTextWriter.h"
#include "dressup/doll/DollHolder.h"
#include "tests/dressup/DollFixture.h"

namespace game::dressuptest {
namespace {

// dress 1: two colour parts (1 on two slots, 2 on one); dress 2: plain; top, skirt, two hats; hair worn.
std::vector<SlotSpec> Slots() {
  // Slot names read as category, item id and, for colourable slots, a part name with f and the
  // part number: dress_1_belt_f2 is part 2 of dress 1. The slots marked true show from the start,
  // so a new doll begins with hair 1, top 1, shoes 1 and both pieces of underwear.
  return {{"hair_1", true},    {"hair_2"},          {"dress_1_main_f1"}, {"dress_1_skirt_f1"},
          {"dress_1_belt_f2"}, {"dress_2"},         {"top_1", true},     {"top_2"},
          {"skirt_1"},         {"hat_1"},           {"hat_2"},           {"shoes_1_sole_f1", true},
          {"bra", true},       {"underpants", true}};
}

// Colours are listed by part, counted from 1: dress 1 gets blue for part 1 and green for part 2,
// shoes 1 yellow for part 1. Dress 2 has no entry and so is not colourable.
std::shared_ptr<ColorsForItems> DressColours() {
  return Colours(
      {{Category::dress, {{1, {{0, 0, 1, 1}, {0, 1, 0, 1}}}}}, {Category::shoes, {{1, {{1, 1, 0, 1}}}}}});
}

class DollDressUpTest : public DollFixture {
 protected:
  // A worn dress or top hides the bra, a worn dress or skirt the underpants. With no conflicts
  // passed, putting an item on takes no other item off.
  DollDressUp& Doll(std::vector<ConflictingCategory> conflicts = {}) {
    return MakeDoll(MakeSkeletonData(Slots()), [&](DollDressUp& d) {
      d.dependencies.colorsForItems = DressColours();
      auto list = std::make_shared<ConflictingCategoryList>();
      list->conflictsList = std::move(conflicts);
      d.dependencies.conflictingList = list;
      auto underwear = std::make_shared<UnderwearTakeOffCategories>();
      underwear->Bra.categoryWithout = {Category::dress, Category::top};
      underwear->UnderPants.categoryWithout = {Category::dress, Category::skirt};
      d.dependencies.takeOffCategories = underwear;
      d.isHaveBra = true;
      d.isHaveUnderPants = true;
    });
  }

  static std::vector<Category> Keys(const DollState& state) {
    std::vector<Category> keys;
    for (const auto& [category, record] : state.DollItems()) keys.push_back(category);
    return keys;
  }
};

TEST_F(DollDressUpTest, ANewDollTakesTheSkeletonsWornItemsWithTheirDefaultColoursAsHerState) {
  DollDressUp& doll = Doll();
  DollState state;
  // The state is not initialised yet, so Init fills it from the slots that show on the skeleton.
  // Shoes 1 also takes its default yellow, in the record and on its slot.
  doll.Init("anna", state);

  EXPECT_TRUE(state.Initialized());
  EXPECT_EQ(doll.GetActiveItems(),
            (std::map<Category, int>{{Category::hair, 1}, {Category::top, 1}, {Category::shoes, 1}}));
  ASSERT_EQ(state.DollItems().size(), 3u);
  const auto& shoes = state.DollItems().at(Category::shoes);
  ASSERT_EQ(shoes.SlotPartColors().count(1), 1u);
  EXPECT_EQ(shoes.SlotPartColors().at(1), Rgb(1, 1, 0));
  EXPECT_EQ(SlotColour(doll, "shoes_1_sole_f1"), Rgb(1, 1, 0));
  // Underwear is left as the skeleton was loaded on this path, although a top is worn.
  EXPECT_TRUE(Shows(doll, "bra"));
}

TEST_F(DollDressUpTest, ASavedDollWearsHerStoredPartColourAndTheDefaultsOfTheOtherParts) {
  DollDressUp& doll = Doll();
  // A record of an item she does not have (id 0) is dropped; the doll stays usable.
  DollState state;
  // An empty item list still marks the state as initialised, so Init restores from it and does not
  // adopt what the skeleton wears.
  state.SetDefaultItems(std::vector<std::pair<Category, SkeletonSlotState>>{});
  state.DollItems()[Category::dress] = SkeletonSlotState();
  doll.Init("anna", state);
  EXPECT_EQ(doll.GetActiveItem(Category::dress), nullptr);
  EXPECT_TRUE(state.DollItems().empty());

  // Part 2 stored red, part 1 not stored, and a part 7 the item does not have.
  DollState saved;
  saved.SetDefaultItems(std::vector<std::pair<Category, SkeletonSlotState>>{});
  doll.Init("anna", saved);
  // Dress 1 is put on to get a full record, which is then edited without telling this doll; the
  // doll made afterwards reads the edits in Init.
  doll.SetItem(1, Category::dress);
  saved.DollItems().at(Category::dress).SlotPartColors()[2] = Rgb(1, 0, 0);
  saved.DollItems().at(Category::dress).SlotPartColors().erase(1);
  saved.DollItems().at(Category::dress).SlotPartColors()[7] = Rgb(0, 0, 0);

  DollDressUp& again = Doll();
  again.Init("anna", saved);
  // Part 2 keeps the stored red, part 1 falls back to the default blue on both of its slots, and
  // part 7 is dropped, which leaves two entries.
  EXPECT_EQ(SlotColour(again, "dress_1_belt_f2"), Rgb(1, 0, 0));
  EXPECT_EQ(SlotColour(again, "dress_1_main_f1"), Rgb(0, 0, 1));
  EXPECT_EQ(SlotColour(again, "dress_1_skirt_f1"), Rgb(0, 0, 1));
  const auto& record = saved.DollItems().at(Category::dress).SlotPartColors();
  EXPECT_EQ(record.size(), 2u) << "the rebuilt record has the item's own parts only";
  EXPECT_EQ(record.at(1), Rgb(0, 0, 1));
  EXPECT_EQ(record.at(2), Rgb(1, 0, 0));
  const std::vector<ColorInHVS> colours = again.GetActiveItemColors(Category::dress);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[1].GetColorInRGB(), Rgb(1, 0, 0));
}

TEST_F(DollDressUpTest, PuttingOnADressTakesOffTheConflictingCategoriesAndTellsEachOne) {
  // Dress lists itself last among its conflicts. That entry clears the previous dress but is not
  // reported, so listeners hear of top and skirt only, in list order.
  DollDressUp& doll = Doll({{Category::dress, {Category::top, Category::skirt, Category::dress}}});
  DollState state;
  doll.Init("anna", state);
  std::vector<Category> told;
  doll.ConflictedItemRemoved().Add([&](Category c) { told.push_back(c); });

  doll.SetItem(2, Category::dress);

  EXPECT_EQ(told, (std::vector<Category>{Category::top, Category::skirt}))
      << "skirt too, though none was worn";
  EXPECT_FALSE(Shows(doll, "top_1"));
  EXPECT_TRUE(Shows(doll, "dress_2"));
  EXPECT_EQ(doll.GetActiveItem(Category::top), nullptr);
  EXPECT_EQ(Keys(state), (std::vector<Category>{Category::hair, Category::shoes, Category::dress}));
  EXPECT_FALSE(Shows(doll, "bra"));
  EXPECT_FALSE(Shows(doll, "underpants"));

  // A dress lists itself, so the second dress replaces the first on the skeleton too.
  doll.SetItem(1, Category::dress);
  EXPECT_FALSE(Shows(doll, "dress_2"));
  EXPECT_TRUE(Shows(doll, "dress_1_main_f1"));
}

TEST_F(DollDressUpTest, ACategoryThatDoesNotListItselfKeepsThePreviousItemVisibleButNotWorn) {
  DollDressUp& doll = Doll();
  DollState state;
  doll.Init("anna", state);
  doll.SetItem(1, Category::hat);
  // With no conflict list nothing takes the first hat off the skeleton, yet the state has one
  // record per category, so hat 2 replaces hat 1 there.
  doll.SetItem(2, Category::hat);
  EXPECT_TRUE(Shows(doll, "hat_1"));
  EXPECT_TRUE(Shows(doll, "hat_2"));
  EXPECT_EQ(state.DollItems().at(Category::hat).Id(), 2);
  EXPECT_EQ(doll.GetActiveItem(Category::hat)->ID(), 2);
}

TEST_F(DollDressUpTest, UnderwearFollowsTheWornCategoriesAndRecolouringLeavesIt) {
  DollDressUp& doll = Doll();
  DollState state;
  state.SetDefaultItems(std::vector<std::pair<Category, SkeletonSlotState>>{});
  doll.Init("anna", state);
  // Hair is in neither take-off list, so the bra stays; the dress is in both and hides the two
  // pieces.
  doll.SetItem(1, Category::hair);
  EXPECT_TRUE(Shows(doll, "bra"));
  doll.SetItem(1, Category::dress);
  EXPECT_FALSE(Shows(doll, "bra"));
  EXPECT_FALSE(Shows(doll, "underpants"));
  // Recolouring must not bring the hidden underwear back; taking off the dress does, as nothing
  // else worn covers it.
  doll.ChangeActiveItemColor(Category::dress, 1, Rgb(1, 0, 0));
  EXPECT_FALSE(Shows(doll, "bra"));
  doll.RemoveItem(1, Category::dress);
  EXPECT_TRUE(Shows(doll, "bra"));
  EXPECT_TRUE(Shows(doll, "underpants"));
  EXPECT_FALSE(Shows(doll, "dress_1_main_f1"));
  EXPECT_FALSE(state.DollItems().contains(Category::dress));
}

TEST_F(DollDressUpTest, RecolouringWritesThePartEvenWithoutSlotsAndSurvivesTakingTheItemOffAndOn) {
  DollDressUp& doll = Doll();
  DollState state;
  doll.Init("anna", state);
  doll.SetItem(1, Category::dress);
  // Dress 1 has no slot for part 3, so nothing on her changes, but the colour is still stored in
  // the record.
  doll.ChangeActiveItemColor(Category::dress, 3, Rgb(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(SlotColour(doll, "dress_1_main_f1"), Rgb(0, 0, 1));
  ASSERT_TRUE(state.DollItems().at(Category::dress).SlotPartColors().contains(3));

  doll.ChangeActiveItemColor(Category::dress, 1, Rgb(1, 0, 0));
  EXPECT_EQ(SlotColour(doll, "dress_1_main_f1"), Rgb(1, 0, 0));
  EXPECT_EQ(SlotColour(doll, "dress_1_skirt_f1"), Rgb(1, 0, 0));
  // Taking the dress off also erases its record, so the red seen afterwards comes from what the
  // doll herself still holds, not from the state.
  doll.RemoveItem(1, Category::dress);
  doll.SetItem(1, Category::dress);
  EXPECT_EQ(SlotColour(doll, "dress_1_main_f1"), Rgb(1, 0, 0));
  EXPECT_EQ(state.DollItems().at(Category::dress).SlotPartColors().at(1), Rgb(1, 0, 0));

  // Nothing worn: nothing changes and nothing is reported.
  doll.ChangeActiveItemColor(Category::skirt, 1, Rgb(1, 0, 0));
  EXPECT_FALSE(state.DollItems().contains(Category::skirt));
}

TEST_F(DollDressUpTest, UnknownItemsChangeNothingAndTakeNothingOff) {
  DollDressUp& doll = Doll({{Category::dress, {Category::top}}});
  DollState state;
  doll.Init("anna", state);
  // Dress conflicts with top here, so an unknown dress has to be turned away before the conflicts
  // are applied, or the top would be lost for nothing.
  doll.SetItem(9, Category::dress);
  doll.RemoveItem(9, Category::top);
  EXPECT_TRUE(Shows(doll, "top_1"));
  EXPECT_EQ(Keys(state), (std::vector<Category>{Category::hair, Category::top, Category::shoes}));
}

// The saved order is the order the items were put on; restored in category order instead, a hat put on
// before the hair would take the hair off again.
TEST_F(DollDressUpTest, ASavedDollIsRestoredInTheOrderHerItemsWerePutOnAndKeepsThatOrderThroughTheSavesFile) {
  DollDressUp& doll = Doll({{Category::hat, {Category::hair}}});
  DollData record("anna");
  doll.Init("anna", record.DollState());
  // Hair 1 goes first, then the hat comes on, then hair 2. The hat takes hair off but hair does
  // not take the hat off, so both can be worn only in this order.
  doll.RemoveItem(1, Category::hair);
  doll.SetItem(1, Category::hat);
  doll.SetItem(2, Category::hair);
  EXPECT_EQ(Keys(record.DollState()),
            (std::vector<Category>{Category::top, Category::shoes, Category::hat, Category::hair}));

  // Both stored forms: the saves file's direct writer and the JSON of the previews.
  DollData fromFile;
  ASSERT_TRUE(record_text::TryReadRecordText(record_text::WriteRecordText(record, false), fromFile));
  DollData fromJson;
  ASSERT_TRUE(ReadRecordJson(engine::ToJson(record), fromJson));
  for (DollData* back : {&fromFile, &fromJson}) {
    EXPECT_EQ(Keys(back->DollState()), Keys(record.DollState()));
    DollDressUp& reopened = Doll({{Category::hat, {Category::hair}}});
    reopened.Init("anna", back->DollState());
    EXPECT_EQ(reopened.GetActiveItems(), doll.GetActiveItems());
    EXPECT_TRUE(Shows(reopened, "hair_2"));
    EXPECT_TRUE(Shows(reopened, "hat_1"));
  }
}

TEST_F(DollDressUpTest, TheZoomWidensTheTapAreaAndGivesBackExactlyTheOneSheWasMadeWith) {
  DollDressUp& doll = Doll();
  doll._zoomedSize = {5, 9};
  doll._zoomedOffset = {1, 7};
  auto* box = doll.gameObject().GetComponent<engine::BoxCollider2D>();
  EventBus::RaiseEvent<IDollDressUp>([](IDollDressUp* d) { d->OnZoomDoll(); });
  EXPECT_EQ(box->size(), (engine::Vec2{5, 9}));
  EXPECT_EQ(box->offset(), (engine::Vec2{1, 7}));
  EventBus::RaiseEvent<IDollDressUp>([](IDollDressUp* d) { d->OnZoomOutDoll(); });
  // The doll was made with a size of 2 by 6 and an offset of 0, 3; all four numbers differ from
  // the zoomed ones, so a part left unrestored would show.
  EXPECT_EQ(box->size(), (engine::Vec2{2, 6}));
  EXPECT_EQ(box->offset(), (engine::Vec2{0, 3}));
  doll.gameObject().SetActive(false);
  EventBus::RaiseEvent<IDollDressUp>([](IDollDressUp* d) { d->OnZoomDoll(); });
  EXPECT_EQ(box->size(), (engine::Vec2{2, 6})) << "a disabled doll does not hear the zoom";
}

TEST_F(DollDressUpTest, TheColourableItemsListEveryCategoryAndTheSettingsCopyTheDoll) {
  DollDressUp& doll = Doll();
  DollState state;
  doll.Init("anna", state);
  const auto colourable = doll.GetColorableItems();
  // Only dress 1 has colours, so dress 2 is missing. Hats have none at all but still get an entry
  // with an empty list, so at() does not throw for them.
  EXPECT_EQ(colourable.at(Category::dress), (std::vector<int>{1}));
  EXPECT_EQ(colourable.at(Category::shoes), (std::vector<int>{1}));
  EXPECT_TRUE(colourable.at(Category::hat).empty());
  DollDressUpFullSettings settings = doll.GetSettings();
  EXPECT_TRUE(settings.isHaveBra);
  // Compares pointers: the settings share the colour table with the doll and do not duplicate it.
  EXPECT_EQ(settings.dependencies.colorsForItems, doll.dependencies.colorsForItems);
  EXPECT_NE(settings.SkeletonData, nullptr);
}

TEST_F(DollDressUpTest, TheHolderMakesTheDollUnderItselfAndResetForgetsWithoutDestroying) {
  DollDressUp& original = Doll();
  engine::GameObject& holderObject = scene.CreateGameObject("holder");
  DollHolder& holder = holderObject.AddComponent<DollHolder>();
  DollDressUp& made = holder.SetDoll(original);
  EXPECT_EQ(holder.Doll(), &made);
  EXPECT_EQ(made.transform().parent(), &holderObject.transform());
  holder.Reset();
  EXPECT_EQ(holder.Doll(), nullptr);
  EXPECT_NE(made.gameObject().GetComponent<DollDressUp>(), nullptr);
}

}  // namespace
}  // namespace game::dressuptest

namespace game::dressuptest {
namespace {

// A record of an older version, or one another player sent, may carry no pet state (or a null one); it
// reads as a new pet state, so the pet's default colours are taken when it is shown.
TEST(PetRecordTest, ARecordWithoutAPetStateReadsAsANewOne) {
  for (const char* text : {R"({"dollName":"anna","petData":{"petId":3}})",
                           R"({"dollName":"anna","petData":{"petId":3,"petState":null}})",
                           R"({"dollName":"anna","petData":null})"}) {
    SCOPED_TRACE(text);
    DollData fromJson;
    const engine::Status read = ReadRecordJson(text, fromJson);
    ASSERT_TRUE(read) << read.Message();
    EXPECT_FALSE(fromJson.PetData().PetState().Initialized());
    EXPECT_TRUE(fromJson.PetData().PetState().PetSkeletonState().SlotPartColors().empty());
    DollData fromFile;
    // The text reader may decline such a record, and the test accepts that; if it does read one,
    // the pet state has to come out as new, as with the JSON reader.
    if (record_text::TryReadRecordText(text, fromFile)) {
      EXPECT_FALSE(fromFile.PetData().PetState().Initialized());
    }
  }
}

}  // namespace
}  // namespace game::dressuptest
