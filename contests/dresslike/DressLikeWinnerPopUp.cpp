/*
 * Shows the current example with its best stars in the main menu and lets the player start,
 * replace or move on from it in a pop-up. The controller passes the manager's events on to the
 * menu button. The pop-up's Init copies the stars and the example from the manager, sets the
 * buttons, and leaves the preview to InitDoll, which unlocks the start button once the doll is
 * ready. Replacing holds off Init and further clicks until the manager has chosen, then runs Init
 * again. A run number tells a preview load whether it is still the current one.
 */
#include "contests/dresslike/DressLikeWinnerPopUp.h"

#include "app/root/AdditionalGameSceneSettings.h"
#include "app/root/GManager.h"
#include "app/root/IInterstitialAds.h"
#include "contests/dresslike/DressLikeWinnerManager.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IZTracker.h"

namespace game {

namespace {
// Switches the whole object on or off, which is separate from SetInteractable; a button not set in
// the scene is skipped.
void SetShown(DefaultAnimatedButton* button, bool on) {
  if (button != nullptr) button->gameObject().SetActive(on);
}
}  // namespace

// ---- the main-menu button

void DressLikeWinnerButton::OnClick() {
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* m) { m->OnCallPopUp(PopUpName::DressLikeWinner); });
}

void DressLikeWinnerButton::Enable() {
  AnimatedButton::Enable();
  DressLikeWinnerManager* m = manager.Get();
  // The texture stays the manager's; the sprite only covers its full area, with the pivot in the
  // middle. Without a manager or a picture the preview is cleared.
  std::shared_ptr<engine::Texture> texture = m != nullptr ? m->ExampleDollData().Texture : nullptr;
  SetExampleDoll(texture ? engine::Sprite::Create(texture,
                                                  {0, 0, static_cast<float>(texture->Width()),
                                                   static_cast<float>(texture->Height())},
                                                  {0.5f, 0.5f}, 100.0f, "dresslikewinner_example")
                         : nullptr);
  UpdateStars();
}

void DressLikeWinnerButton::Disable() {
  AnimatedButton::Disable();
  // The manager has let go of the old picture before it reports "off", so the button must not keep
  // a sprite over it.
  SetExampleDoll(nullptr);
}

void DressLikeWinnerButton::SetExampleDoll(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* image = dollPreview.Get()) {
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
  }
}

void DressLikeWinnerButton::SetStars(int count) {
  ShowStars(stars, count);
}

void DressLikeWinnerButton::UpdateStars() {
  // Without a manager the stars stay as they were.
  if (DressLikeWinnerManager* m = manager.Get()) SetStars(m->LastSavedStars());
}

void DressLikeWinnerButtonController::OnEnable() {
  EventBus::Subscribe(this);
}

void DressLikeWinnerButtonController::OnDisable() {
  EventBus::Unsubscribe(this);
}

// Enable also runs when one example replaces another, which is how the new picture reaches the
// button.
void DressLikeWinnerButtonController::OnStatusChanged(bool isOn) {
  DressLikeWinnerButton* button = dressLikeWinnerButton.Get();
  if (button == nullptr) return;
  if (isOn) {
    button->Enable();
  } else {
    button->Disable();
  }
}

// Only the stars are refreshed; the example has not changed, so its sprite can stay.
void DressLikeWinnerButtonController::OnCurrentValuesChanged() {
  if (DressLikeWinnerButton* button = dressLikeWinnerButton.Get()) button->UpdateStars();
}

// ---- the pop-up

DressLikeWinnerPopUp::DressLikeWinnerPopUp(const DressLikeWinnerPopUp& other)
    : engine::ComponentT<DressLikeWinnerPopUp, PopUp>(other),
      startButton(other.startButton),
      replaceButton(other.replaceButton),
      nextButton(other.nextButton),
      closeButton(other.closeButton),
      starsPanel(other.starsPanel),
      stars(other.stars),
      preloader(other.preloader),
      dollPreviewAndSpine(other.dollPreviewAndSpine),
      manager(other.manager) {}

void DressLikeWinnerPopUp::Awake() {
  // The listeners hold this reference, not a bare pointer, so a click that comes after the pop-up
  // is gone does nothing.
  engine::Ref<DressLikeWinnerPopUp> self(this);
  auto hook = [&self](DefaultAnimatedButton* button, void (*action)(DressLikeWinnerPopUp&)) {
    if (button == nullptr) return;
    button->onClick().AddListener([self, action] {
      if (DressLikeWinnerPopUp* p = self.Get()) action(*p);
    });
  };
  hook(startButton.Get(), [](DressLikeWinnerPopUp& p) { p.OnStartButtonClicked(); });
  hook(replaceButton.Get(), [](DressLikeWinnerPopUp& p) { p.OnReplaceButtonClicked(); });
  hook(nextButton.Get(), [](DressLikeWinnerPopUp& p) { p.OnNextButtonClicked(); });
  hook(closeButton.Get(), [](DressLikeWinnerPopUp& p) { p.Close(); });
}

void DressLikeWinnerPopUp::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
  Init();
}

void DressLikeWinnerPopUp::Init() {
  // During a replacement there is no settled example to show; ReplaceExample calls Init itself
  // when it is done.
  if (updatingDollInProgress) return;
  DressLikeWinnerManager* m = manager.Get();
  starCount = m != nullptr ? m->LastSavedStars() : 0;
  exampleDollData = m != nullptr ? m->ExampleDollData() : Data::DollPreviewWithDollData{};
  // The manager keeps the example's picture; the preview only shows it.
  exampleDollData.IsTextureNeedDestroy = false;
  InitStars();
  InitButtons();
  // Must follow InitButtons, which locks the start button: InitDoll may unlock it, and the other
  // order could lock it again for good.
  InitDoll(this).Forget();
}

engine::Task<void> DressLikeWinnerPopUp::InitDoll(engine::Ref<DressLikeWinnerPopUp> self) {
  DressLikeWinnerPopUp& p = *self.Get();
  // Each load takes its own number. If this one is 4 and Close or another Init raises the counter
  // to 5, the check after the wait ends this run without touching the buttons.
  const int run = ++p.initRun_;
  p.dollShown_ = false;
  DollPreviewImageAndSpine* preview = p.dollPreviewAndSpine.Get();
  // With nothing to load, the preview counts as finished at once and the start button stays
  // locked.
  if (!p.exampleDollData.DollData || preview == nullptr) {
    if (preview != nullptr) preview->gameObject().SetActive(false);
    p.dollShown_ = true;
    co_return;
  }
  preview->gameObject().SetActive(true);
  preview->EnableLoadingEffectAndFreePrevResources();
  engine::Task<void> shown = preview->InitAndDisableLoaddingEffect(p.exampleDollData);
  // A failed load is only logged; the widget's loading status below decides what the player may
  // do.
  try {
    co_await shown;
  } catch (const std::exception& e) {
    engine::PlatformLog::Warning(std::string("DressLikeWinnerPopUp: the example doll could not be shown: ") +
                                 e.what());
  }
  DressLikeWinnerPopUp* after = self.Get();
  if (after == nullptr || after->initRun_ != run) co_return;
  DollPreviewImageAndSpine* widget = after->dollPreviewAndSpine.Get();
  // The picture alone is not enough: starting needs the status that covers both image and spine.
  const bool animated =
      widget != nullptr && widget->LoadingStatus == DollPreviewImageAndSpineLoadingStatus::ImageAndSpine;
  if (DefaultAnimatedButton* start = after->startButton.Get()) start->SetInteractable(animated);
  // An example that cannot be dressed is offered for replacement, even at 0 stars.
  if (!animated) SetShown(after->replaceButton.Get(), true);
  after->dollShown_ = true;
}

void DressLikeWinnerPopUp::InitStars() {
  // At 0 stars the panel is hidden rather than shown with empty stars.
  if (engine::GameObject* panel = starsPanel.Get()) panel->SetActive(starCount != 0);
  ShowStars(stars, starCount);
}

// With an example, 0 stars show start alone, 1 to 4 show start and replace, and 5 show next alone.
// Start is locked in each case until InitDoll finds the doll ready.
void DressLikeWinnerPopUp::InitButtons() {
  const bool hasExample = exampleDollData.DollData.has_value();
  // Without an example nothing can be started: the player can only ask for another.
  SetShown(startButton.Get(), hasExample && starCount != 5);
  SetShown(nextButton.Get(), hasExample && starCount == 5);
  SetShown(replaceButton.Get(), !hasExample || (starCount >= 1 && starCount <= 4));
  if (DefaultAnimatedButton* start = startButton.Get()) start->SetInteractable(false);
}

void DressLikeWinnerPopUp::OnStartButtonClicked() {
  if (updatingDollInProgress) return;
  DressLikeWinnerManager* m = manager.Get();
  // The manager is asked directly, since the example may have changed after the pop-up made its
  // copy.
  if (m == nullptr || !m->HasExample()) return;
  Close();
  TrackButtonClick(EVENT_ACTION_BEGIN);
  // Taken before the settings are built; on a first start this call creates the outfit from the
  // example's doll name.
  std::shared_ptr<DollData> doll = m->PlayerDollData();
  AdditionalGameSceneSettings settings(GameMode::CopyLook);
  settings.StartScreen = ScreenNames::DressUp;
  settings.DisabledCategories = std::vector<Category>{Category::pet, Category::animation};
  // This pointer does not keep the manager alive, so the manager has to outlive its use by the
  // game.
  settings.CopyLookDataManager = m->AsCopyLookSource();
  GManager* root = GManager::Instance();
  // The pop-up is already closed and the click tracked here, so without a root the player is back
  // in the menu.
  if (root == nullptr) {
    engine::PlatformLog::Error("DressLikeWinnerPopUp: no application root; the challenge cannot start");
    return;
  }
  root->OpenGame(std::move(doll), std::move(settings)).Forget();
}

engine::Task<void> DressLikeWinnerPopUp::UpdateDoll(bool withAds) {
  // ReplaceExample raises the flag, so a second click on replace or next during a replacement gets
  // a finished task and is not tracked.
  if (updatingDollInProgress) return engine::Task<void>::Completed();
  return ReplaceExample(this, withAds);
}

engine::Task<void> DressLikeWinnerPopUp::ReplaceExample(engine::Ref<DressLikeWinnerPopUp> self,
                                                        bool withAds) {
  DressLikeWinnerPopUp& p = *self.Get();
  p.updatingDollInProgress = true;
  TrackButtonClick(withAds ? EVENT_ACTION_REPLACE_DOLL_ADS : EVENT_ACTION_REPLACE_DOLL_FREE);
  // Not awaited: the new example is chosen while the ad request runs.
  if (withAds) TryShowInterstitialAd(false).Forget();
  if (engine::GameObject* loading = p.preloader.Get()) loading->SetActive(true);
  if (DollPreviewImageAndSpine* preview = p.dollPreviewAndSpine.Get()) {
    // The preview lets go first, because UpdateExampleDoll leads the manager to destroy the
    // picture shown here.
    preview->Release();
    preview->gameObject().SetActive(false);
  }
  // Drops the pop-up's own copy of the old record, which shares that picture.
  p.exampleDollData = {};
  if (DressLikeWinnerManager* m = p.manager.Get()) {
    engine::Task<void> chosen = m->UpdateExampleDoll();
    co_await chosen;
  }
  // The pop-up may have been destroyed during the choice, so it is looked up again and the earlier
  // reference is not used.
  DressLikeWinnerPopUp* after = self.Get();
  if (after == nullptr) co_return;
  if (engine::GameObject* loading = after->preloader.Get()) loading->SetActive(false);
  // Lowered before Init, which would otherwise return at once and leave the preview empty.
  after->updatingDollInProgress = false;
  after->Init();
}

void DressLikeWinnerPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
  // Makes a preview load still under way out of date, so it cannot change the buttons after
  // closing.
  ++initRun_;
  if (DollPreviewImageAndSpine* preview = dollPreviewAndSpine.Get()) preview->Release();
}

}  // namespace game
