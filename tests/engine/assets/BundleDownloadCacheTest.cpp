/*
 * Exercises the on-disk store of downloaded bundles and the 128-bit hash that tells their versions
 * apart. The tests rely on its layout, a folder per bundle name with a file per hash inside, to
 * plant leftovers, block a write and count files. Each cache test works in its own ScratchFolder,
 * and the stored contents are plain words, since the cache is expected to take whatever bytes it
 * is given.
 */
#include <gtest/gtest.h>

#include "engine/assets/BundleDownloadCache.h"
#include "engine/platform/Files.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine::assettest {
namespace {

// Parsed and dereferenced during static initialisation, so the literals must be valid. kV2 is in
// upper case to show that parsing accepts it while ToString writes lower case.
const Hash128 kV1 = *Hash128::Parse("0123456789abcdef0011223344556677");
const Hash128 kV2 = *Hash128::Parse("FEDCBA98765432100000000000000001");
// Not valid as a hash, yet usable as a key: the cache keeps a download without a version under it.
const Hash128 kNoHash{};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Hash128Test, ParsesAndWritesThirtyTwoHexDigits) {
  // The first sixteen digits form the high half and the last sixteen the low half.
  EXPECT_EQ(kV1.high, 0x0123456789abcdefull);
  EXPECT_EQ(kV1.low, 0x0011223344556677ull);
  EXPECT_EQ(kV2.ToString(), "fedcba98765432100000000000000001");
  EXPECT_EQ(Hash128::Parse(kV1.ToString()), kV1);
  EXPECT_EQ(kNoHash.ToString(), std::string(32, '0'));
  EXPECT_FALSE(kNoHash.IsValid());
  EXPECT_TRUE(kV2.IsValid());
  // After the empty and the very short text come 31 digits, 33 digits, 32 characters ending in a
  // non-hex letter, and 32 starting with a space. The last one would get past a parser built on
  // strtoull, which skips leading spaces.
  for (const char* bad : {"", "0123", "0123456789abcdef001122334455667", "0123456789abcdef00112233445566778",
                          "0123456789abcdef001122334455667g", " 123456789abcdef0011223344556677"}) {
    EXPECT_FALSE(Hash128::Parse(bad)) << bad;
  }
}

TEST(BundleDownloadCacheTest, KeepsEachVersionApartByHash) {
  ScratchFolder folder;
  BundleDownloadCache cache(folder / "cache");
  EXPECT_FALSE(cache.IsCached("annadressup", kV1));
  ASSERT_TRUE(cache.Store("annadressup", kV1, Bytes("first")));
  ASSERT_TRUE(cache.Store("annadressup", kV2, Bytes("second")));
  ASSERT_TRUE(cache.Store("annadressup", kNoHash, Bytes("unversioned")));
  // Same hash as a version of the other bundle, so the name has to be part of the key.
  ASSERT_TRUE(cache.Store("pets", kV1, Bytes("pets")));

  EXPECT_TRUE(cache.IsCached("annadressup", kV1));
  EXPECT_TRUE(cache.IsCached("annadressup", kV2));
  EXPECT_TRUE(cache.IsCached("annadressup", kNoHash));
  // Differs from kV1 in its last digit only, so a match on part of the hash would be caught.
  EXPECT_FALSE(cache.IsCached("annadressup", *Hash128::Parse("0123456789abcdef0011223344556678")));
  EXPECT_EQ(cache.Load("annadressup", kV1), Bytes("first"));
  EXPECT_EQ(cache.Load("annadressup", kV2), Bytes("second"));
  EXPECT_EQ(cache.Load("annadressup", kNoHash), Bytes("unversioned"));
  // Ascending by hash, not in the order of storing, which was kV1, kV2, kNoHash.
  EXPECT_EQ(cache.CachedVersions("annadressup"), (std::vector<Hash128>{kNoHash, kV1, kV2}));

  // Storing a version again replaces it whole, and leaves no temporary file beside it.
  ASSERT_TRUE(cache.Store("annadressup", kV1, Bytes("first, again")));
  EXPECT_EQ(cache.Load("annadressup", kV1), Bytes("first, again"));
  auto files = Files::EnumerateFiles(folder / "cache/annadressup");
  ASSERT_TRUE(files);
  EXPECT_EQ(files->size(), 3u);

  std::string error;
  EXPECT_FALSE(cache.Load("pets", kV2, &error));
  EXPECT_NE(error.find("not cached"), std::string::npos) << error;
}

// What a crash in the middle of a store leaves behind: a temporary file beside the versions. It is no
// version, and the next store of that version goes through.
TEST(BundleDownloadCacheTest, ALeftOverTemporaryFileIsNoVersionAndDoesNotBlockTheNextStore) {
  ScratchFolder folder;
  BundleDownloadCache cache(folder / "cache");
  const std::string stale = folder / ("cache/annadressup/" + kV1.ToString() + ".dsb.part");
  ASSERT_TRUE(Files::WriteAllBytes(stale, Bytes("half a bun")));
  EXPECT_FALSE(cache.IsCached("annadressup", kV1));
  EXPECT_TRUE(cache.CachedVersions("annadressup").empty());
  ASSERT_TRUE(cache.Store("annadressup", kV1, Bytes("whole")));
  EXPECT_EQ(cache.Load("annadressup", kV1), Bytes("whole"));
  EXPECT_EQ(cache.CachedVersions("annadressup"), (std::vector<Hash128>{kV1}));
  // The store writes through the same temporary name, so the leftover is used up and not left
  // lying beside the finished file.
  EXPECT_FALSE(Files::Exists(stale));
}

TEST(BundleDownloadCacheTest, AStoreThatCannotWriteFailsAndKeepsTheOldCopy) {
  ScratchFolder folder;
  BundleDownloadCache cache(folder / "cache");
  ASSERT_TRUE(cache.Store("annadressup", kV1, Bytes("old")));
  // A folder where the temporary file would go makes the write fail.
  ASSERT_TRUE(Files::CreateDirectory(folder / ("cache/annadressup/" + kV1.ToString() + ".dsb.part")));
  // New bytes go to the temporary file first and the stored version is replaced only after that
  // worked, which is why the old copy can still be read below.
  const Status failed = cache.Store("annadressup", kV1, Bytes("new"));
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.Message().find("cannot write"), std::string::npos) << failed.Message();
  EXPECT_EQ(cache.Load("annadressup", kV1), Bytes("old"));
}

TEST(BundleDownloadCacheTest, ClearAllCachedVersionsRemovesOnlyThatName) {
  ScratchFolder folder;
  BundleDownloadCache cache(folder.Path());
  ASSERT_TRUE(cache.Store("annadressup", kV1, Bytes("a")));
  ASSERT_TRUE(cache.Store("annadressup", kNoHash, Bytes("b")));
  // Shares its beginning with the cleared name, so clearing by prefix would wrongly remove it.
  ASSERT_TRUE(cache.Store("annadressup2", kV1, Bytes("c")));

  ASSERT_TRUE(cache.ClearAllCachedVersions("annadressup"));
  EXPECT_FALSE(cache.IsCached("annadressup", kV1));
  EXPECT_FALSE(cache.IsCached("annadressup", kNoHash));
  EXPECT_TRUE(cache.CachedVersions("annadressup").empty());
  EXPECT_TRUE(cache.IsCached("annadressup2", kV1));
  // Clearing a name that has nothing stored counts as success.
  EXPECT_TRUE(cache.ClearAllCachedVersions("never-stored"));
}

TEST(BundleDownloadCacheTest, RefusesNamesThatWouldLeaveTheCacheFolder) {
  ScratchFolder folder;
  BundleDownloadCache cache(folder / "cache");
  ASSERT_TRUE(Files::WriteAllText(folder / "precious.txt", "keep"));
  // With the cache in a subfolder, ".." would mean the scratch folder itself, and clearing it
  // would delete precious.txt. Each entry point has to refuse the name on its own. Names such as
  // ".hidden" would stay inside the cache but are refused as well.
  for (const char* bad : {"", "..", ".", "../precious", "a/b", "a\\b", ".hidden", "name with space"}) {
    EXPECT_FALSE(cache.Store(bad, kV1, Bytes("x"))) << bad;
    EXPECT_FALSE(cache.IsCached(bad, kV1)) << bad;
    EXPECT_FALSE(cache.Load(bad, kV1)) << bad;
    EXPECT_FALSE(cache.ClearAllCachedVersions(bad)) << bad;
  }
  EXPECT_TRUE(Files::Exists(folder / "precious.txt"));
  EXPECT_TRUE(Files::DirectoryExists(folder.Path()));
}

// The query and fragment go before the stem is taken, and only the last extension is dropped:
// "pets.v2.dsb" gives "pets.v2".
TEST(BundleDownloadCacheTest, NameFromUrlIsTheFileStem) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://cdn.example/bundles/dolls/annadressup.dsb", "annadressup"},
      {"https://cdn.example/bundles/annadressup.dsb?v=3#top", "annadressup"},
      {"https://cdn.example/bundles/noext", "noext"},
      {"file:///data/pets.v2.dsb", "pets.v2"},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(BundleDownloadCache::NameFromUrl(url), name) << url;
}

}  // namespace
}  // namespace engine::assettest
