#pragma once
// The help pop-up of an item locked behind star progress, as the dress-up item panel uses it after it
// opened the pop-up ProgressRewardHelpPopup by name.

namespace game {

/// Implemented by the pop-up the manager returns for PopUpName::ProgressRewardHelpPopup.
class IProgressRewardHelpPopUp {
 public:
  virtual ~IProgressRewardHelpPopUp() = default;
  /// Remembers which item the pop-up explains (the same id again does nothing). Closing the pop-up raises
  /// IPreviewItemController::OnRemoveLastItemPreview, which takes the tried-on item off the doll.
  virtual void SetItemId(int id) = 0;
};

}  // namespace game
