/*
 * Times a frame in the benchmark loop, then derives per-frame figures from differences in thread
 * CPU time and in the device's pixel total. With a render device it goes on, outside the timed
 * loop, to run frames on a single drawing band and to time plain memory copies of the frame's
 * size. Without a device only mainCpuMs is added.
 */
#include "bench/support/FrameFigures.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/support/BenchMain.h"
#include "engine/render/BandWorkers.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Engine.h"

namespace bench {

namespace {

// Counts the calling thread alone, so time asleep and work on other threads stay out. For example,
// 2 s and 500,000 ns give 2000.5 ms.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The fastest of a few full-frame copies: the machine's memory speed at this moment.
double FrameCopyMs(int width, int height) {
  // Four bytes a pixel: 1080 by 1920 makes 8,294,400 bytes.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
  double best = 1e9;
  for (int i = 0; i < 10; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    // Makes the copy count as used; otherwise the compiler could drop it and the loop would time
    // nothing.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

void MeasureFrames(benchmark::State& state, engine::Engine& engine, const std::function<void()>& frame) {
  engine::RenderDevice* device = engine.device();
  const uint64_t drawnBefore = device != nullptr ? device->DrawnPixels() : 0;
  const double cpuBefore = ThreadCpuMs();
  for (auto _ : state) frame();
  // At least 1, so a loop that ran no iteration does not divide by zero.
  const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["mainCpuMs"] = (ThreadCpuMs() - cpuBefore) / frames;
  if (device != nullptr) {
    state.counters["drawnMpx"] = static_cast<double>(device->DrawnPixels() - drawnBefore) / frames / 1e6;
    // The same frames on one band: the whole frame's work on the main thread.
    const int oneBandFrames = Brief() ? 1 : 30;
    device->SetDrawingBands(1);
    // The first frame after the switch runs before the clock is read and stays out of the average.
    frame();
    const double oneBandBefore = ThreadCpuMs();
    for (int i = 0; i < oneBandFrames; ++i) frame();
    state.counters["oneBandMs"] = (ThreadCpuMs() - oneBandBefore) / oneBandFrames;
    device->SetDrawingBands(engine::BandWorkers::DefaultBands());
    state.counters["memcpyMs"] = FrameCopyMs(device->Width(), device->Height());
  }
}

void MeasureFrames(benchmark::State& state, engine::Engine& engine) {
  MeasureFrames(state, engine, [&] { engine.Tick(1.0 / 60.0); });
}

}  // namespace bench
