/*
 * Builds the platform services for a scene and keeps the ones that are not components alive in one
 * state object. The constructor checks the borrowed pointers and makes what needs no scene. Place
 * then adds the components, points them at that state and registers two pop-ups built in code, and
 * WireRoot passes the component pointers the root wants. Consent, WireRoot and
 * UseAttributionSettings read pointers that Place fills, so they have nothing to give or set
 * before it. With the services switched off, Place does nothing and the factories come back empty.
 */
#include "scene/ServicesAssembly.h"

#include <random>

#include "app/root/GManager.h"
#include "engine/core/Scene.h"
#include "engine/notify/DesktopNotifier.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IEventsSender.h"
#include "foundation/bus/IZTracker.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/MainMenuServices.h"
#include "net/WebAssetLoader.h"
#include "scene/PopUpKit.h"
#include "scene/PopUpSprites.h"
#include "services/ServicesRoot.h"
#include "services/ads/AdMobUMP.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/AdsController.h"
#include "services/ads/GoogleUMP.h"
#include "services/crosspromo/CrossPromoLoader.h"
#include "services/crosspromo/CrossPromoManager.h"
#include "services/crosspromo/FullScreenAd.h"
#include "services/notifications/DesktopNotificationService.h"
#include "services/notifications/NotificationsManager.h"
#include "services/privacy/PrivacyServices.h"
#include "services/rateus/RateUsManager.h"
#include "services/referrer/StoreInstallReferrer.h"
#include "services/tracker/AnalyticsSenders.h"

namespace game {

namespace {

/// The carousel's picks, sent through whatever tracker the scene has when the pick happens.
class BusDollClicks final : public IDollClickTracker {
 public:
  void SendDollClick(const std::string& dollName) override {
    TrackDollClick(dollName, IZTracker::EventPlace::MainMenu);
  }
};

using Palette = PopUpPalette;

ConfirmPopUp& MakeRateUs(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("RateUsPopUp");
  engine::GameObject& panel = kit.Panel(root, {900, 720});
  kit.TitleBand(panel, "key.rateus_title", "Do you like the game?");
  kit.Label(panel, "Question", {{0.5f, 0.5f}, {0, 60}, {800, 200}}, "key.rateus_question",
            "Tell us in the store!", 56, Palette::kInk, engine::TextAnchor::MiddleCenter, TextType::Header);
  // The two answers sit 410 units apart (-205 and 205) and are 360 wide, which leaves a gap of 50
  // between them.
  engine::Button& yes = kit.PillButton(panel, "RateButton", {{0.5f, 0.5f}, {-205, -200}, {360, 140}},
                                       "key.rateus_yes", "Rate", Palette::kPink);
  engine::Button& no = kit.PillButton(panel, "LaterButton", {{0.5f, 0.5f}, {205, -200}, {360, 140}},
                                      "key.rateus_later", "Later", Palette::kViolet);
  // The close button hangs on the panel's parent, at its upper right corner and 30 units in on
  // both axes. This relies on the kit nesting the panel inside another object, since the parent is
  // used without a check.
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close = kit.IconButton(rim, "CloseButton", {{1, 1}, {-30, -30}, {120, 120}},
                                         kit.Sprites().cross, Palette::kViolet);
  // Added once the buttons exist, because its fields take pointers to button components placed on
  // those same objects.
  auto& popUp = root.AddComponent<ConfirmPopUp>();
  popUp.popUpName = PopUpName::RateUs;
  popUp.confirmButton = &yes.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.cancelButton = &no.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.closeButton = &close.gameObject().AddComponent<DefaultAnimatedButton>();
  // Left inactive, so the question stays hidden until something activates it.
  root.SetActive(false);
  return popUp;
}

// The layers are created from the background up to the close button, which overlaps the full-size
// tap area and comes after it. Moving the button earlier risks putting it under that area, where a
// tap meant to close would open the offer.
PopUps::AdMob::FullScreenAd& MakeFullScreenAd(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("FullScreenAd");
  // The offer fills the design screen (1080 x 1920); the background reaches past any screen shape.
  auto full = [&kit](engine::GameObject& parent, const std::string& name) -> engine::GameObject& {
    // One shared rectangle keeps the picture, the video, its overlay and the tap area lined up
    // with each other.
    engine::GameObject& object = kit.Ui(name, parent);
    PopUpKit::Place(object, {{0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    return object;
  };
  engine::GameObject& backgroundObject = kit.Ui("Background", root);
  PopUpKit::Place(backgroundObject, {{0.5f, 0.5f}, {0, 0}, {4000, 4000}});
  engine::Image& background = backgroundObject.AddComponent<engine::Image>();
  background.color = Palette::kWhite;
  engine::Image& picture = full(root, "FullscreenPicture").AddComponent<engine::Image>();
  picture.preserveAspect = true;
  // The visual layers let taps through, so the clear tap area made further down is the one that
  // gets them.
  picture.raycastTarget = false;
  engine::RawImage& surface = full(root, "VideoSurface").AddComponent<engine::RawImage>();
  surface.raycastTarget = false;
  engine::Image& overlay = full(root, "VideoOverlay").AddComponent<engine::Image>();
  overlay.preserveAspect = true;
  overlay.raycastTarget = false;
  // The whole offer is the tap that leads to the app; a clear image takes the taps.
  engine::GameObject& tapArea = full(root, "OfferTap");
  tapArea.AddComponent<engine::Image>().color = engine::Color{1, 1, 1, 0};
  tapArea.AddComponent<engine::Button>();
  engine::GameObject& spinnerObject = kit.Ui("LoadingCircle", root);
  PopUpKit::Place(spinnerObject, {{0.5f, 0.5f}, {0, 0}, {180, 180}});
  engine::Image& spinner = spinnerObject.AddComponent<engine::Image>();
  spinner.sprite = kit.Sprites().retry;
  spinner.color = Palette::kViolet;
  spinner.raycastTarget = false;
  // Anchored to the centre and not to a screen corner, so it follows the offer: (440, 840) is near
  // the upper right of a rectangle that reaches 540 and 960 from its middle.
  engine::Button& close = kit.IconButton(root, "CloseButton", {{0.5f, 0.5f}, {440, 840}, {120, 120}},
                                         kit.Sprites().cross, Palette::kViolet);

  auto& popUp = root.AddComponent<PopUps::AdMob::FullScreenAd>();
  popUp.backgroundImage = &background;
  popUp.crossPromoPlace = &picture;
  popUp.crossPromoVideoRender = &surface;
  popUp.crossPromoVideoOverlay = &overlay;
  // The player sits on the root and the surface on a child; the pop-up gets both pointers and has
  // to connect them, as nothing here does.
  popUp.crossPromoVideoPlace = &root.AddComponent<engine::VideoPlayer>();
  popUp.loadingCircle = &spinner;
  popUp.close = &close.gameObject().AddComponent<ActionButton>();
  popUp.openOffer = &tapArea.AddComponent<ActionButton>();
  root.SetActive(false);
  return popUp;
}

}  // namespace

// Owns what the scene's components merely point to: the senders' back ends, the referrer, the
// consent information and the advertising network. It must therefore outlive their use of those
// pointers. It is held through a unique_ptr, so the members' addresses stay fixed.
class SceneServicesState {
 public:
  SceneServicesOptions options;
  // Shared, because the closure from NotificationsFactory and the managers it makes hold it too
  // and may outlast this state.
  std::shared_ptr<engine::LibnotifyNotifier> notifier =
      std::make_shared<engine::LibnotifyNotifier>("Doll Salon");
  std::shared_ptr<DesktopNotificationService> notificationService;
  // Handed to the referrer below; being declared first, it is destroyed after it.
  NoInstallReferrerService referrerService;
  std::unique_ptr<StoreInstallReferrer> referrer;
  DesktopConsentInformation consentInformation;
  std::unique_ptr<DesktopAnalyticsSdk> analytics;
  std::unique_ptr<DesktopAttributionSdk> attribution;
  std::unique_ptr<StorePageReviewService> review;
  BusDollClicks dollClicks;
  // Kept here because the kit that draws on these sprites is a local of Place and is gone when
  // Place returns.
  std::unique_ptr<PopUpSprites> sprites;
  AdsModule::DesktopAdNetwork adNetwork;
  // From here down the raw pointers name components that Place adds to the scene. They are not
  // owned, and they stay null until Place runs or when the services are off.
  CrossPromo::CrossPromoManager* crossPromo = nullptr;
  AdsModule::AdsController* ads = nullptr;

  ATTManager* att = nullptr;
  ChildAgreement* childAgreement = nullptr;
  FirebaseController* firebase = nullptr;
  AppsFlyerController* appsFlyer = nullptr;
  ConsentService* consent = nullptr;
  RootServicesFactory* factory = nullptr;
};

SceneServices::SceneServices(SceneServicesOptions options) : state_(std::make_unique<SceneServicesState>()) {
  state_->options = std::move(options);
  SceneServicesState& s = *state_;
  // Checked before the enabled switch, so even a disabled set of services has to be given all
  // three pointers.
  if (s.options.preferences == nullptr || s.options.gameData == nullptr || s.options.clock == nullptr) {
    throw std::invalid_argument("the scene's services need the preferences, the game data and the clock");
  }
  if (!s.options.enabled) return;
  s.notificationService = std::make_shared<DesktopNotificationService>(*s.notifier, *s.options.clock);
  s.referrer =
      std::make_unique<StoreInstallReferrer>(*s.options.preferences, s.options.store, s.referrerService);
  s.analytics = std::make_unique<DesktopAnalyticsSdk>(s.options.deviceUniqueId);
  s.attribution = std::make_unique<DesktopAttributionSdk>(s.options.deviceUniqueId);
}

// NativeRateUs keeps a global pointer to the review service inside the state. It is cleared here
// because the state is destroyed right after this body, which would leave that pointer dangling.
SceneServices::~SceneServices() {
  NativeRateUs::Configure(nullptr, PlatformEnum::PlayMarket);
}

// The returned closure captures copies and not this object, so it can be called after this object
// is gone. The game data and the clock inside the services are still borrowed and must be alive
// then.
std::function<std::unique_ptr<INotificationsManager>(NotificationsFamily)>
SceneServices::NotificationsFactory() {
  if (!state_->options.enabled) return {};
  NotificationsManagerServices services{.gameData = state_->options.gameData,
                                        .clock = state_->options.clock,
                                        .isInitialDownload = state_->options.isInitialDownload,
                                        .applicationQuitting = {}};
  std::shared_ptr<DesktopNotificationService> service = state_->notificationService;
  std::shared_ptr<engine::LibnotifyNotifier> notifier = state_->notifier;
  return [services, service, notifier](NotificationsFamily family) -> std::unique_ptr<INotificationsManager> {
    // The iOS family gets the common services alone; the other one is also given the desktop back
    // end.
    if (family == NotificationsFamily::IOS) return std::make_unique<IOSNotificationsManager>(services);
    // The service keeps the notifier it borrows; the manager keeps both through this closure's copy.
    struct Owned final : AndroidNotificationsManager {
      // A base is initialised before the members, so *svc is read while the parameter still holds
      // the service, and only then is it moved into keepService.
      Owned(NotificationsManagerServices s, std::shared_ptr<DesktopNotificationService> svc,
            std::shared_ptr<engine::LibnotifyNotifier> n)
          : AndroidNotificationsManager(std::move(s), *svc),
            keepService(std::move(svc)),
            keepNotifier(std::move(n)) {}
      std::shared_ptr<DesktopNotificationService> keepService;
      std::shared_ptr<engine::LibnotifyNotifier> keepNotifier;
    };
    return std::make_unique<Owned>(services, service, notifier);
  };
}

void ResetServicesForTests() {
  AdsModule::AdsController::ResetForTests();
  // Downloads still in flight when a run ends (an offer's video) would be shared with the next run's.
  WebAssetLoader::ResetForTests();
  // Drops the review service of the run that ended, so the next launch starts with none until its
  // own Place sets one.
  NativeRateUs::Configure(nullptr, PlatformEnum::PlayMarket);
}

// Takes the first non-empty id of each kind among the senders on the bus. For example, attribution
// senders answering "" and then "a1" give "a1". A kind with no sender, or with only empty ids,
// yields an empty string.
std::pair<std::string, std::string> SceneServices::AnalyticsIds() {
  std::string attribution, analytics;
  for (IEventsSender* sender : EventBus::GetSubscribers<IEventsSender>().ToList()) {
    if (sender->SenderType() == EventsSenderTypeEnum::AppsFlyer && attribution.empty())
      attribution = sender->SenderId();
    if (sender->SenderType() == EventsSenderTypeEnum::FireBase && analytics.empty())
      analytics = sender->SenderId();
  }
  return {attribution, analytics};
}

std::function<std::unique_ptr<ICrossPromoLoader>()> SceneServices::CrossPromoLoaderFactory() {
  // An empty function throws when called, so the receiver has to test it first.
  if (!state_->options.enabled) return {};
  return [] { return std::make_unique<CrossPromo::CrossPromoLoader>(); };
}

// The pointer leads into the state and is valid only while this object lives.
IDollClickTracker* SceneServices::DollClicks() {
  return state_->options.enabled ? &state_->dollClicks : nullptr;
}

IUserConsent* SceneServices::Consent() {
  return state_->consent;
}

// Meant to run once per object: a second call would add another set of components and replace the
// pointers, the review service and the sprites kept from the first.
void SceneServices::Place(engine::Scene& scene, PopUpManager& popUps, SafeUrlOpener& urlOpener) {
  SceneServicesState& s = *state_;
  if (!s.options.enabled) return;
  engine::GameObject& object = scene.CreateGameObject("PlatformServices");
  s.att = &object.AddComponent<ATTManager>();
  s.childAgreement = &object.AddComponent<ChildAgreement>();
  s.childAgreement->popUpManager = &popUps;
  s.childAgreement->gameData = s.options.gameData;
  s.firebase = &object.AddComponent<FirebaseController>();
  s.firebase->sdk = s.analytics.get();
  s.appsFlyer = &object.AddComponent<AppsFlyerController>();
  s.appsFlyer->sdk = s.attribution.get();
  s.appsFlyer->referrer = s.referrer.get();
  s.consent = &object.AddComponent<ConsentService>();
  s.consent->consent = &s.consentInformation;
  // The second consent component is in the scene for what asks it; the start-up's request is the
  // consent service's above.
  object.AddComponent<AdMobUMP>().consent = &s.consentInformation;
  s.factory = &object.AddComponent<RootServicesFactory>();
  s.factory->gameData = s.options.gameData;

  s.review = std::make_unique<StorePageReviewService>(
      urlOpener, "https://play.google.com/store/apps/details?id=" + s.options.packageId);
  NativeRateUs::Configure(s.review.get(), s.options.store);

  s.crossPromo = &object.AddComponent<CrossPromo::CrossPromoManager>();
  s.crossPromo->ownCrossPlatformPackage = s.options.packageId;
  // Seeded from the system's random source, so runs do not share one sequence.
  s.crossPromo->SetRandomSeed(std::random_device{}());
  // The market settings are looked up at each question and not captured, so settings that appear
  // later are still found. Until then a package counts as not installed.
  s.crossPromo->isPackageInstalled = [](const std::string& package) {
    MarketSettings* market = MarketSettings::Instance();
    return market != nullptr && market->GetPlatform().IsPackageInstalled(package);
  };
  AdsModule::AdMobController& adMob = object.AddComponent<AdsModule::AdMobController>();
  adMob.network = &s.adNetwork;
  // The controller gets a scene object of its own, while the network wrapper it uses stays on the
  // shared one.
  s.ads = &scene.CreateGameObject("AdsController").AddComponent<AdsModule::AdsController>();
  s.ads->adMob = &adMob;

  s.sprites = std::make_unique<PopUpSprites>();
  PopUpKit kit(scene, *s.sprites);
  popUps.AddPopUp(MakeRateUs(kit));
  popUps.AddPopUp(MakeFullScreenAd(kit));
}

bool SceneServices::UseAttributionSettings(std::optional<AppsFlyerSettings> settings) {
  SceneServicesState& s = *state_;
  // Switched off, there is nothing to configure, and that counts as success.
  if (!s.options.enabled) return true;
  // False covers both missing settings and a call made before Place has created the attribution
  // component.
  if (!settings || s.appsFlyer == nullptr) return false;
  // The settings move into the closure, which owns them from then on and looks the edition up when
  // asked. An edition without an entry gives an empty key.
  s.appsFlyer->attributionKeys = [keys = std::move(*settings)](ApplicationName edition) {
    std::optional<AppKeyElement> element = keys.GetSettings(edition);
    return element ? element->DevKey : std::string();
  };
  return true;
}

// Passes the pointers on as they are, so the root receives nulls when the services are off or
// Place has not run.
void SceneServices::WireRoot(GManager& root) {
  root.fields.attManager = state_->att;
  root.fields.appsFlyerController = state_->appsFlyer;
  root.fields.firebaseController = state_->firebase;
}

}  // namespace game
