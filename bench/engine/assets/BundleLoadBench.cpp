// Loading a bundle of about 10 MB, mostly PNG atlas pages, against the floor of merely opening the same
// archive with libzip and reading every entry. Loading only checks the pages (headers, chunk checksums);
// they are decoded when the atlas is first taken, which the second load benchmark adds.

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "tools/packer/BundleBuilder.h"

namespace engine {
namespace {

// Gradients with a little noise: photographic-looking pages that PNG squeezes to roughly half.
std::shared_ptr<Texture> NoisyPage(int size, uint32_t seed) {
  auto texture = Texture::Create(size, size);
  std::vector<Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
  uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      state = state * 1664525u + 1013904223u;
      const uint8_t noise = static_cast<uint8_t>(state >> 27);
      pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = {
          static_cast<uint8_t>(x / 4 + noise), static_cast<uint8_t>(y / 4 + noise),
          static_cast<uint8_t>((x + y) / 8 + (noise >> 1)), static_cast<uint8_t>(255 - (noise >> 2))};
    }
  }
  texture->SetPixels32(pixels);
  return texture;
}

const std::vector<uint8_t>& TenMegabyteBundle() {
  static const std::vector<uint8_t> bytes = [] {
    BundleBuilder builder("bench");
    SpriteAtlas atlas("pages");
    std::vector<uint8_t> out;
    for (uint32_t page = 0;; ++page) {
      auto texture = NoisyPage(1024, page);
      for (int i = 0; i < 64; ++i) {
        atlas.Add(Sprite::Create(texture, {float(i % 8) * 128, float(i / 8) * 128, 128, 128}, {0.5f, 0.5f}, 100,
                                 "p" + std::to_string(page) + "_" + std::to_string(i)));
      }
      BundleBuilder trial("bench");
      if (!trial.AddAtlas("pages", atlas)) throw std::runtime_error("atlas refused");
      (void)trial.AddText("readme", std::string(20000, 'r'));
      out = trial.Build().value();
      if (out.size() >= 10u * 1024 * 1024) break;
    }
    return out;
  }();
  return bytes;
}

void BM_UnzipAllEntries(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TenMegabyteBundle();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) state.SkipWithError("cannot open");
    size_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
      buffer.resize(stat.size);
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      total += static_cast<size_t>(zip_fread(file, buffer.data(), buffer.size()));
      zip_fclose(file);
    }
    zip_discard(archive);
    zip_error_fini(&error);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["bundle_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_UnzipAllEntries)->Unit(benchmark::kMillisecond);

// The game hands its downloaded or cached bytes over to the loader, as here; the copy is made outside the
// timing, since the reference reads from the caller's bytes too.
void BM_LoadBundle(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TenMegabyteBundle();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint8_t> given = bytes;
    state.ResumeTiming();
    AssetBundle::LoadResult result = AssetBundle::LoadFromMemory(std::move(given));
    if (!result) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.bundle);
    result.bundle->Unload(true);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadBundle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Load plus the first take of the atlas: where the decoding cost went.
void BM_LoadBundleAndTakeAtlas(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TenMegabyteBundle();
  for (auto _ : state) {
    AssetBundle::LoadResult result = AssetBundle::LoadFromMemory(bytes);
    if (!result) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.bundle->LoadAsset<SpriteAtlas>("pages"));
    result.bundle->Unload(true);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadBundleAndTakeAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoding cost alone, one page after another on one thread, to show where the load's time goes.
void BM_DecodePagesOneThread(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TenMegabyteBundle();
  std::vector<std::vector<uint8_t>> pngs;
  {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error), ZIP_RDONLY, &error);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      zip_stat_t stat;
      zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
      std::string name = stat.name;
      if (!name.ends_with(".png")) continue;
      std::vector<uint8_t> png(stat.size);
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      zip_fread(file, png.data(), png.size());
      zip_fclose(file);
      pngs.push_back(std::move(png));
    }
    zip_discard(archive);
    zip_error_fini(&error);
  }
  for (auto _ : state) {
    for (const auto& png : pngs) benchmark::DoNotOptimize(Texture::FromImage(png));
  }
  state.counters["pages"] = static_cast<double>(pngs.size());
}
BENCHMARK(BM_DecodePagesOneThread)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
