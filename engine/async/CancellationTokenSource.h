#pragma once
// The owner side of cancellation. Destroying or disposing a source never cancels it and never harms the
// tokens taken from it: they keep their shared state and stay uncancelled.

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/WaitTypes.h"

namespace engine {

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  ~CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

  /// A source cancelled as soon as any of these tokens is (at once if one already is). Disposing or
  /// destroying it unhooks it from the parents.
  static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> parents);

  /// A token of this source; None() for a moved-from source.
  CancellationToken Token() const;
  bool IsCancellationRequested() const;
  /// Cancels and runs the registered callbacks synchronously. No effect after Dispose or a second time.
  void Cancel();
  /// Cancels once this much time has passed on the given clock of the current scheduler (which must
  /// exist). A later call replaces the pending one; Dispose drops it.
  void CancelAfter(double seconds, DelayType type = DelayType::Realtime);
  /// Unhooks from linked parents and drops a pending CancelAfter; the tokens keep their current state.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  void StopTimer();

  std::shared_ptr<detail::CancellationState> state_;
  std::vector<CancellationRegistration> links_;
  std::shared_ptr<detail::CancellationState> timer_;
  bool disposed_ = false;
};

/// Same as CancellationTokenSource::CreateLinked, for any number of tokens.
template <class... Tokens>
CancellationTokenSource CreateLinkedTokenSource(const Tokens&... tokens) {
  return CancellationTokenSource::CreateLinked({CancellationToken(tokens)...});
}

}  // namespace engine
