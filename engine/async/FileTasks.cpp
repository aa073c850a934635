#include "engine/async/FileTasks.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/async/FrameWait.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

/// What a worker hands back: the result, published by the release store of `done`.
template <class R>
struct WorkerResult {
  std::atomic<bool> done{false};
  std::optional<R> value;
};

// The worker is started by a plain function and awaited by a coroutine that takes only the shared
// result: no lambda temporary lives inside a co_await expression (GCC 12 mishandles those).
template <class R, class F>
std::shared_ptr<WorkerResult<R>> StartWorker(F work) {
  auto result = std::make_shared<WorkerResult<R>>();
  std::thread([result, work = std::move(work)]() mutable {
    result->value.emplace(work());
    result->done.store(true, std::memory_order_release);
  }).detach();
  return result;
}

template <class R>
Task<R> AwaitWorker(std::shared_ptr<WorkerResult<R>> result) {
  // The predicate is a named object: GCC 12 destroys a temporary with a non-trivial capture twice when
  // it sits inside a co_await expression.
  std::function<bool()> finished = [result] { return result->done.load(std::memory_order_acquire); };
  co_await WaitUntil(finished);
  R value = std::move(*result->value);
  co_return value;
}

}  // namespace

Task<FileReadResult> ReadAllBytesAsync(std::string path) {
  auto worker = StartWorker<FileReadResult>([path] {
    FileReadResult r;
    r.bytes = Files::ReadAllBytes(path, &r.error);
    return r;
  });
  return AwaitWorker(std::move(worker));
}

Task<Status> WriteAllBytesAsync(std::string path, std::vector<uint8_t> bytes) {
  auto worker = StartWorker<Status>([path, bytes = std::move(bytes)] { return Files::WriteAllBytes(path, bytes); });
  return AwaitWorker(std::move(worker));
}

Task<Status> WriteAllTextAsync(std::string path, std::string text) {
  auto worker = StartWorker<Status>([path, text = std::move(text)] { return Files::WriteAllText(path, text); });
  return AwaitWorker(std::move(worker));
}

}  // namespace engine
