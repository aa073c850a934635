// What the scene's own art costs when the game starts: the logo is painted and its skeleton built
// before the first frame, and so is the settings button's picture.

#include <benchmark/benchmark.h>

#include "engine/ui/UiFont.h"
#include "scene/Logo.h"
#include "scene/MenuButtons.h"

namespace {

void BM_MakeLogoArt(benchmark::State& state) {
  // A fresh font each time, as at start-up: its sizes are opened on first use.
  const std::string file = std::string(DOLLSALON_SAMPLE_CONTENT) + "/game/fonts/DejaVuSans-Bold.ttf";
  for (auto _ : state) {
    std::shared_ptr<engine::UiFont> font = engine::UiFont::LoadFile(file);
    game::LogoArt art = game::MakeLogoArt(font);
    if (!art.error.empty()) state.SkipWithError(art.error.c_str());
    benchmark::DoNotOptimize(art.skeleton);
  }
}
BENCHMARK(BM_MakeLogoArt)->Unit(benchmark::kMillisecond);

void BM_GearButtonSprite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::GearButtonSprite(static_cast<int>(game::kMenuButtonSize)));
}
BENCHMARK(BM_GearButtonSprite)->Unit(benchmark::kMillisecond);

}  // namespace
