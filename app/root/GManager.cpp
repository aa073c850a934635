/*
 * Drives the start of the game from one scene singleton and moves the player between the main menu
 * and a game. Awake and Start each launch a chain of awaited steps; the two overlap, share the
 * root's fields and report into separate state objects. Steps raised over the event bus are logged
 * and skipped when nothing subscribes, while a missing pop-up, data or save manager ends the start
 * chain with an error. That chain holds the player at the privacy check first, then loads saves
 * and configs, and only then sets up contest, points, rewards and menu.
 */
#include "app/root/GManager.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "app/prefs/GameDataManager.h"
#include "app/root/CompanyLogo.h"
#include "app/root/GameController.h"
#include "app/root/StartupServices.h"
#include "app/saves/SaveManager.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/WhenAll.h"
#include "engine/core/DestroyToken.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Log.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "net/GameDataManagerRemote.h"

namespace game {
namespace {

constexpr int kTargetFrameRate = 60;

// A list can exist and still hold nothing but null entries, so it is scanned for a live one
// instead of being tested for existence or size.
template <class I>
bool HasSubscribers() {
  const SubscribersList* list = EventBus::ListOf<I>();
  if (list == nullptr) return false;
  for (IGlobalSubscriber* s : list->List) {
    if (s != nullptr) return true;
  }
  return false;
}

// A part of the game that is not in the scene yet: the step does nothing and says so.
void NotInScene(const char* step) {
  engine::PlatformLog::Warning(std::string("GManager: nothing in the scene answers ") + step + "; skipped");
}

template <class I, class F>
void Raise(const char* step, F&& action) {
  if (!HasSubscribers<I>()) {
    NotInScene(step);
    return;
  }
  EventBus::RaiseEvent<I>(std::forward<F>(action));
}

// The tasks every subscriber of I starts; empty (and noted) without one.
template <class I, class F>
std::vector<engine::Task<void>> Collect(const char* step, F&& start) {
  std::vector<engine::Task<void>> tasks;
  if (!HasSubscribers<I>()) {
    NotInScene(step);
    return tasks;
  }
  for (I* subscriber : EventBus::GetSubscribers<I>().ToList()) tasks.push_back(start(subscriber));
  return tasks;
}

// Used to reach the root again after a co_await, because it may have been destroyed during the
// wait. The exception then unwinds the chain as a cancellation, which Watch does not record as an
// error.
GManager& Alive(const engine::Ref<GManager>& self) {
  GManager* root = self.Get();
  if (root == nullptr) throw engine::OperationCanceledException();
  return *root;
}

// Records how a launched chain ended, then lets the error go on to the platform log.
engine::Task<void> Watch(engine::Task<void> chain, std::shared_ptr<StartupChainState> state) {
  try {
    co_await chain;
  } catch (const engine::OperationCanceledException&) {
    // A cancelled chain keeps finished false and error empty, so its state reads the same as that
    // of a chain still running.
    throw;
  } catch (const std::exception& e) {
    state->error = e.what();
    state->finished = true;
    throw;
  }
  state->finished = true;
}

}  // namespace

// Members not listed here take their default initializers: a copy gets two chain states of its own
// and has heard no screen switch yet.
GManager::GManager(const GManager& other)
    : IGlobalSubscriber(other),
      AbstractMonoSingleton<GManager, EntityBehaviour>(other),
      IGManager(other),
      IScreenSwitchListener(other),
      fields(other.fields),
      gameDataManager(other.gameDataManager) {
  // The flag copied from a subscribed root would be true, and SubscribeOnce would then never
  // register the copy.
  fields._isSubscribedNow = false;
}

void GManager::Awake() {
  if (HasSubscribers<IRootServicesFactory>()) {
    fields.Tracker = EventBus::GetSubscribers<IRootServicesFactory>().FirstOrDefault()->CreateTracker();
  } else {
    NotInScene("the event tracker's creation");
  }
  Watch(PrepareStartup(this), prepareState_).Forget();
}

void GManager::Start() { Watch(RunStartup(this), runState_).Forget(); }

void GManager::OnEnable() { SubscribeOnce(); }

void GManager::OnDisable() {
  EventBus::Unsubscribe(this);
  fields._isSubscribedNow = false;
}

// After OnDisable the flag is already false, so the root is not unsubscribed a second time.
void GManager::OnSingletonDestroy() {
  if (fields._isSubscribedNow) EventBus::Unsubscribe(this);
  fields._isSubscribedNow = false;
}

// Both OnEnable and PrepareStartup call this, in whichever order they get there; the flag keeps
// the root from being registered twice.
void GManager::SubscribeOnce() {
  if (fields._isSubscribedNow) return;
  EventBus::Subscribe(this);
  fields._isSubscribedNow = true;
}

// Runs beside RunStartup. The start layout is applied before the first wait; everything after it
// waits until the tracking-consent checks are done.
engine::Task<void> GManager::PrepareStartup(engine::Ref<GManager> self) {
  Raise<IMainMenuStartup>("the main menu's start layout", [](IMainMenuStartup* m) { m->ApplyStartLayout(); });
  co_await PrivacySettings();

  GManager& root = Alive(self);
  INotificationsManager* notifications = nullptr;
  if (MarketSettings* market = MarketSettings::Instance()) notifications = market->GetPlatform().NotificationsManager();
  // The cast of a null pointer gives null, so missing market settings, a platform without a
  // notifications manager and a manager without this start-up interface all end in the skip
  // branch.
  if (auto* startup = dynamic_cast<INotificationsStartup*>(notifications)) {
    startup->InitNotifications();
  } else {
    NotInScene("the notifications' set-up");
  }
  SettingsOnStartApplication();
  root.SubscribeOnce();
  Raise<IMainMenuStartup>("the main menu's components", [](IMainMenuStartup* m) { m->InitializeComponents(); });
  if (HasSubscribers<IRootServicesFactory>()) {
    root.fields.rateUsManager =
        EventBus::GetSubscribers<IRootServicesFactory>().FirstOrDefault()->CreateRateUsManager(root.fields.popUpManager);
  } else {
    NotInScene("the rate-us manager's creation");
  }
}

engine::Task<void> GManager::PrivacySettings() {
  std::vector<engine::Task<void>> checks =
      Collect<IATTManager>("the tracking-consent check", [](IATTManager* att) { return att->CheckTrackingStatus(); });
  co_await engine::WhenAll(std::move(checks));
}

void GManager::SettingsOnStartApplication() {
  // The engine delivers one pointer only, so there is no multi-touch to switch off.
  if (engine::FrameLoop* loop = engine::FrameLoop::Current()) loop->SetTargetFrameRate(kTargetFrameRate);
}

// RunStartup calls this only after PrivacyCheck has returned, so attribution, analytics and
// referrer collection do not begin here before the policy is accepted and an age is stored. The
// analytics set-up is not awaited.
void GManager::AnalyticsSttings() {
  const ApplicationName app = fields.appName;
  Raise<IAppsFlyerController>("the attribution set-up", [app](IAppsFlyerController* c) { c->Init(app); });
  Raise<IFirebaseController>("the analytics set-up", [](IFirebaseController* c) { c->Init().Forget(); });
  Raise<IStoreInstallReferrer>("the install referrer's collection", [](IStoreInstallReferrer* r) { r->CollectDataGp(); });
}

bool GManager::PrivacyPassed() const {
  return gameDataManager != nullptr && gameDataManager->CheckPrivacyPolicy() && gameDataManager->AgeObtained();
}

// Compares the screen the switcher holds with the last one its listeners were told about. If
// MainMenu was heard and the current screen is already SkinCare, a switch is pending until
// OnScreenSwitched brings SkinCare. Without a switcher, or with no current screen after a first
// switch, nothing is pending.
bool GManager::ScreenSwitchPending() const {
  const ScreenController* screens = fields.screenController;
  if (screens == nullptr) return false;
  // The switcher makes its first switch when it starts; until its listeners have heard one, a switch
  // is still to come.
  if (!lastHeardSwitch_) return true;
  const GameScreen* current = screens->CurrentScreen();
  return current != nullptr && *lastHeardSwitch_ != current->screenName;
}

// PrivacyCheck holds its pop-up back until the name stored here matches the current screen.
void GManager::OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction /*allowAction*/) {
  lastHeardSwitch_ = screenName;
}

// Returns only once the policy is accepted and an age is stored; RunStartup relies on that for
// every later step. Missing managers throw, since the question could be neither shown nor its
// answer read.
engine::Task<void> GManager::PrivacyCheck(engine::Ref<GManager> self) {
  GManager& root = Alive(self);
  PopUpManager* popUps = root.fields.popUpManager;
  if (popUps == nullptr) throw std::logic_error("GManager: no pop-up manager in the scene");
  if (root.gameDataManager == nullptr) throw std::logic_error("GManager: no game data manager in the scene");
  if (root.PrivacyPassed()) {
    popUps->OnClosePopUp(PopUpName::PrivacyPolicyPopUp);
    co_return;
  }
  const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(root);
  // The player goes no further without an acceptance and an age: the pop-up is shown again whenever
  // it closes without both stored (a screen switch closes every open pop-up, for one).
  while (!Alive(self).PrivacyPassed()) {
    // A pop-up opened now would be closed again by the pending switch. For a destroyed root the
    // condition is false, and the Alive call below then ends the chain.
    std::function<bool()> switching = [self] { return self.Get() != nullptr && self.Get()->ScreenSwitchPending(); };
    co_await engine::WaitWhile(switching, token);
    PopUpManager* manager = Alive(self).fields.popUpManager;
    if (manager == nullptr) throw std::logic_error("GManager: no pop-up manager in the scene");
    // The pop-up may already be open without this loop having called it; it is then watched until
    // it closes instead of being called a second time.
    if (manager->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp)) {
      std::function<bool()> showing = [self] {
        GManager* r = self.Get();
        return r != nullptr && r->fields.popUpManager != nullptr &&
               r->fields.popUpManager->IsShowingPopUp(PopUpName::PrivacyPolicyPopUp);
      };
      co_await engine::WaitWhile(showing, token);
    } else {
      PopUp* popUp = manager->OnCallPopUp(PopUpName::PrivacyPolicyPopUp);
      engine::Task<void> closing = popUp->GetAwaitClosingTask();
      co_await closing;
    }
    if (!Alive(self).PrivacyPassed()) {
      engine::PlatformLog::Warning("GManager: the privacy pop-up closed without an acceptance and an age; shown again");
      // Giving up a frame keeps a pop-up that closes at once from being reopened over and over
      // within the same frame.
      co_await engine::NextFrame(token);
    }
  }
}

// The order of the steps matters: each one may use what the earlier ones have loaded. An exception
// that is not caught here skips all the rest, and Watch stores its message in runState_.
engine::Task<void> GManager::RunStartup(engine::Ref<GManager> self) {
  const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(Alive(self));
  if (Alive(self).fields.audioManager != nullptr) {
    std::function<bool()> audioReady = [self] {
      // A destroyed root or a vanished audio manager counts as ready, so the wait cannot hang on
      // something that is gone.
      GManager* r = self.Get();
      return r == nullptr || r->fields.audioManager == nullptr || r->fields.audioManager->IsInitialize();
    };
    co_await engine::WaitUntil(audioReady, token);
  } else {
    NotInScene("the audio's readiness");
  }
  co_await engine::WaitForFixedUpdate(token);
  co_await PrivacyCheck(self);

  GManager& root = Alive(self);
  // Stays invalid when there is no logo, which is checked before it is awaited. The wait for the
  // logo comes only after saves and configs are in.
  engine::Task<void> logoTask;
  if (CompanyLogo* logo = root.fields.companyLogo) {
    logoTask = logo->PlayAnim();
  } else {
    NotInScene("the logo");
  }
  if (root.fields.audioManager != nullptr) root.fields.audioManager->StartMusic();
  if (root.gameDataManager == nullptr) throw std::logic_error("GManager: no game data manager in the scene");
  root.gameDataManager->Init();
  root.AnalyticsSttings();

  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  if (saves == nullptr || !saves->IsInitialized()) throw std::logic_error("GManager: the save manager is not set up");
  co_await saves->LoadAsync();

  if (HasSubscribers<IStartupDownloads>()) {
    // Every subscriber must report its first download; a single one still loading keeps the chain
    // waiting. The list is read afresh on each check, so a subscriber that leaves no longer holds
    // it up.
    std::function<bool()> configsIn = [] {
      for (IStartupDownloads* d : EventBus::GetSubscribers<IStartupDownloads>().ToList()) {
        if (!d->IsInitialDownload()) return false;
      }
      return true;
    };
    co_await engine::WaitUntil(configsIn, token);
  } else {
    NotInScene("the start-up configs");
  }

  // The task is taken here but awaited further down together with the consent requests, so the
  // logo's end does not depend on the server.
  engine::Task<void> registration = GameDataManagerRemote::StartupAndRestory();
  if (logoTask.IsValid()) co_await logoTask;
  if (CompanyLogo* logo = Alive(self).fields.companyLogo) logo->Destroy();
  Raise<IMainMenuStartup>("the main menu's loading circle", [](IMainMenuStartup* m) { m->ShowLoading(); });

  // PrivacyCheck has passed by now, so a stored age exists to hand to the consent request.
  const int userAge = Alive(self).gameDataManager->GetUserAge();
  std::vector<engine::Task<void>> waits = Collect<IConsentRequester>(
      "the consent request", [userAge](IConsentRequester* c) { return c->RequestConsent(userAge); });
  waits.push_back(std::move(registration));
  co_await engine::WhenAll(std::move(waits));

  GManager& loaded = Alive(self);
  try {
    // Must follow the wait for the registration task, which may bring the restored inventory that
    // is merged here. Only a failed write of the items file is tolerated; any other exception ends
    // the chain.
    loaded.gameDataManager->SyncRemoteItems();
  } catch (const UnlockedItemsFileError& e) {
    // The merged list stays in memory for this run and the next unlock writes it again; a full disk or
    // a locked file must not keep the player out of the game.
    engine::PlatformLog::Error(std::string("[GManager] The restored items could not be written: ") + e.what());
  }
  Raise<IContestManagerStartup>("the weekly contest", [](IContestManagerStartup* c) { c->Init(); });
  // Every progress controller is initialized, but the rewards get the points of the first one
  // only: with controllers at 12 and 30 they start from 12. With no controller they start from 0.
  int currentProgress = 0;
  bool haveProgress = false;
  Raise<IProgressControllerStartup>("the star points", [&](IProgressControllerStartup* p) {
    p->Init();
    if (!haveProgress) currentProgress = p->CurrentProgress();
    haveProgress = true;
  });
  Raise<IRewardsControllerStartup>("the rewards", [currentProgress](IRewardsControllerStartup* r) { r->Init(currentProgress); });
  Raise<IStickersDollSetsManagerStartup>("the sticker doll sets", [](IStickersDollSetsManagerStartup* s) { s->Init(); });
  Raise<IMainMenuStartup>("the main menu's loading circle", [](IMainMenuStartup* m) { m->HideLoading(); });
  co_await engine::NextFrame(token);

  // Not awaited, so a slow advertisement set-up does not delay the menu.
  Raise<IAdsController>("the advertisements", [](IAdsController* a) { a->Init().Forget(); });
  Raise<IMainMenuStartup>("the main menu", [](IMainMenuStartup* m) { m->Init(); });
  std::vector<engine::Task<void>> award = Collect<IProgressControllerStartup>(
      "the daily entry star", [](IProgressControllerStartup* p) { return p->TryAwardEnterGame(); });
  co_await engine::WhenAll(std::move(award));
  Raise<IStoreInstallReferrer>("the install referrer's sending", [](IStoreInstallReferrer* r) { r->SendReferrer(); });
  // Set only when every awaited step above has finished; a chain that ended early leaves it false.
  // The pending rewards come after it, so code they run that asks AllWasLoaded sees true.
  Alive(self).fields.AllWasLoaded = true;
  Raise<IRewardsControllerStartup>("the pending rewards", [](IRewardsControllerStartup* r) { r->TryGivePendingRewards(); });
}

// A plain function and not a coroutine: the menu set-up and the game's reset happen during the
// call, and a missing screen controller throws straight to the caller instead of through the
// returned task.
engine::Task<void> GManager::OpenMainMenu(SreenSwitchAllowAction allowAction) {
  Raise<IMainMenuStartup>("the main menu", [](IMainMenuStartup* m) { m->Init(); });
  if (GameController* game = fields.gameController) game->Reset();
  IScreenController* screens = fields.screenController;
  // The scene's own reference comes first; the bus is asked only when it is not set.
  if (screens == nullptr) screens = EventBus::GetSubscribers<IScreenController>().FirstOrDefault();
  if (screens == nullptr) throw std::logic_error("GManager: no screen controller in the scene");
  return screens->OpenScreen(ScreenNames::MainMenu, allowAction);
}

engine::Task<void> GManager::OpenGame(std::shared_ptr<DollData> dollData,
                                      std::optional<AdditionalGameSceneSettings> additionalSettings) {
  return OpenGameRoutine(this, std::move(dollData), std::move(additionalSettings));
}

engine::Task<void> GManager::OpenGameRoutine(engine::Ref<GManager> self, std::shared_ptr<DollData> dollData,
                                             std::optional<AdditionalGameSceneSettings> additionalSettings) {
  GManager& root = Alive(self);
  root.fields.CurrentDollName = dollData ? dollData->DollName() : std::string();
  // The flag is true while a game is being prepared and is cleared afterwards, so a second tap in
  // that time does not start another preparation.
  if (root.fields.IsMainDollAlreadyLoaded) co_return;
  root.fields.IsMainDollAlreadyLoaded = true;
  Raise<IMainMenuStartup>("the main menu's loading circle", [](IMainMenuStartup* m) { m->ShowLoading(); });
  AdditionalGameSceneSettings settings =
      additionalSettings ? std::move(*additionalSettings) : AdditionalGameSceneSettings(GameMode::DressUp);

  // The error is kept as text because co_await is not allowed inside a catch handler, and the
  // return to the menu has to be awaited.
  std::string failure;
  if (GameController* game = root.fields.gameController) {
    try {
      co_await game->Init(dollData, std::move(settings));
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      failure = e.what();
      if (failure.empty()) failure = "unknown error";
    }
  } else {
    failure = "no game controller in the scene";
  }

  GManager& after = Alive(self);
  Raise<IMainMenuStartup>("the main menu's loading circle", [](IMainMenuStartup* m) { m->HideLoading(); });
  // Cleared on success and on failure alike, and before the menu opens, so the next tap is
  // accepted.
  after.fields.IsMainDollAlreadyLoaded = false;
  if (failure.empty()) co_return;
  // A half-prepared game is no place to leave the player: back to the menu, ready for the next tap.
  engine::PlatformLog::Error("GManager: the game for '" + after.fields.CurrentDollName +
                             "' could not be opened: " + failure + "; back to the main menu");
  co_await after.OpenMainMenu(SreenSwitchAllowAction::Nothing);
}

// Null when the game controller, its dress-up screen or the doll itself is absent; callers must
// check.
DollData* GManager::GetCurrentDollData() {
  GameController* game = fields.gameController;
  IDressUpScreen* dressUp = game != nullptr ? game->DressUpController() : nullptr;
  return dressUp != nullptr ? dressUp->CurrentDollData() : nullptr;
}

}  // namespace game
