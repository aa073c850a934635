/*
 * Checks how a URL becomes a file path under the persistent, cache or contest image folder, and
 * which URLs are refused with an empty string. Init sets static state that the lookups use, so it
 * has to come before them and be repeated when a path changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/SafeLocalPathStorage.h"

namespace game {
namespace {

// Host, port, query and fragment are dropped and repeated slashes collapse: "//a///b/c.json" gives
// a/b/c.json. Percent escapes are kept as written, yet they are decoded for the check, so "%2e%2E"
// is refused just like "..". A path without a file name is refused, and so are the game's own save
// files, even in another letter case; "savesX" passes because whole folder names are compared.
TEST(SafeLocalPathStorageTest, MapsTheUrlPathUnderItsFolderOrRefusesIt) {
  SafeLocalPathStorage::Init(engine::AppPaths::FromDataRoot("/data"), PlatformEnum::PlayMarket, "");
  struct Case {
    const char* url;
    const char* persistent;  // "" for refused
  };
  const Case cases[] = {
      {"https://cdn.test/a/b/c.json?v=2#top", "/data/persistent/a/b/c.json"},
      {"https://other.host:8080//a///b/c.json", "/data/persistent/a/b/c.json"},
      {"https://cdn.test/img/a%20b.png", "/data/persistent/img/a%20b.png"},
      {"https://cdn.test/img/a%2F..%2Fb.png", "/data/persistent/img/a%2F..%2Fb.png"},  // stays one escaped name
      {"https://cdn.test/a/../b.json", ""},
      {"https://cdn.test/a/./b.json", ""},
      {"https://cdn.test/a/%2e%2E/b.json", ""},
      {"https://cdn.test/a/.%2e/b.json", ""},
      {"https://cdn.test/a\\..\\b.json", ""},
      {"https://cdn.test/a%5c..%5Cb.json", ""},
      {"https://cdn.test/a/b/", ""},
      {"https://cdn.test/", ""},
      {"https://cdn.test", ""},
      {"https://cdn.test/a%00b.json", ""},
      {"https://cdn.test/a%3ab.json", "/data/persistent/a%3ab.json"},  // stays escaped, never a drive or stream
      {"https://cdn.test/a:b.json", ""},
      {"https://cdn.test/saves/dollsSave.json", ""},
      {"https://cdn.test/Saves/dollPreviews/x.png", ""},
      {"https://cdn.test/UnlockedItems.json", ""},
      {"https://cdn.test/savesX/a.json", "/data/persistent/savesX/a.json"},
      {"file:///etc/passwd", ""},
      {"not a url", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeLocalPathStorage::GetPersistentLocationFromUrl(c.url), c.persistent) << c.url;
    // An accepted URL gets exactly the path LocalPathStorage gives it.
    if (*c.persistent != '\0') {
      EXPECT_EQ(LocalPathStorage::GetPersistentLocationFromUrl(c.url), c.persistent) << c.url;
    }
  }
}

TEST(SafeLocalPathStorageTest, CacheFolderAndContestImagesUseTheirOwnRoots) {
  engine::AppPaths app = engine::AppPaths::FromDataRoot("/data");
  SafeLocalPathStorage::Init(app, PlatformEnum::PlayMarket, "");
  EXPECT_EQ(SafeLocalPathStorage::GetCacheLocationFromUrl("http://h/promo/v.mp4"), "/data/cache/promo/v.mp4");
  // Followed literally, this path would climb out of the cache folder into the persistent one.
  EXPECT_EQ(SafeLocalPathStorage::GetCacheLocationFromUrl("http://h/promo/../../persistent/x"), "");
  EXPECT_EQ(SafeLocalPathStorage::GetContestImageCacheLocation(), "/data/persistent/contestImages");
  // The file name is replaced by a 32-digit one, while the extension is kept and the query
  // dropped.
  EXPECT_EQ(SafeLocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/pics/1/doll_7.png?x=1"),
            "/data/persistent/contestImages/4df791514d1129ec208b88122679b73c.png");
  EXPECT_EQ(SafeLocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/pics/../x.png"), "");
  EXPECT_EQ(SafeLocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/pics/"), "");
  // The preferences file is the game's own even when it sits inside the folder a URL maps to.
  app.preferencesFile = "/data/cache/prefs.json";
  // The changed preferences path counts only after another Init.
  SafeLocalPathStorage::Init(app, PlatformEnum::PlayMarket, "");
  EXPECT_EQ(SafeLocalPathStorage::GetCacheLocationFromUrl("http://h/prefs.json"), "");
  EXPECT_EQ(SafeLocalPathStorage::GetCacheLocationFromUrl("http://h/PREFS.JSON"), "");
  EXPECT_EQ(SafeLocalPathStorage::CacheProvider()("http://h/prefs.json"), "");
  // The whole path is compared, so the same file name in a subfolder is accepted.
  EXPECT_EQ(SafeLocalPathStorage::CacheProvider()("http://h/a/prefs.json"), "/data/cache/a/prefs.json");
}

}  // namespace
}  // namespace game
