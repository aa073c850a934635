/*
 * Checks saving, loading and deleting dolls, and the doll record embedded in preview PNGs, against
 * real files in a temporary folder. SaveManagerTest builds a manager on a fixed clock with
 * predictable preview names; a doll is saved by writing its preview first and its record second.
 * The default file work completes only while frames are stepped, so those tests wait through Pump
 * or Await, while HeldFileIo lets one test release writes by hand. PreviewDataTest needs no
 * manager: it feeds PNG bytes to DollPreviewService and compares the entries, chunks and log lines
 * that come out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <thread>

#include "app/png/LibTextPng.h"
#include "app/png/iTXtChunk.h"
#include "app/png/tEXtChunk.h"
#include "app/png/zTXtChunk.h"
#include "app/saves/DollPreviewDataHelper.h"
#include "app/saves/SaveManager.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "tests/app/PngTestFiles.h"
#include "tests/support/TempFolder.h"

namespace game::Saves {
namespace {

namespace fs = std::filesystem;
using Preview::DollPreviewService;

// A file that cannot be read yields a visible marker, so a failed comparison does not look like an
// empty file.
std::string ReadText(const std::string& path) { return engine::Files::ReadAllText(path).value_or("<missing>"); }

class SaveManagerTest : public ::testing::Test {
 protected:
  // Called from the constructor body, when the folder, clock and texture that Make uses are
  // already initialised.
  SaveManagerTest() { Make(); }

  // The default file work runs on a worker thread and finishes at an update point, so frames are
  // stepped until the task is done, for a bounded wall-clock time. Answers whether it finished.
  template <class T>
  bool Pump(const engine::Task<T>& task) {
    // Uses real time, because the worker thread does not follow the manual clock. Completion is
    // tested before the deadline, so a task that finishes in the last step still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver.Step();
      std::this_thread::yield();
    }
    return true;
  }
  // Works for void tasks as well. GetResult rethrows a task's failure, so tests that expect one
  // call Pump and then check GetResult themselves.
  template <class T>
  T Await(engine::Task<T> task) {
    if (!Pump(task)) throw std::runtime_error("a saves task did not finish within ten seconds");
    return task.GetResult();
  }

  // Builds a manager without loading anything. `names` is not reset, so a second manager in the
  // same test cannot repeat an earlier preview name.
  void Make() {
    manager = std::make_unique<SaveManager>();
    SaveManagerSetup setup;
    setup.persistentDataPath = folder.Path();
    setup.clock = clock;
    setup.previewNames = [this] {
      // Room for 32 hex digits and the terminator. The first name is 31 zeros followed by 1.
      char stem[33];
      std::snprintf(stem, sizeof(stem), "%032x", ++names);
      return std::string(stem);
    };
    manager->Initialize(std::move(setup));
  }
  // A new run on the same device.
  void Restart() {
    // Folder, clock and name counter carry over, so the new manager knows only what the old one
    // left on disk.
    Make();
    Await(manager->LoadAsync());
  }

  // The preview goes first because SaveDollPreview puts the file name into the doll, and the
  // record written by SaveDollAsync must already contain it. The other order would store a record
  // without its picture.
  std::shared_ptr<DollData> SaveNewDoll(const std::string& name) {
    auto doll = std::make_shared<DollData>(name);
    manager->SaveDollPreview(*doll, *texture);
    Await(manager->SaveDollAsync(doll));
    return doll;
  }

  std::string SavesFile() const { return folder / "saves/dollsSave.json"; }
  std::string PreviewFile(const std::string& name) const { return folder / ("saves/dollPreviews/" + name); }

  // First in, last out: the scheduler stays current while the manager and its tasks live.
  engine::testing::FrameDriver driver;
  game::testing::TempFolder folder;
  // The fixed time shows up in the names of files kept aside: 20260304-050607.
  std::shared_ptr<engine::ManualClock> clock =
      std::make_shared<engine::ManualClock>(engine::DateTime(2026, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Utc));
  std::unique_ptr<SaveManager> manager;
  std::shared_ptr<engine::Texture> texture = engine::Texture::Create(8, 8, {200, 100, 50, 255});
  unsigned names = 0;
};

TEST_F(SaveManagerTest, FreshInstallMakesTheFoldersAndAnEmptyIndentedSavesFile) {
  EXPECT_TRUE(engine::Files::DirectoryExists(folder / "saves"));
  EXPECT_TRUE(engine::Files::DirectoryExists(folder / "saves/dollPreviews"));
  EXPECT_FALSE(engine::Files::Exists(SavesFile()));  // nothing is read or written before the load
  Await(manager->LoadAsync());
  // Compares the exact text, so a change in indentation or key names fails here too.
  EXPECT_EQ(ReadText(SavesFile()), "{\n    \"dollDictionary\": {\n        \"pairs\": []\n    }\n}");
  EXPECT_EQ(SaveNewDoll("DollA")->Id(), 1);
}

TEST_F(SaveManagerTest, NewDollGetsAPreviewWhoseEmbeddedRecordPredatesItsId) {
  Await(manager->LoadAsync());
  auto doll = SaveNewDoll("DollA");
  const std::string name = doll->PreviewFilename();
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{32}\\.png"))) << name;
  EXPECT_EQ(doll->Id(), 1);

  // Parsed from disk instead of asking the manager, so this proves that the id and file name were
  // really written.
  DollsSave onDisk;
  ASSERT_TRUE(engine::FromJson(ReadText(SavesFile()), onDisk));
  ASSERT_EQ(onDisk.Dolls().count(1), 1u);
  EXPECT_EQ(onDisk.Dolls().at(1).Id(), 1);
  EXPECT_EQ(onDisk.Dolls().at(1).PreviewFilename(), name);

  auto entries = DollPreviewService::GetDataFromPreview(manager->GetPreviewPath(name));
  ASSERT_TRUE(entries.has_value());
  auto embedded = Data::DollPreviewDataHelper::ConvertToDollData(*entries);
  ASSERT_TRUE(embedded.has_value());
  // The picture is encoded before the doll gets its id or file name, so the embedded copy still
  // has the defaults, 0 and empty.
  EXPECT_EQ(embedded->Id(), 0);
  EXPECT_EQ(embedded->PreviewFilename(), "");
  EXPECT_EQ(embedded->DollName(), "DollA");
  // The picture itself is still the encoder's picture.
  auto decoded = engine::Texture::FromImage(*engine::Files::ReadAllBytes(manager->GetPreviewPath(name)));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->GetPixel32(3, 3), (engine::Color32{200, 100, 50, 255}));
}

TEST_F(SaveManagerTest, PreviewChunkStandsDirectlyBeforeTheEndAndTheRestIsTheEncodersBytes) {
  Await(manager->LoadAsync());
  auto doll = SaveNewDoll("DollA");
  const auto written = *engine::Files::ReadAllBytes(manager->GetPreviewPath(doll->PreviewFilename()));
  LibTextPNG::LibTextPng reader{LibTextPNG::ByteStream(std::span<const uint8_t>(written))};
  auto chunks = reader.ReadAllChunks();
  // Guards the index below: a header, at least one data chunk and the end must remain around the
  // record.
  ASSERT_GE(chunks.size(), 3u);
  auto* data = dynamic_cast<LibTextPNG::zTXtChunk*>(chunks[chunks.size() - 2].get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Keyword, "dolldata");
  // A fresh doll with only a name serialises to the same text, because nothing else had been set
  // when the preview was encoded.
  EXPECT_EQ(data->Text, engine::ToJson(DollData("DollA")));
  // With the record taken out, writing the remaining chunks must give back exactly what the
  // encoder produces alone.
  chunks.erase(chunks.end() - 2);
  LibTextPNG::ByteStream plain;
  LibTextPNG::LibTextPng::WriteChunks(chunks, plain);
  EXPECT_EQ(plain.TakeBytes(), texture->EncodeToPNG());
}

TEST_F(SaveManagerTest, SavingAnEditedDollKeepsItsIdAndOverwritesItsPreview) {
  Await(manager->LoadAsync());
  auto doll = SaveNewDoll("DollA");
  const std::string name = doll->PreviewFilename();
  // Changes the picture, so the second save has different pixels to write under the old name.
  texture->SetPixel32(0, 0, {1, 2, 3, 255});
  EXPECT_EQ(manager->SaveDollPreview(*doll, *texture), name);
  EXPECT_EQ(Await(manager->SaveDollAsync(doll)), 1);
  EXPECT_EQ(manager->GetAllDolls().size(), 1u);
  auto embedded = Data::DollPreviewDataHelper::ConvertToDollData(
      *DollPreviewService::GetDataFromPreview(manager->GetPreviewPath(name)));
  EXPECT_EQ(embedded->Id(), 1);  // an edited doll's preview carries its id and file name
  EXPECT_EQ(embedded->PreviewFilename(), name);
  EXPECT_EQ(fs::directory_iterator(folder / "saves/dollPreviews") == fs::directory_iterator(), false);
  // Exactly one file shows that the edit replaced the first preview and did not add a second.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "saves/dollPreviews"), fs::directory_iterator()), 1);
}

TEST_F(SaveManagerTest, TwentySeventhDollRemovesTheOldestWithItsPreview) {
  Await(manager->LoadAsync());
  std::vector<std::shared_ptr<DollData>> dolls;
  // 28 saves against a limit of 26 leave 28 - 26 = 2 dolls to remove, the ones with the lowest
  // ids.
  for (int i = 0; i < 28; ++i) dolls.push_back(SaveNewDoll("D" + std::to_string(i)));
  // Ids 1 and 2 went at the 27th and 28th saves; now ids 3 to 28 are stored.
  EXPECT_EQ(manager->GetAllDolls().size(), 26u);
  // The dictionary is ordered by id, so its first entry is the oldest doll.
  EXPECT_EQ(manager->GetAllDolls().begin()->first, 3);
  const std::string oldestPreview = manager->GetDoll(3)->PreviewFilename();
  ASSERT_TRUE(engine::Files::Exists(PreviewFile(oldestPreview)));

  auto newest = SaveNewDoll("New");
  // Ids go on from the highest one given, not from the count: 26 dolls are stored, yet the next id
  // is 29.
  EXPECT_EQ(newest->Id(), 29);
  EXPECT_EQ(manager->GetAllDolls().size(), 26u);
  EXPECT_EQ(manager->GetDoll(3), nullptr);
  EXPECT_FALSE(engine::Files::Exists(PreviewFile(oldestPreview)));
  // The removal must reach the file as well as memory, so the stored dictionary now starts at 4.
  DollsSave onDisk;
  ASSERT_TRUE(engine::FromJson(ReadText(SavesFile()), onDisk));
  EXPECT_EQ(onDisk.Dolls().size(), 26u);
  EXPECT_EQ(onDisk.Dolls().begin()->first, 4);
}

TEST_F(SaveManagerTest, IdsAreNotReusedInARunButTheTopOneIsAfterARestart) {
  Await(manager->LoadAsync());
  for (const char* name : {"A", "B", "C"}) SaveNewDoll(name);
  EXPECT_TRUE(Await(manager->DeleteDollAsync(3)));
  // Id 3 was deleted in this run, but the running counter has moved past it, so the next doll gets
  // 4.
  EXPECT_EQ(SaveNewDoll("D")->Id(), 4);
  EXPECT_TRUE(Await(manager->DeleteDollAsync(4)));
  Restart();
  EXPECT_EQ(manager->GetAllDolls().size(), 2u);
  // After the restart the counter comes from the stored dolls. Only 1 and 2 are left, so the next
  // id is 3 although 3 and 4 were used before.
  EXPECT_EQ(SaveNewDoll("E")->Id(), 3);
}

TEST_F(SaveManagerTest, DeletingAnUnknownIdChangesNothing) {
  Await(manager->LoadAsync());
  auto doll = SaveNewDoll("A");
  // The whole text is kept, so any rewrite with different content would be noticed.
  const std::string before = ReadText(SavesFile());
  EXPECT_FALSE(Await(manager->DeleteDollAsync(42)));
  EXPECT_EQ(ReadText(SavesFile()), before);
  EXPECT_TRUE(engine::Files::Exists(PreviewFile(doll->PreviewFilename())));
  // Saving null answers 0, which cannot be mistaken for a stored doll because ids start at 1.
  EXPECT_EQ(Await(manager->SaveDollAsync(nullptr)), 0);
}

TEST_F(SaveManagerTest, LegacyPreviewPathBecomesAFileNameOnLoading) {
  const std::string legacy =
      R"({"dollDictionary":{"pairs":[{"Key":5,"Value":{"id":5,"dollName":"A","previewPath":"/old/device/saves/dollPreviews/0123456789abcdef0123456789abcdef.png","previewFilename":""}}]}})";
  ASSERT_TRUE(engine::Files::WriteAllText(SavesFile(), legacy));
  Await(manager->LoadAsync());
  // Only the last part of the old path is taken over; the folder belonged to another device.
  EXPECT_EQ(manager->GetDoll(5)->PreviewFilename(), "0123456789abcdef0123456789abcdef.png");
  // The highest stored key is 5, so counting continues at 6.
  EXPECT_EQ(SaveNewDoll("B")->Id(), 6);
  // Saving doll B rewrites the whole file, and doll 5 must go out with the converted name. The raw
  // text is searched, since parsing it could convert the path again and hide a miss.
  EXPECT_NE(ReadText(SavesFile()).find(R"("previewFilename": "0123456789abcdef0123456789abcdef.png")"),
            std::string::npos);
}

TEST_F(SaveManagerTest, DamagedSavesFileIsKeptAsideAndTheGameStartsEmpty) {
  // Four kinds of damage: text cut off inside a key, bytes that are not JSON, valid JSON of the
  // wrong type, and a number beyond a double's range.
  const std::vector<std::string> damaged = {R"({"dollDictionary":{"pairs":[{"Key":1,"Val)", "\x01\x02garbage",
                                            R"({"dollDictionary":{"pairs":"nope"}})", "1e999"};
  for (const std::string& text : damaged) {
    // The clock stands still, so each round would want the same name for the kept file. Clearing
    // the folder gives each round a fresh start, and Make creates the folders again.
    fs::remove_all(folder / "saves");
    Make();
    ASSERT_TRUE(engine::Files::WriteAllText(SavesFile(), text));
    engine::ScopedLogCapture log;
    Await(manager->LoadAsync());
    EXPECT_TRUE(manager->GetAllDolls().empty());
    // The suffix is the manual clock's time, 2026-03-04 05:06:07, as date and time digits.
    const std::string aside = SavesFile() + ".damaged-20260304-050607";
    EXPECT_EQ(manager->Repository().DamagedFileCopy(), aside);
    EXPECT_EQ(ReadText(aside), text);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the file was kept as " + aside));
    // Nothing was recovered, so numbering starts at 1, and this save writes a new file at the
    // original path.
    EXPECT_EQ(SaveNewDoll("A")->Id(), 1);
    EXPECT_EQ(ReadText(aside), text);  // never written over
  }
}

TEST_F(SaveManagerTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
  const std::string aside = SavesFile() + ".damaged-20260304-050607";
  // Occupies the name that the load would choose at this clock time, which forces the numbered
  // fallback.
  ASSERT_TRUE(engine::Files::WriteAllText(aside, "first"));
  ASSERT_TRUE(engine::Files::WriteAllText(SavesFile(), "second"));
  engine::ScopedLogCapture log;
  Await(manager->LoadAsync());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as " + aside + "-1"));
  EXPECT_EQ(ReadText(aside), "first");
  EXPECT_EQ(ReadText(aside + "-1"), "second");
}

TEST_F(SaveManagerTest, PreviewNamesNotWrittenByTheGameAreTreatedAsAbsent) {
  Await(manager->LoadAsync());
  // Lies one level above the preview folder, exactly where "../victim.txt" would lead if the name
  // were joined to the path.
  ASSERT_TRUE(engine::Files::WriteAllText(folder / "saves/victim.txt", "keep me"));
  // Each entry breaks the pattern of 32 lowercase hex digits plus ".png" in its own way: a path
  // upwards, an absolute path, capitals, a trailing part, a short stem, and nothing at all.
  const std::vector<std::string> hostile = {"../victim.txt", "/etc/passwd", "0123456789ABCDEF0123456789ABCDEF.png",
                                            "0123456789abcdef0123456789abcdef.png/..", "x.png", ""};
  for (const std::string& name : hostile) {
    EXPECT_EQ(manager->GetPreviewPath(name), "") << name;
    EXPECT_FALSE(manager->PreviewService().DeletePreview(name)) << name;
  }
  DollData doll("A");
  // An unacceptable stored name counts as no name, so the save below picks a new one and does not
  // write to the old target.
  doll.SetPreviewPath("../victim.txt");
  const std::string given = manager->SaveDollPreview(doll, *texture);
  EXPECT_TRUE(DollPreviewService::IsPreviewFilename(given));
  EXPECT_EQ(doll.PreviewFilename(), given);
  EXPECT_EQ(ReadText(folder / "saves/victim.txt"), "keep me");

  // A record loaded with such a name deletes nothing but its own record.
  ASSERT_TRUE(engine::Files::WriteAllText(
      SavesFile(), R"({"dollDictionary":{"pairs":[{"Key":1,"Value":{"id":1,"previewFilename":"../victim.txt"}}]}})"));
  Restart();
  // Answers true because the record existed and was removed, even though no preview file went with
  // it.
  EXPECT_TRUE(Await(manager->DeleteDollAsync(1)));
  EXPECT_EQ(ReadText(folder / "saves/victim.txt"), "keep me");
}

// Holds each write open until the test lets it finish, to show that writes wait for each other.
class HeldFileIo final : public ISavesFileIo {
 public:
  // Reads pass straight through; only writes are held.
  engine::Task<SavesFileReadResult> ReadAllTextAsync(std::string path) override {
    return direct_.ReadAllTextAsync(std::move(path));
  }
  engine::Task<void> WriteAllTextAsync(std::string path, std::string text) override {
    // Counts a write when it is requested, while `written` grows only after its gate opens. The
    // difference shows which writes are still waiting.
    ++started;
    pending.emplace_back();
    engine::CompletionSource<void>& gate = pending.back();
    engine::Task<void> opened = gate.Task();
    return Finish(std::move(opened), std::move(path), std::move(text));
  }
  void CompleteNext() {
    // The source is copied out and removed from the queue before it is completed. Completing it
    // can resume waiting code at once, and that code may start the next write and add to
    // `pending`. Needs at least one pending write.
    engine::CompletionSource<void> next = pending.front();
    pending.pop_front();
    next.TrySetResult();
  }

  int started = 0;
  std::deque<engine::CompletionSource<void>> pending;
  std::vector<std::string> written;

 private:
  // Takes its arguments by value so that the coroutine keeps them while it is suspended;
  // references to the caller's strings would dangle by then.
  engine::Task<void> Finish(engine::Task<void> opened, std::string path, std::string text) {
    co_await opened;
    written.push_back(text);
    engine::Files::WriteAllText(path, text).IsOk();
  }
  DirectSavesFileIo direct_;
};

TEST_F(SaveManagerTest, SavesAndDeletesWaitForTheWriteBeforeThem) {
  auto io = std::make_shared<HeldFileIo>();
  manager = std::make_unique<SaveManager>();
  manager->Initialize({folder.Path(), io, clock, {}});
  // The folder has no saves file, so the load itself writes the empty one, and that is write
  // number one.
  engine::Task<void> load = manager->LoadAsync();
  // Must hold before CompleteNext, which takes the front of the queue without checking for
  // emptiness.
  ASSERT_EQ(io->started, 1);
  io->CompleteNext();
  ASSERT_TRUE(load.IsCompleted());

  engine::Task<int> first = manager->SaveDollAsync(std::make_shared<DollData>("A"));
  engine::Task<int> second = manager->SaveDollAsync(std::make_shared<DollData>("B"));
  engine::Task<bool> removal = manager->DeleteDollAsync(1);
  // One write from the load and one from the first save.
  EXPECT_EQ(io->started, 2);  // the second save and the delete queue behind the first save's write
  EXPECT_FALSE(first.IsCompleted());
  io->CompleteNext();
  // No frame is stepped here: completing the gate runs the waiting code inside the call, and that
  // also starts write three.
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());
  EXPECT_EQ(io->started, 3);
  io->CompleteNext();
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(io->started, 4);
  io->CompleteNext();
  ASSERT_TRUE(removal.IsCompleted());
  EXPECT_TRUE(removal.GetResult());
  EXPECT_EQ(first.GetResult(), 1);
  EXPECT_EQ(second.GetResult(), 2);
  // Each write carries the state as it was when its turn came; the last one has only doll 2.
  DollsSave last;
  // The delete ran last, so its text is the final one; doll 1 was saved and then removed before
  // this write.
  ASSERT_TRUE(engine::FromJson(io->written.back(), last));
  EXPECT_EQ(last.Dolls().size(), 1u);
  EXPECT_EQ(last.Dolls().count(2), 1u);
  EXPECT_EQ(ReadText(SavesFile()), io->written.back());
}

TEST_F(SaveManagerTest, DefaultFileWorkFinishesAtAFrameAndQueuedWritesLandInOrder) {
  // Remembered to show that the load completed through frame steps and not within the call that
  // started it.
  const uint64_t startFrame = driver.Frame();
  engine::Task<void> load = manager->LoadAsync();
  EXPECT_FALSE(load.IsCompleted());  // the empty file is written off the main thread
  ASSERT_TRUE(Pump(load));
  load.GetResult();
  EXPECT_GT(driver.Frame(), startFrame);
  EXPECT_EQ(ReadText(SavesFile()), "{\n    \"dollDictionary\": {\n        \"pairs\": []\n    }\n}");

  // Three changes at once: each write waits for the one before, so the last state is what stays on disk.
  engine::Task<int> first = manager->SaveDollAsync(std::make_shared<DollData>("A"));
  engine::Task<int> second = manager->SaveDollAsync(std::make_shared<DollData>("B"));
  engine::Task<bool> removal = manager->DeleteDollAsync(1);
  EXPECT_FALSE(first.IsCompleted());
  // Waiting for the last change is enough: it is queued behind both saves, so they must be
  // complete by then.
  ASSERT_TRUE(Pump(removal));
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(first.GetResult(), 1);
  EXPECT_EQ(second.GetResult(), 2);
  EXPECT_TRUE(removal.GetResult());
  DollsSave onDisk;
  ASSERT_TRUE(engine::FromJson(ReadText(SavesFile()), onDisk));
  ASSERT_EQ(onDisk.Dolls().size(), 1u);
  EXPECT_EQ(onDisk.Dolls().begin()->second.DollName(), "B");

  Restart();  // and the background read brings it back
  ASSERT_EQ(manager->GetAllDolls().size(), 1u);
  // Doll B keeps id 2 after the reload, although it is now the only one.
  EXPECT_EQ(manager->GetAllDolls().at(2).DollName(), "B");
}

TEST_F(SaveManagerTest, BackgroundFileWorkReportsItsFailures) {
  BackgroundSavesFileIo io;
  engine::Task<SavesFileReadResult> missing = io.ReadAllTextAsync(folder / "saves/none.json");
  const SavesFileReadResult none = Await(std::move(missing));
  // A missing file is reported in the result with an error text; the task itself does not throw.
  EXPECT_FALSE(none.text.has_value());
  EXPECT_NE(none.error.find("none.json"), std::string::npos) << none.error;

  // The length is given because the text contains a zero byte, at which a plain literal would end.
  // It has 11 characters, and the twelfth byte is the literal's own terminator, so a zero at the
  // very end is tested as well.
  const std::string bytes("line\n\0\xff end", 12);
  Await(io.WriteAllTextAsync(folder / "saves/any.json", bytes));
  const SavesFileReadResult back = Await(io.ReadAllTextAsync(folder / "saves/any.json"));
  ASSERT_TRUE(back.text.has_value());
  EXPECT_EQ(*back.text, bytes);

  // A plain file blocks the path, so no folder of that name can be made and the write has to fail.
  ASSERT_TRUE(engine::Files::WriteAllText(folder / "blocker", "a file where a folder should be"));
  engine::Task<void> blocked = io.WriteAllTextAsync(folder / "blocker/dollsSave.json", "{}");
  // Pump and not Await, because Await would throw here, before the expectation below could catch
  // it.
  ASSERT_TRUE(Pump(blocked));
  EXPECT_THROW(blocked.GetResult(), SavesFileError);
}

TEST_F(SaveManagerTest, SavesFileThatCannotBeCreatedDoesNotStopStartUp) {
  // With a folder in its place, the saves file can be neither read nor created.
  ASSERT_TRUE(engine::Files::CreateDirectory(SavesFile()));  // a folder where the file should be
  engine::ScopedLogCapture log;
  Await(manager->LoadAsync());
  EXPECT_TRUE(manager->GetAllDolls().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Saved dolls file could not be created: "));
  // The load only logged the problem; a save by the player must report it, so the same obstacle
  // now surfaces as an exception.
  engine::Task<int> save = manager->SaveDollAsync(std::make_shared<DollData>("A"));
  ASSERT_TRUE(Pump(save));
  EXPECT_THROW(save.GetResult(), SavesFileError);
  EXPECT_TRUE(engine::Files::DirectoryExists(SavesFile()));
}

TEST_F(SaveManagerTest, FailedSaveReachesTheCallerAndMemoryKeepsTheChange) {
  Await(manager->LoadAsync());
  // Done after a successful load, so that only the save meets the missing folder.
  fs::remove_all(folder / "saves");
  ASSERT_TRUE(engine::Files::WriteAllText(folder / "saves", "a file where the folder was"));
  auto doll = std::make_shared<DollData>("A");
  engine::Task<int> save = manager->SaveDollAsync(doll);
  ASSERT_TRUE(Pump(save));
  EXPECT_THROW(save.GetResult(), SavesFileError);
  // The doll got id 1 and entered the dictionary before the write failed, and the failure does not
  // take it back.
  EXPECT_EQ(manager->GetAllDolls().count(1), 1u);
}

class PreviewDataTest : public ::testing::Test {
 protected:
  static std::vector<uint8_t> Png(const std::vector<std::vector<uint8_t>>& middle) {
    return game::testing::PngWith(middle);
  }
};

TEST_F(PreviewDataTest, LaterKeywordWinsAndInternationalTextIsIgnored) {
  // An iTXt body: the keyword and its terminator, two zeros for compression flag and method, two
  // more that end the empty language tag and translated keyword, then the text "x".
  std::vector<uint8_t> itxt = {'d', 'o', 'l', 'l', 'd', 'a', 't', 'a', 0, 0, 0, 0, 0, 'x'};
  const auto entries = DollPreviewService::GetDataFromPreview(
      Png({LibTextPNG::tEXtChunk("a", "1").RawData(), LibTextPNG::zTXtChunk("a", "2").RawData(),
           game::testing::MakeChunk("iTXt", itxt), LibTextPNG::tEXtChunk("b", "3").RawData()}));
  // The zTXt entry follows the tEXt one with the same key, so "2" replaces "1". No "dolldata" key
  // appears, which shows that the iTXt chunk was skipped.
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));
}

TEST_F(PreviewDataTest, DamagedChunkKeepsTheEntriesBeforeItAndLogs) {
  LibTextPNG::zTXtChunk broken("b", "abc");
  const uint8_t one[4] = {0, 0, 0, 1};
  // The last four bytes of a zlib stream are its adler32 checksum; they are replaced with 1 so
  // that only the checksum is wrong.
  broken.ModifyChunkData(broken.ChunkData->size() - 4, one);
  engine::ScopedLogCapture log;
  const auto entries = DollPreviewService::GetDataFromPreview(
      Png({LibTextPNG::tEXtChunk("a", "1").RawData(), broken.RawData(), LibTextPNG::tEXtChunk("c", "3").RawData()}));
  // Reading stops at the damaged chunk, so the intact "c" behind it is missing as well.
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"a", "1"}}));
  // The d: value is the adler32 of "abc". The low half is 1 + 97 + 98 + 99 = 295 = 0x127, and the
  // high half adds the running sums, 98 + 196 + 295 = 589 = 0x24D, which gives 0x024D0127.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CRC mismatch f:0001 d:24D0127"));
}

TEST_F(PreviewDataTest, AddingToBytesThatAreNotAPngLogsAndReturnsThem) {
  // These bytes open like a JPEG and lack the PNG signature. They must come back unchanged, so the
  // caller still has its picture.
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
  engine::ScopedLogCapture log;
  EXPECT_EQ(DollPreviewService::AddDataToPreview(jpeg, "dolldata", "{}"), jpeg);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not PNG file"));
}

TEST_F(PreviewDataTest, EntriesGoBeforeTheEndInOrderAndExistingTextStays) {
  const auto png = Png({LibTextPNG::tEXtChunk("dolldata", "old").RawData()});
  const auto added = DollPreviewService::AddDataToPreview(png, {{"dolldata", "new"}, {"x", "y"}});
  LibTextPNG::LibTextPng reader{LibTextPNG::ByteStream(std::span<const uint8_t>(added))};
  const auto chunks = reader.ReadAllChunks();
  // Header, old record, two new records and the end.
  ASSERT_EQ(chunks.size(), 5u);
  EXPECT_EQ(dynamic_cast<LibTextPNG::tEXtChunk&>(*chunks[1]).Text, "old");
  EXPECT_EQ(dynamic_cast<LibTextPNG::zTXtChunk&>(*chunks[2]).Text, "new");
  EXPECT_EQ(dynamic_cast<LibTextPNG::zTXtChunk&>(*chunks[3]).Keyword, "x");
  EXPECT_EQ(chunks[4]->ChunkType, "IEND");
  // Adding does not replace: both records are in the file, and the new one is found because a
  // later keyword wins.
  EXPECT_EQ(DollPreviewService::GetDataFromPreview(added).at("dolldata"), "new");
}

// A 2 x 2 preview as the game wrote them before the record went into the encoding pass: the encoder's
// PNG with the zTXt record inserted before IEND afterwards ("78 DA" zlib header, adler32 behind it).
// Galleries on devices and the contest server hold files like this.
const std::vector<uint8_t> kTwoPassPreview = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D, 0x24, 0x00,
    0x00, 0x00, 0x01, 0x73, 0x52, 0x47, 0x42, 0x00, 0xAE, 0xCE, 0x1C, 0xE9, 0x00, 0x00, 0x00, 0x13, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x0C, 0x81, 0x34, 0x08, 0x34, 0x00,
    0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xA0, 0xDB, 0x77, 0x00, 0x00, 0x00, 0x3C, 0x7A, 0x54, 0x58, 0x74,
    0x64, 0x6F, 0x6C, 0x6C, 0x64, 0x61, 0x74, 0x61, 0x00, 0x00, 0x78, 0xDA, 0xAB, 0x56, 0xCA, 0x4C, 0x51,
    0xB2, 0x32, 0xD0, 0x51, 0x4A, 0xC9, 0xCF, 0xC9, 0xF1, 0x4B, 0xCC, 0x4D, 0x55, 0xB2, 0x52, 0x8A, 0x4A,
    0x2C, 0x4A, 0x54, 0xD2, 0x51, 0x2A, 0x28, 0x4A, 0x2D, 0xCB, 0x4C, 0x2D, 0x0F, 0x48, 0x2C, 0xC9, 0x00,
    0x0A, 0x2A, 0xD5, 0x02, 0x00, 0x26, 0x27, 0x0D, 0x99, 0xBC, 0x70, 0x4E, 0xD1, 0x00, 0x00, 0x00, 0x00,
    0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST_F(PreviewDataTest, PreviewWrittenBeforeTheOnePassRecordStillReads) {
  const auto entries = DollPreviewService::GetDataFromPreview(kTwoPassPreview);
  ASSERT_EQ(entries.count("dolldata"), 1u);
  const auto doll = Data::DollPreviewDataHelper::ConvertToDollData(entries);
  ASSERT_TRUE(doll.has_value());
  // Reading the name back shows that the older layout still decompresses and parses.
  EXPECT_EQ(doll->DollName(), "Zara");
  auto picture = engine::Texture::FromImage(kTwoPassPreview);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetPixel32(0, 1), (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(picture->GetPixel32(1, 0), (engine::Color32{255, 255, 255, 128}));
}

TEST_F(PreviewDataTest, OnePassPreviewHasTheTwoPassFilesChunksAndRecord) {
  auto picture = engine::Texture::Create(16, 12, {0, 0, 0, 0});
  // Alpha runs from 3 * 20 = 60 to 10 * 20 = 200, so the row holds partly transparent pixels and
  // the values fit in a byte.
  for (int x = 3; x < 11; ++x) picture->SetPixel32(x, 5, {240, 180, 90, static_cast<uint8_t>(x * 20)});
  // Non-ASCII letters go in as '?' in both writers, a four-byte character as two.
  const std::string record = engine::ToJson(DollData("Zo\xC3\xA9 \xF0\x9F\x8C\xB8"));
  const auto onePass = DollPreviewService::EncodePreview(*picture, "dolldata", record);
  const auto twoPass = DollPreviewService::AddDataToPreview(picture->EncodeToPNG(), "dolldata", record);
  auto chunksOf = [](const std::vector<uint8_t>& file) {
    LibTextPNG::LibTextPng reader{LibTextPNG::ByteStream(std::span<const uint8_t>(file))};
    return reader.ReadAllChunks();
  };
  const auto mine = chunksOf(onePass), theirs = chunksOf(twoPass);
  // Needed before the loop, which uses one index for both lists.
  ASSERT_EQ(mine.size(), theirs.size());
  for (size_t i = 0; i < mine.size(); ++i) {
    ASSERT_EQ(mine[i]->ChunkType, theirs[i]->ChunkType) << i;
    // The record is compared by its text, because two writers may compress the same text into
    // different bytes. The other chunks have to match byte for byte.
    if (mine[i]->ChunkType == "zTXt") {
      auto& a = dynamic_cast<LibTextPNG::zTXtChunk&>(*mine[i]);
      auto& b = dynamic_cast<LibTextPNG::zTXtChunk&>(*theirs[i]);
      EXPECT_EQ(a.Keyword, b.Keyword);
      EXPECT_EQ(a.Text, b.Text);
      // The two-byte letter became one question mark and the four-byte character two, with the
      // space between them kept.
      EXPECT_NE(a.Text.find("Zo? ??"), std::string::npos) << a.Text;
      EXPECT_EQ(i, mine.size() - 2);
    } else {
      EXPECT_EQ(mine[i]->RawData(), theirs[i]->RawData()) << mine[i]->ChunkType;
    }
  }
  EXPECT_EQ(DollPreviewService::GetDataFromPreview(onePass), DollPreviewService::GetDataFromPreview(twoPass));
}

TEST_F(PreviewDataTest, RecordThatCannotBeWrittenLeavesAPlainPictureAndLogs) {
  auto picture = engine::Texture::Create(4, 4, {10, 20, 30, 255});
  engine::ScopedLogCapture log;
  // An empty keyword is not allowed in a PNG text chunk, so the record is dropped, but the picture
  // must still be delivered.
  const auto png = DollPreviewService::EncodePreview(*picture, "", "{}");
  EXPECT_EQ(png, picture->EncodeToPNG());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be written"));
  picture->Destroy();
  // A destroyed texture has no pixels to encode, so the answer is an empty file even with a valid
  // keyword.
  EXPECT_TRUE(DollPreviewService::EncodePreview(*picture, "dolldata", "{}").empty());
}

TEST_F(PreviewDataTest, PathFormAnswersNoneWithoutAFile) {
  // The explicit string selects the overload that takes a path and not the one that takes bytes.
  EXPECT_EQ(DollPreviewService::GetDataFromPreview(std::string()), std::nullopt);
  EXPECT_EQ(DollPreviewService::GetDataFromPreview(std::string("/no/such/preview.png")), std::nullopt);
}

TEST_F(PreviewDataTest, RecordFromEntriesOrNoneWithAWarning) {
  // Turned on so that the warning expected further down reaches the log.
  DebugLog::SetEnable(true);
  Data::DollPreviewWithTextData preview;
  preview.Texture = engine::Texture::Create(1, 1);
  preview.IsTextureNeedDestroy = true;
  preview.Data = {{"dolldata", R"({"id":4,"dollName":"Z"})"}};
  const Data::DollPreviewWithDollData withDoll = Data::DollPreviewDataHelper::ToDollData(preview);
  // The conversion hands on the same texture and the flag about destroying it; only the text
  // entries are turned into a doll.
  EXPECT_EQ(withDoll.Texture, preview.Texture);
  EXPECT_TRUE(withDoll.IsTextureNeedDestroy);
  ASSERT_TRUE(withDoll.DollData.has_value());
  EXPECT_EQ(withDoll.DollData->DollName(), "Z");

  // No "dolldata" entry gives no doll, the same answer as for text that cannot be parsed.
  EXPECT_EQ(Data::DollPreviewDataHelper::ConvertToDollData(std::map<std::string, std::string>{}), std::nullopt);
  engine::ScopedLogCapture log;
  EXPECT_EQ(Data::DollPreviewDataHelper::ConvertToDollData({{"dolldata", "{not json"}}), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Converting to ToDollData failed: "));
  EXPECT_EQ(Data::DollPreviewDataHelper::ConvertToDollData(nullptr), std::nullopt);
  // The parser reports numbers past a double's range with a different error; it must not escape.
  for (const char* text : {"8876e448876e44", R"({"id":1e999})", R"({"dollState":{"initialized":1e400}})"}) {
    // A double ends near 1.8e308, so all three texts overflow: as the whole document, as a field,
    // and inside a nested object.
    EXPECT_EQ(Data::DollPreviewDataHelper::ConvertToDollData({{"dolldata", text}}), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace game::Saves
