/*
 * Hands web addresses to the static LocalPathStorage and compares the local path it derives, an
 * empty string meaning that the address was refused. The folders and the bundle base address are
 * global state set through Init, so the fixture sets them before each test and puts empty ones
 * back afterwards. A table covers the persistent folder, and the later tests take the cache,
 * contest image and bundle lookups through similar addresses.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "foundation/platform/LocalPathStorage.h"

namespace game {
namespace {

class LocalPathSafetyTest : public ::testing::Test {
 protected:
  LocalPathSafetyTest() {
    engine::AppPaths paths = engine::AppPaths::FromDataRoot("/data");
    // The base address ends with a slash, so what follows it in a bundle address is already a
    // relative path, such as dolls/anna.
    LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, "https://cdn.test/bundles/");
  }
  ~LocalPathSafetyTest() override { LocalPathStorage::Init(engine::AppPaths{}, PlatformEnum::PlayMarket, ""); }
};

// What a URL from a remote config may become: a file under the persistent folder, or nothing.
TEST_F(LocalPathSafetyTest, AUrlMapsUnderItsFolderOrNowhere) {
  struct Case {
    const char* url;
    const char* persistent;  // "" for refused
  };
  // The query is cut before the path is judged, so a/b/?x=1 is refused just like a/b/, for lack of
  // a file name. Escapes stay as written in the result, but an escaped dot counts as a dot: .%2e
  // is refused as a climbing segment. The names saves and UnlockedItems.json are reserved in any
  // letter case, but only directly under the persistent folder, so savesX/a.json and
  // x/UnlockedItems.json pass.
  const Case cases[] = {
      {"https://cdn.test/a/b/c.json?v=2#top", "/data/persistent/a/b/c.json"},
      {"HTTP://other.host:8080//a///b/c.json", "/data/persistent/a/b/c.json"},
      {"https://cdn.test/img/a%20b.png", "/data/persistent/img/a%20b.png"},
      {"https://cdn.test/img/a%2F..%2Fb.png", "/data/persistent/img/a%2F..%2Fb.png"},  // one escaped name
      {"https://cdn.test/a/.../b.json", "/data/persistent/a/.../b.json"},  // three dots is a name
      {"https://cdn.test/a/..b/b..json", "/data/persistent/a/..b/b..json"},
      {"https://cdn.test/a/../b.json", ""},
      {"https://cdn.test/a/./b.json", ""},
      {"https://cdn.test/..", ""},
      {"https://cdn.test/a/%2e%2E/b.json", ""},
      {"https://cdn.test/a/.%2e/b.json", ""},
      {"https://cdn.test/a/%2E/b.json", ""},
      {"https://cdn.test/a\\..\\b.json", ""},
      {"https://cdn.test\\..\\b.json", ""},
      {"https://cdn.test/a%5c..%5Cb.json", ""},
      {"https://cdn.test/a%00b.json", ""},
      {"https://cdn.test/a:b.json", ""},
      {"https://cdn.test/a\tb.json", ""},
      {"https://cdn.test/a/b/", ""},
      {"https://cdn.test/a/b/?x=1", ""},
      {"https://cdn.test/", ""},
      {"https://cdn.test", ""},
      {"https://cdn.test?x=/a.json", ""},
      {"https://cdn.test/saves", ""},
      {"https://cdn.test/saves/dollsSave.json", ""},
      {"https://cdn.test//Saves/dollPreviews/x.png", ""},
      {"https://cdn.test/UnlockedItems.json", ""},
      {"https://cdn.test/unlockeditems.JSON", ""},
      {"https://cdn.test/savesX/a.json", "/data/persistent/savesX/a.json"},
      {"https://cdn.test/x/UnlockedItems.json", "/data/persistent/x/UnlockedItems.json"},
      {"file:///etc/passwd", ""},
      {"ftp://cdn.test/a.json", ""},
      {"not a url", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A capture for each case keeps the warning of an earlier refusal out of this one's check.
    engine::ScopedLogCapture log;
    EXPECT_EQ(LocalPathStorage::GetPersistentLocationFromUrl(c.url), c.persistent);
    const bool refused = *c.persistent == '\0';
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "LocalPathStorage: no local path for"), refused);
  }
}

TEST_F(LocalPathSafetyTest, TheCacheAndContestFoldersFollowTheSameRules) {
  engine::ScopedLogCapture log;
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("http://h/promo/v.mp4"), "/data/cache/promo/v.mp4");
  // Followed literally, the two climbing segments would lead from /data/cache/promo up to /data
  // and into the persistent folder.
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("http://h/promo/../../persistent/x"), "");
  // The extension comes from the path without its query: doll_7.png?x=1 gives .png.
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/pics/1/doll_7.png?x=1"),
            "/data/persistent/contestImages/4df791514d1129ec208b88122679b73c.png");
  // The file is named by the address's MD5, and a climbing segment anywhere still refuses the whole URL.
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/../pics/x.png"), "");
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/pics/.."), "");
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/pics/"), "");
}

TEST_F(LocalPathSafetyTest, TheBundleCacheKeepsWhatFollowsTheBaseAddressOnlyWhenItIsSafe) {
  engine::ScopedLogCapture log;
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("https://cdn.test/bundles/dolls/anna"),
            "/data/persistent/dolls/anna");
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("https://cdn.test/bundles/../saves/x"), "");
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("https://cdn.test/bundles/saves/dollsSave.json"), "");
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("https://cdn.test/bundles/a%5cb"), "");
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("https://cdn.test/bundles/dolls/"), "");
  // Shorter than the base address, so there is no remainder to take and the result must be empty.
  EXPECT_EQ(LocalPathStorage::GetAssetBundleCashLocationFromUrl("short"), "");
}

TEST_F(LocalPathSafetyTest, TheGamesOwnFilesAreGuardedWhereverTheyLive) {
  engine::AppPaths paths = engine::AppPaths::FromDataRoot("/data");
  // With the preferences file moved into the cache folder, the guard has to follow the configured
  // path. The other spelling must match too, since a file system that ignores case would open the
  // same file.
  paths.preferencesFile = "/data/cache/prefs.json";
  LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, "");
  engine::ScopedLogCapture log;
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("https://h/prefs.json"), "");
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("https://h/PREFS.json"), "");
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("https://h/other.json"), "/data/cache/other.json");
  // Without folders (before start-up) nothing maps to a path relative to the working directory.
  LocalPathStorage::Init(engine::AppPaths{}, PlatformEnum::PlayMarket, "");
  EXPECT_EQ(LocalPathStorage::GetPersistentLocationFromUrl("https://h/a.json"), "");
  EXPECT_EQ(LocalPathStorage::GetCacheLocationFromUrl("https://h/a.json"), "");
  EXPECT_EQ(LocalPathStorage::GetContestImageCacheLocationFromUrl("https://h/a.png"), "");
}

}  // namespace
}  // namespace game
