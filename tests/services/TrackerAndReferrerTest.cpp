/*
 * Checks what reaches the tracking endpoint when events go through ZTracker, the bus helpers and
 * StoreInstallReferrer. The fixture points the API at a scripted transport and fetches the remote
 * user id, a test then sends its events, and Posts() turns the recorded multipart requests back
 * into type and data pairs. Collecting a store referrer settles only after frames are stepped, so
 * those tests drive the device's frame loop between collecting and sending. A second start of the
 * game is played by reopening the preferences, after which the static configuration needs the new
 * preference object.
 */
#include <gtest/gtest.h>

#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Json.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"
#include "services/referrer/StoreInstallReferrer.h"
#include "services/tracker/ZTracker.h"
#include "tests/services/ServicesFixture.h"

namespace game {
namespace {

// What one tracking post carried.
struct Posted {
  std::string type;
  // The parameters as JSON text, compared character by character, so the order of the fields
  // counts; empty when the event carried none.
  std::string data;
};

class TrackerTest : public ::testing::Test {
 protected:
  TrackerTest() {
    APIWrapper::Configure(
        {.transport = &http, .apiUrl = "http://server.test", .packageId = "com.test", .version = "1"});
    // The configuration receives a bare pointer to the current preference object. A test that
    // calls device.Reopen(), which replaces that object, has to configure again before it goes on.
    GameDataManagerRemote::Configure({.preferences = device.prefs.get(),
                                      .deviceUniqueId = "device-1",
                                      .editionName = "Pomeli",
                                      .storeName = "PlayMarket",
                                      .analyticsIds = {}});
    remoteId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    http.Script(engine::HttpMethod::Post, "http://server.test/track_event.php",
                engine::FakeHttpTransport::Reply::Ok("{}"));
  }
  // Members are destroyed after this body, so awaited steps that finish during these three frames
  // still find the transport and the preferences alive. The run state is static and would
  // otherwise reach into the next test.
  ~TrackerTest() override {
    device.frames.Step(3);
    GameDataManagerRemote::ResetRunState();
  }

  // Rebuilds the list from the transport's whole record at each call, so counts add up over a
  // test: one post before a reopen is still one afterwards if nothing more was sent.
  std::vector<Posted> Posts() {
    std::vector<Posted> out;
    for (const auto& sent : http.SentTo(engine::HttpMethod::Post, "http://server.test/track_event.php")) {
      Posted p;
      // std::get throws when the body is not multipart, so a request of another form fails the
      // test instead of being passed over.
      for (const auto& part : std::get<engine::HttpMultipartBody>(sent.request.body).parts) {
        const std::string value = part.DataText();
        if (part.name == "event_type") p.type = value;
        if (part.name == "event_data") p.data = value;
        if (part.name == "hardware_id") {
          EXPECT_EQ(value, remoteId);
        }
      }
      out.push_back(p);
    }
    return out;
  }

  testing::ServicesDevice device;
  engine::FakeHttpTransport http;
  std::string remoteId;
};

TEST_F(TrackerTest, EachEventKindPostsItsNameAndItsParametersInOrder) {
  ZTracker tracker;
  const ZTrackerParams stars{{"stars", "3"}, {"doll", "ann.png"}, {"stars", "4"}};
  tracker.SendButtonClick("contest");
  tracker.SendDollClick("ann", IZTracker::EventPlace::MainMenu);
  // EventPlace::None leaves the "place" field out altogether; it is not written as an empty text.
  tracker.SendDollClick("bea", IZTracker::EventPlace::None);
  tracker.SendCompletedAction("somethingbadonface", nullptr);
  tracker.SendCompletedAction("dresslikewinner", &stars);
  // A custom event takes its name as the event type, and with null parameters its data is empty
  // text, not "{}".
  tracker.SendCustomEvent("install_referrer", nullptr);
  const std::vector<Posted> posts = Posts();
  ASSERT_EQ(posts.size(), 6u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"button_click", R"({"button_id":"contest"})"},
      {"doll_click", R"({"doll_name":"ann","place":"mainmenu"})"},
      {"doll_click", R"({"doll_name":"bea"})"},
      {"completed_action", R"({"action":"somethingbadonface"})"},
      // A repeated name replaces the earlier value in its place.
      {"completed_action", R"({"action":"dresslikewinner","stars":"4","doll":"ann.png"})"},
      {"install_referrer", ""}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(posts[i].type, expected[i].first) << i;
    EXPECT_EQ(posts[i].data, expected[i].second) << i;
  }
}

TEST_F(TrackerTest, TheBusHelpersReachTheTrackerAndDropEventsWithoutOne) {
  // No tracker listens yet, so this event is lost, not queued: the tracker made below does not
  // receive it later.
  TrackCompletedAction("dating");
  EXPECT_TRUE(Posts().empty());
  {
    ZTracker tracker;
    const ZTrackerParams params{{"count", "2"}, {"datingid", "d1"}};
    TrackCompletedAction("dating", &params);
    TrackButtonClick("gallery");
  }
  // The tracker went out of scope above, so this one is dropped too; of the four events sent, the
  // two from inside the block arrive.
  TrackButtonClick("settings");
  const std::vector<Posted> posts = Posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].data, R"({"action":"dating","count":"2","datingid":"d1"})");
  EXPECT_EQ(posts[1].data, R"({"button_id":"gallery"})");
}

// --- the install referrer ---

class FixtureReferrerService final : public IInstallReferrerService {
 public:
  bool Available() const override { return true; }
  // Answers before returning, with whatever the test put into the two fields. A delay seen by a
  // test therefore comes from the collecting side, not from this service.
  void GetInstallReferrer(
      std::function<void(std::optional<ReferrerDetails>, std::optional<ReferrerError>)> callback) override {
    ++asked;
    callback(details, error);
  }
  std::optional<ReferrerDetails> details;
  std::optional<ReferrerError> error;
  int asked = 0;
};

TEST(ReferrerParsingTest, TheUtmTextsAndTheOrganicCheck) {
  struct Case {
    const char* referrer;
    std::optional<std::string> source, medium, campaign;
    bool organic;
  };
  // Both encoded and plain separators have to work. "utm_source%3Dads%26utm_medium%3Dcpc" holds no
  // "=" or "&" until it is decoded to "utm_source=ads&utm_medium=cpc", and only then gives source
  // "ads" and medium "cpc".
  const Case cases[] = {
      {"utm_source%3Dgoogle-play%26utm_medium%3Dorganic", "google-play", "organic", std::nullopt, true},
      {"utm_source=(not%20set)&utm_medium=(not%20set)", "(not set)", "(not set)", std::nullopt, true},
      {"utm_source%3Dads%26utm_medium%3Dcpc%26utm_campaign%3Dspring", "ads", "cpc", "spring", false},
      // A piece without "=" or a name given twice leaves all three unset: not organic.
      {"utm_source=ads&broken&utm_medium=organic", std::nullopt, std::nullopt, std::nullopt, false},
      {"utm_medium=organic&utm_medium=cpc", std::nullopt, std::nullopt, std::nullopt, false},
      {"", std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    StoreInstallReferrerData data;
    data.Referrer = c.referrer;
    data.DeriveUtm();
    EXPECT_EQ(data.utmSource, c.source) << c.referrer;
    EXPECT_EQ(data.utmMedium, c.medium) << c.referrer;
    EXPECT_EQ(data.utmCampaign, c.campaign) << c.referrer;
    EXPECT_EQ(data.IsOrganic(), c.organic) << c.referrer;
  }
  // The stored text keeps its four members in order and reads back with the utm texts derived again.
  StoreInstallReferrerData data;
  data.Referrer = "utm_campaign=x";
  data.InstallVersion = "1.2";
  data.ClickTimestampServer = 17;
  const std::string text = data.ToJson();
  // The begin timestamp was not set and is still written, as 0, while the derived utm texts are
  // not part of the stored form.
  EXPECT_EQ(
      text,
      R"({"Referrer":"utm_campaign=x","InstallVersion":"1.2","ClickTimestampServer":17,"InstallBeginTimestampServer":0})");
  std::optional<StoreInstallReferrerData> back = StoreInstallReferrerData::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CampaignId(), "x");
  EXPECT_FALSE(StoreInstallReferrerData::FromJson("not json"));
}

TEST_F(TrackerTest, ANonOrganicStoreReferrerIsStoredOnceAndSentAtTheEndOfThatStartOnly) {
  FixtureReferrerService service;
  service.details =
      ReferrerDetails{"utm_source%3Dads%26utm_medium%3Dcpc%26utm_campaign%3Dspring", "1.0", 100, 200};
  // StoreInstallReferrer is handed no tracker, so one has to be alive before SendReferrer() for
  // the event to be posted.
  ZTracker tracker;
  {
    // Kept in a block of its own because it is built on the current preference object, which the
    // reopen below destroys.
    StoreInstallReferrer referrer(*device.prefs, PlatformEnum::PlayMarket, service);
    EXPECT_FALSE(referrer.HasCollectedDataAny());
    referrer.CollectDataGp();
    // The decision waits for the frame loop.
    EXPECT_FALSE(referrer.HasCollectedDataGp());
    device.frames.Step(2);
    ASSERT_TRUE(referrer.HasCollectedDataGp());
    EXPECT_TRUE(referrer.firstLaunchCollectedData());
    referrer.SendReferrer();
    // The second call must add no post; the count of one below proves it.
    referrer.SendReferrer();
    EXPECT_EQ(referrer.LoadCollectedDataGp()->utmCampaign, "spring");
  }
  std::vector<Posted> posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].type, "install_referrer");
  const auto data = engine::ParseJson(posts[0].data);
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["appsflyer"], "");
  // The referrer travels as JSON text inside the JSON of the event, so it is parsed a second time
  // here.
  EXPECT_EQ(StoreInstallReferrerData::FromJson((*data)["gpi_referrer"].get<std::string>())->utmMedium, "cpc");

  // The next start never asks again and sends nothing.
  device.Reopen();
  GameDataManagerRemote::Configure({.preferences = device.prefs.get(),
                                    .deviceUniqueId = "device-1",
                                    .editionName = "Pomeli",
                                    .storeName = "PlayMarket",
                                    .analyticsIds = {}});
  StoreInstallReferrer again(*device.prefs, PlatformEnum::PlayMarket, service);
  again.CollectDataGp();
  device.frames.Step(2);
  again.SendReferrer();
  // The answer stored by the first start counts as collected, so the service's counter stays at
  // the one question asked then.
  EXPECT_EQ(service.asked, 1);
  EXPECT_TRUE(again.HasCollectedDataAny());
  EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(TrackerTest, OrganicAnswersAndErrorsAndOtherStoresSendNothing) {
  FixtureReferrerService service;
  service.details = ReferrerDetails{"utm_medium%3Dorganic", std::nullopt, std::nullopt, std::nullopt};
  ZTracker tracker;
  StoreInstallReferrer organic(*device.prefs, PlatformEnum::PlayMarket, service);
  organic.CollectDataGp();
  device.frames.Step(2);
  EXPECT_TRUE(organic.HasCollectedDataGp());
  // An organic answer is stored as empty text, which marks the question as settled. The default
  // "x" tells that apart from a key that was never written.
  EXPECT_EQ(device.prefs->GetString(StoreInstallReferrer::DATA_KEY_GP, "x"), "");
  EXPECT_FALSE(organic.LoadCollectedDataGp());
  organic.SendReferrer();

  // Conversion data: non-organic stored whole, organic or unreadable as empty text.
  organic.CollectDataAf(R"({"af_status":"Organic"})");
  EXPECT_EQ(device.prefs->GetString(StoreInstallReferrer::DATA_KEY_AF, "x"), "");
  organic.CollectDataAf("{broken");
  EXPECT_EQ(device.prefs->GetString(StoreInstallReferrer::DATA_KEY_AF, "x"), "");
  const std::string conversion = R"({"af_status":"Non-organic","campaign":"c1","is_first_launch":"true"})";
  organic.CollectDataAf(conversion);
  EXPECT_EQ(device.prefs->GetString(StoreInstallReferrer::DATA_KEY_AF, ""), conversion);
  ASSERT_TRUE(organic.LoadCollectedDataAf());
  EXPECT_TRUE(organic.LoadCollectedDataAf()->IsNonOrganic());
  // The flag arrives as the text "true", not as a JSON boolean.
  EXPECT_TRUE(organic.LoadCollectedDataAf()->IsFirstLaunch());
  // The earlier call had nothing to send and did not use up the single sending, so the conversion
  // data still goes out now.
  organic.SendReferrer();
  std::vector<Posted> posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(engine::ParseJson(posts[0].data)->at("appsflyer"), conversion);

  // An error stores nothing (asked again next start); Amazon and iOS never ask; the desktop has none.
  device.Reopen();
  GameDataManagerRemote::Configure({.preferences = device.prefs.get(),
                                    .deviceUniqueId = "device-1",
                                    .editionName = "Pomeli",
                                    .storeName = "PlayMarket",
                                    .analyticsIds = {}});
  FixtureReferrerService failing;
  failing.error = ReferrerError{3, "service unavailable"};
  StoreInstallReferrer afterError(*device.prefs, PlatformEnum::PlayMarket, failing);
  // The organic answer left an empty text under this key, which counts as collected. Without the
  // deletion the failing service would not be consulted and the check below would prove nothing
  // about errors.
  device.prefs->DeleteKey(StoreInstallReferrer::DATA_KEY_GP);
  afterError.CollectDataGp();
  device.frames.Step(2);
  EXPECT_FALSE(afterError.HasCollectedDataGp());
  for (PlatformEnum store : {PlatformEnum::Amazon, PlatformEnum::IOS}) {
    FixtureReferrerService unused;
    StoreInstallReferrer other(*device.prefs, store, unused);
    other.CollectDataGp();
    EXPECT_EQ(unused.asked, 0);
  }
  NoInstallReferrerService desktop;
  // The error before stored nothing, so the key is still absent and this object starts without
  // collected data.
  StoreInstallReferrer none(*device.prefs, PlatformEnum::PlayMarket, desktop);
  none.CollectDataGp();
  device.frames.Step(2);
  EXPECT_FALSE(none.HasCollectedDataGp());
}

}  // namespace
}  // namespace game
