/*
 * Checks how configs are fetched, retried and read. The main config loader keeps both its raw text
 * and the parsed result; the locator then looks up a named config in it and either fetches the
 * listed address or passes the main text to the given loader. The fixture's platform is iOS, which
 * decides the store addresses that count. Time passes by stepping the driver, so retries can be
 * watched without waiting.
 */
#include <gtest/gtest.h>

#include "content/configs/ConfigLocator.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/Platform.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

/// A named config loader that keeps what it was handed.
class ProbeLoader : public AbstractTextLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  // The text is recorded before the base class handles it, so a test sees exactly what was handed
  // over.
  void OnSuccessDownload(const std::string& json) override {
    texts.push_back(json);
    AbstractTextLoader::OnSuccessDownload(json);
  }
  std::vector<std::string> texts;
};

class ConfigLoaderTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // Loaders reach the web through this static setting, so TearDown has to clear it before the
    // fixture's web_ is gone.
    AbstractTextLoader::SetWeb(&web_);
    DebugLog::SetEnable(true);
    platform_ = MakePlatform(PlatformEnum::IOS, {});
  }
  void TearDown() override {
    AbstractTextLoader::SetWeb(nullptr);
    ContentFixture::TearDown();
  }
  MainConfigLoader& LoadMain(const std::string& text) {
    main_.OnSuccessDownload(text);
    return main_;
  }

  // Declared before main_, whose callbacks use them: the counters are set up before it and outlive
  // it.
  int errors_ = 0;
  int successes_ = 0;
  MainConfigLoader main_{[this] { ++errors_; }, [this] { ++successes_; }};
  std::unique_ptr<Platform> platform_;
};

TEST_F(ConfigLoaderTest, AFailedRequestIsLoggedAndRetriedEveryTwoSecondsUntilItSucceeds) {
  engine::ScopedLogCapture log;
  const std::string url = "http://content.test/configs/main.json";
  main_.Load(url, ContentCaching::NewerFirst);
  driver_.Step(1);
  EXPECT_FALSE(main_.IsSuccessDownload());
  EXPECT_EQ(errors_, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Config loading fail from url: '" + url + "', HTTP/1.1 404 Not Found"));
  ASSERT_EQ(web_.Details().size(), 1u);
  EXPECT_EQ(web_.Details()[0].timeoutSeconds, 4);
  EXPECT_EQ(web_.Details()[0].caching, ContentCaching::NewerFirst);
  EXPECT_EQ(web_.Details()[0].cachePath, LocalPathStorage::GetPersistentLocationFromUrl(url));

  driver_.Step(110);  // under 2 s: no new attempt yet
  EXPECT_EQ(web_.Requests().size(), 1u);
  // After 110 steps there was still one request; 12 further steps take the wait past two seconds
  // and the second attempt goes out.
  driver_.Step(12);
  EXPECT_EQ(web_.Requests().size(), 2u);
  EXPECT_EQ(errors_, 2);

  web_.Serve(url, std::string(R"({"adsConfig":{"GoogleAdMobEnabled":true}})"));
  driver_.Step(125);
  EXPECT_TRUE(main_.IsSuccessDownload());
  EXPECT_EQ(successes_, 1);
  EXPECT_TRUE(main_.MainConfig()->adsConfig.GoogleAdMobEnabled);
  // The served text does not mention this field, so it keeps its default of -1.
  EXPECT_EQ(main_.MainConfig()->adsConfig.CrossPromoForceShowCount, -1);
  driver_.Step(200);
  EXPECT_EQ(web_.Requests().size(), 3u) << "no retry after a success";
}

TEST_F(ConfigLoaderTest, OlderSpellingsAreReplacedOnTheRawText) {
  // The replacement works on raw text and not on keys, so the value of note changes along with the
  // real key.
  LoadMain(R"({"versionsConfig":[{"configName":"AdditionalItems","loadPath":"http://h/items.json"}],
              "note":"versionsConfig"})");
  ASSERT_EQ(main_.MainConfig()->additionalConfigs.size(), 1u);
  EXPECT_EQ(main_.MainConfig()->additionalConfigs[0].configName, "additionalItems");
  EXPECT_NE(main_.MainConfigJson()->find(R"("note":"additionalConfigs")"), std::string::npos);
  EXPECT_EQ(successes_, 1);
}

TEST_F(ConfigLoaderTest, AMainConfigThatDoesNotParseIsReplacedByAnEmptyOne) {
  engine::ScopedLogCapture log;
  LoadMain(R"({"additionalConfigs": 12)");
  // The download counts as a success even though parsing fails, and callers get an empty config in
  // place of none.
  EXPECT_TRUE(main_.IsSuccessDownload());
  ASSERT_TRUE(main_.MainConfig());
  EXPECT_TRUE(main_.MainConfig()->additionalConfigs.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Main config is not readable"));
}

TEST_F(ConfigLoaderTest, TheListedAddressIsChosenPerStoreKind) {
  LoadMain(R"({"additionalConfigs":[
      {"configName":"dollsList","loadPath":"http://h/first.json"},
      {"configName":"dollsList","loadPath":"http://h/second.json"},
      {"configName":"pets","loadPath":"  \t","configLoadPathIOS":"http://h/ios.json","configLoadPathAmazon":"http://h/amazon.json"},
      {"configName":"blank","loadPath":" ","configLoadPathAmazon":"http://h/amazon.json"},
      {"configName":"DollsList","loadPath":"http://h/case.json"}]})");
  struct Case {
    std::string name;
    std::optional<std::string> url;
  };
  // Of two equal names the first wins, and the name's case matters. A loadPath of blanks counts as
  // missing, so pets takes its iOS address, while blank has just an Amazon address and gets none.
  for (const Case& c : std::vector<Case>{{"dollsList", "http://h/first.json"},
                                         {"pets", "http://h/ios.json"},
                                         {"blank", std::nullopt},
                                         {"dollslist", std::nullopt},
                                         {"missing", std::nullopt}}) {
    EXPECT_EQ(FindConfigUrl(*main_.MainConfig(), c.name, *platform_), c.url) << c.name;
  }
}

TEST_F(ConfigLoaderTest, AListedConfigIsFetchedAndAnUnlistedOrBlankOneIsReadFromTheMainConfig) {
  const std::string mainText = R"({"additionalConfigs":[
      {"configName":"dollsList","loadPath":"http://h/dolls.json"},
      {"configName":"blank","loadPath":"","configLoadPathPlayMarket":"http://h/android.json"}],
      "dolls":[{"dollName":"anna"}]})";
  LoadMain(mainText);
  ConfigLocator locator(main_, *platform_);
  web_.Serve("http://h/dolls.json", std::string(R"({"dolls":[]})"));

  // blank lists an address for another store kind, so on iOS it has none and behaves like a name
  // that is not listed.
  for (const std::string name : {"dollsList", "blank", "notListed"}) {
    SCOPED_TRACE(name);
    web_.ClearRequests();
    ProbeLoader loader([] {}, [] {});
    auto load = locator.LoadExternalConfigOrTakeAsPartMainConfig(name, &loader);
    Finish(load);
    ASSERT_TRUE(load.IsSucceeded());
    ASSERT_EQ(loader.texts.size(), 1u);
    // A listed address brings the server's text; otherwise the loader gets the whole main config,
    // not a part cut out of it.
    if (name == "dollsList") {
      EXPECT_EQ(web_.Requests(), std::vector<std::string>{"http://h/dolls.json"});
      EXPECT_EQ(loader.texts[0], R"({"dolls":[]})");
    } else {
      EXPECT_TRUE(web_.Requests().empty()) << "a blank address never reaches the downloader";
      EXPECT_EQ(loader.texts[0], *main_.MainConfigJson());
    }
  }
}

}  // namespace
}  // namespace game
