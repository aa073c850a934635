/*
 * Checks how a download address becomes a file path under the persistent, cache or contest image
 * folder, and which addresses are refused with an empty string. Host, port, query and fragment
 * play no part in the path, so two hosts serving the same path share one file. A caller has to
 * test for the empty string before using the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/DownloadCachePaths.h"

namespace game {
namespace {

TEST(DownloadCachePathsTest, MapsTheUrlPathUnderItsFolderOrRefusesIt) {
  DownloadCachePaths paths(engine::AppPaths::FromDataRoot("/data"));
  struct Case {
    const char* url;
    const char* persistent;  // "" for refused
  };
  // Escapes are decoded for the check but kept in the result, so %2e%2E is refused as a parent
  // step. The game's own names match regardless of case but only as whole names: Saves is refused,
  // savesX is not.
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
      {"https://cdn.test/saves/dollsSave.json", ""},
      {"https://cdn.test/Saves/dollPreviews/x.png", ""},
      {"https://cdn.test/UnlockedItems.json", ""},
      {"https://cdn.test/savesX/a.json", "/data/persistent/savesX/a.json"},
      {"file:///etc/passwd", ""},
      {"not a url", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths.GetPersistentLocationFromUrl(c.url), c.persistent) << c.url;
  }
}

TEST(DownloadCachePathsTest, CacheFolderAndContestImagesUseTheirOwnRoots) {
  engine::AppPaths app = engine::AppPaths::FromDataRoot("/data");
  DownloadCachePaths paths(app);
  EXPECT_EQ(paths.GetCacheLocationFromUrl("http://h/promo/v.mp4"), "/data/cache/promo/v.mp4");
  EXPECT_EQ(paths.GetContestImageCacheLocation(), "/data/persistent/contestImages");
  // Only the last name is kept, so pictures of the same name from different folders share one
  // file.
  EXPECT_EQ(paths.GetContestImageCacheLocationFromUrl("http://h/pics/1/doll_7.png?x=1"),
            "/data/persistent/contestImages/doll_7.png");
  EXPECT_EQ(paths.GetContestImageCacheLocationFromUrl("http://h/pics/../x.png"), "");
  // The preferences file is the game's own even when it sits inside the folder a URL maps to.
  app.preferencesFile = "/data/cache/prefs.json";
  // Built after the preferences location changes, so that it is given the new one.
  DownloadCachePaths inside(app);
  EXPECT_EQ(inside.GetCacheLocationFromUrl("http://h/prefs.json"), "");
  EXPECT_EQ(inside.GetCacheLocationFromUrl("http://h/PREFS.JSON"), "");
}

}  // namespace
}  // namespace game
