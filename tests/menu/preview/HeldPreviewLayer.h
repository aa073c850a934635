#pragma once
// A layer of the doll preview widget (doll, pet or category animation) whose build ends when the test
// answers it, or at once with `instant`: the widget's tests and the views that place a widget use it.

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/async/CompletionSource.h"
#include "engine/async/OperationCanceledException.h"
#include "menu/preview/SpineHolderPlaceholder.h"

namespace game::testing {

class HeldPreviewLayer final : public engine::ComponentT<HeldPreviewLayer, SpineHolderPlaceholder> {
 public:
  engine::Task<SpineHolderInitStatus> InitFrom(std::shared_ptr<const DollData> dollData) override {
    ++builds;
    lastDoll = dollData;
    if (instant) return Answer(*instant);
    pending = engine::CompletionSource<SpineHolderInitStatus>();
    return pending->Task();
  }
  void Show() override { ++shows; }
  void Release() override {
    ++releases;
    if (pending) pending->TrySetException(std::make_exception_ptr(engine::OperationCanceledException()));
    pending.reset();
  }
  /// Ends the build waiting, if any, with `status`.
  void Complete(SpineHolderInitStatus status) {
    if (!pending) return;
    auto source = *pending;
    pending.reset();
    source.TrySetResult(status);
  }
  /// Ends the build waiting, if any, with a damaged bundle.
  void Fail() {
    if (!pending) return;
    auto source = *pending;
    pending.reset();
    source.TrySetException(std::make_exception_ptr(std::runtime_error("the pet's bundle is damaged")));
  }
  static engine::Task<SpineHolderInitStatus> Answer(SpineHolderInitStatus status) { co_return status; }

  std::optional<SpineHolderInitStatus> instant;
  std::optional<engine::CompletionSource<SpineHolderInitStatus>> pending;
  std::shared_ptr<const DollData> lastDoll;
  int builds = 0, shows = 0, releases = 0;
};

}  // namespace game::testing
