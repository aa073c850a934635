// The platform services in the whole game, headless against the game-server double: the usage events a
// player's taps send, the cross-promotion's downloads and their cache, and the full-screen offer playing
// its video to the end and showing an image offer, with golden pictures of both.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "content/loaders/DownloadManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/platform/UrlCacheFiles.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollInMainMenu.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "services/ads/AdsController.h"
#include "services/crosspromo/CrossPromoLoader.h"
#include "services/crosspromo/CrossPromoManager.h"
#include "services/crosspromo/FullScreenAd.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;
using PopUps::AdMob::FullScreenAd;

constexpr int kWidth = 540, kHeight = 960;

// One tracking call cut down to the three form parts the tests compare; a part the request lacks
// leaves its string empty.
struct Posted {
  std::string type;
  std::string data;
  std::string hardwareId;
};

class ServicesE2eTest : public ServedDeviceTest<ServicesE2eTest> {
 public:
  // Public because the base template reads Suite::kSuite from outside this class, for the
  // content's name and the device folder's prefix.
  static constexpr const char* kSuite = "services-e2e";

 protected:
  ServicesE2eTest() : ServedDeviceTest(15) {}

  // Rebuilds the list from the double's request log at each call, so it can be polled while frames
  // run. Entries keep the log's order, which the checks on posted[0] and posted[1] rely on.
  static std::vector<Posted> Tracked() {
    std::vector<Posted> out;
    for (const auto& request : Server().Recorder().Requests()) {
      if (request.method != "POST" || request.path != "/track_event.php") continue;
      Posted p;
      for (const auto& part : request.parts) {
        if (part.name == "event_type") p.type = part.value;
        if (part.name == "event_data") p.data = part.value;
        if (part.name == "hardware_id") p.hardwareId = part.value;
      }
      out.push_back(p);
    }
    return out;
  }
  // Counts whole-string matches, so the path must be given as the double lists it, leading slash
  // included.
  static size_t Gets(const std::string& path) {
    const auto gets = content_->ServedGets();
    return static_cast<size_t>(std::count(gets.begin(), gets.end(), path));
  }
  // The callers ask AdsReady first and join the two with &&, so the manager is not looked up or
  // dereferenced while the ads are still starting.
  static CrossPromo::CrossPromoManager* Offers(GameLaunch& game) {
    return game.Engine().scene().FindFirstObjectOfType<CrossPromo::CrossPromoManager>();
  }
  // The controller is reached through its process-wide Instance, not through the game passed in. A
  // null instance counts as not ready, so the wait can begin before it exists.
  static bool AdsReady(GameLaunch& /*game*/) {
    AdsModule::AdsController* ads = AdsModule::AdsController::Instance();
    return ads != nullptr && ads->initFinished();
  }
  // The assertion returns from this helper alone; a missing frame marks the test failed but its
  // remaining steps still run.
  void ExpectGolden(GameLaunch& game, const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    const GoldenResult result = goldens_.Check(name, *frame, GoldenTolerance{});
    EXPECT_TRUE(result.ok) << result.message;
  }

};

TEST_F(ServicesE2eTest, ThePlayersTapsReachTheTrackingCallWithTheirFields) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  // The fallback is an empty string, so a missing key fails the assertion below instead of
  // matching events that carry no hardware_id.
  const std::string remoteId = ReadPreferences(options_).value("remoteuserid", std::string());
  ASSERT_FALSE(remoteId.empty());
  EXPECT_TRUE(Tracked().empty()) << "nothing is tracked before the player does something";

  // The settings button, closed again; then a pick of the doll in front.
  std::string error;
  auto* settings = game.Engine().scene().FindFirstObjectOfType<SettingsButton>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(game.Tap(settings->gameObject(), error)) << error;
  // The frames let the pop-up come up before it is closed, and the next twenty let it go before
  // the doll is tapped.
  game.RunFrames(20);
  game.Scene().popUps->OnClosePopUp(PopUpName::SettingsPopUp);
  game.RunFrames(20);
  // MainDoll hands out the interface; the cast gets at the concrete doll, whose game object can be
  // tapped.
  IDollInMainMenu* front = game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll();
  auto* frontDoll = dynamic_cast<DollInMainMenu*>(front);
  ASSERT_NE(frontDoll, nullptr);
  const std::string dollName = front->uniqueName();
  ASSERT_TRUE(game.Tap(frontDoll->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([] { return Tracked().size() >= 2; })) << Tracked().size();
  // Thirty more frames after the second event give a surplus third one the time to arrive, which
  // the exact count below would catch.
  game.RunFrames(30);

  const std::vector<Posted> posted = Tracked();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].type, "button_click");
  EXPECT_EQ(posted[0].data, R"({"button_id":"settings"})");
  EXPECT_EQ(posted[1].type, "doll_click");
  // For a doll named Mia the expected text is {"doll_name":"Mia","place":"mainmenu"}; key order
  // and spacing count, since the strings are compared whole.
  EXPECT_EQ(posted[1].data, R"({"doll_name":")" + dollName + R"(","place":"mainmenu"})");
  for (const Posted& p : posted) EXPECT_EQ(p.hardwareId, remoteId);
}

TEST_F(ServicesE2eTest, TheOffersAreDownloadedOnceAndASecondLaunchPlaysFromTheCache) {
  const std::string base = Server().BaseUrl() + "/crosspromo/";
  {
    // The first launch lives in this block so that it is shut down before the log is cleared and
    // the second one starts on the same folder.
    GameLaunch game(options_, kWidth, kHeight);
    ASSERT_TRUE(game.RunUntil([&] { return AdsReady(game) && Offers(game)->IsVideoPreloaded(); }))
        << game.StartupError();
    CrossPromo::CrossPromoManager& offers = *Offers(game);
    EXPECT_EQ(offers.Offers().size(), 2u);
    ASSERT_EQ(offers.VideoOffers().size(), 1u);
    EXPECT_TRUE(AdsModule::AdsController::Instance()->isCrossReady());
    EXPECT_EQ(Gets("/config/crossPromo.json"), 1u);
    for (const char* path :
         {"images.json", "videos.json", "nails_video.mp4", "nails_overlay.png", "nails_full.png"}) {
      EXPECT_EQ(Gets(std::string("/crosspromo/") + path), 1u) << path;
    }
    // Each file sits in the cache folder under the hash of its whole address.
    const CrossPromo::CrossPromoOfferCached& video = *offers.VideoOffers()[0];
    EXPECT_EQ(video.Video.CachedPath, UrlCacheFiles::CacheFileFor("crosspromo", base + "nails_video.mp4"));
    // 32 characters of hash and the 4 of ".mp4".
    EXPECT_EQ(fs::path(video.Video.CachedPath).filename().string().size(), 32u + 4u);
    EXPECT_TRUE(fs::path(video.Video.CachedPath).string().starts_with(options_.paths.temporaryCache));
    // Equal sizes show that the file was written to its end, not cut short.
    EXPECT_EQ(fs::file_size(video.Video.CachedPath),
              fs::file_size(content_->HostDir() + "/crosspromo/nails_video.mp4"));
  }
  // Without this the first launch's single fetch of each file would still be counted in the zero
  // checks below.
  Server().Recorder().Clear();
  GameLaunch again(options_, kWidth, kHeight);
  ASSERT_TRUE(again.RunUntil([&] { return AdsReady(again) && Offers(again)->IsVideoPreloaded(); }));
  EXPECT_EQ(Gets("/crosspromo/nails_video.mp4"), 0u) << "a cached video is not fetched again";
  EXPECT_EQ(Gets("/crosspromo/nails_overlay.png"), 0u);
}

TEST_F(ServicesE2eTest, AForcedRequestPlaysTheVideoOfferToItsEndAndTheEndPictureStays) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] {
    return game.MenuAtRest() && AdsReady(game) && Offers(game)->IsVideoPreloaded();
  })) << game.StartupError();
  // The pop-up is up as soon as the call returns, without a frame being run; the task itself stays
  // open until the pop-up is closed.
  engine::Task<void> request = AdsModule::AdsController::Instance()->TryShowInterstitialAd(true);
  ASSERT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::FullScreenAd));
  auto* ad = game.Engine().scene().FindFirstObjectOfType<FullScreenAd>();
  ASSERT_NE(ad, nullptr);
  engine::VideoPlayer* player = ad->crossPromoVideoPlace.Get();
  ASSERT_NE(player, nullptr);
  // It starts once the player is prepared and the overlay is in place.
  ASSERT_TRUE(game.RunUntil([&] { return ad->crossPromoVideoRender.Get()->enabled(); }));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(ad->isSpinning());
  EXPECT_TRUE(ad->crossPromoVideoRender.Get()->enabled());
  EXPECT_TRUE(ad->crossPromoVideoOverlay.Get()->enabled());
  EXPECT_FALSE(ad->crossPromoPlace.Get()->enabled());
  EXPECT_EQ(ad->crossPromo()->PromoOffer.name, "Nail Studio");

  // Frames change as the video plays: the disc crosses and the bar fills.
  const std::shared_ptr<engine::Texture> surface = player->texture();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), 270);
  ASSERT_TRUE(game.RunUntil([&] { return player->framesShown() >= 5; }));
  // A copy of the pixels from about the fifth frame. The surface itself goes on changing, so
  // comparing it again from frame 20 on proves that the picture moves.
  const std::vector<engine::Color32> early = surface->GetPixels32();
  ASSERT_TRUE(game.RunUntil([&] { return player->framesShown() >= 20; }));
  EXPECT_NE(surface->GetPixels32(), early);
  game.RunFrames(1);
  ExpectGolden(game, "fullscreen-video-frame");

  // At the end the offer's full-screen picture shows, and stays; the request ends when the pop-up closes.
  ASSERT_TRUE(game.RunUntil([&] { return !player->isPlaying(); }));
  // Guards against a player that merely stopped: one that broke off soon after the golden, at 20
  // frames or so, would also be not playing.
  EXPECT_GE(player->framesShown(), 55);
  EXPECT_FALSE(ad->crossPromoVideoRender.Get()->enabled());
  EXPECT_FALSE(ad->crossPromoVideoOverlay.Get()->enabled());
  EXPECT_TRUE(ad->crossPromoPlace.Get()->enabled());
  ASSERT_NE(ad->crossPromoPlace.Get()->sprite, nullptr);
  game.RunFrames(60);
  EXPECT_TRUE(ad->crossPromoPlace.Get()->enabled());
  ASSERT_TRUE(ad->close.Get()->gameObject().activeSelf());
  EXPECT_FALSE(request.IsCompleted());
  std::string error;
  ASSERT_TRUE(game.Tap(ad->close.Get()->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return request.IsCompleted(); }));
  EXPECT_FALSE(game.Scene().popUps->IsShowingPopUp(PopUpName::FullScreenAd));
}

TEST_F(ServicesE2eTest, WithoutAVideoTheRequestShowsAnImageOfferAndItsTapOpensTheStorePage) {
  // The video cannot be had: the head video offer leaves the cycle and the image offers are used.
  Server().Failures().Add({.path = "/crosspromo/nails_video.mp4", .status = 404});
  // Declared before the game so that it is destroyed after it: the options hold only a raw pointer
  // to it.
  engine::RecordingUrlOpener opener;
  options_.urlOpener = &opener;
  options_.store = PlatformEnum::Amazon;  // the store kind whose launch-or-install opens the store page
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest() && AdsReady(game); }))
      << game.StartupError();
  // Time for the refused download to be dealt with, so the check below does not pass merely
  // because it is still under way.
  game.RunFrames(30);
  ASSERT_FALSE(Offers(game)->IsVideoPreloaded());
  // The image offers come in a random order of their own; the picture is of the Pet Parlour's, which
  // one of the two showings of a cycle has.
  engine::Task<void> request;
  FullScreenAd* ad = nullptr;
  std::string error;
  // If the other offer comes first, showing 0 is closed and its request finished before showing 1
  // asks again; when the Pet Parlour is found, the break leaves its pop-up open for the picture.
  for (int showing = 0; showing < 2; ++showing) {
    request = AdsModule::AdsController::Instance()->TryShowInterstitialAd(true);
    ad = game.Engine().scene().FindFirstObjectOfType<FullScreenAd>();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !ad->isSpinning(); }));
    EXPECT_TRUE(ad->crossPromoPlace.Get()->enabled());
    EXPECT_FALSE(ad->crossPromo()->PromoOffer.IsVideo());
    // The close button comes 2 s after the pop-up.
    ASSERT_TRUE(game.RunUntil([&] { return ad->close.Get()->gameObject().activeSelf(); }));
    if (ad->crossPromo()->PromoOffer.name == "Pet Parlour") break;
    ASSERT_TRUE(game.Tap(ad->close.Get()->gameObject(), error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return request.IsCompleted(); }));
  }
  // Also catches a loop that ran out without finding the offer.
  ASSERT_EQ(ad->crossPromo()->PromoOffer.name, "Pet Parlour");
  game.RunFrames(20);
  ExpectGolden(game, "fullscreen-image-offer");

  ASSERT_TRUE(game.Tap(ad->openOffer.Get()->gameObject(), error)) << error;
  game.RunFrames(40);
  ASSERT_EQ(opener.Opened().size(), 1u);
  EXPECT_EQ(opener.Opened()[0], ad->crossPromo()->PromoOffer.url);
  EXPECT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::FullScreenAd)) << "the offer stays open";
  ASSERT_TRUE(game.Tap(ad->close.Get()->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return request.IsCompleted(); }));
}

}  // namespace
}  // namespace game::e2e
