/*
 * Runs a challenge in which the player copies an example doll, from placing the example to the
 * reward. Init loads the example into its own hidden holder, and the hold control swaps it with
 * the player's doll. While the player dresses, a matching item or colour sets off a sound and a
 * timed shine. The scanner then scores the look, shows the stars and stores their number, from
 * which CompleteCopyLook pays the reward before it opens the menu. Waits that belong to the
 * controller hold a Ref or a token, because it may be cleared or destroyed while they run.
 */
#include "dressup/copylook/DressUpByExampleController.h"

#include <algorithm>
#include <cstdio>

#include "app/root/IProgressAwards.h"
#include "content/loaders/DownloadManager.h"
#include "dressup/copylook/CopyLookViews.h"
#include "dressup/copylook/DollStateComparer.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollHolder.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/PopUp.h"

namespace game {

engine::Task<void> DressUpByExampleController::Init(
    engine::Ref<DollHolder> holder, std::shared_ptr<ScreenDependenciesCopyLook> dependencies) {
  // Clear works on the old holder, so it must run before the new one is stored. Init is no
  // coroutine itself, which means the clean-up and both assignments are done when it returns its
  // task.
  Clear();
  dollHolder = std::move(holder);
  dependenciesCopyLook = std::move(dependencies);
  return PlaceExample(this);
}

// `c` and `example` are for use before the wait only. Afterwards the controller is fetched again
// through the Ref, and `name` is a local that survives the wait.
engine::Task<void> DressUpByExampleController::PlaceExample(engine::Ref<DressUpByExampleController> self) {
  DressUpByExampleController& c = *self.Get();
  ICopyLookDataManager* source =
      c.dependenciesCopyLook ? c.dependenciesCopyLook->CopyLookManager.get() : nullptr;
  if (source == nullptr || !source->ExampleDollData().DollData) {
    engine::PlatformLog::Warning(
        "DressUpByExampleController: the challenge has no example doll; none is shown");
    co_return;
  }
  const DollData& example = *source->ExampleDollData().DollData;
  const std::string name = example.DollName();
  c.exampleState_ = example.DollState();
  IDollAssetLoader* loader = DownloadManager::DollLoader();
  if (loader == nullptr) throw std::runtime_error("DressUpByExampleController: no doll content service");
  engine::Ref<engine::GameObject> prototype = co_await loader->GetDressUpDoll(name, {});
  DressUpByExampleController* alive = self.Get();
  // Ends as a cancellation and not as a normal return, so a caller that awaits the task does not
  // go on as if the example were in place.
  if (alive == nullptr) throw engine::OperationCanceledException();
  DollDressUp* dollTemplate = prototype ? prototype->GetComponent<DollDressUp>() : nullptr;
  if (dollTemplate == nullptr) {
    throw std::runtime_error("DressUpByExampleController: the example doll '" + name + "' could not be had");
  }
  DollHolder* holder = alive->exampleDollHolder.Get();
  if (holder == nullptr)
    throw std::runtime_error("DressUpByExampleController: no example doll holder in the scene");
  // The holder is active while the doll is placed and set up, then hidden until OnToggle shows it.
  holder->gameObject().SetActive(true);
  DollDressUp& doll = holder->SetDoll(*dollTemplate);
  doll.Init(name, alive->exampleState_);
  holder->gameObject().SetActive(false);
  if (ExampleDollToggle* toggle = alive->exampleDollToggle.Get()) {
    // Read again after the wait instead of reusing `source`, which was fetched before it.
    ICopyLookDataManager* now = alive->dependenciesCopyLook->CopyLookManager.get();
    toggle->Init(now != nullptr ? now->ExampleDollData().Texture : nullptr);
    toggle->Enable();
    engine::Ref<DressUpByExampleController> listener(alive);
    // The id is kept so that Clear can remove the handler. The handler holds a Ref, since the
    // toggle may outlive the controller.
    alive->toggleHandler_ = toggle->Toggle.Add([listener](bool held) {
      if (DressUpByExampleController* l = listener.Get()) l->OnToggle(held);
    });
  }
}

// Asks for activity in the hierarchy, so a hidden parent also makes this false.
bool DressUpByExampleController::ExampleShown() const {
  DollHolder* holder = exampleDollHolder.Get();
  return holder != nullptr && holder->Doll() != nullptr && holder->gameObject().activeInHierarchy();
}

// Shows one doll at a time: holding brings up the example and hides the player's doll, releasing
// does the reverse.
void DressUpByExampleController::OnToggle(bool held) {
  if (DollHolder* example = exampleDollHolder.Get())
    example->gameObject().SetActive(held && example->Doll() != nullptr);
  if (DollHolder* player = dollHolder.Get()) player->gameObject().SetActive(!held);
}

// Puts the scene back as it was before Init and can be called repeatedly: handler id 0 means none
// is registered, and the sources are reset after their cancel.
void DressUpByExampleController::Clear() {
  if (ExampleDollToggle* toggle = exampleDollToggle.Get()) {
    if (toggleHandler_ != 0) toggle->Toggle.Remove(toggleHandler_);
    toggle->Disable();
  }
  toggleHandler_ = 0;
  // Needed when the control was held: its Disable raises no release event, so the player's doll
  // would stay hidden.
  if (DollHolder* player = dollHolder.Get()) player->gameObject().SetActive(true);
  if (DollHolder* holder = exampleDollHolder.Get()) {
    // The doll is fetched and destroyed before Reset, while the holder can still name it.
    if (DollDressUp* doll = holder->Doll()) doll->gameObject().scene().Destroy(doll->gameObject());
    holder->Reset();
    holder->gameObject().SetActive(false);
  }
  if (colorCheckCts) {
    colorCheckCts->Cancel();
    colorCheckCts.reset();
  }
  ShineClear();
}

// Just stops the pending waits. The scene objects are left alone here, unlike in Clear.
void DressUpByExampleController::OnDestroy() {
  if (colorCheckCts) colorCheckCts->Cancel();
  if (shineCts_) shineCts_->Cancel();
}

// A matching item plays the doll's happy animation at once. The shine follows at once only for an
// item that cannot be coloured; for the others it is left to OnActiveColorChanged.
void DressUpByExampleController::OnItemChoosen(int id, Category category) {
  DollStateComparer* comparer =
      dependenciesCopyLook ? dependenciesCopyLook->DollStateComparer.get() : nullptr;
  if (comparer == nullptr) return;
  const bool match = comparer->HasSlot(category, id);
  DollHolder* holder = dollHolder.Get();
  DollDressUp* doll = holder != nullptr ? holder->Doll() : nullptr;
  if (match && doll != nullptr) doll->PlayHappyUpAnimation();
  if (!match) return;
  // Without a doll there is no way to ask which items can be coloured, so the match shines
  // straight away.
  if (doll == nullptr) {
    PlayShineAnimation();
    return;
  }
  const std::map<Category, std::vector<int>> colorable = doll->GetColorableItems();
  auto entry = colorable.find(category);
  // A matching colourable item shines once its colours match too.
  if (entry == colorable.end() ||
      std::find(entry->second.begin(), entry->second.end(), id) == entry->second.end()) {
    PlayShineAnimation();
  }
}

// Each change cancels the check before it, so dragging through colours leads to one check of the
// last colour. Changes at 0, 0.05 and 0.08 s give a single check at about 0.18 s.
void DressUpByExampleController::OnActiveColorChanged(Category category, int itemId, int colorIndex,
                                                      engine::Color color) {
  if (colorCheckCts) colorCheckCts->Cancel();
  colorCheckCts = std::make_shared<engine::CancellationTokenSource>();
  CheckColorLater(this, category, itemId, colorIndex, color, colorCheckCts->Token()).Forget();
}

engine::Task<void> DressUpByExampleController::CheckColorLater(engine::Ref<DressUpByExampleController> self,
                                                               Category category, int itemId, int colorIndex,
                                                               engine::Color color,
                                                               engine::CancellationToken token) {
  try {
    co_await engine::Delay(0.1, token);
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  DressUpByExampleController* c = self.Get();
  // The token is tested again because a cancel can arrive after the delay has ended but before
  // this code goes on.
  if (c == nullptr || token.IsCancellationRequested()) co_return;
  DollStateComparer* comparer =
      c->dependenciesCopyLook ? c->dependenciesCopyLook->DollStateComparer.get() : nullptr;
  if (comparer != nullptr && comparer->IsColorMatch(category, itemId, colorIndex, color))
    c->PlayShineAnimation();
}

// The sound and the counter run on each call, but a shine already showing is neither restarted nor
// made longer: its end stays kShineSeconds after the first match.
void DressUpByExampleController::PlayShineAnimation() {
  ++successSounds_;
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::success); });
  if (shineRunning_) return;
  shineRunning_ = true;
  if (engine::GameObject* shine = shineAnimation.Get()) shine->SetActive(true);
  shineCts_ = std::make_shared<engine::CancellationTokenSource>();
  EndShineLater(this, shineCts_->Token()).Forget();
}

engine::Task<void> DressUpByExampleController::EndShineLater(engine::Ref<DressUpByExampleController> self,
                                                             engine::CancellationToken token) {
  try {
    co_await engine::Delay(kShineSeconds, token);
  } catch (const engine::OperationCanceledException&) {
    // Leaves without ShineClear: whoever cancelled does the clean-up, and a newer shine may be
    // running by then.
    co_return;
  }
  if (DressUpByExampleController* c = self.Get()) c->ShineClear();
}

// Serves both the normal end and an early stop. When EndShineLater calls it the delay is already
// over, so the cancel has no wait left to stop.
void DressUpByExampleController::ShineClear() {
  if (shineCts_) {
    shineCts_->Cancel();
    shineCts_.reset();
  }
  shineRunning_ = false;
  if (engine::GameObject* shine = shineAnimation.Get()) shine->SetActive(false);
}

void DollScannerController::Init(std::shared_ptr<ICopyLookDataManager> manager,
                                 std::shared_ptr<DollStateComparer> comparer) {
  copyLookManager = std::move(manager);
  dollStateComparer = std::move(comparer);
}

// Old stars are cleared before the check for a game, so a scan that cannot run shows none and
// returns 0. The panel is optional: without it the score is still computed and stored.
int DollScannerController::StartScan() {
  ScanningResultPanel* panel = scanningResultPanel.Get();
  if (panel != nullptr) panel->Clear();
  if (!dollStateComparer || !copyLookManager) {
    engine::PlatformLog::Warning("DollScannerController: no copy-look game to scan");
    return 0;
  }
  const float score = dollStateComparer->Compare();
  const int stars = GetStarsByScore(score, copyLookManager->MatchThreshold());
  char line[128];
  std::snprintf(line, sizeof line, "[DollScannerController] Match: match score: %.2f, star count: %d", score,
                stars);
  DebugLog::Log(line);
  // Only starts the fill. The count is stored and returned at once, while the stars are still
  // appearing.
  if (panel != nullptr) panel->SetResult(stars);
  copyLookManager->SetDressedStarsCount(stars);
  return stars;
}

// Goes further than the panel's own Clear, which leaves the panel visible.
void DollScannerController::Reset() {
  if (ScanningResultPanel* panel = scanningResultPanel.Get()) {
    panel->Clear();
    panel->gameObject().SetActive(false);
  }
}

// The order counts: the gain is read and awarded before the source is told of the completion, and
// the pop-up's name is read before the menu opens. The source is borrowed and must live until
// then; after the menu call it is no longer used.
engine::Task<void> CompleteCopyLook(ICopyLookDataManager& source,
                                    std::function<engine::Task<void>()> openMainMenu) {
  const int gained = source.GetDeltaFromLastSavedStarsCount();
  engine::Task<void> award = AwardStars(gained);
  co_await award;
  source.OnChallangeComplete();
  const PopUpName after = source.PopupAfterCompleteDressing();
  engine::Task<void> menu = openMainMenu();
  co_await menu;
  if (after == PopUpName::None) co_return;
  IPopUpManager* popUps = EventBus::GetSubscribers<IPopUpManager>().FirstOrDefault();
  // By now the award and the menu are done, so a pop-up the game does not have is logged and the
  // task still ends normally. Other exceptions go on to the caller.
  try {
    if (popUps != nullptr) popUps->OnCallPopUp(after);
  } catch (const std::invalid_argument& e) {
    engine::PlatformLog::Warning(
        std::string("CompleteCopyLook: the pop-up after the challenge is not in the game: ") + e.what());
  }
}

}  // namespace game
