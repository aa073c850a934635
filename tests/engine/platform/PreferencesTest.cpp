/*
 * Checks a key-value store that lives in memory and reaches its one JSON file only when saved. A
 * store reads the file when it is built, so a second store on the same path stands for a restart.
 * Save writes directly; RequestSave only marks the changes, and SaveRequestedInBackground passes
 * marked changes to a writer thread, which a new store on that path waits for. A file that does
 * not hold an object is moved aside, and a failed write leaves the changes pending.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using testing::TempFolder;

// Gives each test a fresh folder, a path for the store's file in it and a clock that no test
// moves.
class PreferencesTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  // Built from temp_, so it must be declared after it: members are initialised in the order of
  // declaration.
  std::string path_ = temp_ / "prefs.json";
  // The one-hour offset makes local time 12:00:00, which ends up in the names of files set aside.
  ManualClock clock_{DateTime(2026, 12, 27, 11, 0, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0)};
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
  {
    // The enclosing block ends this store before the next one opens the file.
    Preferences prefs(path_, clock_);
    prefs.SetInt("music", 0);
    prefs.SetInt("global_dollstar", -17);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("whole", 2.0f);
    prefs.SetString("ENTER_GAME", "638501184000000000");
    prefs.SetString("empty", "");
    prefs.SetString("unicode", "Привет, 世界");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(path_, clock_);
  // The default of 1 differs from the stored 0, so a stored zero cannot be mistaken for an absent
  // key.
  EXPECT_EQ(again.GetInt("music", 1), 0);
  EXPECT_EQ(again.GetInt("global_dollstar"), -17);
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_EQ(again.GetFloat("whole"), 2.0f);
  EXPECT_EQ(again.GetInt("whole", 5), 5) << "a float stays a float after the restart";
  EXPECT_EQ(again.GetString("ENTER_GAME"), "638501184000000000");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetString("unicode"), "Привет, 世界");
  // Loading values does not count as changing them.
  EXPECT_FALSE(again.HasUnsavedChanges());
}

TEST_F(PreferencesTest, FileIsOneObjectOfTypedValues) {
  Preferences prefs(path_, clock_);
  prefs.SetInt("n", 3);
  prefs.SetFloat("f", 0.5f);
  prefs.SetString("s", "3");
  ASSERT_TRUE(prefs.Save());
  // Keys come out sorted, not in the order they were set, and the quotes keep the string "3" apart
  // from the number 3.
  EXPECT_EQ(Files::ReadAllText(path_), R"({"f":0.5,"n":3,"s":"3"})");
}

TEST_F(PreferencesTest, SaveReplacesTheFileThroughARename) {
  Preferences prefs(path_, clock_);
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  struct stat before {};
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  prefs.SetInt("a", 2);
  ASSERT_TRUE(prefs.Save());
  struct stat after {};
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  // Written in place, the file would keep its inode; a temp file renamed over it brings a new one.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(Files::EnumerateFiles(temp_.Path()), std::vector<std::string>{path_}) << "no temp file left";
  EXPECT_EQ(Preferences(path_, clock_).GetInt("a"), 2);
}

TEST_F(PreferencesTest, WrongTypeOrAbsentGivesTheDefault) {
  ASSERT_TRUE(
      Files::WriteAllText(path_, R"({"i":5,"f":1.5,"s":"text","b":true,"big":9999999999,"arr":[1]})"));
  Preferences prefs(path_, clock_);
  EXPECT_EQ(prefs.GetInt("i"), 5);
  EXPECT_EQ(prefs.GetString("i", "d"), "d");
  // Numbers are not converted between types: the integer 5 is not handed out as a float, nor 1.5
  // below as an int.
  EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetInt("f", 7), 7);
  EXPECT_EQ(prefs.GetFloat("f"), 1.5f);
  EXPECT_EQ(prefs.GetInt("s", 7), 7);
  EXPECT_EQ(prefs.GetInt("b", 7), 7);
  EXPECT_EQ(prefs.GetInt("big", 7), 7) << "out of int range";
  EXPECT_EQ(prefs.GetString("absent", "dflt"), "dflt");
  EXPECT_TRUE(prefs.HasKey("arr"));
  // Values the store does not use itself are kept, not dropped, when it saves.
  prefs.SetInt("i", 6);
  ASSERT_TRUE(prefs.Save());
  Preferences again(path_, clock_);
  EXPECT_TRUE(again.GetString("absent").empty());
  EXPECT_TRUE(again.HasKey("arr"));
  EXPECT_TRUE(again.HasKey("b"));
  EXPECT_EQ(again.GetInt("i"), 6);
}

TEST_F(PreferencesTest, NothingReachesTheDiskBeforeSave) {
  Preferences prefs(path_, clock_);
  prefs.SetString("DAILY_TASKS_STATE", "{}");
  prefs.SetInt("a", 1);
  EXPECT_FALSE(Files::Exists(path_));
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  prefs.SetInt("b", 2);
  ASSERT_TRUE(prefs.Save());
  Preferences again(path_, clock_);
  EXPECT_EQ(again.GetString("DAILY_TASKS_STATE"), "{}") << "a flush writes every pending key";
  EXPECT_EQ(again.GetInt("a"), 1);
  EXPECT_EQ(again.GetInt("b"), 2);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  Preferences prefs(path_, clock_);
  prefs.SetInt("PENDING_REWARD_CONTEST_ID", 4);
  prefs.SetString("keep", "x");
  ASSERT_TRUE(prefs.Save());
  // Removes the key in memory at once; the file still has it until the next Save.
  prefs.DeleteKey("PENDING_REWARD_CONTEST_ID");
  EXPECT_FALSE(prefs.HasKey("PENDING_REWARD_CONTEST_ID"));
  EXPECT_EQ(prefs.GetInt("PENDING_REWARD_CONTEST_ID", -1), -1);
  // Deleting an absent key is allowed and must not spoil the save that follows.
  prefs.DeleteKey("never-there");
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Preferences(path_, clock_).HasKey("PENDING_REWARD_CONTEST_ID"));
  EXPECT_TRUE(Preferences(path_, clock_).HasKey("keep"));
  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  // An emptied store still writes an object. A file with no bytes would count as damaged at the
  // next start.
  EXPECT_EQ(Files::ReadAllText(path_), "{}");
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    const char* content;
  };
  // Three kinds of damage: text cut off halfway, valid JSON whose root is a list, and a file with
  // no bytes.
  const Case cases[] = {{"truncated", R"({"music":1,"sou)"}, {"not an object", "[1,2,3]"}, {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::string path = temp / "prefs.json";
    ASSERT_TRUE(Files::WriteAllText(path, c.content));
    // Must exist before the store does, because the damage is found and logged while the store is
    // built.
    ScopedLogCapture log;
    Preferences prefs(path, clock_);
    EXPECT_FALSE(prefs.HasKey("music"));
    // Local time is 12:00 (UTC 11:00 plus one hour).
    const std::string aside = temp / "prefs.json.damaged-20261227-120000";
    EXPECT_EQ(Files::ReadAllText(aside), c.content);
    // The damaged file is moved, not copied, which leaves the path free for the next save.
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json.damaged-20261227-120000"));

    prefs.SetInt("music", 0);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Files::ReadAllText(aside), c.content) << "the damaged copy is never written over";
    EXPECT_EQ(Preferences(path, clock_).GetInt("music", 1), 0);
  }
}

TEST_F(PreferencesTest, SecondDamageInTheSameSecondGetsItsOwnName) {
  ScopedLogCapture log;
  ASSERT_TRUE(Files::WriteAllText(path_, "first{"));
  Preferences first(path_, clock_);
  // The clock has not moved, so both damaged files ask for the same name. The second gets -2 at
  // its end and does not replace the first.
  ASSERT_TRUE(Files::WriteAllText(path_, "second{"));
  Preferences second(path_, clock_);
  EXPECT_EQ(Files::ReadAllText(path_ + ".damaged-20261227-120000"), "first{");
  EXPECT_EQ(Files::ReadAllText(path_ + ".damaged-20261227-120000-2"), "second{");
}

TEST_F(PreferencesTest, FailedSaveKeepsChangesPending) {
  ScopedLogCapture log;
  // A folder where the file should be: the store cannot write, says so, and loses nothing in memory.
  ASSERT_TRUE(Files::CreateDirectory(path_));
  Preferences prefs(path_, clock_);
  prefs.SetString("remoteuserid", "abc");
  const Status saved = prefs.Save();
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save"));
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_EQ(prefs.GetString("remoteuserid"), "abc");
  // With the folder gone the same store can simply save again, since the value was still pending.
  ASSERT_TRUE(Files::DeleteDirectory(path_));
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(path_, clock_).GetString("remoteuserid"), "abc");
}

TEST_F(PreferencesTest, ARequestedSaveIsWrittenOnTheWriterThreadAndAReaderOfTheFileWaitsForIt) {
  Preferences prefs(path_, clock_);
  prefs.SetInt("global_dollstar", 4);
  // Changes without a request stay in memory.
  prefs.SaveRequestedInBackground();
  prefs.WaitForBackgroundSave();
  EXPECT_FALSE(Files::Exists(path_));

  prefs.RequestSave();
  EXPECT_TRUE(prefs.SaveRequested());
  EXPECT_FALSE(Files::Exists(path_)) << "a request writes nothing by itself";
  prefs.SaveRequestedInBackground();
  EXPECT_FALSE(prefs.SaveRequested());
  // Both flags clear when the changes are handed over, before the outcome is known; a write that
  // fails makes them pending again, as a later test shows.
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  // Read at once, as a second store of the process would: it waits for the write under way.
  EXPECT_EQ(Preferences(path_, clock_).GetInt("global_dollstar"), 4);
}

TEST_F(PreferencesTest, BackgroundAndDirectSavesInAnyOrderEndWithTheNewestValues) {
  Preferences prefs(path_, clock_);
  for (int i = 1; i <= 300; ++i) {
    prefs.SetInt("global_dollstar", i);
    prefs.RequestSave();
    // Every seventh round saves directly, for instance 7 and 14, so direct saves keep meeting
    // background writes that may still be under way.
    if (i % 7 == 0) {
      ASSERT_TRUE(prefs.Save());
    } else {
      prefs.SaveRequestedInBackground();
    }
    // None of 50, 100, 150, 200, 250 and 300 is a multiple of 7, so each of these reads comes
    // straight after a background save and has to wait for it.
    if (i % 50 == 0) {
      EXPECT_EQ(Preferences(path_, clock_).GetInt("global_dollstar"), i) << i;
    }
  }
  // Snapshots handed to the writer before a direct save never land over it.
  prefs.SetInt("global_dollstar", 301);
  prefs.RequestSave();
  prefs.SaveRequestedInBackground();
  prefs.SetInt("global_dollstar", 302);
  ASSERT_TRUE(prefs.Save());
  // Gives a late write of 301 its chance to land before the file is read.
  prefs.WaitForBackgroundSave();
  EXPECT_EQ(Preferences(path_, clock_).GetInt("global_dollstar"), 302);
}

TEST_F(PreferencesTest, AFailedBackgroundWriteIsLoggedAndKeepsTheChangesPending) {
  ScopedLogCapture log;
  ASSERT_TRUE(Files::CreateDirectory(path_));
  Preferences prefs(path_, clock_);
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 2);
  prefs.RequestSave();
  prefs.SaveRequestedInBackground();
  // The failure is known only after the write has run, so the checks below have to wait for it.
  prefs.WaitForBackgroundSave();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save"));
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  ASSERT_TRUE(Files::DeleteDirectory(path_));
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(path_, clock_).GetInt("PENDING_PROGRESS_REWARDS_COUNT"), 2);
}

TEST_F(PreferencesTest, AStoreThatGoesWritesWhatWasAskedForAndOnlyThat) {
  {
    Preferences prefs(path_, clock_);
    prefs.SetInt("global_dollstar", 9);
    // Requested but never handed to the writer, so the store's destructor has to write it.
    prefs.RequestSave();
  }
  EXPECT_EQ(Preferences(path_, clock_).GetInt("global_dollstar"), 9);
  {
    Preferences prefs(path_, clock_);
    prefs.SetInt("global_dollstar", 10);
    prefs.RequestSave();
    prefs.SaveRequestedInBackground();
    // Set after the snapshot was handed over and with no new request, so the destructor must leave
    // it out.
    prefs.SetString("ENTER_GAME", "1");  // never asked to be saved
  }
  Preferences again(path_, clock_);
  EXPECT_EQ(again.GetInt("global_dollstar"), 10);
  EXPECT_FALSE(again.HasKey("ENTER_GAME"));
}

}  // namespace
}  // namespace engine
