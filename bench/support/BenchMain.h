#pragma once
// The shared main of every bench program, and the brief run CI makes of each.
//
// Every program exits non-zero when any benchmark stops with an error (SkipWithError), so a broken
// benchmark cannot pass unseen. With DOLLSALON_BENCH_BRIEF=1 in the environment each benchmark runs
// about once: the minimum times the benchmarks ask for (MinTime below) and the library's default shrink
// to a few milliseconds. That is how ctest runs them (label "bench"): a check that each still runs, not
// a measurement.

namespace bench {

/// Whether this is a brief run (DOLLSALON_BENCH_BRIEF set to anything but "0" or empty).
bool Brief();
/// `seconds` for a measurement, a few milliseconds in a brief run; for Benchmark::MinTime.
double MinTime(double seconds);

}  // namespace bench
