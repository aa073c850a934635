/*
 * Asks one question and keeps the answer as a flag. The buttons store the answer and then close,
 * and closing clears the on-screen flag that waiters poll.
 */
#include "menu/StartOverPopUp.h"

#include <functional>

#include "engine/async/FrameWait.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"

namespace game {

void StartOverPopUp::Awake() {
  if (ActionButton* accept = acceptButton.Get()) accept->Init([this] { OnAcceptBtnClick(); });
  if (ActionButton* close = closeButton.Get()) close->Init([this] { OnCloseBtnClick(); });
  if (ActionButton* no = noButton.Get()) no->Init([this] { OnCloseBtnClick(); });
}

// The previous answer is not reset here, so IsGoToMainMenu keeps returning it until a button is
// pressed.
void StartOverPopUp::Show() {
  transform().SetLocalPosition({0, 0, 0});
  isOnScreen_ = true;
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* a) { a->PlaySound(SoundName::start_over); });
}

void StartOverPopUp::Close() {
  PopUp::Close();
  transform().SetLocalPosition({kParkedX, 0, 0});
  isOnScreen_ = false;
}

void StartOverPopUp::OnAcceptBtnClick() {
  // Stored before Close clears the on-screen flag, so that a waiter that resumes reads the new
  // answer.
  isGoToMainMenu_ = true;
  Close();
}

void StartOverPopUp::OnCloseBtnClick() {
  isGoToMainMenu_ = false;
  Close();
}

engine::Task<void> StartOverPopUp::IsAlreadyOnScreen() { return WaitOffScreen(engine::Ref<StartOverPopUp>(this)); }

// Static and given a Ref, so that neither the coroutine nor its polled condition holds a raw
// pointer to a pop-up destroyed meanwhile.
engine::Task<void> StartOverPopUp::WaitOffScreen(engine::Ref<StartOverPopUp> self) {
  if (!self || !self->isOnScreen_) co_return;
  // A destroyed pop-up is off the screen too.
  std::function<bool()> offScreen = [self] { return !self || !self->isOnScreen_; };
  co_await engine::WaitUntil(offScreen);
}

}  // namespace game
