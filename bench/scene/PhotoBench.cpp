// The photo screen's pictures and the gallery, in the game's scene on the generated sample content (a
// sample doll from the carousel standing on the photo screen):
//
// - the doll's 1024 x 1024 picture: render of the photo camera into its target and read-back;
// - the whole Complete store: the picture, the preview PNG with its record, and the saves file, beside a
//   plain PNG encode (libpng, through the engine's codec) of the same picture in the same run;
// - opening the gallery with 26 saved dolls: the pop-up opened and its first frame drawn, wall time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "app/saves/SaveManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ImageCodec.h"
#include "engine/runtime/Engine.h"
#include "foundation/LocalizationManager.h"
#include "foundation/PopUpManager.h"
#include "menu/DollInMainMenu.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;

/// The game's scene started on a fresh device folder, with a sample doll on the photo screen.
class PhotoScene {
 public:
  PhotoScene() : root_(fs::temp_directory_path() / ("photo-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    engine::PlatformLog::SetStderrLevel(engine::LogLevel::Error);
    game::LocalizationManager::SetSystemLanguage(game::SystemLanguage::English);
    game::ResetGameProcessStateForTests();
    options_.paths = engine::AppPaths::FromDataRoot(root_.string());
    options_.apiUrl = "http://127.0.0.1:9";
    options_.sampleContentDir = DOLLSALON_SAMPLE_CONTENT;
    options_.picturesFolder = (root_ / "Pictures").string();
    {
      engine::Preferences prefs(options_.paths.preferencesFile, clock_);
      game::RemoteItemsBackup backup;
      game::GameDataManager data(prefs, options_.paths.persistentData, backup, clock_);
      data.SaveUserAge(15);
      data.OnAcceptPrivacyPolicyClick();
    }
    scene_ = game::BuildGameScene(engine_, options_);
    if (!engine_.RunUntil([&] { return scene_->root->RunStartupState().finished; }, 60 * 60)) {
      error_ = "the game did not start";
      return;
    }
    game::DollInMainMenu* carouselDoll = engine_.scene().FindFirstObjectOfType<game::DollInMainMenu>();
    if (carouselDoll == nullptr) {
      error_ = "no sample doll in the carousel";
      return;
    }
    engine::GameObject* place = scene_->photo.controller->screenShotScreenSettings.dollParent.Get();
    engine_.scene().Instantiate(carouselDoll->gameObject(), &place->transform());
  }
  ~PhotoScene() {
    scene_.reset();
    game::ResetGameProcessStateForTests();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return engine_; }
  game::GameScene& Scene() { return *scene_; }

 private:
  fs::path root_;
  engine::SystemClock clock_;
  game::GameSceneOptions options_;
  engine::Engine engine_{engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<game::GameScene> scene_;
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
BENCHMARK(BM_DollPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
BENCHMARK(BM_CompleteStore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
BENCHMARK(BM_PlainPngOfTheDollPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OpenGalleryWith26Dolls(benchmark::State& state) {
  PhotoScene photo;
  if (!photo.Error().empty()) return state.SkipWithError(photo.Error().c_str());
  game::ScreenShotRenderController& render = *photo.Scene().photo.render;
  game::Saves::SaveManager& saves = *photo.Scene().saves;
  for (int i = 0; i < game::Saves::SaveManager::maxDollRepositoryCapacity; ++i) {
    auto doll = std::make_shared<game::DollData>("Zara");
    std::shared_ptr<engine::Texture> picture = render.TakeDollScreenShot();
    saves.SaveDollPreview(*doll, *picture);
    picture->Destroy();
    if (!Finish(photo.Engine(), saves.SaveDollAsync(doll))) return state.SkipWithError("the save did not finish");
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
BENCHMARK(BM_OpenGalleryWith26Dolls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
