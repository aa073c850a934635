#pragma once
// Bases for test doubles of the pet and category-animation catalogues that only care about what the
// start-up downloads tell them: the dress-up side answers "nothing catalogued".

#include <stdexcept>

#include "content/services/ContentServices.h"

namespace game {

class PetsManagerDouble : public IPetsManager {
 public:
  engine::Task<int> GetRandomLockedPet() override { co_return -1; }
  std::vector<int> GetAvailablePets() override { return {}; }
  std::vector<int> GetColorablItems() override { return {}; }
  std::vector<PreviewItem> GetPetsPreviews() override { return {}; }
  engine::Task<Pet*> GetPet(int, ProgressReport) override { throw std::runtime_error("no pets in this test"); }
  engine::Task<PetInUI*> GetPetUI(int) override { throw std::runtime_error("no pets in this test"); }
  std::vector<engine::Color> GetPetColors(int) override { return {}; }
  engine::Task<engine::SkeletonParts> GetPetSkeletonData(int) override {
    throw std::runtime_error("no pets in this test");
  }
};

class CategoryAnimationManagerDouble : public ICategoryAnimationManager {
 public:
  std::shared_ptr<engine::Sprite> GetPreviewIcon(int) override { return nullptr; }
  std::vector<PreviewItem> GetPreviewIcons() override { return {}; }
  std::vector<int> GetAvaliableItemIds() override { return {}; }
  engine::Task<int> GetRandomLockedAnimation() override { co_return -1; }
  engine::Task<CategoryAnimationSpine*> GetItem(int, ProgressReport) override { co_return nullptr; }
};

}  // namespace game
