/*
 * Paints a pop-up pet's skeleton from its colour list and answers taps with a touch animation and
 * sound before returning to idle. The colours go straight onto the slots, with no saved state
 * behind them.
 */
#include "dressup/pets/PetInUI.h"

#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/SpineExtensions.h"

namespace game {

void PetInUI::Reflect(engine::FieldVisitor& v) {
  v.NestedList("colors", colors, [](engine::FieldVisitor& f, engine::Color& c) { f.Field("color", c); });
  v.Field("isHaveTouchAnimation", isHaveTouchAnimation);
}

void PetInUI::GetDataFromSpine() {
  engine::Skeleton* skeleton = SpineSkeleton().Skeleton();
  if (skeleton == nullptr) return;
  for (engine::Slot& slot : skeleton->Slots()) {
    const std::string& name = slot.Name();
    // Only the last two characters count: "body_f2" is part 2 and takes colors[1], while
    // "body_f12" is skipped because '1' stands before the last digit.
    if (name.size() < 2 || name[name.size() - 2] != 'f') continue;
    const char digit = name.back();
    if (digit < '1' || digit > '9') continue;
    const size_t part = static_cast<size_t>(digit - '0');
    // Content with fewer colours than parts keeps the skeleton's own colour there.
    if (part <= colors.size()) slot.SetColor(colors[part - 1]);
  }
}

void PetInUI::OnClick() {
  if (!isHaveTouchAnimation) return;
  TouchReaction(this).Forget();
}

engine::Task<void> PetInUI::TouchReaction(engine::Ref<PetInUI> self) {
  engine::AnimationState* state = self->SpineAnimationState().AnimationState();
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) {
    float length = 0;
    audio->PlayContestItemTouch(length);
  });
  co_await SpineExtensions::PlayAnimationAwait(state, Touch, false, 0);
  // The pet can be destroyed while the animation plays, so the reference is tested before the
  // animation state is fetched afresh.
  if (!self) co_return;
  if (engine::AnimationState* now = self->SpineAnimationState().AnimationState())
    now->SetAnimation(0, IdleAnim, true);
}

}  // namespace game
