// The pets and the category animation beside a dressed doll, on the sample content.
#include <gtest/gtest.h>

#include <set>

#include "dressup/animations/CategoryAnimationController.h"
#include "dressup/animations/CategoryAnimationManager.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/doll/DollHolder.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetsController.h"
#include "dressup/pets/PetsManager.h"
#include "tests/dressup/PanelContentFixture.h"

namespace game {
namespace {

/// The catalogue, remembering every template it handed out.
class RecordingAnimations final : public ICategoryAnimationManager {
 public:
  explicit RecordingAnimations(CategoryAnimationManager& inner) : inner_(inner) {}
  std::shared_ptr<engine::Sprite> GetPreviewIcon(int id) override { return inner_.GetPreviewIcon(id); }
  std::vector<PreviewItem> GetPreviewIcons() override { return inner_.GetPreviewIcons(); }
  std::vector<int> GetAvaliableItemIds() override { return inner_.GetAvaliableItemIds(); }
  engine::Task<int> GetRandomLockedAnimation() override { return inner_.GetRandomLockedAnimation(); }
  engine::Task<void> OnCategoryAnimationLoaded(std::string name) override {
    return inner_.OnCategoryAnimationLoaded(name);
  }
  void OnCategoryAnimationsListLoaded(const std::vector<std::string>& names) override {
    inner_.OnCategoryAnimationsListLoaded(names);
  }
  // Awaits the real load and keeps a reference to the template's object before passing it on. A
  // load that yields null is not noted, so the list counts delivered templates only.
  engine::Task<CategoryAnimationSpine*> GetItem(int id, ProgressReport progress) override {
    CategoryAnimationSpine* item = co_await inner_.GetItem(id, std::move(progress));
    if (item != nullptr) handedOut.emplace_back(&item->gameObject());
    co_return item;
  }
  // A Ref tests false once its object is destroyed, so the list can show later which templates are
  // gone.
  std::vector<engine::Ref<engine::GameObject>> handedOut;

 private:
  // Held by reference, so the real catalogue has to outlive this wrapper.
  CategoryAnimationManager& inner_;
};

// Puts one DollHolder in the scene and offers managers whose catalogue is already loaded; a test
// then builds its controllers on the holder, a doll record and a manager.
class DollCompanionsTest : public paneltest::PanelContentFixture {
 protected:
  DollCompanionsTest() { holder = &scene_.CreateGameObject("DollHolder").AddComponent<DollHolder>(); }

  // Builds the manager on an inactive object and activates it only after its names, bundle source
  // and unlock check are set, so that it starts with them in place. Returns once all three pets
  // are in the catalogue, or after 300 frames at most.
  PetsManager& Pets(std::set<int> unlocked) {
    engine::GameObject& object = scene_.CreateGameObject("PetsManager");
    object.SetActive(false);
    PetsManager& manager = object.AddComponent<PetsManager>();
    manager.localPetsNames = {"pet_001", "pet_002", "pet_003"};
    manager.bundleSource = Source();
    // Kept in the fixture because the check below captures this and reads the set whenever it is
    // asked, which can be after the parameter is gone.
    unlockedPets = std::move(unlocked);
    manager.unlockCheck = [this](int id) { return unlockedPets.count(id) != 0; };
    object.SetActive(true);
    driver_.StepUntil([&] { return manager.Catalogue().size() == 3; }, 300);
    return manager;
  }
  // Works as Pets does, with four animations. A positive delayFrames makes the bundle source
  // answer late, so that a test can act while a load is under way.
  CategoryAnimationManager& Animations(std::set<int> unlocked, int delayFrames = 0) {
    engine::GameObject& object = scene_.CreateGameObject("CategoryAnimationManager");
    object.SetActive(false);
    CategoryAnimationManager& manager = object.AddComponent<CategoryAnimationManager>();
    manager.buildInCategoryAnimations = {"catanim_01", "catanim_02", "catanim_03", "catanim_04"};
    manager.bundleSource = Source(delayFrames);
    unlockedAnimations = std::move(unlocked);
    manager.unlockCheck = [this](int id) { return unlockedAnimations.count(id) != 0; };
    object.SetActive(true);
    driver_.StepUntil([&] { return manager.Catalogue().size() == 4; }, 600);
    return manager;
  }
  static bool Shown(const engine::Component* c) { return c != nullptr && c->gameObject().activeSelf(); }

  DollHolder* holder = nullptr;
  std::set<int> unlockedPets, unlockedAnimations;
  DollData doll{"Mia"};
};

TEST_F(DollCompanionsTest, ASavedPetComesBackInItsColoursAndKeepsThemAcrossSwitches) {
  PetsManager& manager = Pets({1, 3});
  const engine::Color red{1, 0, 0, 1};
  PetState saved;
  saved.SetDefaultValues(PetSlotsForState(SkeletonSlotData(ListColorsInHVS())));
  saved.PetSkeletonState().SlotPartColors()[1] = red;
  doll.PetData().SetPetId(3);
  doll.PetData().SetPetState(saved);

  PetsController pets(*holder, doll.PetData(), manager);
  auto preload = pets.PreloadAvailablePets(nullptr);
  Finish(preload);
  ASSERT_FALSE(preload.IsFaulted());
  ASSERT_NE(pets.PetCopy(1), nullptr);
  ASSERT_NE(pets.PetCopy(3), nullptr);
  EXPECT_EQ(pets.PetCopy(2), nullptr) << "not won";
  EXPECT_FALSE(Shown(pets.PetCopy(1)));
  EXPECT_TRUE(Shown(pets.PetCopy(3)));
  EXPECT_EQ(holder->Pet(), pets.PetCopy(3));
  engine::Skeleton* skeleton = pets.PetCopy(3)->SpineSkeleton().Skeleton();
  // Part 1 is drawn on the slot whose name ends in f1, so the stored red has to arrive on the
  // shown copy's skeleton.
  EXPECT_EQ(skeleton->FindSlot("body_f1")->GetColor(), red);

  // Switching overwrites the record with pet 1's id and colours, so the red found after switching
  // back cannot come from the record; it was kept with pet 3.
  pets.SetPet(1);
  EXPECT_EQ(doll.PetData().PetId(), 1);
  EXPECT_FALSE(Shown(pets.PetCopy(3)));
  EXPECT_NE(doll.PetData().PetState().PetSkeletonState().SlotPartColors().at(1), red)
      << "pet 1's own colours";
  pets.SetPet(3);
  EXPECT_EQ(doll.PetData().PetState().PetSkeletonState().SlotPartColors().at(1), red);
  EXPECT_EQ(skeleton->FindSlot("body_f1")->GetColor(), red);

  // Recolouring reaches the record at once.
  const engine::Color blue{0, 0, 1, 1};
  pets.ChangeCurrentPetColors(2, blue);
  EXPECT_EQ(doll.PetData().PetState().PetSkeletonState().SlotPartColors().at(2), blue);
  auto colours = pets.GetCurrentPetColors();
  ASSERT_TRUE(colours.has_value());
  EXPECT_EQ(colours->size(), 2u);
}

TEST_F(DollCompanionsTest, TakingThePetOffClearsTheRecordAndAnUnknownPetChangesNothing) {
  PetsManager& manager = Pets({1});
  doll.PetData().SetPetId(1);
  PetsController pets(*holder, doll.PetData(), manager);
  auto preload = pets.PreloadAvailablePets(nullptr);
  Finish(preload);
  // Pet 42 is not the one worn, so the record keeps pet 1; removing pet 1 sets the id to -1 and
  // resets the stored state.
  pets.RemovePet(42);
  EXPECT_EQ(doll.PetData().PetId(), 1);
  pets.RemovePet(1);
  EXPECT_EQ(doll.PetData().PetId(), -1);
  EXPECT_FALSE(doll.PetData().PetState().Initialized());
  EXPECT_EQ(holder->Pet(), nullptr);
  EXPECT_FALSE(pets.GetCurrentPetColors().has_value());
  pets.ChangeCurrentPetColors(1, {1, 0, 0, 1});
  EXPECT_FALSE(doll.PetData().PetState().Initialized()) << "no pet shown: nothing recoloured";

  // Taken before the close, so it can report the copy's destruction afterwards, once a frame has
  // passed.
  engine::Ref<Pet> copy = pets.PetCopy(1);
  pets.OnMainMenuClick();
  driver_.Step(1);
  EXPECT_FALSE(copy) << "destroyed at the close";
}

TEST_F(DollCompanionsTest, AStoredAnimationIsShownAfterThePreloadEvenWhenLocked) {
  // Only 1 and 2 are unlocked, so 2 comes with the preload while 3 has to be fetched for the
  // record alone; hence the extra wait of up to 60 frames after the preload.
  CategoryAnimationManager& manager = Animations({1, 2});
  for (int stored : {2, 3}) {
    SCOPED_TRACE(stored);
    DollData record("Mia");
    record.SetCatogorySettings(Category::animation, stored);
    CategoryAnimationController animations(*holder, record, manager);
    auto preload = animations.PreloadAvailableItems(nullptr);
    Finish(preload);
    driver_.StepUntil([&] { return animations.ActiveItem() != nullptr; }, 60);
    ASSERT_NE(animations.ActiveItem(), nullptr);
    EXPECT_EQ(animations.ActiveItem()->gameObject().name(),
              "Animation_0" + std::to_string(stored) + "(Clone)");
    EXPECT_TRUE(Shown(animations.ActiveItem()));
    EXPECT_EQ(holder->Animation(), animations.ActiveItem());
    animations.Dispose();
  }
}

TEST_F(DollCompanionsTest, ALaterChoiceWinsOverAnAnimationStillOnItsWay) {
  CategoryAnimationManager& manager = Animations({}, 5);
  RecordingAnimations recording(manager);
  CategoryAnimationController animations(*holder, doll, recording);
  // Both loads are still out when the second choice is made, as the source answers late. Animation
  // 3 still arrives but must stay hidden, and the record holds 4.
  animations.SetItem(3);
  animations.SetItem(4);
  driver_.Step(30);
  ASSERT_NE(animations.ActiveItem(), nullptr);
  EXPECT_EQ(animations.ActiveItem()->gameObject().name(), "Animation_04(Clone)");
  EXPECT_EQ(doll.CatogorySettings().at(Category::animation), 4);
  int shown = 0;
  // The search includes inactive objects and the count adds only those active in the hierarchy, so
  // a hidden 3 is found but not counted.
  for (auto* a : scene_.FindObjectsOfType<CategoryAnimationSpine>(true))
    shown += a->gameObject().activeInHierarchy();
  EXPECT_EQ(shown, 1) << "3 arrived hidden";
}

// A locked animation taken off (its help pop-up closed) before its copy arrived must not show up or be
// saved when the copy comes.
TEST_F(DollCompanionsTest, TakingOffAnAnimationStillOnItsWayClearsTheChoiceAndTheRecord) {
  CategoryAnimationManager& manager = Animations({}, 5);
  CategoryAnimationController animations(*holder, doll, manager);
  animations.SetItem(3);
  // The choice is recorded at once, before its copy exists, so taking it off has to clear the
  // record as well as keep the late copy from being shown.
  EXPECT_EQ(doll.CatogorySettings().at(Category::animation), 3);
  animations.RemoveItem(3);
  EXPECT_EQ(animations.CurrentItemId(), -1);
  EXPECT_EQ(doll.CatogorySettings().count(Category::animation), 0u);
  driver_.Step(30);
  EXPECT_EQ(animations.ActiveItem(), nullptr);
  EXPECT_EQ(holder->Animation(), nullptr);
  for (auto* a : scene_.FindObjectsOfType<CategoryAnimationSpine>(true))
    EXPECT_FALSE(a->gameObject().activeInHierarchy());
  // Another animation that was never placed changes nothing.
  doll.SetCatogorySettings(Category::animation, 2);
  animations.RemoveItem(4);
  EXPECT_EQ(doll.CatogorySettings().at(Category::animation), 2);
}

TEST_F(DollCompanionsTest, EveryTemplateHandedToALoadIsDestroyed) {
  CategoryAnimationManager& manager = Animations({1, 2}, 3);
  RecordingAnimations recording(manager);
  CategoryAnimationController animations(*holder, doll, recording);
  auto preload = animations.PreloadAvailableItems(nullptr);
  Finish(preload);
  // Already placed: the second template is not used.
  auto again = animations.LoadItem(1, false, nullptr);
  Finish(again);
  // Disposed while loading: nor is this one.
  auto late = animations.LoadItem(3, true, nullptr);
  animations.Dispose();
  Finish(late);
  // Two from the preload of 1 and 2, one from the repeated load of 1, one from the load of 3 that
  // finished after Dispose: 2 + 1 + 1 = 4.
  ASSERT_EQ(recording.handedOut.size(), 4u);
  // Checked before another frame runs, so the templates have to be gone when their loads end; the
  // copies get one frame after Dispose.
  for (const auto& t : recording.handedOut) EXPECT_FALSE(t) << "a template outlived its load";
  driver_.Step(1);
  EXPECT_TRUE(scene_.FindObjectsOfType<CategoryAnimationSpine>(true).empty()) << "the copies go at the close";
}

}  // namespace
}  // namespace game
