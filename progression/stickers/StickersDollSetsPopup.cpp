/*
 * Shows the sticker sets in a pop-up list and the next set to earn on a main-menu button, both fed
 * by a source of counted bundle handles. Opening the pop-up starts a coroutine that loads the sets
 * one after another, fills the list and may hand over one earned sticker. A click prepares the set
 * in the manager, closes the pop-up and opens the dressing game. Closing cancels the load and
 * returns the handles. The coroutines reach their objects through weak references and look again
 * after a wait, since the object may be destroyed meanwhile.
 */
#include "progression/stickers/StickersDollSetsPopup.h"

#include <algorithm>

#include "app/root/AdditionalGameSceneSettings.h"
#include "app/root/GManager.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IZTracker.h"
#include "foundation/helpers/IProgressWithCount.h"
#include "foundation/helpers/ListContentUpdater.h"
#include "progression/stickers/StickersDollSetsManager.h"

namespace game {

namespace {
// Null when no pop-up manager is subscribed; the caller then loads without a progress display.
IPopUpManager* PopUps() {
  return EventBus::GetSubscribers<IPopUpManager>().FirstOrDefault();
}
}  // namespace

// ---- one sticker

StickerDollSetElement::StickerDollSetElement(const StickerDollSetElement& other)
    : engine::ComponentT<StickerDollSetElement, EntityBehaviour>(other),
      whiteBackgroundSticker(other.whiteBackgroundSticker),
      colorSticker(other.colorSticker),
      notBegining(other.notBegining),
      stickerButton(other.stickerButton),
      starsRootContainer(other.starsRootContainer),
      stars(other.stars) {}

void StickerDollSetElement::Reflect(engine::FieldVisitor& v) {
  v.Reference("whiteBackgroundSticker", whiteBackgroundSticker);
  v.Reference("colorSticker", colorSticker);
  v.Reference("stickerButton", stickerButton);
  v.Reference("starsRootContainer", starsRootContainer);
  // The keys run star0, star1 and so on, and must match the names used in the scene data.
  for (size_t i = 0; i < stars.size(); ++i) v.Reference("star" + std::to_string(i), stars[i]);
}

void StickerDollSetElement::Awake() {
  if (engine::Button* b = stickerButton.Get()) {
    engine::Ref<StickerDollSetElement> self(this);
    // The listener holds a reference that can be tested instead of a bare this, so a click
    // delivered after destruction does nothing.
    clickListener_ = b->onClick.AddListener([self] {
      if (StickerDollSetElement* e = self.Get()) e->OnClick.Invoke(e);
    });
  }
}

// A negative listener id counts as never registered, which covers an element whose button was
// missing in Awake.
void StickerDollSetElement::OnDestroy() {
  animation_.Kill();
  if (engine::Button* b = stickerButton.Get(); b != nullptr && clickListener_ >= 0)
    b->onClick.RemoveListener(clickListener_);
}

// The Id stored here is what a later click uses to find the set in loadedAssets, so it must equal
// the set name.
void StickerDollSetElement::Setup(const std::string& id, const StickerDollSet& asset) {
  Id = id;
  if (engine::Image* white = whiteBackgroundSticker.Get()) white->sprite = asset.whiteBackgroundSticker;
  if (engine::Image* face = colorSticker.Get()) face->sprite = asset.colorSticker;
}

// Three looks result: no stars gives a tinted grey face without a star row; stars on a sticker not
// yet handed over give the same face with the row; a handed-over sticker is in full colour. With a
// value of 0 isGetted has no effect.
void StickerDollSetElement::SetCompletedStars(int value, bool isGetted) {
  engine::Image* face = colorSticker.Get();
  if (value > 0) {
    material_ = isGetted ? StickerMaterial::Highlight : StickerMaterial::Grayscale;
    if (face != nullptr) face->color = isGetted ? engine::Color{1, 1, 1, 1} : notBegining;
    ShowStars(stars, value);
  } else {
    material_ = StickerMaterial::Grayscale;
    if (face != nullptr) face->color = notBegining;
  }
  // The row is hidden at 0, which is why that branch can leave the star pictures as they were.
  if (engine::GameObject* row = starsRootContainer.Get()) row->SetActive(value > 0);
}

// Switches to the handed-over look at once and then animates the scale, so the final colours do
// not depend on the animation finishing. The button stays disabled for the duration.
engine::Task<void> StickerDollSetElement::PlayGetStickerAnimation() {
  material_ = StickerMaterial::Highlight;
  if (engine::Image* face = colorSticker.Get()) face->color = {1, 1, 1, 1};
  if (engine::Button* b = stickerButton.Get()) b->SetInteractable(false);
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::get_sticker); });
  engine::Ref<StickerDollSetElement> self(this);
  if (engine::Image* white = whiteBackgroundSticker.Get()) {
    engine::Transform& t = white->transform();
    t.SetLocalScale({ANIM_GETSTICKER_SCALE, ANIM_GETSTICKER_SCALE, 1});
    // A tween still running from before would fight the new one over the same scale, and its
    // handle would be lost by the assignment.
    animation_.Kill();
    animation_ = engine::UiTweens::Scale(t, engine::Vec3{1, 1, 1}, ANIM_GETSTICKER_DURATION);
    // OutBack runs slightly past the target scale before settling on 1, which gives the sticker
    // its landing bounce.
    animation_.SetEase(engine::Ease::OutBack);
    // Ties the tween to the element's lifetime, so it does not go on writing to a destroyed
    // transform.
    animation_.SetLink(LifetimeToken());
    // The wait uses a copy in the coroutine's own frame, because the member disappears with the
    // element.
    engine::TweenHandle running = animation_;
    co_await running.AwaitCompletion();
  }
  // From here on the element is reached through self alone; this may no longer be valid.
  StickerDollSetElement* e = self.Get();
  if (e == nullptr) co_return;
  if (engine::Button* b = e->stickerButton.Get()) b->SetInteractable(true);
}

// ---- the pop-up

StickersDollSetsPopup::StickersDollSetsPopup(const StickersDollSetsPopup& other)
    : engine::ComponentT<StickersDollSetsPopup, PopUp>(other),
      closeButton(other.closeButton),
      scrollRect(other.scrollRect),
      content(other.content),
      manager(other.manager),
      source(other.source) {}

void StickersDollSetsPopup::Awake() {
  if (DefaultAnimatedButton* close = closeButton.Get()) {
    engine::Ref<StickersDollSetsPopup> self(this);
    closeListener_ = close->onClick().AddListener([self] {
      if (StickersDollSetsPopup* p = self.Get()) p->Close();
    });
  }
}

void StickersDollSetsPopup::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
  // Showing again while a load is running cancels that load; the new token source leaves the old
  // run's token cancelled for good.
  if (loadingCts_) loadingCts_->Cancel();
  loadingCts_ = std::make_shared<engine::CancellationTokenSource>();
  StickersDollSetsManager* sets = manager.Get();
  std::vector<std::string> names = sets != nullptr ? sets->DollSets() : std::vector<std::string>{};
  LoadingAndSetupStickers(this, std::move(names), loadingCts_->Token()).Forget();
}

// The parameters are taken by value because the coroutine outlives the call in Show. Sets are
// loaded in sequence, with loading_ blocking clicks until the list is filled. A cancelled run
// leaves without touching the pop-up's state, which by then belongs to Close or to a newer Show.
engine::Task<void> StickersDollSetsPopup::LoadingAndSetupStickers(engine::Ref<StickersDollSetsPopup> self,
                                                                  std::vector<std::string> names,
                                                                  engine::CancellationToken token) {
  StickersDollSetsPopup* p = self.Get();
  if (p == nullptr) co_return;
  p->loading_ = true;
  IProgressWithCount* progressSink = nullptr;
  if (IPopUpManager* popUps = PopUps()) {
    try {
      PopUp* loadingPopUp = popUps->OnCallPopUp(PopUpName::LoadingProgress);
      p->loadingPopUp_ = loadingPopUp;
      progressSink = dynamic_cast<IProgressWithCount*>(loadingPopUp);
      // The count is the number of gets that will follow, so the display can spread the single
      // reports over the whole list.
      if (progressSink != nullptr) progressSink->SetCount(static_cast<int>(names.size()));
    } catch (const std::invalid_argument&) {
      engine::PlatformLog::Warning("StickersDollSetsPopup: no loading pop-up in the scene");
    }
  }
  // Copied out of the pop-up so that the progress callback does not depend on the pop-up still
  // existing.
  engine::Ref<PopUp> loadingRef = p->loadingPopUp_;
  ProgressReport progress = [loadingRef](float value) {
    // A loading pop-up destroyed meanwhile yields null, the cast keeps it null, and the report is
    // dropped.
    if (auto* sink = dynamic_cast<IProgressWithCount*>(loadingRef.Get())) sink->Report(value);
  };
  for (const std::string& name : names) {
    // Checked ahead of the get, while this round holds no handle that would have to go back.
    if (token.IsCancellationRequested()) co_return;
    StickersDollSetsPopup* now = self.Get();
    if (now == nullptr || !now->source) break;
    // Keeps the source alive across the wait, so the handle can be returned even if the pop-up is
    // gone by then.
    std::shared_ptr<IStickerDollSetSource> from = now->source;
    std::shared_ptr<const StickerDollSet> asset;
    try {
      engine::Task<std::shared_ptr<const StickerDollSet>> got = from->GetStickerDollSet(name, progress);
      asset = co_await got;
    } catch (const std::exception& e) {
      // Nothing is held for a get that failed; the list goes on without the set.
      engine::PlatformLog::Error("StickersDollSetsPopup: the set '" + name +
                                 "' could not be loaded: " + e.what());
      continue;
    }
    StickersDollSetsPopup* after = self.Get();
    if (after == nullptr || token.IsCancellationRequested()) {
      // Closed meanwhile: the handle this get took goes back at once.
      from->ReleaseStickerDollSet(name);
      co_return;
    }
    // Noted before the asset is looked at, because a get that completes with null holds a handle
    // too.
    after->held_.push_back(name);
    if (asset) {
      after->loadedAssets.emplace_back(name, asset);
    } else {
      engine::PlatformLog::Error("StickersDollSetsPopup: the set '" + name +
                                 "' has no sticker; it is not listed");
    }
  }
  StickersDollSetsPopup* done = self.Get();
  if (done == nullptr || token.IsCancellationRequested()) co_return;

  StickerDollSetElement* handOver = nullptr;
  StickersDollSetsManager* sets = done->manager.Get();
  if (engine::GameObject* list = done->content.Get()) {
    engine::Ref<StickersDollSetsPopup> owner(done);
    std::vector<StickerDollSetElement*> views = ListContentUpdater::UpdateContent<StickerDollSetElement>(
        list->transform(), done->loadedAssets,
        [&](const std::pair<std::string, std::shared_ptr<const StickerDollSet>>& entry,
            StickerDollSetElement* view) {
          view->Setup(entry.first, *entry.second);
          // A view reused from an earlier opening still has its handler; a second one would start
          // the set twice on one click.
          if (view->OnClick.Count() == 0) {
            view->OnClick.Add([owner](StickerDollSetElement* clicked) {
              if (StickersDollSetsPopup* popUp = owner.Get(); popUp != nullptr && clicked != nullptr)
                popUp->OnStickerClickedHandler(*clicked);
            });
          }
          const StickerProgressData* record = sets != nullptr ? sets->GetProgressData(entry.first) : nullptr;
          // A set without a record has not been played and is drawn with 0 stars and not handed
          // over.
          view->SetCompletedStars(record != nullptr ? record->stars : 0, record != nullptr && record->getted);
          // The first ready sticker in the list is taken. If two are ready, the second stays ready
          // and gets its turn at a later opening.
          if (handOver == nullptr && record != nullptr && record->ReadyToGet()) handOver = view;
        });
    (void)views;
  }
  if (handOver != nullptr) {
    done->handingOver_ = handOver;
    PlayGetStikerAnimation(self, handOver).Forget();
    // Stored without waiting for the animation, so closing the pop-up halfway through does not
    // lose the hand-over.
    if (sets != nullptr) sets->MarkAsGetted(handOver->Id);
  }
  done->CloseLoadingPopUp();
  done->loading_ = false;
}

// Lifts the sticker onto its own canvas, plays its animation and then undoes the canvas and the
// scroll lock. Pop-up and element are held by separate references because either may go first.
engine::Task<void> StickersDollSetsPopup::PlayGetStikerAnimation(engine::Ref<StickersDollSetsPopup> self,
                                                                 engine::Ref<StickerDollSetElement> element) {
  StickersDollSetsPopup* p = self.Get();
  StickerDollSetElement* e = element.Get();
  if (p == nullptr || e == nullptr) co_return;
  if (engine::ScrollRect* scroll = p->scrollRect.Get()) {
    // Remaining scroll momentum would carry the sticker away while it plays, and switching off
    // vertical blocks new drags.
    scroll->StopMovement();
    scroll->vertical = false;
  }
  // Drawn above the list and its mask while it plays.
  engine::Canvas* own = e->gameObject().GetComponent<engine::Canvas>();
  if (own == nullptr) own = &e->gameObject().AddComponent<engine::Canvas>();
  if (engine::Canvas* root = p->Canvas()) {
    // One step above the pop-up's own canvas: with the root at order 20 the sticker is drawn at
    // 21.
    own->sortingLayer = root->sortingLayer;
    own->sortingOrder = root->sortingOrder + 1;
  }
  // A nested canvas follows its parent's sorting unless it overrides it, so the layer and order
  // set above depend on this flag.
  own->overrideSorting = true;
  engine::Task<void> played = e->PlayGetStickerAnimation();
  co_await played;
  if (StickerDollSetElement* after = element.Get()) {
    // Looked up again rather than reusing own, since a pointer from before the wait may be stale.
    if (engine::Canvas* canvas = after->gameObject().GetComponent<engine::Canvas>()) {
      canvas->overrideSorting = false;
      after->gameObject().scene().Destroy(*canvas);
    }
  }
  // Outside the element's check on purpose: scrolling must come back even when the sticker was
  // destroyed during the animation.
  if (StickersDollSetsPopup* popUp = self.Get()) {
    if (engine::ScrollRect* scroll = popUp->scrollRect.Get()) scroll->vertical = true;
    popUp->handingOver_ = nullptr;
  }
}

std::vector<StickerDollSetElement*> StickersDollSetsPopup::Elements() const {
  std::vector<StickerDollSetElement*> shown;
  engine::GameObject* list = content.Get();
  if (list == nullptr) return shown;
  for (int i = 0; i < list->transform().childCount(); ++i) {
    engine::GameObject& child = list->transform().GetChild(i)->gameObject();
    // Inactive children are not part of the visible list and are skipped.
    if (!child.activeSelf()) continue;
    if (auto* e = child.GetComponent<StickerDollSetElement>()) shown.push_back(e);
  }
  return shown;
}

void StickersDollSetsPopup::OnStickerClickedHandler(StickerDollSetElement& element) {
  // While loading, the list may be incomplete or still show an earlier opening, so clicks are
  // ignored.
  if (loading_) return;
  const std::string id = element.Id;
  // Tracked before the lookup, so the click counts even if the set then turns out not to be
  // playable.
  TrackButtonClick(std::string(EVENT_ACTION_BEGIN) + "_" + id);
  auto found =
      std::find_if(loadedAssets.begin(), loadedAssets.end(), [&id](const auto& e) { return e.first == id; });
  StickersDollSetsManager* sets = manager.Get();
  if (found == loadedAssets.end() || sets == nullptr) return;
  // The set's parts are kept by the manager's example while the game runs; the handles go back on close.
  std::shared_ptr<const StickerDollSet> asset = found->second;
  // Must come before Close, which empties loadedAssets and returns the bundle handles; the manager
  // takes what it needs from the PNG bytes here.
  const bool ready = sets->SetCurrentStickerSet(id, *asset);
  Close();
  // The pop-up closes in both cases; a set that could not be prepared simply leads nowhere
  // further.
  if (!ready) return;
  std::shared_ptr<DollData> doll = sets->PlayerDollData();
  AdditionalGameSceneSettings settings(GameMode::CopyLook);
  settings.StartScreen = ScreenNames::DressUp;
  settings.DisabledCategories = std::vector<Category>{Category::pet, Category::animation};
  // This pointer owns nothing, so the manager has to outlive the game opened with these settings.
  settings.CopyLookDataManager = sets->AsCopyLookSource();
  GManager* root = GManager::Instance();
  if (root == nullptr) {
    engine::PlatformLog::Error("StickersDollSetsPopup: no application root; the set cannot be played");
    return;
  }
  root->OpenGame(std::move(doll), std::move(settings)).Forget();
}

// Releases once per completed get, not once per listed set: with three gets of which one gave
// null, held_ has three names and loadedAssets two, and three releases are due. Clearing held_
// makes a second Close release nothing more.
void StickersDollSetsPopup::ReleaseLoaded() {
  if (source) {
    for (const std::string& name : held_) source->ReleaseStickerDollSet(name);
  }
  held_.clear();
  loadedAssets.clear();
}

void StickersDollSetsPopup::CloseLoadingPopUp() {
  // Closed by itself: the manager's close by pointer only keeps its books.
  engine::Ref<PopUp> shown = loadingPopUp_;
  // Cleared before the close call, so a nested or repeated call finds nothing left to close.
  loadingPopUp_ = nullptr;
  if (PopUp* popUp = shown.Get(); popUp != nullptr && popUp->gameObject().activeSelf()) popUp->Close();
}

// The handles are split between here and the load. If the third of five sets is still loading, the
// first two go back in ReleaseLoaded, the coroutine returns the third when it resumes and sees the
// cancelled token, and the last two are not requested.
void StickersDollSetsPopup::Close() {
  PopUp::Close();
  if (loadingCts_) loadingCts_->Cancel();
  loadingCts_.reset();
  // The cancelled run leaves this flag alone, so it has to be reset here.
  loading_ = false;
  CloseLoadingPopUp();
  ReleaseLoaded();
  gameObject().SetActive(false);
}

// ---- the main-menu button

void StickerDollSetsMainMenuButton::SetDollImage(std::shared_ptr<engine::Sprite> dollIcon,
                                                 std::shared_ptr<engine::Sprite> dollHalo) {
  ReleaseIconResource();
  if (engine::Image* doll = dollImage.Get()) doll->sprite = std::move(dollIcon);
  if (engine::Image* halo = dollHaloImage.Get()) halo->sprite = std::move(dollHalo);
}

void StickerDollSetsMainMenuButton::ReleaseIconResource() {
  if (engine::Image* doll = dollImage.Get()) doll->sprite = nullptr;
  if (engine::Image* halo = dollHaloImage.Get()) halo->sprite = nullptr;
}

void StickerDollSetsMainMenuButtonController::Start() {
  if (StickerDollSetsMainMenuButton* b = button.Get()) {
    engine::Ref<StickerDollSetsMainMenuButtonController> self(this);
    clickListener_ = b->ButtonClicked.Add([self] {
      if (auto* c = self.Get()) c->ButtonClicked();
    });
  }
}

// List changes are heard just while the controller is enabled; a later switch to the main menu
// selects afresh.
void StickerDollSetsMainMenuButtonController::OnEnable() {
  EventBus::Subscribe(this);
}
void StickerDollSetsMainMenuButtonController::OnDisable() {
  EventBus::Unsubscribe(this);
}

void StickerDollSetsMainMenuButtonController::OnDestroy() {
  if (StickerDollSetsMainMenuButton* b = button.Get(); b != nullptr && clickListener_ >= 0)
    b->ButtonClicked.Remove(clickListener_);
  // Covers the set on show. A load still under way is not named in currentStickerSet; its
  // coroutine finds the controller gone and returns that handle itself.
  if (currentStickerSet && source) source->ReleaseStickerDollSet(*currentStickerSet);
  currentStickerSet.reset();
}

void StickerDollSetsMainMenuButtonController::ButtonClicked() {
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* m) { m->OnCallPopUp(PopUpName::StickersDollSets); });
}

void StickerDollSetsMainMenuButtonController::OnScreenSwitched(ScreenNames screenName,
                                                               SreenSwitchAllowAction) {
  // Chosen anew on arrival, because a sticker may have been handed over since the menu was last
  // shown.
  if (screenName == ScreenNames::MainMenu) SelectLowSet().Forget();
}

void StickerDollSetsMainMenuButtonController::Show(const std::string& dollName,
                                                   std::shared_ptr<engine::Sprite> dollIcon,
                                                   std::shared_ptr<engine::Sprite> dollHalo) {
  // Recorded even when there is no button to draw on, because this name is what later releases the
  // handle.
  currentStickerSet = dollName;
  if (StickerDollSetsMainMenuButton* b = button.Get()) {
    b->gameObject().SetActive(true);
    b->SetDollImage(std::move(dollIcon), std::move(dollHalo));
  }
}

// Hides without releasing: currentStickerSet keeps naming the handle that is still held.
void StickerDollSetsMainMenuButtonController::Hide() {
  if (StickerDollSetsMainMenuButton* b = button.Get()) b->gameObject().SetActive(false);
}

// The first set in list order whose sticker was not handed over; one never played counts as such.
// With the first handed over and the second at four stars but not collected, the second is chosen.
// Once the whole list is handed over the last set stays on show, and an empty name means there is
// nothing to show.
std::string StickerDollSetsMainMenuButtonController::LowSet() const {
  const StickersDollSetsManager* sets = manager.Get();
  if (sets == nullptr) return "";
  const std::vector<std::string> names = sets->DollSets();
  for (const std::string& name : names) {
    const StickerProgressData* record = sets->GetProgressData(name);
    if (record == nullptr || !record->getted) return name;
  }
  return names.empty() ? "" : names.back();
}

engine::Task<void> StickerDollSetsMainMenuButtonController::SelectLowSet() {
  return Select(this);
}

// Swaps the held set for the one LowSet names. Runs may overlap when the list changes during a
// load, so each takes a number and a run that is no longer the newest returns its handle without
// touching the button.
engine::Task<void> StickerDollSetsMainMenuButtonController::Select(
    engine::Ref<StickerDollSetsMainMenuButtonController> self) {
  // This reference is good up to the first wait; after that the code goes through self again.
  StickerDollSetsMainMenuButtonController& c = *self.Get();
  // If run 1 is still loading when run 2 starts, selections_ becomes 2; run 1 then finds 2 instead
  // of its own 1 and steps aside.
  const unsigned selection = ++c.selections_;
  const std::string chosen = c.LowSet();
  if (chosen.empty() || !c.source) {
    // finished_ equals selections_ once the newest run has settled, whether it showed a set, hid
    // the button or failed.
    c.finished_ = selection;
    c.Hide();
    co_return;
  }
  // The right set is already held, so there is neither a get nor a release and the handle count
  // stays balanced.
  if (c.currentStickerSet && *c.currentStickerSet == chosen) {
    c.finished_ = selection;
    co_return;
  }
  std::shared_ptr<IStickerDollSetSource> from = c.source;
  if (c.currentStickerSet) {
    from->ReleaseStickerDollSet(*c.currentStickerSet);
    // Left empty during the load, so neither OnDestroy nor an overlapping run can release the old
    // set a second time.
    c.currentStickerSet.reset();
  }
  std::shared_ptr<const StickerDollSet> asset;
  try {
    engine::Task<std::shared_ptr<const StickerDollSet>> got = from->GetStickerDollSet(chosen, {});
    asset = co_await got;
  } catch (const std::exception& e) {
    engine::PlatformLog::Error("StickerDollSetsMainMenuButton: the set '" + chosen +
                               "' could not be loaded: " + e.what());
    // A get that throws holds no handle, so nothing is released; a failed older run must not hide
    // what a newer one shows.
    if (auto* alive = self.Get(); alive != nullptr && alive->selections_ == selection) {
      alive->finished_ = selection;
      alive->Hide();
    }
    co_return;
  }
  StickerDollSetsMainMenuButtonController* alive = self.Get();
  if (alive == nullptr || alive->selections_ != selection) {
    // The button is gone, or a later choice (the list changed meanwhile) decides what it shows; either
    // way this handle is given back, whichever of the two loads finished first.
    from->ReleaseStickerDollSet(chosen);
    co_return;
  }
  alive->finished_ = selection;
  if (alive->currentStickerSet) {
    from->ReleaseStickerDollSet(*alive->currentStickerSet);
    alive->currentStickerSet.reset();
  }
  if (!asset) {
    // The handle is held all the same, so the next change gives it back.
    alive->currentStickerSet = chosen;
    alive->Hide();
    co_return;
  }
  // Show records the chosen name, and from then on this handle is returned by the next change or
  // by OnDestroy.
  alive->Show(chosen, asset->dollPreviewButton, asset->dollPreviewButtonHalo);
}

}  // namespace game
