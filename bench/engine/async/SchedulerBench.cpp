// The frame cost of resuming many waiting chains: the update point of a frame in which every one of
// `count` tasks resumes from its wait and runs to its end. Task creation is outside the timing.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/Async.h"

namespace engine {
namespace {

Task<void> WaitOneFrame(int* done) {
  co_await NextFrame();
  ++*done;
}

Task<void> WaitOneFrameCancellable(CancellationToken token, int* done) {
  co_await NextFrame(token);
  ++*done;
}

Task<void> Inner() {
  co_await NextFrame();
}

Task<void> AwaitInner(int* done) {
  co_await Inner();
  ++*done;
}

template <class Launch>
void RunFrame(benchmark::State& state, Launch launch) {
  const int count = static_cast<int>(state.range(0));
  uint64_t frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scheduler scheduler;
    ScopedScheduler scope(scheduler);
    int done = 0;
    std::vector<Task<void>> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) tasks.push_back(launch(&done));
    ++frame;
    state.ResumeTiming();

    scheduler.BeginFrame(frame, frame / 60.0, frame / 60.0, frame / 60.0, 1 / 60.0f, 1 / 60.0f);
    scheduler.RunUpdateWaits();

    state.PauseTiming();
    if (done != count) state.SkipWithError("not every task resumed");
    tasks.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_NextFrameResume(benchmark::State& state) {
  RunFrame(state, [](int* done) { return WaitOneFrame(done); });
}

void BM_NextFrameResumeWithToken(benchmark::State& state) {
  CancellationTokenSource source;
  RunFrame(state, [&](int* done) { return WaitOneFrameCancellable(source.Token(), done); });
}

void BM_NestedTaskResume(benchmark::State& state) {
  RunFrame(state, [](int* done) { return AwaitInner(done); });
}

BENCHMARK(BM_NextFrameResume)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextFrameResumeWithToken)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedTaskResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
