// The photo screen's pictures and the gallery, in the game's scene on the generated sample content (a
// sample doll from the carousel standing on the photo screen):
//
// - the doll's 1024 x 1024 picture: render of the photo camera into its target and read-back;
// - the whole Complete store: the picture, the preview PNG with its record, and the saves file, beside a
//   plain PNG encode (libpng, through the engine's codec) of the same picture in the same run;
// - the preview PNG with its record alone, beside libpng's own encode of the same pixels at its default
//   settings, with and without the same compressed text chunk (the reference the preview is held to);
// - opening the gallery with 26 saved dolls: the pop-up opened and its first frame drawn, wall time;
// - the gallery's steady frame (1080 x 1920) over the main menu with 0, 10 and 26 saved dolls, beside the
//   main menu's frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/FrameFigures.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <png.h>

#include "app/root/GManager.h"
#include "app/saves/DollPreviewService.h"
#include "app/saves/DollPreviewWithDollData.h"
#include "app/saves/SaveManager.h"
#include "bench/support/SceneLaunch.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"
#include "engine/render/ImageCodec.h"
#include "engine/runtime/Engine.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/DollInMainMenu.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;

/// The game's scene started offline, with a sample doll from the carousel on the photo screen.
class PhotoScene {
 public:
  explicit PhotoScene(int width = 540, int height = 960)
      : game_({.name = "photo-bench", .width = width, .height = height, .ownPicturesFolder = true}) {
    if (!game_.ReachMainMenu()) {
      error_ = "the game did not start";
      return;
    }
    game::DollInMainMenu* carouselDoll = Engine().scene().FindFirstObjectOfType<game::DollInMainMenu>();
    if (carouselDoll == nullptr) {
      error_ = "no sample doll in the carousel";
      return;
    }
    engine::GameObject* place = Scene().photo.controller->screenShotScreenSettings.dollParent.Get();
    Engine().scene().Instantiate(carouselDoll->gameObject(), &place->transform());
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return game_.Engine(); }
  game::GameScene& Scene() { return game_.Scene(); }

 private:
  bench::OfflineGame game_;
  std::string error_;
};

template <class T>
bool Finish(engine::Engine& engine, const engine::Task<T>& task) {
  return engine.RunUntil([&] { return task.IsCompleted(); }, 600);
}

void BM_DollPicture(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  game::ScreenShotRenderController& render = *photo.Scene().photo.render;
  int64_t opaque = 0;
  for (auto _ : state) {
    std::shared_ptr<engine::Texture> picture = render.TakeDollScreenShot();
    state.PauseTiming();
    opaque = 0;
    for (const engine::Color32& p : picture->Data()) opaque += p.a > 0 ? 1 : 0;
    picture->Destroy();
    state.ResumeTiming();
  }
  state.counters["dollPixels"] = static_cast<double>(opaque);
}
BENCHMARK(BM_DollPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

void BM_CompleteStore(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  game::ScreenShotRenderController& render = *photo.Scene().photo.render;
  game::Saves::SaveManager& saves = *photo.Scene().saves;
  int64_t bytes = 0;
  for (auto _ : state) {
    auto doll = std::make_shared<game::DollData>("Zara");
    std::shared_ptr<engine::Texture> picture = render.TakeDollScreenShot();
    const std::string name = saves.SaveDollPreview(*doll, *picture);
    picture->Destroy();
    engine::Task<int> saved = saves.SaveDollAsync(doll);
    if (!Finish(photo.Engine(), saved)) return state.SkipWithError("the save did not finish");
    state.PauseTiming();
    bytes = static_cast<int64_t>(fs::file_size(saves.GetPreviewPath(name)));
    // Keep the gallery below its capacity so each store writes the same file sizes.
    engine::Task<bool> removed = saves.DeleteDollAsync(saved.GetResult());
    Finish(photo.Engine(), removed);
    state.ResumeTiming();
  }
  state.counters["previewBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompleteStore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

void BM_PlainPngOfTheDollPicture(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  std::shared_ptr<engine::Texture> picture = photo.Scene().photo.render->TakeDollScreenShot();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = engine::ImageCodec::EncodePng(picture->Data(), picture->Width(), picture->Height());
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlainPngOfTheDollPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

void BM_PreviewPngWithItsRecord(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  std::shared_ptr<engine::Texture> picture = photo.Scene().photo.render->TakeDollScreenShot();
  const std::string record = engine::ToJson(game::DollData("Zara"));
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = game::Saves::Preview::DollPreviewService::EncodePreview(
        *picture, game::Data::DollPreviewWithDollData::KEY, record);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PreviewPngWithItsRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

struct LibpngOut {
  std::vector<uint8_t> bytes;
};
void LibpngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<LibpngOut*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}
void LibpngFlush(png_structp) {}

// libpng at its defaults, as its manual writes a picture to memory: RGBA rows top down, the text (when
// given) set before the end so it follows the image data.
bool LibpngEncode(const engine::Texture& picture, const std::string* text, int filters, LibpngOut& out,
                  std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, LibpngWrite, LibpngFlush);
  const int w = picture.Width(), h = picture.Height();
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (filters != 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  png_write_info(png, info);
  auto* base = reinterpret_cast<png_bytep>(const_cast<engine::Color32*>(picture.Data().data()));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = base + static_cast<size_t>(h - 1 - y) * w * 4;
  png_write_rows(png, rows.data(), static_cast<png_uint_32>(h));
  png_text entry{};
  if (text != nullptr) {
    entry.compression = PNG_TEXT_COMPRESSION_zTXt;
    entry.key = const_cast<png_charp>(game::Data::DollPreviewWithDollData::KEY);
    entry.text = const_cast<png_charp>(text->c_str());
    entry.text_length = text->size();
    png_set_text(png, info, &entry, 1);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

/// text 1: with the record's compressed text chunk; 0: the picture alone. filters: libpng's row filters
/// to choose from (0: its default, every filter).
void BM_LibpngOwnEncodeOfTheDollPicture(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  std::shared_ptr<engine::Texture> picture = photo.Scene().photo.render->TakeDollScreenShot();
  const std::string record = engine::ToJson(game::DollData("Zara"));
  std::vector<png_bytep> rows(static_cast<size_t>(picture->Height()));
  size_t bytes = 0;
  for (auto _ : state) {
    LibpngOut out;
    out.bytes.reserve(picture->Data().size() * 2 + 1024);
    if (!LibpngEncode(*picture, state.range(0) != 0 ? &record : nullptr, static_cast<int>(state.range(1)), out,
                      rows)) {
      return state.SkipWithError("libpng failed");
    }
    bytes = out.bytes.size();
    benchmark::DoNotOptimize(out.bytes.data());
  }
  state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibpngOwnEncodeOfTheDollPicture)
    ->ArgNames({"text", "filters"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, PNG_FILTER_PAETH})
    ->Args({1, PNG_FILTER_UP})
    ->Args({1, PNG_FILTER_NONE})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

/// Stores `count` dolls with their previews, as Complete does; false when a save did not finish.
bool SaveDolls(PhotoScene& photo, int count) {
  game::ScreenShotRenderController& render = *photo.Scene().photo.render;
  game::Saves::SaveManager& saves = *photo.Scene().saves;
  for (int i = 0; i < count; ++i) {
    auto doll = std::make_shared<game::DollData>("Zara");
    std::shared_ptr<engine::Texture> picture = render.TakeDollScreenShot();
    saves.SaveDollPreview(*doll, *picture);
    picture->Destroy();
    if (!Finish(photo.Engine(), saves.SaveDollAsync(doll))) return false;
  }
  return true;
}

void BM_OpenGalleryWith26Dolls(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  game::Saves::SaveManager& saves = *photo.Scene().saves;
  if (!SaveDolls(photo, game::Saves::SaveManager::maxDollRepositoryCapacity)) {
    return state.SkipWithError("the save did not finish");
  }
  game::PopUpManager& popUps = *photo.Scene().popUps;
  size_t cells = 0;
  for (auto _ : state) {
    game::PopUp* gallery = popUps.OnCallPopUp(game::PopUpName::GalleryPanel);
    photo.Engine().Tick(1.0 / 60);
    state.PauseTiming();
    cells = photo.Scene().gallery.gallery != nullptr ? saves.GetAllDolls().size() : 0;
    gallery->Close();
    photo.Engine().Tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["dolls"] = static_cast<double>(cells);
}
BENCHMARK(BM_OpenGalleryWith26Dolls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

// One frame of the gallery open over the main menu (1080 x 1920) with `dolls` saved dolls, once every
// picture shows, beside the main menu's frame in the same program.
void BM_GalleryFrame1080x1920(benchmark::State& state) {
  PhotoScene photo(1080, 1920);
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  if (!SaveDolls(photo, static_cast<int>(state.range(0)))) return state.SkipWithError("the save did not finish");
  photo.Scene().popUps->OnCallPopUp(game::PopUpName::GalleryPanel);
  photo.Engine().RunUntil([] { return false; }, 120);
  if (!photo.Scene().popUps->IsShowingPopUp(game::PopUpName::GalleryPanel)) {
    return state.SkipWithError("the gallery did not open");
  }
  bench::MeasureFrames(state, photo.Engine());
  state.counters["dolls"] = static_cast<double>(photo.Scene().saves->GetAllDolls().size());
}
BENCHMARK(BM_GalleryFrame1080x1920)
    ->ArgName("dolls")
    ->Arg(0)
    ->Arg(10)
    ->Arg(26)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

void BM_PhotoBenchMainMenuFrame1080x1920(benchmark::State& state) {
  PhotoScene photo(1080, 1920);
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  photo.Engine().RunUntil([] { return false; }, 120);
  bench::MeasureFrames(state, photo.Engine());
}
BENCHMARK(BM_PhotoBenchMainMenuFrame1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

}  // namespace
