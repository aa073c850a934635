// Loopback downloads through the web asset loader against the same downloads by plain curl multi, and
// the sharing of one URL among many callers. The content comes from the local server double.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/testing/FrameDriver.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Files.h"
#include "net/WebAssetLoader.h"
#include "net/WebAssetRequestBatch.h"
#include "tools/gameserver/GameServerDouble.h"

namespace {

// Times 200 small downloads from one local server through the game's loader and through bare
// libcurl, and counts the transfers caused by 50 requests for one URL. All benchmarks share one
// host object, so both sides fetch the same files. The loader's transfers are moved along by a
// frame driver whose update hook pumps the transport, while the curl loop drives its multi handle
// directly. The loader's configuration is static and points at a transport local to the benchmark,
// so each loader benchmark clears it before returning.
constexpr int kFiles = 200;
// The double serves a handful of connections at a time and keeps them alive, so both sides run at most
// this many exchanges at once (the loader through a batch, curl through its per-host limit).
constexpr int kParallel = 8;

struct Host {
  Host() {
    // The process id keeps the folders of simultaneous runs apart.
    root = std::filesystem::temp_directory_path() / ("dollsalon-netbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "small");
    for (int i = 0; i < kFiles; ++i) {
      (void)engine::Files::WriteAllText((root / "small" / (std::to_string(i) + ".json")).string(),
                                        "{\"item\":" + std::to_string(i) + ",\"text\":\"a small config entry\"}");
    }
    gameserver::GameServerOptions options;
    options.contentDir = root;
    server = std::make_unique<gameserver::GameServerDouble>(options);
    server->Start();
    for (int i = 0; i < kFiles; ++i) urls.push_back(server->BaseUrl() + "/small/" + std::to_string(i) + ".json");
  }
  ~Host() {
    // The server stops before the folder it serves is deleted. The error_code form of remove_all
    // reports failure without throwing a filesystem error out of the destructor.
    server->Stop();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
  std::unique_ptr<gameserver::GameServerDouble> server;
  std::vector<std::string> urls;
};

// Built on the first call and kept until the process exits. The benchmarks call it before their
// timed loops, so writing the files and starting the server are not measured.
Host& SharedHost() {
  static Host host;
  return host;
}

void BM_WebAssetLoader200SmallDownloads(benchmark::State& state) {
  Host& host = SharedHost();
  engine::CurlTransport transport;
  engine::testing::FrameDriver driver;
  driver.GetHooks().update = [&] { transport.Pump(); };
  game::WebAssetLoader::Configure({&transport, (host.root / "cache").string()});
  std::size_t bytes = 0;
  for (auto _ : state) {
    int done = 0;
    auto batch = game::WebAssetLoader::Batch(kParallel);
    for (const auto& url : host.urls) {
      auto request = game::WebAssetLoader::Get(url);
      // The callbacks hold references to bytes and done. The iteration steps the driver until the
      // batch's routine completes, so done is still alive when they run.
      request->OnTextReceived([&](const std::string& text) { bytes += text.size(); }).OnCompleted([&] { ++done; });
      batch.Add(request);
    }
    auto routine = batch.Routine();
    while (!routine.IsCompleted()) driver.Step();
    // The routine finishing is not taken as proof of success: each of the 200 requests must also
    // have raised its completion callback.
    if (done != kFiles) state.SkipWithError("not every download completed");
  }
  state.counters["downloads"] = benchmark::Counter(static_cast<double>(kFiles) * state.iterations(), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(bytes);
  game::WebAssetLoader::Configure({});
}
BENCHMARK(BM_WebAssetLoader200SmallDownloads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the received bytes into the sink and drops the data. It must return the full size, since
// curl treats a smaller value as a write error and aborts the transfer.
size_t Discard(char* data, size_t size, size_t count, void* sink) {
  *static_cast<std::size_t*>(sink) += size * count;
  (void)data;
  return size * count;
}

void BM_PlainCurlMulti200SmallDownloads(benchmark::State& state) {
  Host& host = SharedHost();
  // The multi handle outlives the iterations, so connections kept alive in its pool can be reused
  // by the next round of downloads.
  CURLM* multi = curl_multi_init();
  // All 200 handles are added at once, and curl queues those beyond the limit of 8. The cast
  // matters because this variadic call reads the value as a long.
  curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kParallel));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<CURL*> easies;
    for (const auto& url : host.urls) {
      CURL* easy = curl_easy_init();
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
      curl_multi_add_handle(multi, easy);
      easies.push_back(easy);
    }
    // Starts at 1 only to enter the loop; curl_multi_perform then overwrites it with the number of
    // unfinished transfers.
    int running = 1;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      if (running > 0) curl_multi_poll(multi, nullptr, 0, 0, nullptr);  // non-blocking, like a frame's pump
    }
    for (CURL* easy : easies) {
      // Each easy handle is detached before it is freed, so the multi handle keeps no pointer to
      // it and can be used again.
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
  }
  curl_multi_cleanup(multi);
  state.counters["downloads"] = benchmark::Counter(static_cast<double>(kFiles) * state.iterations(), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PlainCurlMulti200SmallDownloads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiftyCallersOfOneUrl(benchmark::State& state) {
  Host& host = SharedHost();
  engine::CurlTransport transport;
  engine::testing::FrameDriver driver;
  driver.GetHooks().update = [&] { transport.Pump(); };
  game::WebAssetLoader::Configure({&transport, (host.root / "cache").string()});
  const std::string& url = host.urls.front();
  std::size_t transfers = 0;
  for (auto _ : state) {
    // Clears the recorded requests so that the count added at the end of the iteration covers
    // these 50 callers alone.
    host.server->Recorder().Clear();
    int received = 0;
    for (int caller = 0; caller < 50; ++caller) {
      auto request = game::WebAssetLoader::Get(url);
      request->OnTextReceived([&](const std::string&) { ++received; });
      // Each request is started on its own, not through a batch, and all 50 are started before the
      // driver takes its first step.
      request->Run();
    }
    while (received < 50) driver.Step();
    transfers += host.server->Recorder().Requests().size();
  }
  // The average per round: 10 iterations with 10 recorded requests give 1, meaning one transfer
  // served all 50 callers.
  state.counters["transfers_per_50_callers"] = static_cast<double>(transfers) / state.iterations();
  game::WebAssetLoader::Configure({});
}
BENCHMARK(BM_FiftyCallersOfOneUrl)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
