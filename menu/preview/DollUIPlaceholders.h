#pragma once
// The three layers of a doll preview: the doll herself (dressed as saved, in her photo pose), her pet
// and her category animation, each a UI skeleton built from the saved record.

#include <memory>

#include "engine/async/CancellationTokenSource.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "menu/preview/SpineHolderPlaceholder.h"

namespace game {

class DollDressUp;
class Pet;

/// The doll: her dress-up settings from her bundle, then her saved state on a UI skeleton.
class DollUIPlaceholder : public engine::ComponentT<DollUIPlaceholder, SpineHolderPlaceholder> {
 public:
  DollUIPlaceholder() = default;
  DollUIPlaceholder(const DollUIPlaceholder& other)
      : ComponentT(other), dollDressUp(other.dollDressUp), skeletonGraphic(other.skeletonGraphic) {}

  engine::Ref<DollDressUp> dollDressUp;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

  engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) override;
  void Show() override;
  void Release() override;
  bool IsInitialized() const { return isInitialized; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("dollDressUp", dollDressUp);
    v.Reference("skeletonGraphic", skeletonGraphic);
  }

 private:
  static engine::Task<SpineHolderInitStatus> Build(engine::Ref<DollUIPlaceholder> self,
                                                   std::shared_ptr<DollData> record,
                                                   std::shared_ptr<engine::CancellationTokenSource> source);
  bool isInitialized = false;
  std::shared_ptr<engine::CancellationTokenSource> dollLoaderToken;
  // The doll dresses from the state of this copy of the record, kept while she shows it.
  std::shared_ptr<DollData> record_;
};

/// The pet layer: the pet's skeleton from the pet catalogue on a UI skeleton, coloured as saved.
class PetUIPlaceholder : public engine::ComponentT<PetUIPlaceholder, SpineHolderPlaceholder> {
 public:
  PetUIPlaceholder() = default;
  PetUIPlaceholder(const PetUIPlaceholder& other)
      : ComponentT(other), pet(other.pet), skeletonGraphic(other.skeletonGraphic) {}

  engine::Ref<Pet> pet;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

  engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) override;
  void Show() override;
  void Release() override;
  bool IsInitialized() const { return isInitialized; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("pet", pet);
    v.Reference("skeletonGraphic", skeletonGraphic);
  }

 private:
  static engine::Task<SpineHolderInitStatus> Build(engine::Ref<PetUIPlaceholder> self, int petId,
                                                   PetState state,
                                                   std::shared_ptr<engine::CancellationTokenSource> source);
  bool isInitialized = false;
  std::shared_ptr<engine::CancellationTokenSource> petLoaderToken;
};

/// The category-animation layer: the chosen animation's skeleton from the animation catalogue, put on a
/// UI skeleton of its own under `spineObject`.
class CategoryUIPlaceholder : public engine::ComponentT<CategoryUIPlaceholder, SpineHolderPlaceholder> {
 public:
  CategoryUIPlaceholder() = default;
  CategoryUIPlaceholder(const CategoryUIPlaceholder& other)
      : ComponentT(other), spineObject(other.spineObject) {}

  /// The object that receives the UI skeleton of each build.
  engine::Ref<engine::GameObject> spineObject;

  engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) override;
  void Show() override;
  void Release() override;
  /// Builds the UI skeleton of animation `itemId`; it stays disabled until Show.
  engine::Task<SpineHolderInitStatus> SpawnItem(int itemId, engine::CancellationToken token);
  engine::SkeletonGraphic* SkeletonGraphic() const { return skeletonGraphic.Get(); }

  void Reflect(engine::FieldVisitor& v) override { v.Reference("spineObject", spineObject); }

 private:
  static engine::Task<SpineHolderInitStatus> Spawn(engine::Ref<CategoryUIPlaceholder> self, int itemId,
                                                   engine::CancellationToken token);
  std::shared_ptr<engine::CancellationTokenSource> loaderToken;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
};

}  // namespace game
