/*
 * Checks bundle descriptors and the shared loading behind AssetLoaderHelper. A descriptor's path,
 * or its url and hash, forms the key; loads with one key share a download and a reference count,
 * and disposing the handles brings the count down until the bundle is unloaded. Downloaded
 * versions also stay in a separate download cache, which can serve a later load without a request.
 * The tests watch the counts, the recorded requests and the bundle's unloaded state, and hold the
 * fake web to keep a download open while a second call joins it.
 */
#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/platform/Log.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

using contenttest::ContentFixture;
using contenttest::TextBundle;

constexpr const char* kHashA = "0123456789abcdef0123456789abcdef";
constexpr const char* kHashB = "fedcba9876543210fedcba9876543210";

BundleInfo Remote(const std::string& url, const std::string& hash = {}) {
  BundleInfo info("annadressup", url);
  if (!hash.empty()) info.Hash128 = *engine::Hash128::Parse(hash);
  return info;
}

TEST(BundleInfoTest, KeysAndValidity) {
  struct Case {
    BundleInfo info;
    std::string key;
    bool valid;
  };
  // A path is a key of its own; a remote key is the url, with | and the hash added when there is
  // one. A url without a hash has a key but does not count as valid.
  const std::vector<Case> cases = {
      {BundleInfo("/built/in/a.dsb"), "/built/in/a.dsb", true},
      {Remote("http://h/a.dsb"), "http://h/a.dsb", false},
      {Remote("http://h/a.dsb", kHashA), std::string("http://h/a.dsb|") + kHashA, true},
      {Remote("http://h/a.dsb", kHashB), std::string("http://h/a.dsb|") + kHashB, true},
      {BundleInfo("", "http://h/a.dsb"), "http://h/a.dsb", false},
      {BundleInfo(), "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssetLoaderHelper::MakeKey(c.info), c.key);
    EXPECT_EQ(c.info.IsValid(), c.valid) << c.key;
  }
}

TEST(BundleInfoTest, HashTextIsReadIntoTheValueAndWrittenBackFromIt) {
  struct Case {
    std::string json;
    bool valid;
    std::string written;
  };
  // Upper-case digits are accepted and written back in lower case. Text that gives no usable hash
  // still parses as JSON, leaves the descriptor invalid and is written back as an empty string.
  const std::vector<Case> cases = {
      {R"({"name":"a","hash128":"0123456789ABCDEF0123456789abcdef"})", true, "0123456789abcdef0123456789abcdef"},
      {R"({"name":"a","hash128":""})", false, ""},
      {R"({"name":"a"})", false, ""},
      {R"({"name":"a","hash128":"00000000000000000000000000000000"})", false, ""},
      {R"({"name":"a","hash128":"not a hash"})", false, ""},
  };
  for (const Case& c : cases) {
    BundleInfo info;
    ASSERT_TRUE(engine::FromJson(c.json, info)) << c.json;
    EXPECT_EQ(info.IsValid(), c.valid) << c.json;
    engine::Json written = engine::ToJsonValue(info);
    EXPECT_EQ(written["hash128"], c.written) << c.json;
  }
}

TEST(BundleInfoTest, PlainNamesAndJoins) {
  EXPECT_TRUE(IsPlainContentName("anna_2-b"));
  // Letters, digits, underscore and hyphen pass; the bad list covers empty text, path steps,
  // slash, space, dot and a non-ASCII letter.
  for (const char* bad : {"", "../x", "a/b", "a b", "a.b", "\xc3\xa4"}) EXPECT_FALSE(IsPlainContentName(bad)) << bad;
  // A slash already at the end of a part is not doubled, and an empty part adds no slash.
  EXPECT_EQ(JoinPath({"http://h/b/", "dolls", "a.dsb"}), "http://h/b/dolls/a.dsb");
  EXPECT_EQ(JoinPath({"http://h/b", "", "a.dsb"}), "http://h/b/a.dsb");
}

class BundleCacheTest : public ContentFixture {};

TEST_F(BundleCacheTest, OverlappingLoadsShareOneDownloadAndTheLastReleaseUnloads) {
  const std::string url = "http://h/dollsdressup/annadressup.dsb";
  web_.Serve(url, TextBundle("annadressup", {"note"}));
  // Holding the answers keeps the first download open, so the second call meets it in flight.
  web_.Hold(true);
  const BundleInfo info = Remote(url, kHashA);
  auto first = AssetLoaderHelper::LoadBundleFromServer(info, false, {});
  float reported = 0;
  // The second argument differs from the first call's, which does not stop the two from sharing.
  // Progress has to reach this caller too, though it started no download.
  auto second = AssetLoaderHelper::LoadBundleFromServer(info, true, [&](float f) { reported = f; });
  driver_.Step(2);
  EXPECT_EQ(web_.Requests().size(), 1u);
  web_.Release();
  Finish(first);
  Finish(second);
  AssetBundleHandle a = first.GetResult();
  AssetBundleHandle b = second.GetResult();
  ASSERT_TRUE(a.IsValid());
  EXPECT_EQ(a.Bundle, b.Bundle);
  EXPECT_FLOAT_EQ(reported, 1.0f);
  const std::string key = AssetLoaderHelper::MakeKey(info);
  EXPECT_EQ(AssetLoaderHelper::RefCount(key), 2);

  auto taken = a.Bundle->LoadAsset<engine::TextAsset>("note");
  // Each handle gives back its own count: 2 becomes 1 and the bundle stays loaded for b, then 0
  // unloads it.
  auto disposeA = a.DisposeAsync();
  Finish(disposeA);
  EXPECT_FALSE(a.Bundle->IsUnloaded());
  EXPECT_EQ(AssetLoaderHelper::RefCount(key), 1);
  auto disposeB = b.DisposeAsync();
  Finish(disposeB);
  EXPECT_TRUE(b.Bundle->IsUnloaded());
  EXPECT_EQ(AssetLoaderHelper::RefCount(key), 0);
  EXPECT_FALSE(AssetLoaderHelper::IsInFlight(key));

  // Loaded again after the last release: from the download cache, with no new request.
  auto again = AssetLoaderHelper::LoadBundleFromServer(info, false, {});
  Finish(again);
  EXPECT_TRUE(again.GetResult().IsValid());
  // a still refers to the unloaded bundle, so a different address means that a new bundle object
  // was made.
  EXPECT_NE(again.GetResult().Bundle, a.Bundle);
  EXPECT_EQ(web_.Requests().size(), 1u);
}

TEST_F(BundleCacheTest, AFailedLoadLeavesNothingAndTheNextLoadTriesAgain) {
  engine::ScopedLogCapture log;
  const std::string url = "http://h/dollsdressup/missing.dsb";
  const BundleInfo info = Remote(url, kHashA);
  auto load = AssetLoaderHelper::LoadBundleFromServer(info, false, {});
  Finish(load);
  // A missing bundle is no exception: GetResult gives an invalid handle, and disposing that handle
  // still runs to its end.
  AssetBundleHandle handle = load.GetResult();
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(handle.Bundle, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, url + " load fail: HTTP/1.1 404 Not Found"));
  const std::string key = AssetLoaderHelper::MakeKey(info);
  // Neither an in-flight entry nor a count may remain, or the retry below could join the failed
  // load instead of sending a request of its own.
  EXPECT_FALSE(AssetLoaderHelper::IsInFlight(key));
  EXPECT_EQ(AssetLoaderHelper::RefCount(key), 0);
  auto dispose = handle.DisposeAsync();
  Finish(dispose);

  web_.Serve(url, TextBundle("missing", {"x"}));
  auto retry = AssetLoaderHelper::LoadBundleFromServer(info, false, {});
  Finish(retry);
  EXPECT_TRUE(retry.GetResult().IsValid());
  EXPECT_EQ(web_.Requests().size(), 2u);
}

TEST_F(BundleCacheTest, TwoHashesOfOneUrlAreTwoBundlesAndALocalOneIsKeyedByPath) {
  const std::string url = "http://h/x/anna.dsb";
  web_.Serve(url, TextBundle("anna", {"n"}));
  // One url with two hashes makes two keys, so two requests are sent and two bundles are loaded.
  auto a = AssetLoaderHelper::LoadBundleFromServer(Remote(url, kHashA), false, {});
  auto b = AssetLoaderHelper::LoadBundleFromServer(Remote(url, kHashB), false, {});
  const std::string path = WriteBuiltIn("anna.dsb", TextBundle("anna", {"n"}));
  auto c = AssetLoaderHelper::LoadBundleFromSteamingAssets(BundleInfo(path), false, {});
  Finish(a);
  Finish(b);
  Finish(c);
  EXPECT_NE(a.GetResult().Bundle, b.GetResult().Bundle);
  EXPECT_EQ(web_.Requests().size(), 2u);
  EXPECT_EQ(AssetLoaderHelper::RefCount(path), 1);
  EXPECT_EQ(c.GetResult().Key(), path);
}

TEST_F(BundleCacheTest, ReleaseWithoutCountUnloadsNothingAndBadDescriptorsAreRefused) {
  const std::string path = WriteBuiltIn("a.dsb", TextBundle("a", {"n"}));
  auto bundle = AssetLoaderHelper::GetAssetBundle(path);
  Finish(bundle);
  // This key has no count, so the release answers false and leaves the bundle loaded, even with
  // the last argument true.
  auto release = AssetLoaderHelper::Release("nobody", bundle.GetResult(), true);
  Finish(release);
  EXPECT_FALSE(release.GetResult());
  EXPECT_FALSE(bundle.GetResult()->IsUnloaded());

  auto noUrl = AssetLoaderHelper::LoadBundleFromServer(BundleInfo("/some/path"), false, {});
  auto noPath = AssetLoaderHelper::LoadBundleFromSteamingAssets(BundleInfo("n", "http://h/a.dsb"), false, {});
  // Both are checked without a driver step: a descriptor of the wrong kind is refused before the
  // load begins.
  ASSERT_TRUE(noUrl.IsFaulted());
  ASSERT_TRUE(noPath.IsFaulted());
  // The inner handler checks the message and throws on, so that EXPECT_THROW can check the type.
  EXPECT_THROW(
      try { noUrl.GetResult(); } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "BundleInfo.url is empty");
        throw;
      },
      std::invalid_argument);
  EXPECT_THROW(
      try { noPath.GetResult(); } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "BundleInfo.path is empty");
        throw;
      },
      std::invalid_argument);
  EXPECT_TRUE(web_.Requests().empty());
}

TEST_F(BundleCacheTest, PreDownloadsSkipACachedVersionAndRefetchWithoutHash) {
  const std::string url = "http://h/textures/back_1.dsb";
  web_.Serve(url, TextBundle("back_1", {"back_1"}));
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared" : "plain");
    // Both ways of downloading ahead must behave alike. Requests, shared state and cached versions
    // are reset first, or the second pass would start with back_1 already cached.
    web_.ClearRequests();
    AssetLoaderHelper::ResetForTests();
    ASSERT_TRUE(cache_->ClearAllCachedVersions("back_1"));
    auto run = [&](const BundleInfo& info) {
      auto task = shared ? AssetLoaderHelper::PreloadAssetBundleFromServer(info)
                         : AssetLoaderHelper::PreDownloadAssetBundle(info);
      Finish(task);
      return task.GetResult();
    };
    EXPECT_TRUE(run(Remote(url, kHashA)));
    // The cache knows the bundle as back_1, although Remote named the descriptor annadressup.
    EXPECT_TRUE(cache_->IsCached("back_1", *engine::Hash128::Parse(kHashA)));
    EXPECT_TRUE(run(Remote(url, kHashA)));
    EXPECT_EQ(web_.CountOf(url), 1u) << "the cached version needs no request";
    // A newer version drops the older copy.
    EXPECT_TRUE(run(Remote(url, kHashB)));
    EXPECT_FALSE(cache_->IsCached("back_1", *engine::Hash128::Parse(kHashA)));
    EXPECT_TRUE(run(Remote(url)));
    EXPECT_TRUE(run(Remote(url)));
    // One request for hash A, none for its repeat, one for hash B and two without a hash make 4.
    EXPECT_EQ(web_.CountOf(url), 4u) << "without a hash every pre-download fetches";
    EXPECT_FALSE(run(Remote("http://h/textures/none.dsb")));
  }
}

TEST_F(BundleCacheTest, BuiltInAssetsAndTheirErrors) {
  WriteBuiltIn("category.dsb", TextBundle("category", {"categorySpriteAtlas"}));
  auto ok = AssetLoaderHelper::GetAssetFromStreamingAssets<engine::TextAsset>("category", "textures",
                                                                              "categorySpriteAtlas");
  Finish(ok);
  ASSERT_TRUE(ok.IsSucceeded());
  EXPECT_NE(ok.GetResult(), nullptr);

  auto missingAsset =
      AssetLoaderHelper::GetAssetFromStreamingAssets<engine::TextAsset>("category", "textures", "other");
  Finish(missingAsset);
  try {
    missingAsset.GetResult();
    FAIL();
  } catch (const MissingReferenceError& e) {
    EXPECT_STREQ(e.what(), "textures/category [other]");
  }
  // The folder textures is not part of the path in the message; the file is expected directly in
  // the streaming folder.
  auto missingFile = AssetLoaderHelper::GetAssetBundleFromStreamingAssets("nothing", "textures");
  Finish(missingFile);
  try {
    missingFile.GetResult();
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()),
              "Assetbundle not found or corrupted on '" + (root_ / "streaming" / "nothing.dsb").string() + "'.");
  }
}

}  // namespace
}  // namespace game
