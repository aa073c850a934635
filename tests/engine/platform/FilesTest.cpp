/*
 * Runs the file helpers against a real temporary folder: writing, reading, moving, deleting,
 * listing and the clean-up after interrupted writes. A write goes to a temporary file that is then
 * renamed over the target, so a failure leaves the old content whole. A killed process can leave
 * such temporaries behind, which is why RemoveStaleTemporaries is tested here too. Reads return an
 * empty optional on failure, and operations that change something return a status that tests as
 * true or false.
 */
#include "engine/platform/Files.h"
#include "engine/platform/StaleTemporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(Files, WriteCreatesParentsAndReadsBack) {
  TempFolder temp;
  const std::string path = temp / "a/b/c/data.bin";
  // Zero bytes in the middle and 255 would expose code that treats the content as a C string or as
  // text.
  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 42};
  ASSERT_TRUE(Files::WriteAllBytes(path, bytes));
  EXPECT_TRUE(Files::Exists(path));
  EXPECT_TRUE(Files::DirectoryExists(temp / "a/b/c"));
  EXPECT_EQ(Files::Length(path), 6);
  EXPECT_EQ(Files::ReadAllBytes(path), bytes);
  ASSERT_TRUE(Files::WriteAllText(path, "replaced"));
  EXPECT_EQ(Files::ReadAllText(path), "replaced");
  ASSERT_TRUE(Files::WriteAllText(temp / "empty.txt", ""));
  // An empty file reads as an empty text, which is a success and differs from the empty optional
  // of a missing file.
  EXPECT_EQ(Files::ReadAllText(temp / "empty.txt"), "");
  EXPECT_EQ(Files::Length(temp / "empty.txt"), 0);
}

TEST(Files, WriteGoesThroughATempFileAndLeavesNoneBehind) {
  TempFolder temp;
  const std::string path = temp / "prefs.json";
  ASSERT_TRUE(Files::WriteAllText(path, "old"));
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(Files::WriteAllText(path, "new"));
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // A rename puts a new file in place; writing in place would keep the inode.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(Files::EnumerateFiles(temp.Path()), std::vector<std::string>{path});
}

TEST(Files, FailedWriteLeavesTheTargetAndNoTempFile) {
  TempFolder temp;
  // A folder in the target's place makes the final rename fail, whoever runs the test.
  const std::string path = temp / "target";
  // Writing a file below "target" creates the folder of that name as a parent.
  ASSERT_TRUE(Files::WriteAllText(temp / "target/inside.txt", "precious"));
  const Status result = Files::WriteAllText(path, "new content");
  EXPECT_FALSE(result);
  EXPECT_NE(result.Message().find("target"), std::string::npos) << result.Message();
  EXPECT_EQ(Files::ReadAllText(temp / "target/inside.txt"), "precious");
  // The only file left is the one inside the folder, so the temporary was removed after the rename
  // failed.
  EXPECT_EQ(Files::EnumerateFiles(temp.Path(), /*recursive=*/true),
            std::vector<std::string>{temp / "target/inside.txt"});
  EXPECT_FALSE(Files::WriteAllText("", "x"));
}

TEST(Files, ReadingWhatIsNotThereReportsWhy) {
  TempFolder temp;
  std::string error;
  EXPECT_FALSE(Files::ReadAllBytes(temp / "missing", &error).has_value());
  EXPECT_NE(error.find("missing"), std::string::npos);
  // Folders count as absent for the file functions: reading, Length and Exists all turn them down.
  EXPECT_FALSE(Files::ReadAllText(temp.Path(), &error).has_value()) << "a folder is not a file";
  EXPECT_FALSE(Files::Length(temp / "missing").has_value());
  EXPECT_FALSE(Files::Length(temp.Path()).has_value());
  EXPECT_FALSE(Files::Exists(temp.Path()));
  EXPECT_FALSE(Files::LastWriteTimeUtc(temp / "missing").has_value());
  EXPECT_FALSE(Files::EnumerateFiles(temp / "missing").has_value());
}

TEST(Files, LastWriteTimeReadsBackWhatWasSet) {
  TempFolder temp;
  const std::string path = temp / "stamp";
  ASSERT_TRUE(Files::WriteAllText(path, "x"));
  // The added 1'234'500 ticks are 123'450 whole microseconds, so the value comes back exactly even
  // from a file time kept in microseconds.
  const DateTime when(DateTime(2021, 6, 15, 12, 34, 56).Ticks() + 1'234'500, DateTimeKind::Utc);
  ASSERT_TRUE(Files::SetLastWriteTimeUtc(path, when));
  auto read = Files::LastWriteTimeUtc(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, when);
  EXPECT_EQ(read->Kind(), DateTimeKind::Utc);
  EXPECT_FALSE(Files::SetLastWriteTimeUtc(temp / "missing", when));
}

TEST(Files, DeleteMoveAndFolders) {
  TempFolder temp;
  const std::string a = temp / "a.txt";
  const std::string b = temp / "sub/b.txt";
  ASSERT_TRUE(Files::WriteAllText(a, "A"));
  ASSERT_TRUE(Files::CreateDirectory(temp / "sub"));
  ASSERT_TRUE(Files::CreateDirectory(temp / "sub")) << "an existing folder is fine";
  ASSERT_TRUE(Files::Move(a, b));
  EXPECT_FALSE(Files::Exists(a));
  EXPECT_EQ(Files::ReadAllText(b), "A");

  ASSERT_TRUE(Files::WriteAllText(a, "again"));
  // A refused move must also leave the source in place; the overwriting move two lines below still
  // needs it.
  EXPECT_FALSE(Files::Move(a, b)) << "no silent overwrite";
  EXPECT_EQ(Files::ReadAllText(b), "A");
  EXPECT_TRUE(Files::Move(a, b, /*overwrite=*/true));
  EXPECT_EQ(Files::ReadAllText(b), "again");
  EXPECT_FALSE(Files::Move(temp / "missing", temp / "x"));

  EXPECT_TRUE(Files::Delete(b));
  EXPECT_FALSE(Files::Exists(b));
  // The goal is that the file is gone, so repeating a delete succeeds. That lets clean-up code run
  // twice without special handling.
  EXPECT_TRUE(Files::Delete(b)) << "already gone counts as done";
  EXPECT_FALSE(Files::Delete(temp / "sub")) << "folders are not deleted as files";
  EXPECT_TRUE(Files::DirectoryExists(temp / "sub"));

  ASSERT_TRUE(Files::WriteAllText(temp / "blocker", "file"));
  // A plain file stands where a parent folder would be needed.
  EXPECT_FALSE(Files::CreateDirectory(temp / "blocker/child"));
  EXPECT_TRUE(Files::DeleteDirectory(temp / "sub"));
  EXPECT_FALSE(Files::DirectoryExists(temp / "sub"));
}

TEST(Files, EnumerateListsFilesSorted) {
  TempFolder temp;
  // "b.txt" is created before "a.txt", so the sorted result can't come from the order of creation
  // alone.
  for (const char* name : {"b.txt", "a.txt", "deep/c.txt"})
    ASSERT_TRUE(Files::WriteAllText(temp / name, name));
  // Without the recursive flag, the file in "deep" is left out and the folder itself isn't listed
  // either.
  EXPECT_EQ(Files::EnumerateFiles(temp.Path()), (std::vector<std::string>{temp / "a.txt", temp / "b.txt"}));
  EXPECT_EQ(Files::EnumerateFiles(temp.Path(), /*recursive=*/true),
            (std::vector<std::string>{temp / "a.txt", temp / "b.txt", temp / "deep/c.txt"}));
}

TEST(Files, CombineJoinsWithOneSlash) {
  EXPECT_EQ(Files::Combine("a", "b"), "a/b");
  EXPECT_EQ(Files::Combine("a/", "b"), "a/b");
  EXPECT_EQ(Files::Combine("", "b"), "b");
  EXPECT_EQ(Files::Combine("a", ""), "a");
  // An absolute second path replaces the first instead of being appended to it.
  EXPECT_EQ(Files::Combine("a", "/abs"), "/abs");
}

TEST(Files, StaleTemporariesOfKilledWritesAreRemovedAndNothingElse) {
  TempFolder temp;
  // A temporary that carries the running process's own id may belong to a write still in progress,
  // so it has to survive the clean-up.
  const std::string mine = ".tmp-" + std::to_string(::getpid()) + "-4";
  // Two name endings count as leftovers: ".tmp-" with two numbers, and a number followed by
  // ".part". They are found in subfolders as well.
  const std::vector<std::string> stale = {"prefs.json.tmp-12345-0", "saves/dollsSave.json.tmp-1-99",
                                          "cache/bundles/doll.dsb.17.part"};
  // Near misses that must stay: a word where the process number belongs, ".part" without a number,
  // and names that consist of the ending alone with no target name before it.
  const std::vector<std::string> kept = {"prefs.json", "saves/dollsSave.json", "saves/a.tmp", "notes.tmp-x-1",
                                         "saves/b.json" + mine, "cache/part", "cache/x.part", "cache/.7.part",
                                         "saves/.tmp-1-2"};
  for (const auto& name : stale) ASSERT_TRUE(Files::WriteAllText(temp / name, "left by a kill"));
  for (const auto& name : kept) ASSERT_TRUE(Files::WriteAllText(temp / name, "kept"));
  std::vector<std::string> removed = RemoveStaleTemporaries(temp.Path());
  // Both lists are sorted because the order of removal isn't part of what is checked.
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected;
  for (const auto& name : stale) expected.push_back(temp / name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (const auto& name : stale) EXPECT_FALSE(Files::Exists(temp / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(Files::Exists(temp / name)) << name;
  // A folder that doesn't exist yet, as on a first start, gives an empty list and no error.
  EXPECT_TRUE(RemoveStaleTemporaries(temp / "missing").empty());
}

}  // namespace
}  // namespace engine
