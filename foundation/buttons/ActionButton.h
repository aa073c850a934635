#pragma once
// World buttons of the pop-ups: one that runs the action it was given, and one that closes the
// closable it was given. Both bounce and sound like every tappable sprite before their click runs.

#include <functional>
#include <stdexcept>

#include "foundation/buttons/CustomButton.h"
#include "foundation/popups/IClosable.h"

namespace game {

class ActionButton : public engine::ComponentT<ActionButton, CustomButton> {
 public:
  void Init(std::function<void()> action) { _action = std::move(action); }

 protected:
  void OnClick() override {
    if (_action) _action();
  }

 private:
  std::function<void()> _action;
};

/// Raised by a close button clicked before it was given something to close.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ButtonClose : public engine::ComponentT<ButtonClose, CustomButton> {
 public:
  /// Borrowed: the closable must outlive the button or be replaced first.
  void Init(IClosable* closableElement) { _closableElement = closableElement; }

 protected:
  void OnClick() override {
    if (_closableElement == nullptr) throw NotImplementedError("ButtonClose not implement!");
    _closableElement->Close();
  }

 private:
  IClosable* _closableElement = nullptr;
};

}  // namespace game
