#pragma once
// Runs a set of web asset requests with at most a given number at a time and tells, once, when all of
// them have finished (failed ones count as finished: their errors go to their own callbacks).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "net/BoundedRunState.h"
#include "net/CallbackList.h"
#include "net/WebAssetRequest.h"

namespace game {

class WebAssetRequestBatch {
 public:
  /// Throws std::invalid_argument ("Must be at least one") for 0.
  explicit WebAssetRequestBatch(std::uint32_t maxActive);

  /// Queues the request; while the batch runs, starts it at once when a slot is free.
  WebAssetRequestBatch& Add(WebAssetRequest::Ptr request);
  WebAssetRequestBatch& OnComplete(std::function<void()> action);
  /// Starts the queued requests, waits until none is queued or running, then raises the completion.
  engine::Task<void> Routine();
  /// Starts the routine on the loader's scene object; it ends with that object.
  void Run();
  void RaiseOnComplete() { state_->actionOnComplete.Raise(); }
  void StartNextRequest() { StartNext(state_); }

  bool Started() const { return state_->started; }
  void SetStarted(bool started) { state_->started = started; }
  bool Busy() const { return state_->Busy(); }
  std::uint32_t NumActive() const { return state_->numActive; }
  std::uint32_t MaxActive() const { return state_->maxActive; }

 private:
  // Shared with the running wrappers, which may outlive a moved-from batch handle.
  struct State : BoundedRunState<WebAssetRequest::Ptr> {
    using BoundedRunState::BoundedRunState;
    CallbackList<> actionOnComplete;
    bool started = false;
    engine::CancellationToken routineToken;
  };

  static void StartNext(const std::shared_ptr<State>& state);
  static engine::Task<void> Wrapper(std::shared_ptr<State> state, WebAssetRequest::Ptr request);

  std::shared_ptr<State> state_;
};

}  // namespace game
