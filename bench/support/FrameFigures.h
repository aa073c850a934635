#pragma once
// One screen's steady frame measured the same way in every bench program, so that a figure taken on a
// busy machine can be checked against one from a quiet machine:
//
// - the benchmark's time: wall time of a frame (update and render) with the device's own drawing bands;
// - "mainCpuMs": CPU time of the main thread per frame (what the bands leave to it);
// - "oneBandMs": CPU time per frame with the whole picture drawn on the main thread (the frame's work);
// - "drawnMpx": pixels the frame's draws cover, in millions (a count the load does not change);
// - "memcpyMs": one full copy of a frame's pixels in the same run, the reference of the machine's speed.

#include <benchmark/benchmark.h>

#include <functional>

namespace engine {
class Engine;
}

namespace bench {

/// Runs `frame` (one frame: input if any, then Tick) as the timed loop, then on one band, and reports
/// the counters above. The device's bands are as they were afterwards.
void MeasureFrames(benchmark::State& state, engine::Engine& engine, const std::function<void()>& frame);
/// The same with a plain Tick of 1/60 s as the frame.
void MeasureFrames(benchmark::State& state, engine::Engine& engine);

}  // namespace bench
