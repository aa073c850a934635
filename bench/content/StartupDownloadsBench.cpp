// Wall time of the start-up downloads of the whole sample content from the game-server double on
// loopback: the main config, the named configs, every doll with her extras, the dates, pets, category
// animations, doll sets and the notification picture, each run into an empty bundle cache.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"

#include <filesystem>
#include <memory>

#include "tests/e2e/content/SampleContentHost.h"
#include "tests/e2e/content/StartupChainHarness.h"
#include "tools/gameserver/GameServerDouble.h"

namespace {

namespace fs = std::filesystem;

void BM_StartupDownloadsOverLoopback(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "content-bench-startup";
  fs::remove_all(root);
  const std::string out = (root / "content").string();
  gameserver::GameServerOptions options;
  options.contentDir = out + "/host";
  gameserver::GameServerDouble server(options);
  if (!server.Start()) {
    state.SkipWithError("the game-server double did not start");
    return;
  }
  if (auto made = game::e2e::SampleContentHost::Make(out, server.BaseUrl()); !made) {
    state.SkipWithError(made.Message().c_str());
    return;
  }
  size_t requests = 0;
  std::int64_t runBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    server.Recorder().Clear();
    auto harness = std::make_unique<game::e2e::StartupChainHarness>((root / "device").string(), out + "/streaming",
                                                                    server.BaseUrl() + "/config/main.json",
                                                                    server.BaseUrl() + "/bundles");
    state.ResumeTiming();
    const bool done = harness->Run(std::chrono::seconds(60));
    state.PauseTiming();
    if (!done || game::DownloadManager::ReadyDollsNames().size() < 6) {
      state.SkipWithError("the start-up downloads did not finish with every doll");
      break;
    }
    // What one run moved: the files behind the paths the host was asked for.
    requests = 0;
    runBytes = 0;
    for (const auto& request : server.Recorder().Requests()) {
      ++requests;
      std::error_code sizeError;
      const auto size = fs::file_size(out + "/host" + request.path, sizeError);
      if (!sizeError) runBytes += static_cast<std::int64_t>(size);
    }
    harness.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(runBytes * static_cast<std::int64_t>(state.iterations()));
  state.counters["requests"] = static_cast<double>(requests);
  server.Stop();
  std::error_code error;
  fs::remove_all(root, error);
}
BENCHMARK(BM_StartupDownloadsOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

}  // namespace
