// Doll previews and the saves file: the two writes the Complete button waits on.

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <filesystem>
#include <unistd.h>

#include <png.h>

#include "app/saves/DollPreviewService.h"
#include "app/saves/SaveManager.h"
#include "app/state/ColorInHVS.h"
#include "app/state/RecordTextWriter.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/Texture.h"

namespace {

using game::DollData;

// A doll picture: soft gradients with a figure in the middle, compressing like a real render.
std::shared_ptr<engine::Texture> DollPicture() {
  auto texture = engine::Texture::Create(1024, 1024);
  for (int y = 0; y < 1024; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // An ellipse around (512, 500), 160 pixels to each side and 320 up and down: at y = 500 the
      // test becomes dx * dx / 4 < 6400, so dx = 159 is inside and 160 is not.
      const bool figure = (x - 512) * (x - 512) / 4 + (y - 500) * (y - 500) / 16 < 160 * 160 / 4;
      // The shifts keep the values within a byte: x >> 2 runs from 0 to 255 across the width. In
      // the figure, (x ^ y) & 15 adds a fine pattern of 0 to 15 to the green, which gives the
      // encoder more work than a smooth gradient.
      const auto r = static_cast<uint8_t>(figure ? 230 - (y >> 3) : x >> 2);
      const auto g = static_cast<uint8_t>(figure ? 160 + ((x ^ y) & 15) : y >> 2);
      texture->SetPixel32(x, y, {r, g, 200, 255});
    }
  }
  return texture;
}

// The content depends on the arguments alone, so each run measures the same record. With the
// default 20 categories a doll carries 20 items and 60 colour parts.
DollData DressedDoll(int id, int categories = 20) {
  DollData doll("Doll" + std::to_string(id % 5));
  doll.SetId(id);
  doll.SetPreviewPath("0123456789abcdef0123456789abcdef.png");
  struct Slot {
    int NumberColor;
    std::shared_ptr<game::ColorInHVS> Color;
  };
  struct Item {
    int ID;
    std::vector<Slot> SlotsList;
  };
  std::map<game::Category, Item> items;
  for (int c = 1; c <= categories; ++c) {
    Item item{c * 3, {}};
    for (int part = 1; part <= 3; ++part) {
      item.SlotsList.push_back({part, std::make_shared<game::ColorInHVS>(0.1f * part, 0.8f, 0.5f)});
    }
    items.emplace(static_cast<game::Category>(c), item);
  }
  doll.DollState().SetDefaultItems(items);
  doll.SetCatogorySettings(game::Category::animation, 2);
  return doll;
}

// The process id in the name keeps two runs at the same time apart, and the folder is emptied
// first in case an earlier process with the same id left files. The caller deletes it when done.
std::string TempRoot(const char* name) {
  auto path = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path.string();
}

// The baseline for BM_PreviewWithDollData1024: same picture and same encoder without the record,
// so the difference between the two is the cost of adding the record.
void BM_PlainPngEncode1024(benchmark::State& state) {
  auto texture = DollPicture();
  for (auto _ : state) {
    auto png = texture->EncodeToPNG();
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_PlainPngEncode1024)->Unit(benchmark::kMillisecond);

void BM_PreviewWithDollData1024(benchmark::State& state) {
  auto texture = DollPicture();
  // Made once before the loop, so turning the doll into text is not part of the measured time.
  const std::string text = engine::ToJson(DressedDoll(1));
  size_t bytes = 0;
  for (auto _ : state) {
    auto png = texture->EncodeToPNG();
    auto withData = game::Saves::Preview::DollPreviewService::AddDataToPreview(png, "dolldata", text);
    bytes = withData.size();
    benchmark::DoNotOptimize(withData.data());
  }
  state.counters["fileBytes"] = static_cast<double>(bytes);
  state.counters["recordBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PreviewWithDollData1024)->Unit(benchmark::kMillisecond);

// The reference: libpng's own writer making the same file in one go, the record as a compressed text
// chunk after the pixels, at libpng's default settings (the same the game's encoder uses).
struct LibpngOut {
  std::vector<uint8_t> bytes;
};

// libpng hands over the file in many pieces, so each is appended. The io pointer is the LibpngOut
// given to png_set_write_fn.
void LibpngAppend(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<LibpngOut*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}

// `rows` needs at least as many entries as the texture has rows. libpng reports an error by
// jumping back to the setjmp, which then returns nonzero; `out` and `rows` belong to the caller,
// so such a jump skips no destructor of this function's own.
bool LibpngEncodeWithText(const engine::Texture& texture, const std::string& text, LibpngOut& out,
                          std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_infop end = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, LibpngAppend, nullptr);
  const int w = texture.Width();
  const int h = texture.Height();
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  auto* pixels = reinterpret_cast<png_bytep>(const_cast<engine::Color32*>(texture.Data().data()));
  // Flips the picture, as PNG stores the top row first: for 1024 x 1024, row 0 points at stored
  // row 1023, which starts at byte 1023 * 4096. Just pointers are set here, no pixels are copied.
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = pixels + static_cast<size_t>(w) * 4 * static_cast<size_t>(h - 1 - y);
  png_write_rows(png, rows.data(), static_cast<png_uint_32>(h));
  png_text chunk{};
  chunk.compression = PNG_TEXT_COMPRESSION_zTXt;
  chunk.key = const_cast<char*>("dolldata");
  chunk.text = const_cast<char*>(text.c_str());
  chunk.text_length = text.size();
  // Attached to `end` and not to `info`, because png_write_end writes the text of the info it is
  // given after the pixels.
  png_set_text(png, end, &chunk, 1);
  png_write_end(png, end);
  // png_destroy_write_struct takes a single info struct, so `end` is freed on its own, and first,
  // while `png` still exists.
  png_destroy_info_struct(png, &end);
  png_destroy_write_struct(&png, &info);
  return true;
}

void BM_LibpngEncodeWithRecord1024(benchmark::State& state) {
  auto texture = DollPicture();
  const std::string text = engine::ToJson(DressedDoll(1));
  std::vector<png_bytep> rows(static_cast<size_t>(texture->Height()));
  size_t bytes = 0;
  for (auto _ : state) {
    // A new buffer on each pass, so its growth counts in the time and the file size is that of one
    // picture.
    LibpngOut out;
    // SkipWithError does not leave the loop body; the rest of this pass still runs and the loop
    // then ends.
    if (!LibpngEncodeWithText(*texture, text, out, rows)) state.SkipWithError("libpng failed");
    bytes = out.bytes.size();
    benchmark::DoNotOptimize(out.bytes.data());
  }
  state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibpngEncodeWithRecord1024)->Unit(benchmark::kMillisecond);

void BM_SavePreviewFile1024(benchmark::State& state) {
  const std::string root = TempRoot("bench-preview");
  game::Saves::Preview::DollPreviewService service(root);
  auto texture = DollPicture();
  const std::string text = engine::ToJson(DressedDoll(1));
  const std::string name = "0123456789abcdef0123456789abcdef.png";
  // Every pass uses the same file name, so the folder does not gain a new name per pass. Encoding,
  // adding the record and writing are timed together; the record's text is not.
  for (auto _ : state) benchmark::DoNotOptimize(service.SavePreviewWithData(*texture, "dolldata", text, name));
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_SavePreviewFile1024)->Unit(benchmark::kMillisecond);

// A saves file of 26 dressed dolls, as the gallery holds at most.
// Each doll wears items in `categories` categories with three colour parts each.
std::string Write26(const std::string& root, int categories) {
  game::DollsSave save;
  // The ids 1 to 26 are all different, so no doll replaces another and the load benchmark can
  // expect exactly 26.
  for (int id = 1; id <= 26; ++id) save.AddOrUpdateDoll(id, DressedDoll(id, categories));
  const std::string path = root + "/saves/dollsSave.json";
  std::filesystem::create_directories(root + "/saves");
  // There is no benchmark state here to report a failure to, and going on would time a load or
  // save without its input file.
  if (!engine::Files::WriteAllText(path, engine::ToJson(save, true))) std::abort();
  return path;
}

void BM_LoadSavesFile26(benchmark::State& state) {
  const std::string root = TempRoot("bench-load");
  const std::string path = Write26(root, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new manager per pass, so each load starts from nothing; setting it up is part of the
    // measured time.
    game::Saves::SaveManager manager;
    manager.Initialize({root, std::make_shared<game::Saves::DirectSavesFileIo>(), nullptr, {}});
    auto load = manager.LoadAsync();
    load.GetResult();
    // Guards the measurement: a load that quietly gave fewer dolls would look fast.
    if (manager.GetAllDolls().size() != 26) state.SkipWithError("load lost dolls");
  }
  state.counters["fileBytes"] = static_cast<double>(*engine::Files::Length(path));
  std::filesystem::remove_all(root);
}
// The argument is the number of categories per doll: 8 gives 26 * 8 * 3 = 624 colour parts in the
// file, 20 gives 1560, which shows how the time grows with the content.
BENCHMARK(BM_LoadSavesFile26)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_SaveSavesFile26(benchmark::State& state) {
  const std::string root = TempRoot("bench-save");
  Write26(root, static_cast<int>(state.range(0)));
  game::Saves::SaveManager manager;
  manager.Initialize({root, std::make_shared<game::Saves::DirectSavesFileIo>(), nullptr, {}});
  // The load fills the manager with the 26 dolls before timing starts; the loop then measures
  // saves alone.
  manager.LoadAsync().GetResult();
  for (auto _ : state) {
    auto save = manager.Repository().SaveAsync();
    save.GetResult();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_SaveSavesFile26)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

// The game's own file work: the text is made on the main thread, the disk write (with its flush) runs
// on a worker, and frames are stepped until the save is done. Wall time is what the caller waits; the
// CPU time also counts the frames stepped meanwhile, so it is no measure of the main thread's share.
void BM_SaveSavesFile26Background(benchmark::State& state) {
  const std::string root = TempRoot("bench-save-bg");
  Write26(root, static_cast<int>(state.range(0)));
  engine::testing::FrameDriver driver;
  game::Saves::SaveManager manager;
  // No file io object is passed here, unlike the DirectSavesFileIo of the benchmarks above, so
  // both the load and each save need the driver to step frames until they complete.
  manager.Initialize({root, nullptr, nullptr, {}});
  auto load = manager.LoadAsync();
  while (!load.IsCompleted()) driver.Step();
  for (auto _ : state) {
    auto save = manager.Repository().SaveAsync();
    while (!save.IsCompleted()) driver.Step();
    save.GetResult();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_SaveSavesFile26Background)->Arg(20)->Unit(benchmark::kMillisecond);

// Making the saves file's text alone, the part of a save that runs on the main thread.
void BM_SavesFileText26(benchmark::State& state) {
  // Built before the loop and kept in memory, so no manager, disk or frame stepping enters the
  // time. Compare with BM_SaveSavesFile26Background at the same 20 categories to see the text's
  // share of a save.
  game::DollsSave save;
  for (int id = 1; id <= 26; ++id) save.AddOrUpdateDoll(id, DressedDoll(id, static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(game::record_text::WriteRecordText(save, true));
}
BENCHMARK(BM_SavesFileText26)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
