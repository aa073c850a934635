#include <gtest/gtest.h>

#include "app/root/IInterstitialAds.h"
#include "engine/async/CompletionSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/AgeConfirmation.h"
#include "services/ads/AdMobUMP.h"
#include "services/ads/GoogleUMP.h"
#include "services/privacy/PrivacyServices.h"
#include "services/rateus/RateUsManager.h"
#include "tests/services/ServicesFixture.h"

namespace game {
namespace {

// The pop-up manager as the prompts use it: it hands out one yes/no question and records the names.
class QuestionPopUps final : public IPopUpManager {
 public:
  bool HasActivePopUps() const override { return false; }
  // The same component is returned for whatever name is asked, so the recorded names are the only
  // way to tell which pop-up was wanted.
  PopUp* OnCallPopUp(PopUpName name) override {
    opened.push_back(name);
    return question;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName) override {}
  bool IsShowingPopUp(PopUpName) const override { return false; }
  std::vector<PopUpName> opened;
  ConfirmPopUp* question = nullptr;
};

class ReviewFixture final : public IReviewService {
 public:
  engine::Task<std::optional<int>> RequestReviewFlow() override {
    ++requests;
    co_return requestError;
  }
  engine::Task<std::optional<int>> LaunchReviewFlow() override { co_return launchError; }
  // Empty means success; a number is the error code the flow reports. Tests change these between
  // claims to turn a failing review into a working one.
  std::optional<int> requestError, launchError;
  int requests = 0;
};

class RateUsTest : public ::testing::Test {
 protected:
  RateUsTest() {
    // The scene owns the component, and the fixture and the pop-up manager only point at it.
    engine::GameObject& object = scene.CreateGameObject("RateUs");
    question = &object.AddComponent<ConfirmPopUp>();
    popUps.question = question;
    NativeRateUs::Configure(&review, PlatformEnum::PlayMarket);
    DebugLog::SetEnable(true);
  }
  // NativeRateUs keeps a pointer to this fixture's review service, so it has to be cleared before
  // the member is destroyed.
  ~RateUsTest() override { NativeRateUs::Configure(nullptr, PlatformEnum::PlayMarket); }

  /// Claims one reward and answers the question when it opens; whether it opened.
  bool Claim(RateUsManager& manager, bool answer) {
    // Tracking opens the question within the call, so comparing the count before and after tells
    // whether this claim asked.
    const size_t before = popUps.opened.size();
    // One question object serves the whole test, so it is made active again in case the previous
    // answer left it inactive.
    question->gameObject().SetActive(true);
    manager.Track(RateUsTrigger::RewardClimed);
    const bool opened = popUps.opened.size() > before;
    if (opened) question->Complete(answer);
    // The frame lets the code waiting for the answer run on to the review and the saved flag
    // before the caller checks them.
    device.frames.Step(1);
    return opened;
  }

  testing::ServicesDevice device;
  engine::Scene scene;
  ConfirmPopUp* question = nullptr;
  QuestionPopUps popUps;
  ReviewFixture review;
};

// The questions fall at claims 2, 2 + 5 = 7 and 7 + 5 = 12. Each is refused, so the review service
// is not called and the prompts are not marked as completed, which is why the next one still
// comes.
TEST_F(RateUsTest, TheQuestionComesAtTheSecondClaimAndEveryFifthAfterAndARefusalWaitsForTheNext) {
  RateUsManager manager(&popUps, *device.data);
  std::vector<int> openedAt;
  for (int claim = 1; claim <= 12; ++claim) {
    if (Claim(manager, false)) openedAt.push_back(claim);
  }
  EXPECT_EQ(openedAt, (std::vector<int>{2, 7, 12}));
  EXPECT_EQ(device.data->GetRateUsRewardsClimedCount(), 12);
  EXPECT_EQ(review.requests, 0);
  EXPECT_FALSE(device.data->IsRateUsCompleted());
  // A launch counts nothing.
  manager.Track(RateUsTrigger::AppLaunch);
  EXPECT_EQ(device.data->GetRateUsRewardsClimedCount(), 12);
}

// Claim 1 asks nothing and claim 2 asks, but the launch fails with 7 and the prompts stay open.
// With the error gone, the question at claim 7 leads to a review that runs and marks them
// completed. Claims 8 to 20 contain the next two turns, 12 and 17, and neither asks.
TEST_F(RateUsTest, AReviewThatRunsEndsThePromptsAndAFailedOneIsAskedAgain) {
  RateUsManager manager(&popUps, *device.data);
  review.launchError = 7;
  engine::ScopedLogCapture log;
  EXPECT_FALSE(Claim(manager, true));
  EXPECT_TRUE(Claim(manager, true));
  EXPECT_TRUE(log.Contains("[NativeRateUs] LaunchReviewFlow error: 7"));
  EXPECT_FALSE(device.data->IsRateUsCompleted());
  review.launchError.reset();
  for (int claim = 3; claim <= 7; ++claim) Claim(manager, true);
  EXPECT_TRUE(device.data->IsRateUsCompleted());
  const size_t asked = popUps.opened.size();
  for (int claim = 8; claim <= 20; ++claim) Claim(manager, true);
  EXPECT_EQ(popUps.opened.size(), asked);
}

TEST_F(RateUsTest, TheAmazonStoreNeverAsksButStillCounts) {
  NativeRateUs::Configure(&review, PlatformEnum::Amazon);
  RateUsManager manager(&popUps, *device.data);
  // Seven claims take in both 2 and 7, the two turns at which another store would have asked.
  for (int claim = 1; claim <= 7; ++claim) EXPECT_FALSE(Claim(manager, true));
  EXPECT_EQ(device.data->GetRateUsRewardsClimedCount(), 7);
}

TEST_F(RateUsTest, TheDesktopReviewOpensTheStorePageThroughTheSafeOpener) {
  engine::RecordingUrlOpener opener;
  SafeUrlOpener safe(&opener);
  StorePageReviewService store(safe, "https://store.test/app?id=com.test");
  NativeRateUs::Configure(&store, PlatformEnum::PlayMarket);
  auto done = NativeRateUs::RequestReviewAsync();
  // No frame is stepped: opening the page finishes within the call.
  ASSERT_TRUE(done.IsCompleted());
  EXPECT_TRUE(done.GetResult());
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://store.test/app?id=com.test"}));
  StorePageReviewService unsafe(safe, "file:///etc/passwd");
  NativeRateUs::Configure(&unsafe, PlatformEnum::PlayMarket);
  // The opener refuses a file address, and the refusal comes back as false, so the caller does not
  // take it for a review that took place. The count of one is still the earlier store page.
  auto refused = NativeRateUs::RequestReviewAsync();
  EXPECT_FALSE(refused.GetResult());
  EXPECT_EQ(opener.Opened().size(), 1u);
}

TEST_F(RateUsTest, TheAgeAnswerIsStoredAndAskedOnlyWhileThereIsNone) {
  engine::GameObject& object = scene.CreateGameObject("ChildAgreement");
  ChildAgreement& child = object.AddComponent<ChildAgreement>();
  child.popUpManager = &popUps;
  child.gameData = device.data.get();
  // Nothing is stored yet, so the check asks through the pop-up manager.
  child.IfRequiredCheckAge();
  EXPECT_EQ(popUps.opened, (std::vector<PopUpName>{PopUpName::AgeConfirm}));
  // The age question's buttons raise the answer on the bus.
  for (auto [answer, stored] : {std::pair{AgeStatus::More16, 2}, std::pair{AgeStatus::Under16, 1}}) {
    // The component gets the answer as a bus subscriber, with no direct link to the pop-up.
    // Under16 is raised last, and that is the value the reopened device must give back.
    EventBus::RaiseEvent<IChildAgreement>([answer](IChildAgreement* c) { c->OnSetAge(answer); });
    EXPECT_EQ(child.ageStatus(), answer);
    EXPECT_EQ(device.prefs->GetInt("age_confirmation", 0), stored);
  }
  // Cleared so that the check after the reopening sees only the names asked for from here on.
  popUps.opened.clear();
  device.Reopen();
  // The component holds a plain pointer to the saved data, so it is pointed at the reopened
  // device's data before it is used again.
  child.gameData = device.data.get();
  child.IfRequiredCheckAge();
  EXPECT_TRUE(popUps.opened.empty());
  EXPECT_EQ(child.ageStatus(), AgeStatus::Under16);
  // A stored number that is no age group reads as no answer: the question comes again.
  device.prefs->SetInt("age_confirmation", 9);
  // The stored 9 matches neither 1 nor 2. Taking it as an answer would leave a player without an
  // age group and without a way to give one.
  child.IfRequiredCheckAge();
  EXPECT_EQ(popUps.opened, (std::vector<PopUpName>{PopUpName::AgeConfirm}));

  ATTManager& att = object.AddComponent<ATTManager>();
  // The tracking check has nothing to wait for here, so a startup step that awaits it goes
  // straight on.
  EXPECT_TRUE(att.CheckTrackingStatus().IsCompleted());
}

// --- consent ---

class ScriptedConsent final : public IConsentInformation {
 public:
  // Answers within the call, with updateError or with success when that is empty. When silent is
  // set the callback is dropped, as with a service that never replies.
  void Update(const ConsentRequestParameters& parameters, ConsentCallback updated) override {
    tags.push_back(parameters.TagForUnderAgeOfConsent);
    debug = parameters.debug;
    if (!silent) updated(updateError);
  }
  ConsentStatus GetConsentStatus() const override { return status; }
  void LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) override {
    ++forms;
    // The form stays open until the test calls pendingForm itself, so the state before and after
    // the player's answer can be checked separately.
    pendingForm = std::move(dismissed);
  }
  void ShowPrivacyOptionsForm(ConsentCallback dismissed) override { dismissed(std::nullopt); }
  std::vector<std::optional<bool>> tags;
  std::optional<ConsentDebugSettings> debug;
  std::optional<ConsentFormError> updateError;
  ConsentStatus status = ConsentStatus::Required;
  ConsentCallback pendingForm;
  bool silent = false;
  int forms = 0;
};

// Age 0 sends no tag, 15 sends true and 16 sends false, so the limit lies between 15 and 16 and an
// unknown age is not passed off as either group. Each request stays open while its form does, and
// needs one more frame after the form closes.
TEST(ConsentTest, TheAgeTagsTheRequestAndTheFormEndsIt) {
  testing::ServicesDevice device;
  DebugLog::SetEnable(true);
  ScriptedConsent consent;
  GoogleUMP ump(consent);
  for (int age : {0, 15, 16}) {
    auto request = ump.RequestConsent(age);
    device.frames.Step(2);
    EXPECT_FALSE(request.IsCompleted()) << age;
    consent.pendingForm(std::nullopt);
    device.frames.Step(1);
    EXPECT_TRUE(request.IsCompleted()) << age;
  }
  EXPECT_EQ(consent.tags, (std::vector<std::optional<bool>>{std::nullopt, true, false}));
}

TEST(ConsentTest, ErrorsAreLoggedAndASilentServiceTimesOutSoTheStartupGoesOn) {
  testing::ServicesDevice device;
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture log;
  ScriptedConsent failing;
  failing.updateError = ConsentFormError{1, "offline"};
  GoogleUMP first(failing);
  // An update error ends the request at once and skips the form; the caller sees it as completed,
  // not failed.
  EXPECT_TRUE(first.RequestConsent(20).IsCompleted());
  EXPECT_TRUE(log.Contains("Error on update consent: offline"));
  EXPECT_EQ(failing.forms, 0);

  ScriptedConsent formError;
  GoogleUMP second(formError);
  auto withForm = second.RequestConsent(20);
  // The form is already waiting without a frame having passed, because the scripted update answers
  // inside the request.
  formError.pendingForm(ConsentFormError{2, "form broke"});
  device.frames.Step(1);
  EXPECT_TRUE(withForm.IsCompleted());
  EXPECT_TRUE(log.Contains("Error on show consent form: form broke"));

  ScriptedConsent silent;
  silent.silent = true;
  // The second argument is the time limit in seconds. At sixty frames a second, 60 frames are one
  // second, still inside the limit, and 130 are about 2.2, past it.
  GoogleUMP third(silent, 2.0);
  auto waiting = third.RequestConsent(20);
  device.frames.Step(60);
  EXPECT_FALSE(waiting.IsCompleted());
  device.frames.Step(70);
  EXPECT_TRUE(waiting.IsCompleted());
  // Set even though no answer came, so code that waits on this flag is released by the time limit
  // as well.
  EXPECT_TRUE(third.consentUpdated());
  EXPECT_TRUE(log.Contains("no answer within 2 s"));
}

// The status is Unknown until a request has been made and NotRequired afterwards. The age still
// goes out with the request: 12 gives the under-age tag.
TEST(ConsentTest, TheDesktopIsOutsideTheConsentRegion) {
  testing::ServicesDevice device;
  engine::Scene scene;
  DesktopConsentInformation desktop;
  ConsentService& service = scene.CreateGameObject("Consent").AddComponent<ConsentService>();
  service.consent = &desktop;
  EXPECT_EQ(service.GetConsentStatus(), ConsentStatus::Unknown);
  EXPECT_TRUE(service.RequestConsent(12).IsCompleted());
  EXPECT_EQ(service.GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_EQ(desktop.lastParameters()->TagForUnderAgeOfConsent, true);
}

// The second consent component: tagged from the age group, its form only after the logo, an update
// error marks it, a form error is logged and leaves it not updated.
TEST(AdMobUMPTest, TheFormWaitsForTheLogoAndErrorsAreKeptApart) {
  testing::ServicesDevice device;
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture log;
  EXPECT_EQ(AdMobUMP::IsChild(AgeStatus::Under16), true);
  EXPECT_EQ(AdMobUMP::IsChild(AgeStatus::More16), false);
  // No age group gives an empty value, not false, so the request says nothing about age.
  EXPECT_EQ(AdMobUMP::IsChild(AgeStatus::None), std::nullopt);

  engine::Scene scene;
  ScriptedConsent consent;
  AdMobUMP& ump = scene.CreateGameObject("Ump").AddComponent<AdMobUMP>();
  ump.consent = &consent;
  ump.UpdateConsentInformation(AgeStatus::Under16);
  device.frames.Step(5);
  EXPECT_EQ(consent.forms, 0) << "no form before the logo";
  // Only now may the form open; the five frames before show that the finished update alone does
  // not bring it up.
  ump.OnShowLogo();
  device.frames.Step(1);
  ASSERT_EQ(consent.forms, 1);
  EXPECT_FALSE(ump.IsConsentInformationUpdated);
  consent.pendingForm(std::nullopt);
  // Set inside the form's callback, with no frame needed in between.
  EXPECT_TRUE(ump.IsConsentInformationUpdated);
  EXPECT_FALSE(ump.IsHaveError);

  // These two calls are made only for their tags; the list also holds the one from the first
  // request.
  ump.UpdateConsentInformation(AgeStatus::More16);
  ump.UpdateConsentInformation(AgeStatus::None);
  EXPECT_EQ(consent.tags, (std::vector<std::optional<bool>>{true, false, std::nullopt}));
  EXPECT_FALSE(consent.debug);

  // A form that fails is logged; the component stays not updated.
  AdMobUMP& second = scene.CreateGameObject("Second").AddComponent<AdMobUMP>();
  ScriptedConsent formFails;
  second.consent = &formFails;
  // Here the logo comes before the update, the reverse of the case above, and the form still
  // opens.
  second.OnShowLogo();
  second.UpdateConsentInformation(AgeStatus::More16);
  device.frames.Step(1);
  ASSERT_EQ(formFails.forms, 1);
  formFails.pendingForm(ConsentFormError{3, "no form today"});
  EXPECT_FALSE(second.IsConsentInformationUpdated);
  // A failed form does not set the error mark, which belongs to the update. Code that reads these
  // flags has to expect both to be false after a form error.
  EXPECT_FALSE(second.IsHaveError);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no form today"));

  // An update error only marks the component: no form is asked for.
  AdMobUMP& third = scene.CreateGameObject("Third").AddComponent<AdMobUMP>();
  ScriptedConsent offline;
  offline.updateError = ConsentFormError{1, "offline"};
  third.consent = &offline;
  third.OnShowLogo();
  third.UpdateConsentInformation(AgeStatus::Under16);
  device.frames.Step(2);
  EXPECT_TRUE(third.IsHaveError);
  EXPECT_EQ(offline.forms, 0);
  EXPECT_FALSE(third.IsConsentInformationUpdated);
}

TEST(AdMobUMPTest, AComponentGoneBeforeTheLogoAsksForNoForm) {
  testing::ServicesDevice device;
  engine::Scene scene;
  ScriptedConsent consent;
  engine::GameObject& object = scene.CreateGameObject("Ump");
  AdMobUMP& ump = object.AddComponent<AdMobUMP>();
  ump.consent = &consent;
  ump.UpdateConsentInformation(AgeStatus::More16);
  device.frames.Step(1);
  // The update has gone through and the wait for the logo is under way when the component is
  // destroyed. The frames that follow give that wait its chance to resume, and it must end without
  // asking for the form.
  scene.DestroyImmediate(object);
  device.frames.Step(3);
  EXPECT_EQ(consent.forms, 0);
}

#ifndef NDEBUG
// Present only in builds without NDEBUG. The device id is given in lower case and must arrive in
// upper case, while the age tag is sent as in an ordinary request.
TEST(AdMobUMPTest, TheTestModeAsksAsATestDeviceOutsideTheArea) {
  testing::ServicesDevice device;
  engine::Scene scene;
  ScriptedConsent consent;
  AdMobUMP& ump = scene.CreateGameObject("Ump").AddComponent<AdMobUMP>();
  ump.consent = &consent;
  ump.UpdateConsentInformationTestMod(AgeStatus::Under16, "ab12cd");
  ASSERT_TRUE(consent.debug);
  EXPECT_TRUE(consent.debug->outsideEuropeanEconomicArea);
  EXPECT_EQ(consent.debug->testDeviceHashedIds, (std::vector<std::string>{"AB12CD"}));
  EXPECT_EQ(consent.tags, (std::vector<std::optional<bool>>{true}));
}
#endif

// The button asks for an ordinary advertisement: with no policy in the scene that is a log line and
// nothing shown; with one, the request is not forced.
TEST(WatchAdMobButtonTest, ATapMakesAnOrdinaryRequest) {
  testing::ServicesDevice device;
  engine::ScopedLogCapture log;
  engine::Scene scene;
  WatchAdMobButton& button = scene.CreateGameObject("Watch").AddComponent<WatchAdMobButton>();
  // With nobody subscribed the request must not pass in silence: the log line is the only sign
  // that the tap did anything.
  button.ShowAdMob();
  EXPECT_TRUE(log.Contains("nothing in the scene answers the advertisement request"));

  class Policy final : public IInterstitialAds {
   public:
    engine::Task<void> TryShowInterstitialAd(bool force) override {
      forces.push_back(force);
      co_return;
    }
    void TryShowRewardedAdd() override {}
    std::vector<bool> forces;
  } policy;
  EventBus::Subscribe(&policy);
  button.ShowAdMob();
  // The bus holds a pointer to this local object, so it is taken off before the object goes out of
  // scope.
  EventBus::Unsubscribe(&policy);
  EXPECT_EQ(policy.forces, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace game
