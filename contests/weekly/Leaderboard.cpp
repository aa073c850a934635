/*
 * Draws the contest standings: a table of rows, a set of pedestals, and the panel that redraws
 * both periodically while it shows. Leaderboard::Show starts RefreshLoop, which copies the
 * contestants and calls SetWinners; that passes them to ContestansListView::Setup and, ranked by
 * position, to the pedestals. Rows and pedestals share ContestantDollPreview, which loads a
 * picture only when the participant changes and reports to the view through OnPictureLoading and
 * OnPictureLoaded. A view must drop what it shows before its picture registration is given back,
 * so the Release overrides clear their widget first and call the base last.
 */
#include "contests/weekly/Leaderboard.h"

#include <algorithm>

#include "app/root/IProgressAwards.h"
#include "contests/weekly/DollDetailViewer.h"
#include "engine/async/FrameWait.h"
#include "engine/core/DestroyToken.h"
#include "engine/core/GameObject.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/ListContentUpdater.h"
#include "foundation/localization/ILocalizationManager.h"
#include "progression/ProgressController.h"

namespace game {
namespace {

// The first non-null localization service answers; without one the key itself is shown.
std::string Localized(const std::string& key) {
  for (ILocalizationManager* l : EventBus::GetSubscribers<ILocalizationManager>()) {
    if (l != nullptr) return l->GetText(key);
  }
  return key;
}

void SetText(const engine::Ref<TMPProWithFont>& text, const std::string& value) {
  if (TMPProWithFont* t = text.Get()) t->SetText(value);
}

// One small red texture, made on first use and shared by all rows whose picture did not come; the
// static pointer keeps it for the rest of the run.
std::shared_ptr<engine::Texture> FailedPicture() {
  static std::shared_ptr<engine::Texture> red = engine::Texture::Create(4, 4, {255, 0, 0, 255}, "failed");
  return red;
}

/// The rank a contestant's star points fall in, from the scene's progress controller; null without one.
const ProgressStatus* RankOf(int stars) {
  // Asked quietly: a scene without progression shows no ranks.
  if (const SubscribersList* list = EventBus::ListOf<IProgressAwards>()) {
    for (IGlobalSubscriber* s : list->List) {
      // The bus lists its subscribers by their common base, so the cast picks out the progress
      // controller and passes over other implementers.
      if (auto* progress = dynamic_cast<ProgressController*>(s))
        return progress->GetProgressStatusByProgress(stars);
    }
  }
  return nullptr;
}

}  // namespace

void ContestantDollPreview::Init(const ContestContestantData* contestantInfo) {
  // Null hides only the points; picture, rank and participant are left alone, which is why
  // InitEmpty calls Release first.
  if (contestantInfo == nullptr) {
    if (TMPProWithFont* points = progressPointsText.Get()) points->gameObject().SetActive(false);
    return;
  }
  // The periodic refresh comes through here with mostly the same people: if participant 7 goes
  // from 10 to 12 likes, the numbers below change but her picture is neither dropped nor loaded
  // again.
  if (!dollDetailViewerData_ || dollDetailViewerData_->ParticipantId != contestantInfo->participantId) {
    // Another participant: the earlier load (if any) is dropped, so its late picture never lands here.
    if (tokenLoadingImage_) tokenLoadingImage_->Cancel();
    Unregister();
    dollDetailViewerData_ = std::make_shared<DollDetailViewerData>();
    dollDetailViewerData_->ParticipantId = contestantInfo->participantId;
    // Each load gets a token of its own. The earlier coroutine still holds the cancelled one, so
    // replacing the member cannot revive it.
    tokenLoadingImage_ = std::make_shared<engine::CancellationTokenSource>();
    InitDollPhoto(this, contestantInfo->pictureUrl, dollDetailViewerData_, tokenLoadingImage_).Forget();
  }
  dollDetailViewerData_->Likes = std::to_string(contestantInfo->score);
  dollDetailViewerData_->ProgressPoints = contestantInfo->dollstars;
  const ProgressStatus* rank = RankOf(contestantInfo->dollstars);
  // The rank is copied into the detail data, and cleared without a controller so that no earlier
  // rank lingers there.
  if (rank != nullptr) {
    dollDetailViewerData_->ProgressStatus = *rank;
  } else {
    dollDetailViewerData_->ProgressStatus.reset();
  }
  if (ProgressStatusText* status = progressStatusText.Get()) {
    status->gameObject().SetActive(rank != nullptr);
    status->SetStatus(rank);
  }
  if (TMPProWithFont* points = progressPointsText.Get()) {
    points->SetText(std::to_string(contestantInfo->dollstars));
    points->gameObject().SetActive(contestantInfo->dollstars != 0);
  }
}

// Static, with its arguments by value: they live in the coroutine's frame, so the wait does not
// depend on the view or on the contestant record the address came from. The view is reached only
// through self, which reads null once it is destroyed.
engine::Task<void> ContestantDollPreview::InitDollPhoto(
    engine::Ref<ContestantDollPreview> self, std::string url, std::shared_ptr<DollDetailViewerData> detail,
    std::shared_ptr<engine::CancellationTokenSource> token) {
  ContestantDollPreview* view = self.Get();
  if (view == nullptr) co_return;
  view->OnPictureLoading();
  auto registration = view->Register(url);
  std::optional<Data::DollPreviewWithDollData> picture = co_await registration;
  view = self.Get();
  // Released or given another participant meanwhile: the late picture is not hers any more.
  if (view == nullptr || token->IsCancellationRequested()) co_return;
  // Stored even when empty. OnPointerClick tests this field, so a contestant whose picture did not
  // come cannot be opened.
  detail->DollPreviewData = picture;
  view->OnPictureLoaded(picture);
}

// Cancelling first makes a load still waiting discard its result. With the detail data gone
// ParticipantId() is 0, and the next Init loads a picture even for the same participant.
void ContestantDollPreview::Release() {
  if (tokenLoadingImage_) tokenLoadingImage_->Cancel();
  tokenLoadingImage_.reset();
  Unregister();
  dollDetailViewerData_.reset();
}

void ContestantDollPreview::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!dollDetailViewerData_ || !dollDetailViewerData_->DollPreviewData) return;
  DollDetailViewer* viewer = Viewer();
  if (viewer == nullptr) return;
  viewer->Show();
  viewer->Init(*dollDetailViewerData_);
}

DollDetailViewer* ContestantInTable::Viewer() const {
  return DollDetailViewerUI.Get();
}

void ContestantInTable::OnPictureLoading() {
  if (engine::Image* image = dollImage.Get()) {
    image->sprite.reset();
    image->SetEnabled(false);
  }
  if (engine::GameObject* circle = loadingCircle.Get()) circle->SetActive(true);
}

void ContestantInTable::OnPictureLoaded(const std::optional<Data::DollPreviewWithDollData>& picture) {
  const std::shared_ptr<engine::Texture> texture =
      picture && picture->Texture ? picture->Texture : FailedPicture();
  if (engine::Image* image = dollImage.Get()) {
    // The cache owns the texture; the row only shows it.
    image->sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, texture->Name());
    image->preserveAspect = true;
    image->color = {1, 1, 1, 1};
    image->SetEnabled(true);
  }
  if (engine::GameObject* circle = loadingCircle.Get()) circle->SetActive(false);
}

void ContestantInTable::Release() {
  // The sprite goes before the registration that keeps its texture.
  if (engine::Image* image = dollImage.Get()) {
    image->sprite.reset();
    image->SetEnabled(false);
  }
  ContestantDollPreview::Release();
}

DollDetailViewer* ContestantInPedestal::Viewer() const {
  return dollDetailViewer.Get();
}

void ContestantInPedestal::OnPictureLoading() {
  if (DollPreviewImageAndSpine* widget = dollPreviewAndSpine.Get())
    widget->EnableLoadingEffectAndFreePrevResources();
}

void ContestantInPedestal::OnPictureLoaded(const std::optional<Data::DollPreviewWithDollData>& picture) {
  DollPreviewImageAndSpine* widget = dollPreviewAndSpine.Get();
  if (widget == nullptr) return;
  if (!picture || !picture->Texture) {
    // No cache in the scene, or one without a placeholder: the pedestal stays empty.
    widget->DisableLoadingEffect();
    return;
  }
  // The texture belongs to the cache's registration, which this pedestal gives back on release: the
  // widget shows it and never destroys it.
  Data::DollPreviewWithDollData shown = *picture;
  shown.IsTextureNeedDestroy = false;
  widget->InitAndDisableLoaddingEffect(std::move(shown)).Forget();
}

void ContestantInPedestal::Release() {
  // The doll shown goes before the registration that keeps her picture; a load cut short leaves no
  // circle turning.
  if (DollPreviewImageAndSpine* widget = dollPreviewAndSpine.Get()) {
    widget->Release();
    widget->DisableLoadingEffect();
  }
  ContestantDollPreview::Release();
}

void ContestantInTable::Init(const ContestContestantData& contestantInfo,
                             std::shared_ptr<engine::Sprite> placementSprite) {
  // A place with a sprite shows the sprite, any other its number: with three sprites, place 2
  // shows an image and place 9 the text "9". Both are switched on every call, because a row may
  // move between the two cases.
  if (engine::Image* place = placementImage.Get()) {
    place->sprite = placementSprite;
    place->gameObject().SetActive(placementSprite != nullptr);
  }
  if (TMPProWithFont* place = placementText.Get()) {
    place->gameObject().SetActive(placementSprite == nullptr);
    place->SetText(std::to_string(contestantInfo.Position));
  }
  SetText(likesText, std::to_string(contestantInfo.score));
  // The base Init is named in full because this class's own Init hides it.
  ContestantDollPreview::Init(&contestantInfo);
}

// Both colours are assigned, so a row that stops being the player's loses its highlight.
void ContestantInTable::SetColor(bool isItMyItem) {
  if (engine::Image* back = bg.Get()) back->color = isItMyItem ? myItemColor : defaultColor;
}

void ContestantInPedestal::InitEmpty() {
  // The whole release, not only the widget's: an emptied pedestal keeps no picture and no participant,
  // so a tap on it opens nobody and her return loads her again.
  Release();
  ContestantDollPreview::Init(nullptr);
}

void ContestansListView::Setup(int myContestantId, const std::vector<ContestContestantData>& contestants) {
  // The table reads by place: the reply's order is the server's, not the ranking.
  std::vector<const ContestContestantData*> ranked;
  for (const auto& c : contestants) ranked.push_back(&c);
  // Stable, so contestants with equal positions keep the order of the reply. The lists hold
  // pointers into contestants, which must not change until the rows are filled.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto* a, const auto* b) { return a->Position < b->Position; });
  std::vector<const ContestContestantData*> shown;
  // A negative topNDefault counts as 0; cast directly to an unsigned size it would become a huge
  // limit.
  const std::size_t n = static_cast<std::size_t>(std::max(0, topNDefault));
  auto isMine = [myContestantId](const ContestContestantData& c) {
    return c.participantId == myContestantId;
  };
  switch (mode) {
    case ContestansListMode::All:
      shown = ranked;
      break;
    case ContestansListMode::TopN:
    // With topNDefault 3 and the player in place 8, TopNAndMy shows places 1, 2, 3 and 8; with the
    // player in place 2 it shows just 1, 2 and 3, since mineShown prevents a second row for her.
    // TopN leaves place 8 out.
    case ContestansListMode::TopNAndMy: {
      bool mineShown = false;
      for (std::size_t i = 0; i < ranked.size() && i < n; ++i) {
        shown.push_back(ranked[i]);
        mineShown = mineShown || isMine(*ranked[i]);
      }
      if (mode == ContestansListMode::TopNAndMy && !mineShown) {
        for (const auto* c : ranked) {
          if (isMine(*c)) shown.push_back(c);
        }
      }
      break;
    }
    case ContestansListMode::OnlyMy:
      for (const auto& c : contestants) {
        if (isMine(c)) shown.push_back(&c);
      }
      break;
  }
  // Cleared ahead of the container check, so Rows() is empty when there is nowhere to put rows.
  contestantViews_.clear();
  engine::GameObject* containerObject = parentForContestantRecord.Get();
  if (containerObject == nullptr) return;
  engine::Transform* container = &containerObject->transform();
  auto apply = [&](const ContestContestantData* const& c, ContestantInTable* row) {
    std::shared_ptr<engine::Sprite> sprite;
    // Places count from 1 and sprites from 0: place 3 takes index 2. Place 0, a negative place or
    // one past the last sprite leaves sprite null, and the row shows its number. The lower bound
    // is tested first because the cast would turn a negative place into a large one.
    if (c->Position >= 1 && static_cast<std::size_t>(c->Position) <= placementsSprites.size()) {
      sprite = placementsSprites[static_cast<std::size_t>(c->Position) - 1];
    }
    row->DollDetailViewerUI = dollDetailViewer;
    row->Init(*c, sprite);
    row->SetColor(highlightMy && isMine(*c));
  };
  for (ContestantInTable* row :
       ListContentUpdater::UpdateContent<ContestantInTable>(*container, shown, apply)) {
    contestantViews_.push_back(row);
  }
}

void ContestansListView::Release() {
  // The viewer shows a picture the rows hold: it closes before they let it go.
  if (DollDetailViewer* viewer = dollDetailViewer.Get(); viewer != nullptr && viewer->IsShowing())
    viewer->Close();
  // The rows keep their place in contestantViews_; the next Setup rebuilds the list and loads
  // their pictures anew.
  for (const auto& row : contestantViews_) {
    if (ContestantInTable* r = row.Get()) r->Release();
  }
}

void Leaderboard::Show() {
  Panel::Show();
  // Without a contest service the captions are those of a contest that is not active. They are set
  // here only, not by the refresh loop.
  const bool active =
      contestManager != nullptr && contestManager->ContestData().ContestStatus == ContestStatus::Active;
  SetText(contestStartOrEndText, Localized(active ? "key.contestEnd" : "key.contestStart"));
  SetText(previousOrPreliminaryContestResultText,
          Localized(active ? "key.preliminaryResults" : "key.previousContestResult"));
  // Showing the panel again ends the earlier loop, so two loops never go on refreshing the same
  // board.
  if (updateCancellationToken_) updateCancellationToken_->Cancel();
  updateCancellationToken_ = std::make_shared<engine::CancellationTokenSource>();
  RefreshLoop(this, updateCancellationToken_).Forget();
}

engine::Task<void> Leaderboard::RefreshLoop(engine::Ref<Leaderboard> self,
                                            std::shared_ptr<engine::CancellationTokenSource> token) {
  while (!token->IsCancellationRequested()) {
    Leaderboard* board = self.Get();
    if (board == nullptr || board->contestManager == nullptr) co_return;
    // A copy, so the board draws from its own list and not from the service's, which an update may
    // change.
    board->contestants_ = board->contestManager->ContestData().contestants;
    // Drawn before the first wait: the board shows the data at hand at once, asks for new data
    // after 60 s and redraws when that request is done.
    board->SetWinners();
    co_await engine::Delay(kRefreshSeconds);
    board = self.Get();
    // Cancelling does not cut the delay short; a closed board's loop wakes, sees the token and
    // ends without sending a request.
    if (board == nullptr || token->IsCancellationRequested()) co_return;
    auto update = board->contestManager->UpdateContestantsData();
    co_await update;
  }
}

void Leaderboard::SetWinners() {
  const int myId = contestManager != nullptr ? contestManager->ContestData().MyId : -1;
  if (ContestansListView* list = contestantListView.Get()) list->Setup(myId, contestants_);
  // The pedestals show the best places: ordered by position, whatever the order of the reply.
  std::vector<const ContestContestantData*> best;
  for (const auto& c : contestants_) best.push_back(&c);
  std::stable_sort(best.begin(), best.end(),
                   [](const auto* a, const auto* b) { return a->Position < b->Position; });
  // Pedestals go by rank in the sorted list, not by the Position number: tied places 1, 1, 3 fill
  // three pedestals. With two contestants the third pedestal is emptied. An unset pedestal still
  // uses up its index, so the contestant of that rank is skipped.
  for (std::size_t i = 0; i < pedestals.size(); ++i) {
    ContestantInPedestal* pedestal = pedestals[i].Get();
    if (pedestal == nullptr) continue;
    if (i < best.size()) {
      pedestal->Init(best[i]);
    } else {
      pedestal->InitEmpty();
    }
  }
}

// Only the refreshing stops here; the pictures stay until Release.
void Leaderboard::OnDisable() {
  if (updateCancellationToken_) updateCancellationToken_->Cancel();
}

void Leaderboard::Release() {
  if (ContestansListView* list = contestantListView.Get()) list->Release();
  for (const auto& p : pedestals) {
    ContestantInPedestal* pedestal = p.Get();
    if (pedestal == nullptr) continue;
    // As with the table, the viewer closes before the pedestal gives back the picture it may be
    // showing.
    if (DollDetailViewer* viewer = pedestal->Viewer(); viewer != nullptr && viewer->IsShowing())
      viewer->Close();
    pedestal->Release();
  }
}

}  // namespace game
