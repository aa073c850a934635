/*
 * Keeps a pet's colour slots, its painted skeleton and its saved colours in step, and runs the
 * idle and touch animations. Init has to run before any recolouring: it parses the skeleton into
 * slot records, settles whether saved or default colours win, and paints. Later colour changes go
 * through the same records to the skeleton and the state. Taps and ClearAnimation share one
 * cancellation source, which decides whether a touch reaction may still return to idle.
 */
#include "dressup/pets/Pet.h"

#include <map>

#include "content/parsers/SkeletonAnimToSlotsListsParser.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/SpineExtensions.h"

namespace game {

// The colours are borrowed pointers into `data`, so this view must not outlive the parsed slots or
// a recolouring of them.
PetSlotsForState::PetSlotsForState(const SkeletonSlotData& data) : ID(data.ID()) {
  for (const auto& slot : data.SlotsList) SlotsList.push_back({slot->NumberColor, slot->Color.get()});
}

void Pet::Init(const ::game::PetState& state, std::vector<engine::Color> colors) {
  petState = state;
  colorSettings = std::move(colors);
  InitItems();
  InitState();
}

void Pet::InitItems() {
  engine::Skeleton* skeleton = SpineSkeleton().Skeleton();
  if (skeleton == nullptr) throw std::logic_error("Pet: " + gameObject().name() + " has no skeleton");
  skeletonSlotData = std::make_shared<SkeletonSlotData>(
      SkeletonAnimToSlotsListsParser::ParseForPet(*skeleton, colorSettings));
}

void Pet::InitState() {
  if (petState.Initialized()) {
    // Saved colours overlay the parsed defaults part by part; a part the state does not list keeps
    // its default, and a saved part with no slot changes nothing.
    for (const auto& [part, color] : petState.PetSkeletonState().SlotPartColors()) {
      auto record = std::make_shared<ColorInHVS>(color);
      for (auto& slot : skeletonSlotData->SlotsList) {
        if (slot->NumberColor == part) slot->Color = record;
      }
    }
  } else {
    petState.SetDefaultValues(PetSlotsForState(*skeletonSlotData));
  }
  UpdateSlotColor(*skeletonSlotData);
}

void Pet::UpdateSlotColor(const SkeletonSlotData& data) {
  for (const auto& slot : data.SlotsList) {
    if (slot->Color && slot->Slot != nullptr) slot->Slot->SetColor(slot->Color->GetColorInRGB());
  }
}

void Pet::ChangeActiveItemColor(int colorIndex, const engine::Color& color) {
  if (!skeletonSlotData) return;
  auto record = std::make_shared<ColorInHVS>(color);
  for (auto& slot : skeletonSlotData->SlotsList) {
    // All slots of the part share the new record; the old one is replaced, not edited.
    if (slot->NumberColor == colorIndex) slot->Color = record;
  }
  UpdateSlotColor(*skeletonSlotData);
  petState.PetSkeletonState().SlotPartColors()[colorIndex] = record->GetColorInRGB();
}

std::vector<ColorInHVS> Pet::GetActiveItemColors() const {
  std::map<int, ColorInHVS> byPart;
  if (skeletonSlotData) {
    for (const auto& slot : skeletonSlotData->SlotsList) {
      // The first slot of a part wins: slots of parts 3, 1, 3 give two colours, part 1's at index
      // 0 and part 3's at index 1, so an index is not always the part number minus one.
      if (slot->Color) byPart.try_emplace(slot->NumberColor, *slot->Color);
    }
  }
  std::vector<ColorInHVS> colors;
  for (const auto& [part, color] : byPart) colors.push_back(color);
  return colors;
}

void Pet::OnEnable() {
  // Hiding and showing the pet again does not restart idle from here.
  if (defaultAnimationSet_) return;
  defaultAnimationSet_ = true;
  SetDefaultAnimation();
}

void Pet::SetDefaultAnimation() {
  if (engine::AnimationState* state = SpineAnimationState().AnimationState())
    state->SetAnimation(0, IdleAnim, true);
}

void Pet::ClearAnimation() {
  // A waiting reaction holds its own reference to the source, so it still sees the cancellation
  // after the reset.
  if (touchSource_) touchSource_->Cancel();
  touchSource_.reset();
}

void Pet::OnClick() {
  if (!isHaveTouchAnimation) return;
  TouchReaction(this).Forget();
}

engine::Task<void> Pet::TouchReaction(engine::Ref<Pet> self) {
  if (self->touchSource_) self->touchSource_->Cancel();
  auto source = std::make_shared<engine::CancellationTokenSource>();
  self->touchSource_ = source;
  engine::AnimationState* state = self->SpineAnimationState().AnimationState();
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) {
    float length = 0;
    audio->PlayContestItemTouch(length);
  });
  co_await SpineExtensions::PlayAnimationAwait(state, Touch, false, 0, source->Token());
  // The pet may be gone after the wait, and a newer tap cancels this source; going on to idle then
  // would cut off the newer touch animation on track 0.
  if (!self || source->IsCancellationRequested()) co_return;
  self->SetDefaultAnimation();
}

std::shared_ptr<const engine::SkeletonData> Pet::GetSkeletonData() {
  if (engine::SkeletonAnimation* world = SpineSkeleton().World()) return world->skeletonData;
  if (engine::SkeletonGraphic* ui = SpineSkeleton().Ui()) return ui->skeletonData;
  return nullptr;
}

void Pet::ApplySkeletonData(const engine::SkeletonParts& data) {
  if (engine::SkeletonAnimation* world = SpineSkeleton().World()) {
    world->SetSkeletonData(data.first, data.second);
    world->Initialize(true);
  } else if (engine::SkeletonGraphic* ui = SpineSkeleton().Ui()) {
    ui->SetSkeletonData(data.first, data.second);
    ui->Initialize(true);
  }
}

}  // namespace game
