/*
 * Draws one item of the strip and passes its taps on. Init gives the frame its item, and the lock,
 * new and active states are then set from outside. A tap changes nothing here: it sends the item's
 * id over the bus, and the receiver decides whether to call ToActiveState or ToDefaultState.
 */
#include "dressup/panel/PreviewFrame.h"

#include "foundation/bus/EventBus.h"
#include "foundation/bus/IPreviewItemController.h"

namespace game {

// The item, lock type and flags are not copied, so a frame cloned from a template starts empty,
// inactive and unbound until Awake and Init have run.
PreviewFrame::PreviewFrame(const PreviewFrame& other)
    : ComponentT(other), frame(other.frame), paletteButton(other.paletteButton), previewBehaviour(other.previewBehaviour),
      button(other.button), defaultSprite(other.defaultSprite), activeSprite(other.activeSprite),
      defaultLock(other.defaultLock), newStatus(other.newStatus) {}

void PreviewFrame::Reflect(engine::FieldVisitor& v) {
  v.Reference("frame", frame);
  v.Reference("paletteButton", paletteButton);
  v.Reference("previewBehaviour", previewBehaviour);
  v.Reference("button", button);
  v.AssetField("defaultSprite", defaultSprite);
  v.AssetField("activeSprite", activeSprite);
  v.Reference("defaultLock", defaultLock);
  v.Reference("newStatus", newStatus);
}

void PreviewFrame::Awake() {
  if (bound_) return;
  bound_ = true;
  if (engine::Button* b = button.Get()) {
    engine::Ref<PreviewFrame> self(this);
    b->onClick.AddListener([self] {
      if (self) self->OnTap();
    });
  }
}

void PreviewFrame::OnTap() {
  // A frame that has not been through Init has no id to send.
  if (!item_) return;
  const int id = item_->ID();
  // The bus logs what a listener throws; the frame stays as it is.
  EventBus::RaiseEvent<IPreviewItemController>([id](IPreviewItemController* panel) { panel->OnClickPreviewFrame(id); });
}

void PreviewFrame::Init(const PreviewItem& item, bool isColorable) {
  // The frame keeps its own copy, so the caller's list may go away after the call.
  item_ = std::make_shared<game::PreviewItem>(item);
  if (engine::Image* picture = previewBehaviour.Get()) {
    picture->sprite = item.Sprite;
    picture->SetEnabled(true);
  }
  if (game::PaletteButton* palette = paletteButton.Get()) palette->gameObject().SetActive(isColorable);
}

void PreviewFrame::ToActiveState() {
  // There is no check for an already active frame, so calling this again restarts the palette
  // button's pulse.
  ActivatePaletteButton();
  if (engine::Image* border = frame.Get()) border->sprite = activeSprite;
  _isActiveNow = true;
}

void PreviewFrame::ToDefaultState() {
  // A frame that is not active is left alone, palette button included, so this can be called on a
  // whole strip.
  if (!_isActiveNow) return;
  _isActiveNow = false;
  if (engine::Image* border = frame.Get()) border->sprite = defaultSprite;
  DeactivatePaletteButton();
}

void PreviewFrame::ActivatePaletteButton() {
  if (game::PaletteButton* palette = paletteButton.Get()) palette->ToActiveState();
}

void PreviewFrame::DeactivatePaletteButton() {
  if (game::PaletteButton* palette = paletteButton.Get()) palette->ToDefaultState();
}

void PreviewFrame::SetLockType(game::LockType lockType) {
  // Stored even when there is no lock picture, since the tap handling reads it back through
  // LockType().
  lockType_ = lockType;
  // Contest and Progress share one lock picture; they differ in what a tap on the frame does.
  if (engine::Image* lock = defaultLock.Get()) lock->gameObject().SetActive(lockType != game::LockType::Unlock);
}

void PreviewFrame::SetNewStatus(bool isNew) {
  if (engine::GameObject* mark = newStatus.Get()) mark->SetActive(isNew);
}

bool PreviewFrame::IsNewShown() const {
  const engine::GameObject* mark = newStatus.Get();
  return mark != nullptr && mark->activeSelf();
}

}  // namespace game
