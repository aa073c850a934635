// The weekly contest's views, in the game's scene on the generated sample content:
//
// - opening the leaderboard with 50 contestants whose pictures are already in the contest picture folder:
//   the tab switched and its first frame drawn (wall time; the pictures are decoded on worker threads
//   meanwhile), and on to every row and pedestal showing its doll (counter "frames_to_all_pictures", and
//   the whole opening timed on its own), beside one frame of the open pop-up with nothing switched, the
//   switch alone without a frame, and libpng's own decode of the same 50 files one after another;
// - 50 views registering one picture with the shared cache (counter "downloads"), beside 50 separate
//   loads of the same picture in the same run;
// - the steady frames (1080 x 1920) of the leaderboard tab at rest and of the vote tab, beside the main
//   menu's frame.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/FrameFigures.h"
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "app/saves/DollPreviewService.h"
#include "bench/support/SceneLaunch.h"
#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestManager.h"
#include "contests/weekly/ContestPopUp.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/platform/LocalPathStorage.h"
#include "foundation/popups/PopUpManager.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;
constexpr int kContestants = 50;

/// A contest picture as the server keeps them: a doll-sized PNG with her record in its text chunk.
std::vector<std::uint8_t> ContestPicture(int i) {
  auto texture = engine::Texture::Create(512, 512, {0, 0, 0, 0});
  engine::PixelPainter paint(*texture);
  paint.Circle({256, 300}, 120, {0.9f, 0.6f, 0.5f, 1});
  paint.RoundedRect({156, 40, 200, 240}, 30, {0.2f + 0.01f * i, 0.3f, 0.8f, 1});
  texture->Apply();
  return game::Saves::Preview::DollPreviewService::AddDataToPreview(texture->EncodeToPNG(), "dolldata",
                                                                    R"({"dollName":"Zara"})");
}

/// The game's scene started offline on a fresh device, with a contest of 50 entries whose pictures are
/// in the contest picture folder.
class ContestScene {
 public:
  ContestScene() : game_({.name = "contest-bench", .ownPicturesFolder = true}) {
    if (!game_.ReachMainMenu()) {
      error_ = "the game did not start";
      return;
    }
    game::ContestServerData& data = scene_->weeklyContest.manager->ContestData();
    data.ContestId = 12;
    data.ContestStatus = game::ContestStatus::Active;
    data.contestantsContestId = 12;
    data.TimeUntilNextStatus = 3600;
    data.contestants.clear();
    for (int i = 0; i < kContestants; ++i) {
      game::ContestContestantData c;
      c.participantId = 100 + i;
      c.score = 500 - i * 7;
      c.dollstars = i * 3;
      c.pictureUrl = "http://127.0.0.1:9/contest_images/" + std::to_string(i) + ".png";
      const std::string cached = game::LocalPathStorage::GetContestImageCacheLocationFromUrl(c.pictureUrl);
      fs::create_directories(fs::path(cached).parent_path());
      if (!engine::Files::WriteAllBytes(cached, ContestPicture(i))) error_ = "could not write " + cached;
      data.contestants.push_back(c);
    }
    game::ContestManager::RankByScore(data.contestants);
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return game_.Engine(); }
  game::GameScene& Scene() { return game_.Scene(); }

 private:
  bench::OfflineGame game_;
  game::GameScene* scene_ = &game_.Scene();
  std::string error_;
};

bool AllPicturesShown(game::Leaderboard& board) {
  const auto& rows = board.contestantListView.Get()->Rows();
  if (rows.size() != static_cast<std::size_t>(kContestants)) return false;
  for (const auto& row : rows) {
    if (!row.Get()->dollImage.Get()->enabled()) return false;
  }
  for (const auto& pedestal : board.pedestals) {
    // Her live doll when her record builds one, else her picture.
    const game::DollPreviewImageAndSpine& doll = *pedestal.Get()->dollPreviewAndSpine.Get();
    if (doll.Spinning()) return false;
    if (doll.LoadingStatus != game::DollPreviewImageAndSpineLoadingStatus::ImageAndSpine &&
        !doll.imageDollPreview.Get()->enabled())
      return false;
  }
  return true;
}

void BM_OpenLeaderboardWith50CachedContestants(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  game::PopUpManager& popUps = *contest.Scene().popUps;
  game::ContestPopUp& popUp = *contest.Scene().weeklyContestPopUps.contest;
  popUps.OnCallPopUp(game::PopUpName::Contest);
  contest.Engine().Tick(1.0 / 60);
  game::Leaderboard& board = *popUp.leaderboardPanel.Get();
  int frames = 0;
  for (auto _ : state) {
    popUp.SetPanelGroup(game::ContestPanelGroup::Leaderboard);
    contest.Engine().Tick(1.0 / 60);
    state.PauseTiming();
    frames = 1;
    while (!AllPicturesShown(board) && frames < 600) {
      contest.Engine().Tick(1.0 / 60);
      ++frames;
    }
    // Back to the vote tab, and the panel lets its pictures go, as closing the pop-up does.
    board.Release();
    popUp.SetPanelGroup(game::ContestPanelGroup::FashionWeekend);
    contest.Engine().Tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(board.contestantListView.Get()->Rows().size());
  state.counters["frames_to_all_pictures"] = frames;
}
BENCHMARK(BM_OpenLeaderboardWith50CachedContestants)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

// The whole opening: the switch, and frames until every row and pedestal shows its doll.
void BM_OpenLeaderboardUntilEveryDollIsShown(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  game::ContestPopUp& popUp = *contest.Scene().weeklyContestPopUps.contest;
  contest.Scene().popUps->OnCallPopUp(game::PopUpName::Contest);
  contest.Engine().Tick(1.0 / 60);
  game::Leaderboard& board = *popUp.leaderboardPanel.Get();
  int frames = 0;
  for (auto _ : state) {
    popUp.SetPanelGroup(game::ContestPanelGroup::Leaderboard);
    contest.Engine().Tick(1.0 / 60);
    frames = 1;
    while (!AllPicturesShown(board) && frames < 600) {
      contest.Engine().Tick(1.0 / 60);
      ++frames;
    }
    state.PauseTiming();
    board.Release();
    popUp.SetPanelGroup(game::ContestPanelGroup::FashionWeekend);
    contest.Engine().Tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["frames_to_all_pictures"] = frames;
}
BENCHMARK(BM_OpenLeaderboardUntilEveryDollIsShown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

// The reference: libpng itself reading and decoding the same 50 picture files to RGBA, one after another
// on one thread (what the opening cost when the cache decoded on the main thread).
void BM_LibpngDecodesThe50PictureFiles(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("contest-bench-png-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<std::string> files;
  for (int i = 0; i < kContestants; ++i) {
    files.push_back((folder / (std::to_string(i) + ".png")).string());
    if (!engine::Files::WriteAllBytes(files.back(), ContestPicture(i))) return state.SkipWithError("no file");
  }
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    for (const std::string& file : files) {
      auto bytes = engine::Files::ReadAllBytes(file);
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      if (!bytes || !png_image_begin_read_from_memory(&image, bytes->data(), bytes->size()))
        return state.SkipWithError("libpng could not read a picture");
      image.format = PNG_FORMAT_RGBA;
      pixels.resize(PNG_IMAGE_SIZE(image));
      if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return state.SkipWithError("libpng could not decode a picture");
      benchmark::DoNotOptimize(pixels.data());
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  state.counters["pictures"] = kContestants;
}
BENCHMARK(BM_LibpngDecodesThe50PictureFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(1.0));

// The same opening with the pictures still held by the cache: the tab shown again while the pop-up stays
// open (only closing the pop-up lets the pictures go).
void BM_ReopenLeaderboardTabWithPicturesHeld(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  game::ContestPopUp& popUp = *contest.Scene().weeklyContestPopUps.contest;
  contest.Scene().popUps->OnCallPopUp(game::PopUpName::Contest);
  contest.Engine().Tick(1.0 / 60);
  game::Leaderboard& board = *popUp.leaderboardPanel.Get();
  popUp.SetPanelGroup(game::ContestPanelGroup::Leaderboard);
  for (int i = 0; i < 600 && !AllPicturesShown(board); ++i) contest.Engine().Tick(1.0 / 60);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    popUp.SetPanelGroup(game::ContestPanelGroup::FashionWeekend);
    contest.Engine().Tick(1.0 / 60);
    state.ResumeTiming();
    popUp.SetPanelGroup(game::ContestPanelGroup::Leaderboard);
    contest.Engine().Tick(1.0 / 60);
    state.PauseTiming();
    frames = 1;
    while (!AllPicturesShown(board) && frames < 600) {
      contest.Engine().Tick(1.0 / 60);
      ++frames;
    }
    state.ResumeTiming();
  }
  state.counters["frames_to_all_pictures"] = frames;
  state.counters["held_pictures"] = static_cast<double>(contest.Scene().weeklyContest.images->HeldCount());
}
BENCHMARK(BM_ReopenLeaderboardTabWithPicturesHeld)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

// One frame of the open contest pop-up on its vote tab, nothing switched (the vote tab's frame).
void BM_ContestPopUpFrameBeside(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  contest.Scene().popUps->OnCallPopUp(game::PopUpName::Contest);
  for (int i = 0; i < 60; ++i) contest.Engine().Tick(1.0 / 60);
  bench::MeasureFrames(state, contest.Engine());
}
BENCHMARK(BM_ContestPopUpFrameBeside)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

// One frame of the leaderboard tab at rest: 50 rows with their pictures and the pedestals' dolls shown.
void BM_LeaderboardFrame1080x1920(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  game::ContestPopUp& popUp = *contest.Scene().weeklyContestPopUps.contest;
  contest.Scene().popUps->OnCallPopUp(game::PopUpName::Contest);
  contest.Engine().Tick(1.0 / 60);
  game::Leaderboard& board = *popUp.leaderboardPanel.Get();
  popUp.SetPanelGroup(game::ContestPanelGroup::Leaderboard);
  for (int i = 0; i < 600 && !AllPicturesShown(board); ++i) contest.Engine().Tick(1.0 / 60);
  if (!AllPicturesShown(board)) return state.SkipWithError("the leaderboard did not show every doll");
  for (int i = 0; i < 60; ++i) contest.Engine().Tick(1.0 / 60);
  bench::MeasureFrames(state, contest.Engine());
  state.counters["rows"] = static_cast<double>(board.contestantListView.Get()->Rows().size());
}
BENCHMARK(BM_LeaderboardFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

// The reference of this program's runs: one frame of the main menu, nothing open.
void BM_ContestBenchMainMenuFrame1080x1920(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  for (int i = 0; i < 60; ++i) contest.Engine().Tick(1.0 / 60);
  bench::MeasureFrames(state, contest.Engine());
}
BENCHMARK(BM_ContestBenchMainMenuFrame1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

// The switch alone, without drawing: the table's 50 rows set up and the pedestals filled.
void BM_LeaderboardSetUpWithoutAFrame(benchmark::State& state) {
  ContestScene contest;
  if (!contest.Error().empty()) return state.SkipWithError(contest.Error().c_str());
  game::ContestPopUp& popUp = *contest.Scene().weeklyContestPopUps.contest;
  contest.Scene().popUps->OnCallPopUp(game::PopUpName::Contest);
  contest.Engine().Tick(1.0 / 60);
  game::Leaderboard& board = *popUp.leaderboardPanel.Get();
  for (auto _ : state) {
    popUp.SetPanelGroup(game::ContestPanelGroup::Leaderboard);
    state.PauseTiming();
    board.Release();
    popUp.SetPanelGroup(game::ContestPanelGroup::FashionWeekend);
    contest.Engine().Tick(1.0 / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LeaderboardSetUpWithoutAFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

class View final : public engine::ComponentT<View, game::ContestDollHandler> {};

/// A download of the contest picture: the PNG decoded as the content loader does, counted.
struct CountingLoader {
  std::vector<std::uint8_t> png = ContestPicture(1);
  int downloads = 0;
  game::ContestImageController::Loader Make() {
    return [this](std::string) -> engine::Task<game::Data::DollPreviewWithTextData> {
      ++downloads;
      co_await engine::NextFrame();
      game::Data::DollPreviewWithTextData record;
      record.Texture = engine::Texture::FromImage(png);
      record.Data = game::Saves::Preview::DollPreviewService::GetDataFromPreview(png);
      record.IsTextureNeedDestroy = true;
      co_return record;
    };
  }
};

engine::Engine& LogicEngine() {
  static engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  return engine;
}

void BM_FiftyViewsOfOnePictureShareOneDownload(benchmark::State& state) {
  engine::PlatformLog::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine& engine = LogicEngine();
  CountingLoader loader;
  engine::GameObject& cacheObject = engine.scene().CreateGameObject("ContestImages");
  cacheObject.SetActive(false);
  auto& cache = cacheObject.AddComponent<game::ContestImageController>();
  cache.loader = loader.Make();
  cacheObject.SetActive(true);
  std::vector<View*> views;
  for (int i = 0; i < kContestants; ++i)
    views.push_back(&engine.scene().CreateGameObject("View").AddComponent<View>());
  int perRound = 0;
  for (auto _ : state) {
    const int before = loader.downloads;
    std::vector<engine::Task<std::optional<game::Data::DollPreviewWithDollData>>> waits;
    for (View* v : views) waits.push_back(v->Register("http://pics.test/one.png"));
    engine.RunUntil([&] { return waits.back().IsCompleted(); }, 60);
    perRound = loader.downloads - before;
    for (View* v : views) v->Unregister();
  }
  state.counters["downloads"] = perRound;
  engine.scene().Clear();
}
BENCHMARK(BM_FiftyViewsOfOnePictureShareOneDownload)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(1.0));

void BM_FiftySeparateDownloadsOfOnePicture(benchmark::State& state) {
  const std::vector<std::uint8_t> png = ContestPicture(1);
  for (auto _ : state) {
    for (int i = 0; i < kContestants; ++i) {
      auto texture = engine::Texture::FromImage(png);
      auto data = game::Saves::Preview::DollPreviewService::GetDataFromPreview(png);
      benchmark::DoNotOptimize(data);
      texture->Destroy();
    }
  }
  state.counters["downloads"] = kContestants;
}
BENCHMARK(BM_FiftySeparateDownloadsOfOnePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(1.0));

}  // namespace
