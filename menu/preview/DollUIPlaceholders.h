#pragma once
// The three layers of a doll preview: the doll herself (dressed as saved, in her photo pose), her pet
// and her category animation, each a UI skeleton built from the saved record.

#include <memory>

#include "engine/async/CancellationTokenSource.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "menu/preview/SpineHolderPlaceholder.h"

namespace game {

class DollDressUp;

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

/// The pet layer. Pets on previews come with the pet catalogue's preview skeletons: until then a doll
/// with a pet shows her picture.
class PetUIPlaceholder : public engine::ComponentT<PetUIPlaceholder, SpineHolderPlaceholder> {
 public:
  engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) override;
  void Show() override {}
  void Release() override {}
};

/// The category-animation layer; as the pet layer until the animations' preview skeletons come.
class CategoryUIPlaceholder : public engine::ComponentT<CategoryUIPlaceholder, SpineHolderPlaceholder> {
 public:
  engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) override;
  void Show() override {}
  void Release() override {}
};

}  // namespace game
