#include <functional>

#include "net/WebAssetRequestBatch.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "net/WebAssetLoader.h"

namespace game {

WebAssetRequestBatch::WebAssetRequestBatch(std::uint32_t maxActive) : state_(std::make_shared<State>(maxActive)) {}

WebAssetRequestBatch& WebAssetRequestBatch::Add(WebAssetRequest::Ptr request) {
  state_->queue.push_back(std::move(request));
  if (state_->started) StartNext(state_);
  return *this;
}

WebAssetRequestBatch& WebAssetRequestBatch::OnComplete(std::function<void()> action) {
  state_->actionOnComplete.Add(std::move(action));
  return *this;
}

void WebAssetRequestBatch::StartNext(const std::shared_ptr<State>& state) {
  while (state->HasFreeSlot() && !state->queue.empty()) {
    WebAssetRequest::Ptr request = std::move(state->queue.front());
    state->queue.pop_front();
    // The wrappers run on the loader's object, whoever runs the batch. A task runs to its first wait
    // at once, so the wrapper has counted itself before the next test.
    request->SetRoutineToken(WebAssetLoader::RoutineToken());
    Wrapper(state, std::move(request)).Forget();
  }
}

engine::Task<void> WebAssetRequestBatch::Wrapper(std::shared_ptr<State> state, WebAssetRequest::Ptr request) {
  ++state->numActive;
  try {
    {
      auto awaited = request->Routine();
      co_await std::move(awaited);
    }
  } catch (...) {
    --state->numActive;
    if (!state->queue.empty()) StartNext(state);
    throw;
  }
  --state->numActive;
  if (!state->queue.empty()) StartNext(state);
}

engine::Task<void> WebAssetRequestBatch::Routine() {
  std::shared_ptr<State> state = state_;
  state->started = true;
  StartNext(state);
  // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
  std::function<bool()> predicate = [state] { return !state->Busy(); };
  auto wait = engine::WaitUntil(std::move(predicate), state->routineToken);
  try {
    co_await std::move(wait);
  } catch (...) {
    // The loader's object went away while the batch ran: it is idle again, with no completion.
    state->started = false;
    throw;
  }
  state->actionOnComplete.Raise();
  state->started = false;
}

void WebAssetRequestBatch::Run() {
  state_->routineToken = WebAssetLoader::RoutineToken();
  Routine().Forget();
}

}  // namespace game
