#pragma once
// The pop-up the photo screen's send button opens while the weekly contest takes entries: the picture
// of the doll just dressed and a send button. Sending uploads the picture through the contest manager,
// keeps the doll and her preview among the saved dolls and awards the entry's star points; then the
// main menu opens with the contest pop-up over it. When the upload fails, the pop-up stays open with
// the connection notice, the doll stays saved, and the send button tries the same picture again.

#include <memory>

#include "app/saves/DollPreviewWithDollData.h"
#include "contests/weekly/IContestManager.h"
#include "engine/async/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/popups/PopUp.h"

namespace game {

class ChooseDollPopUp final : public engine::ComponentT<ChooseDollPopUp, PopUp> {
 public:
  ChooseDollPopUp() { popUpName = PopUpName::ChooseDoll; }
  /// A copy takes the references only.
  ChooseDollPopUp(const ChooseDollPopUp& other)
      : ComponentT(other),
        closeButton(other.closeButton),
        sendButton(other.sendButton),
        dollImage(other.dollImage),
        failNotice(other.failNotice),
        contestManager(other.contestManager) {}

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::Image> dollImage;
  /// The connection notice shown after a failed upload.
  engine::Ref<engine::GameObject> failNotice;
  contests::IContestManager* contestManager = nullptr;

  bool IsDestroyOnClose() const override { return false; }
  /// Takes a new picture of the doll being dressed and shows it.
  void Show() override;
  /// Closes and destroys the picture.
  void Close() override;
  void OnSendButtonClick();

  /// The picture and record taken by the last opening.
  const Data::DollPreviewWithDollData& DollPreview() const { return dollPreview_; }
  /// The running entry chain, or a completed task.
  const engine::Task<void>& SendTask() const { return sendTask_; }
  /// The last upload of this picture failed and the notice is up.
  bool FailedToSend() const { return failed_; }

 protected:
  void Awake() override;

 private:
  static engine::Task<void> SendChain(engine::Ref<ChooseDollPopUp> self);
  /// Keeps the doll and her preview among the saved dolls, once per picture.
  static engine::Task<void> SaveDoll(engine::Ref<ChooseDollPopUp> self);
  void SetSendInteractable(bool on);
  void ShowFailNotice(bool on);

  Data::DollPreviewWithDollData dollPreview_;
  /// The record saved for this picture (shared with the save manager's list).
  std::shared_ptr<DollData> savedRecord_;
  bool dressUpAwarded_ = false;
  bool sending_ = false;
  bool failed_ = false;
  engine::Task<void> sendTask_ = engine::Task<void>::Completed();
};

}  // namespace game
