#pragma once
// A pet beside the doll: its animated skeleton with colour parts (slots named "..._f<part>"). The pet
// object writes its colours into its own PetState; the dress-up screen copies the shown pet's state into
// the doll's record.

#include <memory>
#include <vector>

#include "app/state/PetData.h"
#include "content/parsers/SkeletonSlotData.h"
#include "engine/assets/SkeletonAsset.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "foundation/helpers/SpineBehaviour.h"

namespace game {

class Pet : public engine::ComponentT<Pet, SpineBehaviour> {
 public:
  static constexpr const char* IdleAnim = "idle1";
  static constexpr const char* Touch = "touch";

  Pet() = default;
  /// A copy carries the designer's flag only; its colours come with Init.
  Pet(const Pet& other) : ComponentT(other), isHaveTouchAnimation(other.isHaveTouchAnimation) {}

  /// A tap plays the touch animation.
  bool isHaveTouchAnimation = false;

  /// Takes the state to write into and the default colour per part, parses the colour slots and paints
  /// them: a saved state's colours, else the defaults (which then become the state). Throws the parser's
  /// "Colors count wrong" when a slot names a part beyond the colours.
  void Init(const ::game::PetState& state, std::vector<engine::Color> colors);
  /// Recolours part `colorIndex` (from 1) and writes it into the state.
  void ChangeActiveItemColor(int colorIndex, const engine::Color& color);
  /// One colour per part, ascending part number: the first slot's of each part.
  std::vector<ColorInHVS> GetActiveItemColors() const;
  const ::game::PetState& PetState() const { return petState; }

  void SetDefaultAnimation();
  /// The tap reaction: "touch" once with a touch sound, then "idle1" again.
  void OnClick();
  std::shared_ptr<const engine::SkeletonData> GetSkeletonData();
  void ApplySkeletonData(const engine::SkeletonParts& data);
  /// Stops waiting on a touch reaction; the tracks are left alone.
  void ClearAnimation();

  void Reflect(engine::FieldVisitor& v) override { v.Field("isHaveTouchAnimation", isHaveTouchAnimation); }

 protected:
  void OnEnable() override;

 private:
  void InitItems();
  void InitState();
  void UpdateSlotColor(const SkeletonSlotData& data);
  static engine::Task<void> TouchReaction(engine::Ref<Pet> self);

  std::shared_ptr<SkeletonSlotData> skeletonSlotData;
  ::game::PetState petState;
  std::vector<engine::Color> colorSettings;
  std::shared_ptr<engine::CancellationTokenSource> touchSource_;
  bool defaultAnimationSet_ = false;
};

/// The pet's record of its parsed colour slots, in the shape the saved state is built from.
struct PetSlotsForState {
  struct Slot {
    int NumberColor = 0;
    const ColorInHVS* Color = nullptr;
  };
  int ID = 0;
  std::vector<Slot> SlotsList;
  explicit PetSlotsForState(const SkeletonSlotData& data);
};

}  // namespace game
