/*
 * Tests the file cache strategies of WebAssetLoader: whether the file or the network is used, when
 * the file is written, and what the caller gets when one of them fails. A test prepares the cache
 * file and the scripted replies, runs a request, then checks the callbacks, the requests sent and
 * the file left behind. The fixture points SafeLocalPathStorage at the temporary folder, and both
 * the tests and the requests take their paths from it, so they look at the same file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTimeFormat.h"
#include "net/SafeLocalPathStorage.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;
using engine::HttpHeaders;
using testing::NetTest;

constexpr const char* kUrl = "http://cdn.test/configs/main.json";

class CachingTest : public NetTest {
 protected:
  // The base constructor has already made root_, so the storage paths can be built from it.
  CachingTest() { SafeLocalPathStorage::Init(engine::AppPaths::FromDataRoot(root_), PlatformEnum::PlayMarket, ""); }

  std::string CacheFile() const { return SafeLocalPathStorage::GetPersistentLocationFromUrl(kUrl); }
  // The time is set after the text, because writing would change it again. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void WriteCache(const std::string& text, std::optional<engine::DateTime> time = std::nullopt) {
    ASSERT_TRUE(engine::Files::WriteAllText(CacheFile(), text));
    if (time) {
      ASSERT_TRUE(engine::Files::SetLastWriteTimeUtc(CacheFile(), *time));
    }
  }
  std::string ReadCache() const { return engine::Files::ReadAllText(CacheFile()).value_or("<none>"); }

  struct Outcome {
    std::vector<std::string> texts;
    std::vector<std::string> errors;
    int starts = 0;
    int progress = 0;
    // The file's content at the moment OnSuccess runs, which shows whether the write came before
    // or after the callback.
    std::string cacheDuringSuccess;
  };

  // Runs one request to its end and checks that the loader has no task left. The error callback
  // allows for a null transfer and records "none" for it.
  Outcome Load(CachingStrategy strategy, WebAssetContentType type = WebAssetContentType::Default) {
    Outcome outcome;
    auto request = WebAssetLoader::Get(kUrl);
    request->AssetType(type)
        .Caching(strategy, SafeLocalPathStorage::PersistentProvider())
        .OnStart([&] { ++outcome.starts; })
        .OnDownloadingProgress([&](float) { ++outcome.progress; })
        .OnSuccess([&](const WebTransfer*) { outcome.cacheDuringSuccess = ReadCache(); })
        .OnTextReceived([&](const std::string& t) { outcome.texts.push_back(t); })
        .OnError([&](const WebTransfer* t) { outcome.errors.push_back(t ? t->Error() : "none"); });
    auto task = request->Routine();
    EXPECT_TRUE(Finish(task));
    EXPECT_EQ(WebAssetLoader::TaskCount(), 0u);
    return outcome;
  }

  std::size_t Gets() const { return fake_.SentTo(engine::HttpMethod::Get, kUrl).size(); }
  std::size_t Heads() const { return fake_.SentTo(engine::HttpMethod::Head, kUrl).size(); }

};

// No reply is scripted. Unlike the older loaders, a read from the file does not call the start
// callback.
TEST_F(CachingTest, LocalFirstReadsAReadableFileWithoutNetworkStartOrProgress) {
  WriteCache("cached");
  auto outcome = Load(CachingStrategy::LocalFirst);
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"cached"});
  EXPECT_TRUE(fake_.Sent().empty());
  EXPECT_EQ(outcome.starts, 0);
  EXPECT_EQ(outcome.progress, 0);
}

TEST_F(CachingTest, LocalFirstWithoutFileDownloadsKeepsExactBytesAndServesTheNextFromTheFile) {
  // The byte 0xff is not valid UTF-8, so the file matches only if the raw body is stored without a
  // text conversion. The space after it ends the hex escape, which would otherwise take in any hex
  // digits that follow.
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("fresh \xff bytes"));
  auto first = Load(CachingStrategy::LocalFirst);
  EXPECT_EQ(Gets(), 1u);
  EXPECT_EQ(ReadCache(), "fresh \xff bytes");
  EXPECT_EQ(first.starts, 1);
  auto second = Load(CachingStrategy::LocalFirst);
  EXPECT_EQ(Gets(), 1u) << "the second load comes from the file";
  ASSERT_EQ(second.texts.size(), 1u);
}

TEST_F(CachingTest, LocalFirstFailedDownloadReportsTheErrorAndWritesNothing) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Status(500));
  auto outcome = Load(CachingStrategy::LocalFirst);
  EXPECT_EQ(outcome.errors.size(), 1u);
  EXPECT_FALSE(engine::Files::Exists(CacheFile()));
}

// The success callback still sees "old", and "new" is on disk once the task is done. A callback
// that reads the file therefore gets the previous copy.
TEST_F(CachingTest, RemoteFirstCallersRunBeforeTheFileIsWritten) {
  WriteCache("old");
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("new"));
  auto outcome = Load(CachingStrategy::RemoteFirst);
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"new"});
  EXPECT_EQ(outcome.cacheDuringSuccess, "old");
  EXPECT_EQ(ReadCache(), "new");
}

// The same failing reply serves both loads. Without a file the fallback fails too and its error is
// reported; with a file the remote failure stays hidden from the caller.
TEST_F(CachingTest, RemoteFirstFallsBackToTheFileOrReportsTheCacheReadsError) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Failure(engine::HttpOutcome::ConnectionError, "down"));
  auto withoutFile = Load(CachingStrategy::RemoteFirst);
  ASSERT_EQ(withoutFile.errors.size(), 1u);
  EXPECT_NE(withoutFile.errors[0], "down") << "the caller sees the cache read's failure, not the remote one";
  EXPECT_TRUE(withoutFile.texts.empty());

  WriteCache("offline copy");
  auto withFile = Load(CachingStrategy::RemoteFirst);
  EXPECT_TRUE(withFile.errors.empty());
  EXPECT_EQ(withFile.texts, std::vector<std::string>{"offline copy"});
}

// The file is 9 bytes long and dated 12:00:00. A Last-Modified of 12:00:01 is later, so it is
// downloaded, and so is a Content-Length of 10. A length of 4 counts under "identity" but not
// under "br", where it measures the compressed body. Missing or unreadable headers and a failed
// HEAD give no reason to download, so the file is used.
TEST_F(CachingTest, NewerFirstDecidesFromTheHeadReply) {
  const auto fileTime = *engine::DateTime::FromParts(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);
  const std::string content = "cached-12";  // 9 bytes
  struct Case {
    const char* name;
    std::optional<FakeHttpTransport::Reply> head;  // none: the HEAD fails
    bool expectDownload;
  };
  auto head = [](std::vector<engine::HttpHeader> lines) {
    HttpHeaders headers;
    for (auto& line : lines) headers.Add(line.name, line.value);
    return FakeHttpTransport::Reply::Ok("", headers);
  };
  const std::vector<Case> cases = {
      {"later date", head({{"Last-Modified", "Wed, 01 May 2024 12:00:01 GMT"}, {"Content-Length", "9"}}), true},
      {"other length", head({{"Last-Modified", "Wed, 01 May 2024 11:00:00 GMT"}, {"Content-Length", "10"}}), true},
      {"same length, older date", head({{"Last-Modified", "Wed, 01 May 2024 11:00:00 GMT"}, {"Content-Length", "9"}}), false},
      {"same length, same date", head({{"Last-Modified", "Wed, 01 May 2024 12:00:00 GMT"}, {"Content-Length", "9"}}), false},
      {"no headers", head({}), false},
      {"compressed length", head({{"Content-Encoding", "br"}, {"Content-Length", "4"}}), false},
      {"identity length", head({{"Content-Encoding", "identity"}, {"Content-Length", "4"}}), true},
      {"unreadable headers", head({{"Last-Modified", "yesterday"}, {"Content-Length", "nine"}}), false},
      {"head fails", std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Clears the record of requests, so the counts below belong to this case alone.
    fake_.ClearSent();
    // Written again for each case, since a download replaces both the text and the time.
    WriteCache(content, fileTime);
    fake_.ScriptOnce(engine::HttpMethod::Head, kUrl,
                     c.head ? *c.head : FakeHttpTransport::Reply::Failure(engine::HttpOutcome::ConnectionError, "x"));
    // Scripted even where no download is expected, so an unwanted one would show up as the text
    // "downloaded".
    fake_.ScriptOnce(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("downloaded"));
    auto outcome = Load(CachingStrategy::NewerFirst);
    EXPECT_EQ(Heads(), 1u) << c.name;
    EXPECT_EQ(Gets(), c.expectDownload ? 1u : 0u) << c.name;
    EXPECT_EQ(outcome.texts, std::vector<std::string>{c.expectDownload ? "downloaded" : content}) << c.name;
    EXPECT_TRUE(outcome.errors.empty()) << c.name;
  }
}

// With no file there is nothing to compare a HEAD reply with, so the loader goes straight to the
// GET.
TEST_F(CachingTest, NewerFirstWithoutAFileDownloadsWithoutAHead) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("first"));
  auto outcome = Load(CachingStrategy::NewerFirst);
  EXPECT_EQ(Heads(), 0u);
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"first"});
  EXPECT_EQ(ReadCache(), "first");
}

TEST_F(CachingTest, NewerFirstComparesTheServersTimeWithItself) {
  // The server's clock is far ahead of the device's: a copy stamped with the device's time would look
  // older than the server's file on every start and be downloaded again and again.
  HttpHeaders headers;
  headers.Add("Last-Modified", "Fri, 01 Jan 2100 00:00:00 GMT");
  // The length of "config", so the second load finds the same size as well as the same date.
  headers.Add("Content-Length", "6");
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("config", headers));
  fake_.Script(engine::HttpMethod::Head, kUrl, FakeHttpTransport::Reply::Ok("", headers));
  Load(CachingStrategy::NewerFirst);
  ASSERT_EQ(Gets(), 1u);
  // The stored file carries the server's Last-Modified, not the time of the download. The next
  // HEAD reply then has an equal date, which does not count as newer.
  EXPECT_EQ(engine::Files::LastWriteTimeUtc(CacheFile())->Ticks(),
            engine::ParseHttpDate("Fri, 01 Jan 2100 00:00:00 GMT")->Ticks());
  auto again = Load(CachingStrategy::NewerFirst);
  EXPECT_EQ(Heads(), 1u);
  EXPECT_EQ(Gets(), 1u) << "an unchanged server file is read from the cache";
  EXPECT_EQ(again.texts, std::vector<std::string>{"config"});
}

// The request asks for a texture, and the HTML body arrives with a good status but cannot be
// decoded. Each strategy reports one error and leaves no file, so the next one starts without a
// copy as well.
TEST_F(CachingTest, ABodyThatDoesNotDecodeIsNeverCached) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("<html>not an image</html>"));
  for (auto strategy : {CachingStrategy::LocalFirst, CachingStrategy::RemoteFirst, CachingStrategy::NewerFirst}) {
    auto outcome = Load(strategy, WebAssetContentType::Texture);
    EXPECT_EQ(outcome.errors.size(), 1u) << CachingStrategyName(strategy);
    EXPECT_FALSE(engine::Files::Exists(CacheFile())) << CachingStrategyName(strategy);
  }
}

TEST_F(CachingTest, ABodyThatFailsItsCheckFailsTheDownloadUnderEveryStrategyAndTheGoodCopyStays) {
  // A captive portal answers 200 with its own page; the check stands for "parses as a config".
  auto isConfig = [](const std::vector<std::uint8_t>& body) -> std::string {
    return body.size() >= 2 && body.front() == '{' && body.back() == '}' ? "" : "not a config";
  };
  // Like the fixture's Load, but with the body check added.
  auto load = [&](CachingStrategy strategy) {
    Outcome outcome;
    auto request = WebAssetLoader::Get(kUrl);
    request->Caching(strategy, SafeLocalPathStorage::PersistentProvider())
        .CheckBody(isConfig)
        .OnTextReceived([&](const std::string& t) { outcome.texts.push_back(t); })
        .OnError([&](const WebTransfer* t) { outcome.errors.push_back(t ? t->Error() : "none"); });
    auto task = request->Routine();
    EXPECT_TRUE(Finish(task));
    return outcome;
  };
  // The date lies far past the 2024 file, so NewerFirst also decides to download and meets the bad
  // body. Both strategies then fall back to the good copy without reporting an error.
  HttpHeaders newer;
  newer.Add("Last-Modified", "Fri, 01 Jan 2100 00:00:00 GMT");
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("<html>sign in to the wifi</html>", newer));
  fake_.Script(engine::HttpMethod::Head, kUrl, FakeHttpTransport::Reply::Ok("", newer));
  for (auto strategy : {CachingStrategy::RemoteFirst, CachingStrategy::NewerFirst}) {
    WriteCache(R"({"good":1})", *engine::DateTime::FromParts(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    const auto outcome = load(strategy);
    EXPECT_EQ(outcome.texts, std::vector<std::string>{R"({"good":1})"}) << CachingStrategyName(strategy);
    EXPECT_TRUE(outcome.errors.empty()) << CachingStrategyName(strategy);
    EXPECT_EQ(ReadCache(), R"({"good":1})") << CachingStrategyName(strategy);
  }
  // A damaged copy is no copy: "local first" downloads, and a download that fails its check too is an
  // error, with the damaged copy left as it was.
  WriteCache("{cut off");
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok(R"({"fresh":2})"));
  EXPECT_EQ(load(CachingStrategy::LocalFirst).texts, std::vector<std::string>{R"({"fresh":2})"});
  EXPECT_EQ(ReadCache(), R"({"fresh":2})");
  WriteCache("cut off");
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("<html></html>"));
  const auto refused = load(CachingStrategy::LocalFirst);
  EXPECT_TRUE(refused.texts.empty());
  ASSERT_EQ(refused.errors.size(), 1u);
  // Searched for as a part, so the loader may put its own words around the reason.
  EXPECT_NE(refused.errors[0].find("not a config"), std::string::npos) << refused.errors[0];
  EXPECT_EQ(ReadCache(), "cut off");
}

// The requested asset type decides how the file is decoded; the address itself ends in .json.
TEST_F(CachingTest, TextureFromTheCacheFileIsDecodedFromIt) {
  const auto png = testing::SmallPng();
  ASSERT_TRUE(engine::Files::WriteAllBytes(CacheFile(), png));
  std::shared_ptr<engine::Texture> texture;
  auto request = WebAssetLoader::Get(kUrl);
  request->AssetType(WebAssetContentType::Texture)
      .Caching(CachingStrategy::LocalFirst, SafeLocalPathStorage::PersistentProvider())
      .OnTextureReceived([&](std::shared_ptr<engine::Texture> t) { texture = std::move(t); });
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_TRUE(fake_.Sent().empty());
}

TEST_F(CachingTest, PreCacheFileStreamsIntoTheCacheAndAPresentFileIsASkip) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Ok("video bytes"));
  std::vector<const WebTransfer*> successes;
  int texts = 0;
  // Returns the temporary path so that the test can see the file is gone after the request has
  // ended.
  auto run = [&] {
    auto request = WebAssetLoader::Get(kUrl);
    request->AssetType(WebAssetContentType::PreCacheFile)
        .Caching(CachingStrategy::LocalFirst, SafeLocalPathStorage::PersistentProvider())
        .OnSuccess([&](const WebTransfer* t) { successes.push_back(t); })
        .OnTextReceived([&](const std::string&) { ++texts; });
    auto task = request->Routine();
    EXPECT_TRUE(Finish(task));
    return request->GetTmpPath();
  };
  const std::string tmp = run();
  EXPECT_EQ(ReadCache(), "video bytes");
  EXPECT_FALSE(engine::Files::Exists(tmp));
  EXPECT_EQ(Gets(), 1u);
  ASSERT_EQ(successes.size(), 1u);

  run();
  EXPECT_EQ(Gets(), 1u) << "a present file is not downloaded again";
  ASSERT_EQ(successes.size(), 2u);
  // The stored pointers outlive their callbacks, so they are only compared and never followed.
  EXPECT_EQ(successes[1], nullptr) << "a skip has no transfer";
  // This asset type hands out no text, neither after the download nor on the skip.
  EXPECT_EQ(texts, 0);
}

// Uses RemoteFirst because under LocalFirst the present file would be a skip, with no download to
// fail.
TEST_F(CachingTest, FailedPreCacheDownloadLeavesNoTemporaryFileAndKeepsTheOldCopy) {
  WriteCache("old video");
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::Status(503));
  auto request = WebAssetLoader::Get(kUrl);
  request->AssetType(WebAssetContentType::PreCacheFile).Caching(CachingStrategy::RemoteFirst, SafeLocalPathStorage::PersistentProvider());
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(ReadCache(), "old video");
  EXPECT_FALSE(engine::Files::Exists(request->GetTmpPath()));
}

// The storage refuses this address because it names one of the game's own save files, and the
// request carries on without a cache.
TEST_F(CachingTest, RefusedCachePathDownloadsWithoutKeepingACopy) {
  const std::string url = "http://cdn.test/saves/dollsSave.json";
  fake_.Script(engine::HttpMethod::Get, url, FakeHttpTransport::Reply::Ok("[]"));
  std::string text;
  auto request = WebAssetLoader::Get(url);
  request->Caching(CachingStrategy::LocalFirst, SafeLocalPathStorage::PersistentProvider())
      .OnTextReceived([&](const std::string& t) { text = t; });
  // The strategy has dropped to None as soon as the path is refused, before the request runs.
  EXPECT_EQ(request->CacheStrategy(), CachingStrategy::None);
  auto task = request->Routine();
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(text, "[]");
  EXPECT_FALSE(engine::Files::Exists(root_ + "/persistent/saves/dollsSave.json"));
}

}  // namespace
}  // namespace game
