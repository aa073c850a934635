/*
 * Finds the part of the scene that can answer a request and passes the call on to it. The lookup
 * walks the bus's subscriber list and takes the first object with the wanted interface; without
 * one it logs a warning, and the caller falls back to doing nothing, an empty optional or zero.
 * The status and the carousel name go out as bus events instead, while the rank and the current
 * manager have lookups of their own that stay silent when nothing is found.
 */
#include "contests/instant/InstaContestSceneCalls.h"

#include <exception>

#include "app/root/AdditionalGameSceneSettings.h"
#include "app/root/IGManager.h"
#include "app/root/StartupServices.h"
#include "contests/instant/IInstaContestManager.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"

namespace game::insta_contest {
namespace {

// The list holds plain IGlobalSubscriber pointers, so the cast decides whether one is a T. A
// missing list and a list without a match end the same way, in the warning and null. The pointer
// is borrowed, and the callers here use it at once.
template <class T>
T* First(const char* what) {
  const SubscribersList* list = EventBus::ListOf<T>();
  if (list != nullptr) {
    for (IGlobalSubscriber* s : list->List) {
      if (auto* found = dynamic_cast<T*>(s)) return found;
    }
  }
  engine::PlatformLog::Warning(std::string("InstaContest: nothing in the scene answers ") + what +
                               "; skipped");
  return nullptr;
}

}  // namespace

void OpenPodium() {
  if (IGManager* root = First<IGManager>("the game opening")) {
    AdditionalGameSceneSettings settings(GameMode::InstaContestVote);
    settings.StartScreen = ScreenNames::Podium;
    root->OpenGame(nullptr, settings).Forget();
  }
}

void OpenMainMenu() {
  if (IGManager* root = First<IGManager>("the main menu's opening"))
    root->OpenMainMenu(SreenSwitchAllowAction::All).Forget();
}

void SetMenuMode(MenuMode mode) {
  if (IMainMenuController* menu = First<IMainMenuController>("the main menu's mode")) menu->SetMode(mode);
}

void ShowMenuLoading() {
  if (IMainMenuController* menu = First<IMainMenuController>("the main menu's loading circle"))
    menu->ShowLoading();
}

void HideMenuLoading() {
  if (IMainMenuController* menu = First<IMainMenuController>("the main menu's loading circle"))
    menu->HideLoading();
}

void CallPopUp(PopUpName name) {
  IPopUpManager* popUps = First<IPopUpManager>("the pop-ups");
  if (popUps == nullptr) return;
  // A pop-up that throws while opening ends as a log line, so the contest step that asked for it
  // carries on.
  try {
    popUps->OnCallPopUp(name);
  } catch (const std::exception& e) {
    engine::PlatformLog::Warning(std::string("InstaContest: the pop-up could not open: ") + e.what());
  }
}

void ClosePopUp(PopUpName name) {
  if (IPopUpManager* popUps = First<IPopUpManager>("the pop-ups")) popUps->OnClosePopUp(name);
}

std::optional<DollData> CurrentDollData() {
  IGManager* root = First<IGManager>("the current doll");
  DollData* doll = root != nullptr ? root->GetCurrentDollData() : nullptr;
  // Covers both a scene without the root and a root that has no doll at the moment.
  if (doll == nullptr) return std::nullopt;
  return *doll;
}

int CurrentProgress() {
  if (auto* progress = First<IProgressControllerStartup>("the star points"))
    return progress->CurrentProgress();
  return 0;
}

void RaiseStatus(InstaContestMode mode, InstaContestStatus status) {
  EventBus::RaiseEvent<IInstaContestStatusUpdateListener>(
      [mode, status](IInstaContestStatusUpdateListener* l) { l->OnInstaContestStatusUpdate(mode, status); });
}

}  // namespace game::insta_contest

#include "app/root/GManager.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "engine/core/Scene.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/IDollInMainMenu.h"
#include "progression/ProgressBars.h"
#include "progression/ProgressController.h"

namespace game::insta_contest {

std::string CarouselDollName(const std::string& dollName) {
  std::string name;
  // Each carousel that answers is asked, so with several the last one that knows the doll gives
  // the name.
  EventBus::RaiseEvent<ICreatedDollsController>([&](ICreatedDollsController* carousel) {
    if (IDollInMainMenu* doll = carousel->GetDollByName(dollName)) name = doll->GetLocalizationName();
  });
  return name;
}

void ShowRank(ProgressStatusText* text, int progressPoints) {
  // Looked up, never made: a scene without the root has no ranks to show.
  engine::Scene* scene = engine::Scene::Current();
  GManager* root =
      scene != nullptr && !GManager::Destroyed() ? scene->FindFirstObjectOfType<GManager>() : nullptr;
  ProgressController* progress = root != nullptr ? root->fields.progressController : nullptr;
  // No scene, a destroyed root and a root without a progress controller all end here as a null
  // progress, and the text keeps what it showed before.
  if (text == nullptr || progress == nullptr) return;
  text->SetStatus(progress->GetProgressStatusByProgress(progressPoints));
}

// The cast goes to the concrete switch because CurrentManager is its own method, not an override.
// The first switch found ends the search even if it has no manager, so null means either no switch
// or no contest entered.
IInstaContestManager* CurrentManager() {
  const SubscribersList* list = EventBus::ListOf<IInstaContestSwitchManagers>();
  if (list == nullptr) return nullptr;
  for (IGlobalSubscriber* s : list->List) {
    if (auto* managers = dynamic_cast<InstaContestSwitchManagers*>(s)) return managers->CurrentManager();
  }
  return nullptr;
}

}  // namespace game::insta_contest
