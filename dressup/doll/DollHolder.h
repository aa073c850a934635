#pragma once
// The scene anchor of a dressed doll on the dress-up and photo screens and in the copy-look example: it
// makes the doll, her pet and her category animation from their templates and remembers them until
// Reset. Whoever asked for them destroys them.

#include "dressup/doll/DollDressUp.h"
#include "engine/core/Scene.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class DollHolder : public engine::ComponentT<DollHolder, EntityBehaviour> {
 public:
  DollHolder() = default;
  DollHolder(const DollHolder& other)
      : ComponentT(other), petTransform(other.petTransform), animationTransform(other.animationTransform) {}

  /// Where the pet and the category animation are placed.
  engine::Ref<engine::GameObject> petTransform;
  engine::Ref<engine::GameObject> animationTransform;

  DollDressUp* Doll() const { return doll.Get(); }
  engine::Component* Pet() const { return pet.Get(); }
  engine::Component* Animation() const { return animationSpine.Get(); }

  /// A new doll from the template under the holder's own object; kept as the holder's doll.
  DollDressUp& SetDoll(const DollDressUp& dollTemplate);
  /// A new pet from the template under the pet anchor; not kept (SetPet keeps it).
  template <class TPet>
  TPet& AddPet(const TPet& petTemplate) {
    return Spawn(petTemplate, petTransform.Get());
  }
  void SetPet(engine::Component* newPet) { pet = newPet; }
  /// A new category animation under the animation anchor; not kept (SetAnimation keeps it).
  template <class TAnimation>
  TAnimation& AddAnimation(const TAnimation& animationTemplate) {
    return Spawn(animationTemplate, animationTransform.Get());
  }
  void SetAnimation(engine::Component* animation) { animationSpine = animation; }
  /// Forgets the three; destroys nothing.
  void Reset();

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("petTransform", petTransform);
    v.Reference("animationTransform", animationTransform);
  }

 private:
  template <class T>
  T& Spawn(const T& original, engine::GameObject* anchor) {
    engine::Transform* parent = anchor != nullptr ? &anchor->transform() : &transform();
    return gameObject().scene().Instantiate(original, parent);
  }

  engine::Ref<DollDressUp> doll;
  engine::Ref<engine::Component> pet;
  engine::Ref<engine::Component> animationSpine;
};

}  // namespace game
