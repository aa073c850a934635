#pragma once
// A ready confirmation pop-up: confirm, cancel and close buttons, and an answer the caller awaits as a
// boolean. The answer is true only after a confirm click; any other way the pop-up goes away (cancel,
// close, a screen switch closing every pop-up) answers false.

#include <optional>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"

namespace game {

class IConfirmationPopUp {
 public:
  virtual ~IConfirmationPopUp() = default;
  /// The answer; read it right after opening (already false when nothing is pending).
  virtual engine::Task<bool> Confirmation() const = 0;
};

class ConfirmPopUp : public engine::ComponentT<ConfirmPopUp, PopUp>, public IConfirmationPopUp {
 public:
  ConfirmPopUp() = default;
  ConfirmPopUp(const ConfirmPopUp& other)
      : engine::ComponentT<ConfirmPopUp, PopUp>(other),
        IConfirmationPopUp(other),
        closeButton(other.closeButton),
        confirmButton(other.confirmButton),
        cancelButton(other.cancelButton) {}

  engine::Ref<DefaultAnimatedButton> closeButton;
  engine::Ref<DefaultAnimatedButton> confirmButton;
  engine::Ref<DefaultAnimatedButton> cancelButton;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  engine::Task<bool> Confirmation() const override;
  /// Answers (once) and closes.
  void Complete(bool result);
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("closeButton", closeButton);
    v.Reference("confirmButton", confirmButton);
    v.Reference("cancelButton", cancelButton);
  }

 protected:
  void Awake() override;
  void OnEnable() override { tcs.emplace(); }
  void OnDisable() override;

 private:
  std::optional<engine::CompletionSource<bool>> tcs;
};

}  // namespace game
