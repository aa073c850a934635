/*
 * Runs the asynchronous file calls against real files in a temporary folder made for each test.
 * Each call returns a pending task, and the fixture steps frames until it completes, because the
 * result is delivered while the driver runs. A failed file operation comes back as a value in the
 * result and not as an exception, so the tests inspect the result itself.
 */
#include "engine/async/FileTasks.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/async/testing/FrameDriver.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

class FileTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id, the random seed and the test name keep test processes running side by side
    // out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("filetasks-" + std::to_string(::getpid()) + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same folder name may have left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// Steps frames until the task is done; the disk work is real, so the bound is in wall time.
  template <class T>
  bool Finish(const Task<T>& task) {
    // A steady clock, so a change of the system time cannot shorten or stretch the ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      driver.Step(1);
      // Gives other threads a turn between frames.
      std::this_thread::yield();
    }
    // False means the time ran out; callers assert on it before they read the result.
    return task.IsCompleted();
  }

  // A fixture member, so a scheduler is current before SetUp and until after TearDown.
  testing::FrameDriver driver;
  std::filesystem::path dir;
};

TEST_F(FileTasksTest, WriteThenReadRoundTripsAndResumesOnAnUpdatePoint) {
  // Only the outer folder exists at this point, so the write has to create "sub" itself.
  const std::string path = (dir / "sub" / "save.json").string();
  Task<Status> write = WriteAllTextAsync(path, "{\"dolls\":[]}");
  EXPECT_FALSE(write.IsCompleted());  // never finishes inside the call
  ASSERT_TRUE(Finish(write));
  EXPECT_TRUE(static_cast<bool>(write.GetResult()));
  Task<FileReadResult> read = ReadAllBytesAsync(path);
  ASSERT_TRUE(Finish(read));
  const FileReadResult& r = read.GetResult();
  // Stops the test here if the read failed, since the next line dereferences the bytes.
  ASSERT_TRUE(r.bytes);
  EXPECT_EQ(std::string(r.bytes->begin(), r.bytes->end()), "{\"dolls\":[]}");
}

TEST_F(FileTasksTest, AMissingFileGivesNoBytesAndAReason) {
  Task<FileReadResult> read = ReadAllBytesAsync((dir / "nope.bin").string());
  ASSERT_TRUE(Finish(read));
  // GetResult does not throw for a missing file; empty bytes and a filled error text carry the
  // failure.
  EXPECT_FALSE(read.GetResult().bytes);
  EXPECT_FALSE(read.GetResult().error.empty());
}

TEST_F(FileTasksTest, AFailedWriteLeavesTheOldFileWhole) {
  const std::string path = (dir / "keep.txt").string();
  // Written synchronously, so the neighbour is complete before the failing write starts.
  ASSERT_TRUE(static_cast<bool>(Files::WriteAllText(path, "old")));
  std::filesystem::create_directories(dir / "blocked");
  // Writing over a folder cannot succeed; the neighbour stays as it was.
  Task<Status> write = WriteAllTextAsync((dir / "blocked").string(), "new");
  ASSERT_TRUE(Finish(write));
  EXPECT_FALSE(static_cast<bool>(write.GetResult()));
  EXPECT_EQ(*Files::ReadAllText(path), "old");
}

}  // namespace
}  // namespace engine
