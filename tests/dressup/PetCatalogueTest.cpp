/*
 * Runs the pet catalogue on bundles generated in memory. A test builds a manager through
 * MakeManager, starts a load, steps the frame driver until the returned task completes, then
 * inspects the lists, the colours or a pet instantiated from the loaded template. The manager
 * reaches back into the fixture through two callbacks, the bundle source and the unlock check, so
 * bundles_ and unlocked_ can be changed while it lives. Load errors stay inside the task, which is
 * why tests look at IsFaulted after Finish instead of wrapping the call.
 */
#include <gtest/gtest.h>

#include <set>

#include "dressup/pets/Pet.h"
#include "dressup/pets/PetInUI.h"
#include "dressup/pets/PetsManager.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/dressup/PanelContentFixture.h"

namespace game {
namespace {

class PetCatalogueTest : public paneltest::PanelContentFixture {
 protected:
  /// A catalogue shipping `local` whose won pets are `unlocked`.
  PetsManager& MakeManager(std::vector<std::string> local = {}, std::set<int> unlocked = {1},
                           int delayFrames = 0) {
    engine::GameObject& object = scene_.CreateGameObject("PetsManager");
    // The object stays inactive until the names and both callbacks are set. Added to an active
    // object, the manager could start with an empty name list and no bundle source.
    object.SetActive(false);
    PetsManager& manager = object.AddComponent<PetsManager>();
    manager.localPetsNames = std::move(local);
    manager.bundleSource = Source(delayFrames);
    unlocked_ = std::move(unlocked);
    // The set is read at each call, so reassigning unlocked_ later changes the answers of a
    // manager that already exists.
    manager.unlockCheck = [this](int id) { return unlocked_.count(id) != 0; };
    object.SetActive(true);
    return manager;
  }
  std::vector<int> Ids(const std::vector<PreviewItem>& items) {
    std::vector<int> ids;
    for (const auto& item : items) ids.push_back(item.ID());
    return ids;
  }
  std::set<int> unlocked_;
};

TEST(PetNames, PadToThreeDigitsAndReadBack) {
  // Naming needs no scene, bundles or callbacks, so a bare manager will do here.
  PetsManager manager;
  // Three digits are a minimum width, not a limit: 42 is padded to pet_042, while 1234 keeps its
  // four digits and still reads back.
  const std::vector<std::pair<int, std::string>> cases = {
      {7, "pet_007"}, {1, "pet_001"}, {42, "pet_042"}, {1234, "pet_1234"}};
  for (const auto& [id, name] : cases) {
    EXPECT_EQ(manager.GetPetName(id), name);
    EXPECT_EQ(PetsManager::GetPetId(name), id);
  }
  // The prefix may itself contain an underscore; only the last part is read as the number.
  EXPECT_EQ(PetsManager::GetPetId("big_cat_12"), 12);
  // Refused are a missing number, letters on either side of the digits and a missing underscore.
  // pet_1x matters most: a plain std::stoi would accept it as 1.
  for (const char* bad : {"pet_", "pet_x1", "pet_1x", "pet"})
    EXPECT_THROW(PetsManager::GetPetId(bad), std::invalid_argument) << bad;
}

TEST_F(PetCatalogueTest, ShippedPetsAreCataloguedInIdOrderWithPicturesAndColours) {
  // The names are given as 3, 1, 2, so the ascending result below cannot simply be the order of
  // the list.
  PetsManager& manager = MakeManager({"pet_003", "pet_001", "pet_002"}, {1, 3});
  // Activation starts these loads and hands back no task, so the test watches the catalogue's size
  // instead.
  driver_.StepUntil([&] { return manager.Catalogue().size() == 3; }, 300);
  EXPECT_EQ(Ids(manager.GetPetsPreviews()), (std::vector<int>{1, 2, 3}));
  // Pet 2 has a preview but is not unlocked, so it is missing from the available pets only.
  EXPECT_EQ(manager.GetAvailablePets(), (std::vector<int>{1, 3}));
  EXPECT_EQ(manager.GetColorablItems(), (std::vector<int>{1, 2, 3}));
  for (const PreviewItem& preview : manager.GetPetsPreviews()) {
    EXPECT_EQ(preview.Category, Category::pet);
    EXPECT_TRUE(preview.IsRemovable);
    EXPECT_NE(preview.Sprite, nullptr);
  }
  EXPECT_EQ(manager.GetPetColors(2).size(), 2u);
  EXPECT_TRUE(manager.GetPetColors(4).empty()) << "not catalogued";
}

TEST_F(PetCatalogueTest, APetWithoutColoursIsNotColourable) {
  contentgen::BundleContent plain("pet_009");
  plain.AddSprite("pet_009_preview.png", engine::Texture::Create(4, 4));
  // The key must equal the name passed to OnPetLoad, since the source looks bundles up by it. This
  // bundle holds a preview picture and no colours.
  bundles_["pet_009"] = plain.Bytes();
  PetsManager& manager = MakeManager();
  auto load = manager.OnPetLoad("pet_009");
  Finish(load);
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_EQ(Ids(manager.GetPetsPreviews()), (std::vector<int>{9}));
  EXPECT_TRUE(manager.GetColorablItems().empty());
  EXPECT_TRUE(manager.GetPetColors(9).empty());
}

TEST_F(PetCatalogueTest, APetCataloguedTwiceIsRefusedAndTheFirstStays) {
  PetsManager& manager = MakeManager();
  auto first = manager.OnPetLoad("pet_002");
  Finish(first);
  auto second = manager.OnPetLoad("pet_002");
  Finish(second);
  // The refusal is stored in the task and only thrown by GetResult, so the fault is asserted
  // first; otherwise the try block could pass without checking the message.
  ASSERT_TRUE(second.IsFaulted());
  try {
    second.GetResult();
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "PetsController, OnPetLoad, pet_002");
  }
  EXPECT_EQ(manager.Catalogue().size(), 1u);
}

TEST_F(PetCatalogueTest, ARandomLockedPetWaitsForTheListAndIsDrawnOnlyAmongCataloguedPets) {
  PetsManager& manager = MakeManager({"pet_001", "pet_002", "pet_003"}, {1});
  driver_.StepUntil([&] { return manager.Catalogue().size() == 3; }, 300);
  // All three shipped pets are already catalogued, so the only thing this request can still be
  // waiting for is the server's list.
  auto early = manager.GetRandomLockedPet();
  driver_.Step(10);
  EXPECT_FALSE(early.IsCompleted()) << "the server's list is not told yet";
  // Pets 4 and 5 are offered but never arrive: they cannot be shown, so they are never drawn.
  manager.OnPetsListLoaded({"pet_004", "pet_005"});
  Finish(early);
  std::set<int> drawn = {early.GetResult()};
  // Pet 1 is unlocked, which leaves 2 and 3. With even odds, 61 draws would miss one of them about
  // once in 2^60 runs.
  for (int i = 0; i < 60; ++i) {
    auto draw = manager.GetRandomLockedPet();
    Finish(draw);
    drawn.insert(draw.GetResult());
  }
  EXPECT_EQ(drawn, (std::set<int>{2, 3}));

  // With every catalogued pet unlocked no candidate is left, and the answer is -1 rather than a
  // fault, although the offered pets 4 and 5 are still locked.
  unlocked_ = {1, 2, 3};
  auto none = manager.GetRandomLockedPet();
  Finish(none);
  EXPECT_EQ(none.GetResult(), -1);
}

TEST_F(PetCatalogueTest, APetPictureThatCannotBeHadFailsInsteadOfWaitingForEver) {
  PetsManager& manager = MakeManager();
  manager.OnPetsListLoaded({"pet_007"});
  auto picture = manager.GetPetUI(7);
  driver_.Step(5);
  EXPECT_FALSE(picture.IsCompleted()) << "pet 7 is on its way";
  // Its download ends without a bundle: the request fails at once.
  auto load = manager.OnPetLoad("pet_007");
  Finish(load);
  EXPECT_TRUE(load.IsFaulted()) << "a pet without its bundle is not catalogued";
  EXPECT_TRUE(manager.Catalogue().empty());
  // Ten frames instead of the usual 600: the waiting request has to fail soon after the load does.
  Finish(picture, 10);
  EXPECT_TRUE(picture.IsFaulted());

  auto never = manager.GetPetUI(8);
  Finish(never, 10);
  EXPECT_TRUE(never.IsFaulted()) << "a pet nobody offers";
}

TEST_F(PetCatalogueTest, APetPictureOnItsWayIsWaitedForAndPainted) {
  // Each bundle takes three frames to open, so two frames after the request the picture cannot be
  // there yet.
  PetsManager& manager = MakeManager({}, {1}, 3);
  manager.OnPetsListLoaded({"pet_002"});
  auto picture = manager.GetPetUI(2);
  driver_.Step(2);
  EXPECT_FALSE(picture.IsCompleted());
  auto load = manager.OnPetLoad("pet_002");
  Finish(load);
  Finish(picture);
  ASSERT_FALSE(picture.IsFaulted());
  PetInUI* ui = picture.GetResult();
  ASSERT_NE(ui, nullptr);
  PetInUI& copy = scene_.Instantiate(*ui);
  const auto colours = manager.GetPetColors(2);
  ASSERT_EQ(copy.colors, colours);
  engine::Skeleton* skeleton = copy.SpineSkeleton().Skeleton();
  ASSERT_NE(skeleton, nullptr);
  // The number after _f in a slot name counts colour parts from 1, while the list counts from 0:
  // belly_f2 takes colours[1] and body_f1 takes colours[0].
  EXPECT_EQ(skeleton->FindSlot("belly_f2")->GetColor(), colours[1]);
  EXPECT_EQ(skeleton->FindSlot("body_f1")->GetColor(), colours[0]);
}

TEST_F(PetCatalogueTest, APetTakesItsDefaultColoursOrItsSavedOnesAndRecordsRecolouring) {
  PetsManager& manager = MakeManager();
  auto load = manager.GetPet(3, nullptr);
  Finish(load);
  ASSERT_FALSE(load.IsFaulted());
  Pet& pet = scene_.Instantiate(*load.GetResult());
  auto skeletonLoad = manager.GetPetSkeletonData(3);
  Finish(skeletonLoad);
  EXPECT_NE(skeletonLoad.GetResult().first, nullptr);
  EXPECT_NE(skeletonLoad.GetResult().second, nullptr);

  // Not catalogued (no OnPetLoad): the colours come from the caller, here the bundle's own.
  std::vector<engine::Color> colours = {{0.9f, 0.5f, 0.1f, 1}, {1, 1, 1, 1}};
  // An empty state makes Init take the given colours and record them, one entry for each of the
  // two parts.
  pet.Init(PetState(), colours);
  ASSERT_TRUE(pet.PetState().Initialized());
  EXPECT_EQ(pet.PetState().PetSkeletonState().SlotPartColors().size(), 2u);
  engine::Skeleton* skeleton = pet.SpineSkeleton().Skeleton();
  const engine::Color muzzle = skeleton->FindSlot("muzzle_f2")->GetColor();
  EXPECT_NEAR(muzzle.r, 1, 1e-5);
  ASSERT_EQ(pet.GetActiveItemColors().size(), 2u);

  const engine::Color red{1, 0, 0, 1};
  // Part 2 covers every slot ending in _f2, so muzzle and belly change together. The state is
  // keyed by the part number, hence at(2), while the active colours are a list from 0, hence index
  // 1. Pure red has hue 0.
  pet.ChangeActiveItemColor(2, red);
  EXPECT_EQ(skeleton->FindSlot("muzzle_f2")->GetColor(), red);
  EXPECT_EQ(skeleton->FindSlot("belly_f2")->GetColor(), red);
  EXPECT_EQ(pet.PetState().PetSkeletonState().SlotPartColors().at(2), red);
  EXPECT_NEAR(pet.GetActiveItemColors()[1].H, 0, 1e-6);

  // A second pet object from the saved state wears the saved colours, not the defaults.
  auto again = manager.GetPet(3, nullptr);
  Finish(again);
  Pet& restored = scene_.Instantiate(*again.GetResult());
  // The defaults passed here still have white for part 2, so a red belly can only come from the
  // saved state. Part 1 was never recoloured and must match the first pet.
  restored.Init(pet.PetState(), colours);
  EXPECT_EQ(restored.SpineSkeleton().Skeleton()->FindSlot("belly_f2")->GetColor(), red);
  EXPECT_EQ(restored.SpineSkeleton().Skeleton()->FindSlot("body_f1")->GetColor().r,
            pet.SpineSkeleton().Skeleton()->FindSlot("body_f1")->GetColor().r);
}

TEST_F(PetCatalogueTest, APetWhoseSlotsNameMorePartsThanItsColoursFails) {
  PetsManager& manager = MakeManager();
  auto load = manager.GetPet(1, nullptr);
  Finish(load);
  Pet& pet = scene_.Instantiate(*load.GetResult());
  // One colour serves part 1 only; a slot of part 2 finds none and Init throws directly, not
  // through a task.
  EXPECT_THROW(pet.Init(PetState(), {{1, 0, 0, 1}}), std::out_of_range);
}

TEST_F(PetCatalogueTest, APetTemplateThatCannotBeHadFails) {
  PetsManager& manager = MakeManager();
  auto load = manager.GetPet(77, nullptr);
  Finish(load);
  EXPECT_TRUE(load.IsFaulted());
}

}  // namespace
}  // namespace game
