/*
 * Fills the result pop-up from the current manager's result table: the first entries go on the
 * pedestals, all of them into the rows, and the player's own row starts the delayed star award.
 * Setup does the filling, while Show and Close switch the pop-up's object on and off, and Close
 * also releases the pedestal previews. While enabled, the pop-up listens on the event bus for the
 * contest status, which brings back the next-contest button that Show hides.
 */
#include "contests/instant/ResultTablePopUp.h"

#include "app/root/GManager.h"
#include "app/root/IProgressAwards.h"
#include "contests/instant/InstaContestSceneCalls.h"
#include "contests/weekly/IContestImageController.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/ListContentUpdater.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "progression/ProgressController.h"

namespace game {
namespace {

void ShowNameAndRank(const InstaContestantsDoll& entry, engine::Text* name, ProgressStatusText* rank) {
  if (name != nullptr) name->text = insta_contest::CarouselDollName(entry.DollData.DollName());
  insta_contest::ShowRank(rank, entry.ProgressPoints);
}

// Looks the controller up at the moment of use; null without a current scene, once GManager is
// destroyed, or when the scene has none.
ProgressController* Progress() {
  engine::Scene* scene = engine::Scene::Current();
  GManager* root =
      scene != nullptr && !GManager::Destroyed() ? scene->FindFirstObjectOfType<GManager>() : nullptr;
  return root != nullptr ? root->fields.progressController : nullptr;
}

}  // namespace

void InstaContestantInPedestal::Init(const InstaContestantsDoll& entry) {
  DollPreviewImageAndSpine* preview = dollPreviewAndSpine.Get();
  if (preview != nullptr) {
    // Done first, so that the old picture is gone and the loading effect shows until the new
    // preview is ready.
    preview->EnableLoadingEffectAndFreePrevResources();
    Data::DollPreviewWithDollData data;
    data.DollData = entry.DollData;
    // The picture filled in below comes from the image controller, which hands out the same
    // placeholder for others too, so it is marked as not to be destroyed with this preview.
    data.IsTextureNeedDestroy = false;
    EventBus::RaiseEvent<IContestImageController>([&](IContestImageController* images) {
      // The first listener with a picture wins. Without a listener the texture stays empty and the
      // preview starts without a placeholder.
      if (!data.Texture) data.Texture = images->PlaceholderDollPreview().Texture;
    });
    preview->InitAndDisableLoaddingEffect(std::move(data)).Forget();
  }
  ShowNameAndRank(entry, dollName.Get(), progressStatusText.Get());
}

void InstaContestantInPedestal::Release() {
  if (DollPreviewImageAndSpine* preview = dollPreviewAndSpine.Get()) preview->Release();
}

void InstaContestantInTable::Init(const InstaContestantsDoll& entry,
                                  const std::shared_ptr<engine::Sprite>& placementSprite) {
  engine::Text* place = placementText.Get();
  engine::Image* badge = placementImage.Get();
  // Badge and number exclude each other. Both branches switch both objects, so a row filled a
  // second time does not keep what it showed before.
  if (placementSprite) {
    if (place != nullptr) place->gameObject().SetActive(false);
    if (badge != nullptr) {
      badge->gameObject().SetActive(true);
      badge->sprite = placementSprite;
    }
  } else {
    if (badge != nullptr) badge->gameObject().SetActive(false);
    if (place != nullptr) {
      place->gameObject().SetActive(true);
      place->text = std::to_string(entry.PlaceUI());
    }
  }
  if (engine::Text* likes = likesText.Get()) likes->text = std::to_string(entry.Votes);
  if (engine::Text* stars = starsText.Get()) stars->text = "+" + std::to_string(entry.Stars);
  ShowNameAndRank(entry, dollName.Get(), progressStatusText.Get());
}

void InstaContestantInTable::SetColor(bool isItMyItem) {
  if (engine::Image* back = bg.Get()) back->color = isItMyItem ? myItemColor : defaultColor;
}

void ResultTablePopUp::Awake() {
  // The handlers capture a Ref instead of `this`, so a click arriving after the pop-up is gone
  // does nothing.
  engine::Ref<ResultTablePopUp> self(this);
  if (engine::Button* open = showAllResults.Get()) {
    open->onClick.AddListener([self] {
      if (ResultTablePopUp* t = self.Get(); t && t->allResultsPanel) t->allResultsPanel->SetActive(true);
    });
  }
  if (engine::Button* close = closeAllResults.Get()) {
    close->onClick.AddListener([self] {
      if (ResultTablePopUp* t = self.Get(); t && t->allResultsPanel) t->allResultsPanel->SetActive(false);
    });
  }
}

void ResultTablePopUp::OnEnable() {
  // The flag pairs each subscription with one removal, even if enabling or disabling is called
  // twice in a row.
  if (!subscribed_) EventBus::Subscribe(this);
  subscribed_ = true;
}

void ResultTablePopUp::OnDisable() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void ResultTablePopUp::Show() {
  // Hidden on every opening; only the online Done status shows it again, so a status that arrived
  // before Show has no effect on it.
  if (NextICOnlineButton* next = nextContestButton.Get()) next->gameObject().SetActive(false);
  PopUp::Show();
  gameObject().SetActive(true);
}

void ResultTablePopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
  for (const auto& pedestal : pedestals) {
    // Frees the preview resources while the pop-up is closed; Init loads them again at the next
    // Setup.
    if (InstaContestantInPedestal* p = pedestal.Get()) p->Release();
  }
}

void ResultTablePopUp::Setup(InstaContestMode mode, bool openingResultTable) {
  SetupDolls(mode);
  // Independent of the filling: the full list opens even when SetupDolls found no result.
  if (openingResultTable) {
    if (engine::GameObject* all = allResultsPanel.Get()) all->SetActive(true);
  }
}

void ResultTablePopUp::SetupDolls(InstaContestMode mode) {
  IInstaContestManager* manager = insta_contest::CurrentManager();
  if (manager == nullptr || !manager->CurrentResultTable()) {
    engine::PlatformLog::Warning("ResultTablePopUp: there is no result to show");
    return;
  }
  // What the award needs is taken now: two seconds later the contest may have moved on.
  std::optional<int> contestId;
  // The id is taken only if both the caller and the current manager are online; otherwise it stays
  // empty and an online award is skipped with a warning.
  if (mode == InstaContestMode::Online && manager->Mode() == InstaContestMode::Online &&
      manager->CurrentTimeInfo()) {
    contestId = manager->CurrentTimeInfo()->ContestId;
  }
  // A copy, so that the list stays whole if the manager replaces its table while the pop-up is
  // being filled.
  const std::vector<InstaContestantsDoll> dolls = manager->CurrentResultTable()->ContestantsDolls;
  for (std::size_t i = 0; i < pedestals.size(); ++i) {
    InstaContestantInPedestal* pedestal = pedestals[i].Get();
    if (pedestal == nullptr) continue;
    // Pedestals without an entry are hidden: with three pedestals and two dolls, the third
    // disappears.
    pedestal->gameObject().SetActive(i < dolls.size());
    if (i < dolls.size()) pedestal->Init(dolls[i]);
  }
  engine::GameObject* rows = parentForContestantRecord.Get();
  // The award starts from the row callback below, so without a row parent there is no award
  // either.
  if (rows == nullptr) return;
  const std::vector<std::shared_ptr<engine::Sprite>> badges = placementsSprites;
  ListContentUpdater::UpdateContent<InstaContestantInTable>(
      rows->transform(), dolls, [&](const InstaContestantsDoll& entry, InstaContestantInTable* row) {
        std::shared_ptr<engine::Sprite> badge;
        // Position counts from zero. With three badges, positions 0 to 2 get one; position 3, or a
        // negative one, gets the number instead.
        if (entry.Position >= 0 && entry.Position < static_cast<int>(badges.size()))
          badge = badges[entry.Position];
        row->Init(entry, badge);
        row->SetColor(entry.IsMe);
        // Not awaited, so the remaining rows are filled without waiting for the award delay.
        if (entry.IsMe) WaitAndShowAward(entry.Stars, mode, contestId).Forget();
      });
}

engine::Task<void> ResultTablePopUp::WaitAndShowAward(int stars, InstaContestMode mode,
                                                      std::optional<int> contestId) {
  co_await engine::Delay(kAwardDelaySeconds);
  // Online the award goes through the progress controller under the contest's id, and a missing id
  // or controller ends it with a warning. Offline the stars are awarded directly and no id is
  // needed.
  if (mode == InstaContestMode::Online) {
    if (!contestId) {
      engine::PlatformLog::Warning("ResultTablePopUp: the online result has no contest id; no award");
      co_return;
    }
    ProgressController* progress = Progress();
    if (progress == nullptr) {
      engine::PlatformLog::Warning("ResultTablePopUp: no progress controller in the scene; no award");
      co_return;
    }
    progress->TryAwardInstaContestResult(*contestId, stars).Forget();
  } else {
    AwardStars(stars).Forget();
  }
}

void ResultTablePopUp::OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) {
  // An offline contest reaching Done leaves the button hidden.
  if (mode == InstaContestMode::Online && newStatus == InstaContestStatus::Done) {
    if (NextICOnlineButton* next = nextContestButton.Get()) next->gameObject().SetActive(true);
  }
}

}  // namespace game
