/*
 * Tests loading asset bundles through WebAssetLoader: sharing one bundle between receivers,
 * rejecting bodies that do not load, and keeping versions in a BundleDownloadCache. Bundles are
 * built in memory and served by the fake transport, and Load() runs one request to its end and
 * returns what the callbacks gathered. The bundle cache takes part only after UseBundleCache() has
 * configured the loader again, so tests that need it call that first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BundleDownloadCache.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Compression.h"
#include "tests/net/NetTestSupport.h"
#include "tools/packer/BundleBuilder.h"

namespace game {
namespace {

using engine::FakeHttpTransport;
using testing::NetTest;

// The file name without its extension equals the name given to the builder, and cached versions
// are looked up under that name.
constexpr const char* kUrl = "http://cdn.test/bundles/dolls/tolvek.dsb";

// Equal notes must give equal bytes, since one test compares a stored copy with a newly built
// bundle. EXPECT is used because ASSERT cannot appear in a function that returns a value.
std::vector<std::uint8_t> BundleBytes(const std::string& note) {
  engine::BundleBuilder builder("tolvek");
  EXPECT_TRUE(builder.AddText("note", note));
  return builder.Build().value();
}

FakeHttpTransport::Reply Ok(std::vector<std::uint8_t> body) {
  auto reply = FakeHttpTransport::Reply::Ok();
  reply.body = std::move(body);
  return reply;
}

// The text must be a valid hash, as the parse result is dereferenced unchecked.
engine::Hash128 HashOf(const char* hex) { return *engine::Hash128::Parse(hex); }

class BundleTest : public NetTest {
 protected:
  BundleTest() : cache_(root_ + "/bundles") {}

  // Replaces the set-up made by NetTest and adds a pointer to cache_.
  void UseBundleCache() { WebAssetLoader::Configure({&fake_, root_ + "/cache", {}, &cache_}); }

  struct Outcome {
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
    std::vector<std::string> errors;
    int bytes = 0;
  };

  // The callbacks write into a local Outcome, so the request has to finish before this returns.
  Outcome Load(engine::Hash128 hash, std::uint32_t version = 0, std::uint32_t crc = 0,
               CachingStrategy strategy = CachingStrategy::None) {
    Outcome outcome;
    auto request = WebAssetLoader::Get(kUrl);
    // Two bundle receivers are registered, so one successful load leaves two entries in bundles.
    request->AssetType(WebAssetContentType::AssetBundle)
        .Version(version, hash, crc)
        .Caching(strategy, [this](const std::string&) { return Path("persistent/bundle.copy"); })
        .OnBytesReceived([&](const std::vector<std::uint8_t>&) { ++outcome.bytes; })
        .OnAssetBundleReceived([&](std::shared_ptr<engine::AssetBundle> b) { outcome.bundles.push_back(std::move(b)); })
        .OnAssetBundleReceived([&](std::shared_ptr<engine::AssetBundle> b) { outcome.bundles.push_back(std::move(b)); })
        .OnError([&](const WebTransfer* t) { outcome.errors.push_back(t->Error()); });
    auto task = request->Routine();
    EXPECT_TRUE(Finish(task));
    // Holds even when the caller asked for another strategy.
    EXPECT_EQ(request->CacheStrategy(), CachingStrategy::None) << "bundles never use the file cache";
    return outcome;
  }

  static std::string Note(const std::shared_ptr<engine::AssetBundle>& bundle) {
    return bundle->LoadAsset<engine::TextAsset>("note")->text;
  }
  std::size_t Gets() const { return fake_.SentTo(engine::HttpMethod::Get, kUrl).size(); }

  engine::BundleDownloadCache cache_;
};

TEST_F(BundleTest, OneLoadedBundleIsSharedByEveryReceiverAndLivesWhileAnyHoldsIt) {
  fake_.Script(engine::HttpMethod::Get, kUrl, Ok(BundleBytes("hello")));
  auto outcome = Load({}, 0, 0, CachingStrategy::LocalFirst);
  ASSERT_EQ(outcome.bundles.size(), 2u);
  ASSERT_NE(outcome.bundles[0], nullptr);
  EXPECT_EQ(outcome.bundles[0], outcome.bundles[1]);
  EXPECT_EQ(outcome.bundles[0]->Name(), "tolvek");
  EXPECT_EQ(outcome.bytes, 0) << "bundle bytes are not handed out";
  EXPECT_FALSE(engine::Files::Exists(Path("persistent/bundle.copy")));

  // A weak pointer does not keep the bundle alive. It expires once both receivers have let go,
  // which shows that nothing else, such as the loader, still holds a reference.
  std::weak_ptr<engine::AssetBundle> watch = outcome.bundles[0];
  outcome.bundles[0].reset();
  ASSERT_FALSE(watch.expired()) << "one receiver letting go leaves the other's bundle loaded";
  EXPECT_EQ(Note(outcome.bundles[1]), "hello");
  outcome.bundles[1].reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(BundleTest, ABodyThatDoesNotLoadFailsAndIsNeverKept) {
  UseBundleCache();
  const auto hash = HashOf("00112233445566778899aabbccddeeff");
  auto damaged = BundleBytes("hello");
  // Half of a real bundle, so the start is genuine and the rest is missing.
  damaged.resize(damaged.size() / 2);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> body;
    std::uint32_t crc;
    const char* error;  // part of the error text
  };
  // A crc of 0 asks for no comparison. The last body is a good bundle, and only the wrong number
  // makes it fail.
  const std::vector<Case> cases = {
      {"not a bundle", {'<', 'h', 't', 'm', 'l', '>'}, 0, "Failed to load content bundle"},
      {"cut short", damaged, 0, "Failed to load content bundle"},
      {"wrong crc", BundleBytes("hello"), 12345, "CRC mismatch"},
  };
  for (const Case& c : cases) {
    fake_.ScriptOnce(engine::HttpMethod::Get, kUrl, Ok(c.body));
    auto outcome = Load(hash, 0, c.crc);
    EXPECT_TRUE(outcome.bundles.empty()) << c.name;
    ASSERT_EQ(outcome.errors.size(), 1u) << c.name;
    EXPECT_NE(outcome.errors[0].find(c.error), std::string::npos) << c.name << ": " << outcome.errors[0];
    EXPECT_FALSE(cache_.IsCached("tolvek", hash)) << c.name;
  }
}

TEST_F(BundleTest, AVersionAlreadyDownloadedLoadsFromTheBundleCache) {
  UseBundleCache();
  const auto bytes = BundleBytes("v1");
  const auto hash = HashOf("0123456789abcdef0123456789abcdef");
  fake_.Script(engine::HttpMethod::Get, kUrl, Ok(bytes));
  // The first load passes the matching checksum. The second passes none and is served from the
  // cache without a request.
  auto first = Load(hash, 0, engine::Compression::Crc32(bytes));
  ASSERT_EQ(first.bundles.size(), 2u);
  EXPECT_TRUE(cache_.IsCached("tolvek", hash));
  EXPECT_EQ(Gets(), 1u);

  auto second = Load(hash);
  ASSERT_EQ(second.bundles.size(), 2u);
  EXPECT_EQ(Note(second.bundles[0]), "v1");
  EXPECT_EQ(Gets(), 1u) << "a cached version is not downloaded again";

  // Another hash is another version: downloaded and kept beside the first.
  const auto other = HashOf("ffffffffffffffffffffffffffffffff");
  Load(other);
  EXPECT_EQ(Gets(), 2u);
  EXPECT_EQ(cache_.CachedVersions("tolvek").size(), 2u);
}

// The junk sits under the requested hash, so it is found first, fails to load, and is overwritten
// by the downloaded bundle.
TEST_F(BundleTest, ADamagedCachedCopyIsReplacedByADownload) {
  UseBundleCache();
  const auto hash = HashOf("0123456789abcdef0123456789abcdef");
  const std::vector<std::uint8_t> junk = {'j', 'u', 'n', 'k'};
  ASSERT_TRUE(cache_.Store("tolvek", hash, junk));
  fake_.Script(engine::HttpMethod::Get, kUrl, Ok(BundleBytes("fresh")));
  auto outcome = Load(hash);
  ASSERT_EQ(outcome.bundles.size(), 2u);
  EXPECT_EQ(Note(outcome.bundles[0]), "fresh");
  EXPECT_EQ(Gets(), 1u);
  EXPECT_EQ(cache_.Load("tolvek", hash).value(), BundleBytes("fresh"));
}

TEST_F(BundleTest, WithoutAHashTheVersionDecidesAndVersionZeroIsNeverKept) {
  UseBundleCache();
  fake_.Script(engine::HttpMethod::Get, kUrl, Ok(BundleBytes("n")));
  Load({}, 0);
  EXPECT_TRUE(cache_.CachedVersions("tolvek").empty());
  Load({}, 0);
  EXPECT_EQ(Gets(), 2u) << "version 0 without a hash is downloaded every time";

  // The first load of version 7 raises the count from 2 to 3 and the second comes from the cache.
  // Without a hash, the version itself forms the key, here {0, 7}.
  Load({}, 7);
  Load({}, 7);
  EXPECT_EQ(Gets(), 3u);
  EXPECT_TRUE(cache_.IsCached("tolvek", engine::Hash128{0, 7}));
}

}  // namespace
}  // namespace game
