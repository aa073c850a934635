/*
 * Runs a bench program from flags to exit code. The main function takes the output format from the
 * arguments, lets the library parse the rest, and hands a reporter that records errors to RunAll,
 * which returns 1 when it holds one. In a brief run the short minimum time goes in twice: as a
 * flag for benchmarks that set no time, and through MinTime for those that do.
 */
#include "bench/support/BenchMain.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr double kBriefSeconds = 0.001;

// The reporter the flags ask for, noting every run that stopped with an error.
template <class Base>
class ErrorNoting : public Base {
 public:
  using Base::Base;
  // The library may call this many times in one run, so errors add up over the calls.
  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
    }
    Base::ReportRuns(runs);
  }
  std::vector<std::string> failed;
};

// The last match wins, since each hit overwrites the value. An absent flag and one with nothing
// after the "=" both give an empty string.
std::string FlagValue(int argc, char** argv, const char* flag) {
  const std::string prefix = std::string("--") + flag + "=";
  std::string value;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) value = argv[i] + prefix.size();
  }
  return value;
}

// Takes the concrete reporter type because the library sees only a base pointer, while the list of
// failures has to be read after the run.
template <class Reporter>
int RunAll(std::unique_ptr<Reporter> reporter) {
  benchmark::RunSpecifiedBenchmarks(reporter.get());
  benchmark::Shutdown();
  if (reporter->failed.empty()) return 0;
  std::fprintf(stderr, "%zu benchmark(s) stopped with an error:\n", reporter->failed.size());
  for (const std::string& line : reporter->failed) std::fprintf(stderr, "  %s\n", line.c_str());
  return 1;
}

}  // namespace

bool Brief() {
  // The environment is read on the first call only, so later changes have no effect.
  static const bool brief = [] {
    const char* value = std::getenv("DOLLSALON_BENCH_BRIEF");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return brief;
}

double MinTime(double seconds) { return Brief() ? kBriefSeconds : seconds; }

}  // namespace bench

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string briefFlag = "--benchmark_min_time=" + std::to_string(bench::MinTime(0.5));
  // Placed straight after the program name, so a minimum time typed by the user is parsed later
  // and wins. The pointer refers to briefFlag's own buffer, which must stay unchanged while the
  // arguments are in use.
  if (bench::Brief()) args.insert(args.begin() + 1, briefFlag.data());
  int count = static_cast<int>(args.size());
  // Read before Initialize, which takes the library's flags out of the arguments.
  const std::string format = bench::FlagValue(count, args.data(), "benchmark_format");
  // Ends the array as argv does; count was taken before and leaves the null out.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  if (format == "json") return bench::RunAll(std::make_unique<bench::ErrorNoting<benchmark::JSONReporter>>());
  if (!format.empty() && format != "console") {
    // The library's CSV output is on its way out; the console and JSON cover what we read.
    std::fprintf(stderr, "--benchmark_format=%s is not offered: use console or json\n", format.c_str());
    return 1;
  }
  const bool tty = ::isatty(STDOUT_FILENO) != 0;
  return bench::RunAll(std::make_unique<bench::ErrorNoting<benchmark::ConsoleReporter>>(
      tty ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular));
}
