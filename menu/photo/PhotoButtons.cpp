/*
 * Turns taps into calls on the screenshot controller, the popup manager or the root manager. The
 * offline contest button does the most: it pictures the doll, writes the preview, waits for the
 * save and only then enters the contest.
 */
#include "menu/photo/PhotoButtons.h"

#include "app/root/IGManager.h"
#include "app/root/InstaContestTypes.h"
#include "app/saves/SaveManager.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUp.h"
#include "menu/photo/ScreenShotRenderController.h"

namespace game {

void ScreenShotButton::OnClick() {
  if (ScreenShotRenderController* render = ScreenShotRenderController::Instance()) render->TakeScreenShot();
}

void SendDollButton::OnClick() {
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* m) { m->OnCallPopUp(PopUpName::ChooseDoll); });
}

engine::Task<void> PlayICOfflineButton::SaveCurrerntDollAndStartInstaContest() {
  DollData* doll = nullptr;
  EventBus::RaiseEvent<IGManager>([&](IGManager* root) { doll = root->GetCurrentDollData(); });
  ScreenShotRenderController* render = ScreenShotRenderController::Instance();
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  if (doll == nullptr || render == nullptr || saves == nullptr) {
    engine::PlatformLog::Warning("PlayICOffline: no doll, picture or saves in the scene; nothing is saved");
    co_return;
  }
  // The save works on a shared copy that lives across the co_await; the current doll receives its
  // id and preview path only after the save has returned.
  auto record = std::make_shared<DollData>(*doll);
  std::shared_ptr<engine::Texture> picture = render->TakeDollScreenShot();
  try {
    saves->SaveDollPreview(*record, *picture);
  } catch (...) {
    // The texture has to be destroyed on this path too before the exception goes on; neither the
    // save nor the contest is then started.
    picture->Destroy();
    throw;
  }
  // The preview file holds the picture now; the texture is not needed any more.
  picture->Destroy();
  const int id = co_await saves->SaveDollAsync(record);
  doll->SetId(id);
  doll->SetPreviewPath(record->PreviewFilename());
  EnterInstaContest(InstaContestMode::Offline);
}

void NextICOnlineButton::OnClick() {
  // Opening the menu is not awaited, so the contest is entered without waiting for that task to
  // finish.
  EventBus::RaiseEvent<IGManager>(
      [](IGManager* root) { root->OpenMainMenu(SreenSwitchAllowAction::Nothing).Forget(); });
  EnterInstaContest(InstaContestMode::Online);
}

}  // namespace game
