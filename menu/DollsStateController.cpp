/*
 * Builds the carousel's parts around one shared doll list and feeds that list from three sources:
 * start dolls, dolls added later and loading placeholders. Spawning is asynchronous, so the
 * coroutines hold cancellation tokens that tell them whether the controller still exists.
 * SubscribeComponent puts the parts on the bus and forwards the front-doll choice to this class's
 * own handlers; UnsubscribeComponent undoes both, including a layout subscription that is still
 * waiting for its frame.
 */
#include "menu/DollsStateController.h"

#include "engine/async/FrameWait.h"
#include "engine/core/DestroyToken.h"
#include "engine/core/Scene.h"
#include "foundation/helpers/DebugLog.h"
#include "menu/DollInMainMenu.h"

namespace game {

// The list must stay declared before the parts that take a reference to it, because members are
// built in declaration order.
DollsStateController::DollsStateController(Settings::MainMenuSettings& settings, const MainMenuServices& services)
    : _dollsList(std::make_unique<CreatedDollsList>(services.dollLoader)),
      _scaleSwapper(std::make_unique<DollScaleSwapper>(DollScaleSwapperData(settings.Layout()))),
      _createdDollsListData(std::make_unique<CreatedDollsController>(*_dollsList, services.tracker)),
      CalculatorScrollDeviation_(std::make_unique<CalculatorScrollDeviation>(
          CalculatorScrollDeviationData{settings.Layout().screenWight, settings.countSecondForSwipe})),
      PositionSwapper_(std::make_unique<PositionSwapperX>(PositionSwapperXData(settings.Layout()), *_dollsList)),
      _mainMenuSettings(&settings),
      services_(services) {
  // The list and its controller refer to each other, so this half of the link is set once both
  // exist.
  _dollsList->SetData(_createdDollsListData.get());
  // Either the settings object's destruction or this controller's destructor cancels the spawning.
  spawnSource_ = engine::CancellationTokenSource::CreateLinked(
      {engine::GetCancellationTokenOnDestroy(settings), lifetime_.Token()});
  // Started last, since the coroutine uses the parts and the services through the raw pointer.
  CreateDolls(this, spawnSource_.Token()).Forget();
}

DollsStateController::~DollsStateController() {
  lifetime_.Cancel();
  // The layout wait has its own source, which cancelling the lifetime does not reach.
  if (pendingLayout_) pendingLayout_->Cancel();
}

engine::Transform* DollsStateController::DollsParent() const {
  Settings::MainMenuSettings* settings = _mainMenuSettings.Get();
  engine::GameObject* parent = settings != nullptr ? settings->parentDollsInInspector.Get() : nullptr;
  return parent != nullptr ? &parent->transform() : nullptr;
}

engine::Task<void> DollsStateController::CreateDolls(DollsStateController* self, engine::CancellationToken token) {
  if (self->services_.dollLoader == nullptr || !self->_mainMenuSettings) {
    DebugLog::LogError("DollsStateController: no doll loader for the start dolls");
    co_return;
  }
  // Copied so that the names outlive the wait even if the settings object does not.
  const std::vector<std::string> names = self->_mainMenuSettings->dollsLoadedOnStart;
  std::vector<engine::Ref<DollInMainMenu>> spawned =
      co_await self->services_.dollLoader->SpawnLocalDollsInMainMenu(names, self->DollsParent(), token);
  // This check has to come before any use of the controller after the wait.
  if (token.IsCancellationRequested()) {
    // `self` may be gone: only the spawned objects are touched.
    for (auto& doll : spawned) {
      if (DollInMainMenu* live = doll.Get()) live->gameObject().scene().DestroyImmediate(live->gameObject());
    }
    co_return;
  }
  for (size_t i = 0; i < spawned.size(); ++i) {
    DollInMainMenu* doll = spawned[i].Get();
    // A missing doll is skipped without shifting the rest, so spawned[2] still gets names[2].
    if (doll == nullptr) continue;
    self->_dollsList->AddCreatedDollElement(doll);
    if (i < names.size()) doll->SetUniqueName(names[i]);
  }
  // A second pass, so the list is complete before the layout hears of the first doll.
  for (IDollInMainMenu* doll : self->_dollsList->DollsInMainMenu()) self->PositionSwapper_->OnDollCreated(doll);
  self->AllLocalDollsSpawned_ = true;
}

engine::Task<void> DollsStateController::AddNewDoll(std::string dollName) {
  if (services_.dollLoader == nullptr) throw std::logic_error("AddNewDoll " + dollName + ": no doll loader");
  // Taken before the wait, because afterwards the controller, and its lifetime source with it, may
  // be gone.
  engine::CancellationToken token = lifetime_.Token();
  engine::Ref<DollInMainMenu> spawned = co_await services_.dollLoader->SpawnDollToMainMenu(dollName, DollsParent());
  DollInMainMenu* doll = spawned.Get();
  if (doll == nullptr || token.IsCancellationRequested()) co_return;
  doll->SetUniqueName(dollName);
  // Unlike the start dolls, a later doll is reported to the layout before she joins the list.
  PositionSwapper_->OnDollCreated(doll);
  _dollsList->AddCreatedDollElement(doll);
}

void DollsStateController::AddLoadingPlaceholderDoll(const std::string& dollName) {
  Settings::MainMenuSettings* settings = _mainMenuSettings.Get();
  LoadedDoll* prototype = settings != nullptr ? settings->loadedDoll.Get() : nullptr;
  if (prototype == nullptr) throw std::invalid_argument("AddLoadingPlaceholderDoll: no placeholder template");
  LoadedDoll& placeholder = prototype->gameObject().scene().Instantiate(*prototype, DollsParent());
  placeholder.SetUniqueName(dollName);
  PositionSwapper_->OnDollCreated(&placeholder);
  _dollsList->AddCreatedDollElement(&placeholder);
}

engine::Task<void> DollsStateController::ReplaceCreatedDoll(std::string dollName) {
  Settings::MainMenuSettings* settings = _mainMenuSettings.Get();
  // Replacement is tied to the settings object's life, and to this controller's only when the
  // settings are already gone.
  engine::CancellationToken token =
      settings != nullptr ? engine::GetCancellationTokenOnDestroy(*settings) : lifetime_.Token();
  co_await _dollsList->ReplaceDoll(dollName, _scaleSwapper.get(), token);
}

engine::Task<void> DollsStateController::ReplaceLoadingPlaceholderToDoll(std::string dollName) {
  co_await ReplaceCreatedDoll(std::move(dollName));
}

int DollsStateController::AddDollChoosen(std::function<void(const std::string&)> handler) {
  DollChoosen_.emplace_back(nextHandlerId_, std::move(handler));
  // Ids start at 1 and are not reused, so removing an old id cannot drop a newer handler.
  return nextHandlerId_++;
}

void DollsStateController::RemoveDollChoosen(int id) {
  std::erase_if(DollChoosen_, [id](const auto& entry) { return entry.first == id; });
}

void DollsStateController::SubscribeComponent() {
  forwardingId_ = _createdDollsListData->AddDollChoosen([this](const std::string& name) {
    // Iterating over a copy lets a handler add or remove handlers during the call; a handler
    // removed meanwhile is still called this round.
    const auto handlers = DollChoosen_;
    for (const auto& [id, handler] : handlers) handler(name);
  });
  _scaleSwapper->Subscribe();
  _createdDollsListData->Subscribe();
  CalculatorScrollDeviation_->Subscribe();
  // A fresh source for each subscription lets an unsubscribe in the same frame cancel just that
  // wait.
  pendingLayout_ = std::make_unique<engine::CancellationTokenSource>();
  SubscribeLayoutNextFrame(this, pendingLayout_->Token()).Forget();
}

engine::Task<void> DollsStateController::SubscribeLayoutNextFrame(DollsStateController* self,
                                                                  engine::CancellationToken token) {
  co_await engine::NextFrame(token);
  self->PositionSwapper_->Subscribe();
  self->layoutSubscribed_ = true;
}

void DollsStateController::UnsubscribeComponent() {
  _createdDollsListData->RemoveDollChoosen(forwardingId_);
  _scaleSwapper->Unsubscribe();
  if (pendingLayout_) {
    // Moved out first, so the member is already empty if cancelling resumes the waiting coroutine
    // at once.
    std::unique_ptr<engine::CancellationTokenSource> pending = std::move(pendingLayout_);
    pending->Cancel();
  }
  // The layout is on the bus only if its delayed subscription ran, so the flag decides whether
  // there is anything to undo.
  if (layoutSubscribed_) {
    PositionSwapper_->Unsubscribe();
    layoutSubscribed_ = false;
  }
  _createdDollsListData->Unsubscribe();
  CalculatorScrollDeviation_->Unsubscribe();
}

}  // namespace game
