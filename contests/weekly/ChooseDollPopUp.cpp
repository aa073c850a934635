/*
 * Photographs the doll being dressed when the pop-up opens and runs the entry as one coroutine
 * chain: upload, local save, star points, then either the failure notice or the main menu with the
 * contest pop-up. Show resets the per-picture state (dollPreview_, savedRecord_, dressUpAwarded_),
 * and a retry reuses that state so the finished steps are not repeated. The sending_ flag spans
 * the whole chain. The coroutines hold an engine::Ref and resolve it again after a wait before
 * they use the pop-up, because it may be destroyed meanwhile.
 */
#include "contests/weekly/ChooseDollPopUp.h"

#include "app/root/IGManager.h"
#include "app/root/IProgressContestAwards.h"
#include "app/saves/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "menu/photo/ScreenShotRenderController.h"

namespace game {
namespace {

// Stays null when nothing answers IGManager, so callers have to test the result.
DollData* CurrentDoll() {
  DollData* doll = nullptr;
  EventBus::RaiseEvent<IGManager>([&](IGManager* root) { doll = root->GetCurrentDollData(); });
  return doll;
}

IProgressContestAwards* ContestAwards() {
  return EventBus::GetSubscribers<IProgressContestAwards>().FirstOrDefault();
}

}  // namespace

void ChooseDollPopUp::Awake() {
  if (engine::Button* close = closeButton.Get()) close->onClick.AddListener([this] { Close(); });
  if (engine::Button* send = sendButton.Get()) send->onClick.AddListener([this] { OnSendButtonClick(); });
}

void ChooseDollPopUp::Show() {
  // The previous picture is destroyed before its handle is dropped. Clearing savedRecord_ and
  // dressUpAwarded_ with it lets the new picture be saved and earn its point afresh.
  if (dollPreview_.Texture) dollPreview_.Texture->Destroy();
  dollPreview_ = {};
  savedRecord_.reset();
  dressUpAwarded_ = false;
  ShowFailNotice(false);
  if (ScreenShotRenderController* render = ScreenShotRenderController::Instance()) {
    dollPreview_.Texture = render->TakeDollScreenShot();
  }
  if (DollData* doll = CurrentDoll()) dollPreview_.DollData = *doll;
  if (!dollPreview_.Texture || !dollPreview_.DollData) {
    engine::PlatformLog::Warning(
        std::string("ChooseDollPopUp: ") +
        (dollPreview_.Texture ? "no doll is being dressed" : "no photo camera in the scene") +
        "; nothing to send");
  }
  if (engine::Image* image = dollImage.Get()) {
    if (const std::shared_ptr<engine::Texture>& picture = dollPreview_.Texture) {
      image->sprite = engine::Sprite::Create(
          picture, {0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())},
          {0.5f, 0.5f}, 100.0f, picture->Name());
      image->SetEnabled(true);
    } else {
      image->sprite.reset();
      image->SetEnabled(false);
    }
  }
  // A chain started before this opening may still be running, and the button stays disabled until
  // it ends.
  SetSendInteractable(!sending_);
  // Centred in the holder of the screen it opens on (it is made under the main menu's).
  PopUp::Show();
  gameObject().SetActive(true);
}

void ChooseDollPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
  SetSendInteractable(true);
  ShowFailNotice(false);
  if (engine::Image* image = dollImage.Get()) image->sprite.reset();
  if (dollPreview_.Texture) dollPreview_.Texture->Destroy();
  dollPreview_ = {};
}

void ChooseDollPopUp::OnSendButtonClick() {
  // The disabled button keeps a second chain from starting; this guards taps that come by other paths.
  if (sending_) return;
  sending_ = true;
  SetSendInteractable(false);
  // The task is kept in a member so that SendTask can hand out the running chain.
  sendTask_ = SendChain(this);
}

engine::Task<void> ChooseDollPopUp::SendChain(engine::Ref<ChooseDollPopUp> self) {
  ChooseDollPopUp* popUp = self.Get();
  if (popUp == nullptr) co_return;
  popUp->ShowFailNotice(false);
  // An empty id stands for a failed entry from here on. It also stays empty when there is no
  // manager or no picture, so those cases end in the failure notice too.
  std::string contestId;
  if (popUp->contestManager != nullptr && popUp->dollPreview_.Texture) {
    auto sent = popUp->contestManager->SendDoll(popUp->dollPreview_);
    contestId = co_await sent;
  }
  popUp = self.Get();
  if (popUp == nullptr) co_return;
  // The save comes before the id is examined, so a failed upload still keeps the doll.
  auto saved = SaveDoll(self);
  co_await saved;
  popUp = self.Get();
  if (popUp == nullptr) co_return;

  // One point for the dressed doll (once per picture, so a retry does not pay it twice) and one for
  // the first entry into this contest.
  if (IProgressContestAwards* awards = ContestAwards()) {
    std::vector<std::function<bool()>> checks;
    if (!popUp->dressUpAwarded_) checks.push_back([awards] { return awards->CheckDressUp(); });
    checks.push_back([awards, contestId] { return awards->CheckSendToContest(contestId); });
    // Set before the wait, whatever the checks answer. After a failed upload the first try passes
    // two checks and the retry only the contest one.
    popUp->dressUpAwarded_ = true;
    auto awarded = awards->TryAwardBatch(std::move(checks));
    co_await awarded;
  } else {
    engine::PlatformLog::Warning("ChooseDollPopUp: nothing in the scene answers the contest's star points");
  }
  popUp = self.Get();
  if (popUp == nullptr) co_return;

  if (contestId.empty()) {
    // Never told as an entry: the notice says what happened and the send button tries again.
    engine::PlatformLog::Warning(
        "ChooseDollPopUp: the entry did not go up; the doll is saved and the send button tries again");
    popUp->failed_ = true;
    popUp->ShowFailNotice(true);
    popUp->sending_ = false;
    popUp->SetSendInteractable(true);
    co_return;
  }
  popUp->failed_ = false;
  popUp->Close();
  // Starts as a completed task so that the wait below returns at once when nothing answers
  // IGManager.
  engine::Task<void> menu = engine::Task<void>::Completed();
  EventBus::RaiseEvent<IGManager>(
      [&](IGManager* root) { menu = root->OpenMainMenu(SreenSwitchAllowAction::All); });
  co_await menu;
  // Raised only after the menu has finished opening, so that the contest pop-up comes up over it.
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* m) { m->OnCallPopUp(PopUpName::Contest); });
  // The flag is released last, which keeps a second chain from starting while the menu opens.
  if (ChooseDollPopUp* p = self.Get()) {
    p->sending_ = false;
    p->SetSendInteractable(true);
  }
}

engine::Task<void> ChooseDollPopUp::SaveDoll(engine::Ref<ChooseDollPopUp> self) {
  ChooseDollPopUp* popUp = self.Get();
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  // A record already in savedRecord_ means an earlier try stored this picture, so a retry leaves
  // here without adding a second one.
  if (popUp == nullptr || popUp->savedRecord_ || !popUp->dollPreview_.DollData ||
      !popUp->dollPreview_.Texture)
    co_return;
  if (saves == nullptr) {
    engine::PlatformLog::Warning("ChooseDollPopUp: no saved dolls in the scene; the doll is not kept");
    co_return;
  }
  // The record is a copy, so further dressing of the current doll does not alter what is being
  // saved.
  auto record = std::make_shared<DollData>(*popUp->dollPreview_.DollData);
  saves->SaveDollPreview(*record, *popUp->dollPreview_.Texture);
  // Remembered before the wait, so the picture counts as saved from the moment the save starts.
  popUp->savedRecord_ = record;
  const int id = co_await saves->SaveDollAsync(record);
  // The doll being dressed is the one stored now: a later save updates the same record.
  if (DollData* doll = CurrentDoll()) {
    doll->SetId(id);
    doll->SetPreviewPath(record->PreviewFilename());
  }
  // The pop-up's own copy gets the same id and path, unless closing the pop-up has already emptied
  // it.
  if (ChooseDollPopUp* p = self.Get(); p != nullptr && p->dollPreview_.DollData) {
    p->dollPreview_.DollData->SetId(id);
    p->dollPreview_.DollData->SetPreviewPath(record->PreviewFilename());
  }
}

void ChooseDollPopUp::SetSendInteractable(bool on) {
  if (engine::Button* send = sendButton.Get()) send->SetInteractable(on);
}

void ChooseDollPopUp::ShowFailNotice(bool on) {
  if (engine::GameObject* notice = failNotice.Get()) notice->SetActive(on);
}

}  // namespace game
