/*
 * Picks a copy-look example from the contest's top pictures and keeps the outfit, the stars and
 * the used addresses in memory and in the preference store. Start runs Init, which restores the
 * stored values and begins a choice. ChooseExample asks ChooseFromTop, which tries candidates one
 * by one through TryLoadDoll, then swaps the example in and raises the status event. The
 * coroutines look the manager up again through an engine::Ref after each wait, because it may be
 * gone by then. At the end of a game, OnChallangeComplete folds the current stars into the best
 * ones.
 */
#include "contests/dresslike/DressLikeWinnerManager.h"

#include <algorithm>
#include <utility>

#include "app/prefs/DressLikeWinnerData.h"
#include "app/saves/DollPreviewDataHelper.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IDressLikeWinnerStatusListener.h"
#include "foundation/bus/IZTracker.h"

namespace game {

const std::vector<float> DressLikeWinnerManager::MATCH_THRESHOLD = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f};

namespace {

// The flag tells whether the picture belongs to its record; one without it is left alone for its
// real owner.
void DestroyPicture(const std::shared_ptr<engine::Texture>& texture, bool needDestroy) {
  if (texture && needDestroy && !texture->IsDestroyed()) texture->Destroy();
}

/// The last path segment of an address, without its query.
std::string FileNameOf(const std::string& url) {
  // The query goes first, so that a slash inside it is not taken for a path separator:
  // "a/b.png?x=c/d" gives "b.png".
  std::string path = url.substr(0, url.find_first_of("?#"));
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void DressLikeWinnerManager::Start() {
  Init();
}

void DressLikeWinnerManager::OnDestroy() {
  ReleaseDollData();
}

void DressLikeWinnerManager::Init() {
  // Init is public and Start calls it too; a second run would load the stored values over the live
  // ones.
  if (initDone_) return;
  initDone_ = true;
  // Its own draws: the shuffle of the top looks leaves the game's shared random sequence as it was.
  randomKeys_ =
      engine::RandomGenerator(clock != nullptr ? static_cast<uint64_t>(clock->UtcNow().Ticks()) : 0);
  if (dressLikeWinnerData != nullptr) {
    std::optional<DollData> mine = dressLikeWinnerData->GetMyDoll();
    playerDollData = mine ? std::make_shared<DollData>(std::move(*mine)) : nullptr;
    // A stored count out of range is pulled in, so 7 becomes 5 and counts as finished in the
    // new-day rule below.
    lastSavedStars = std::clamp(dressLikeWinnerData->GetLastStarCount(), 0, 5);
    lastExampleDollUrl = dressLikeWinnerData->GetLastExampleUrl();
    usedUrls = dressLikeWinnerData->GetUsedExampleUrls();
    const engine::DateTime lastInit = dressLikeWinnerData->GetLastInitDate();
    if (clock != nullptr) {
      const engine::DateTime today = clock->LocalNow().Date();
      // Any other date counts as a new day, an earlier one too. This has to follow the loading
      // above, because ResetDoll clears what was just read.
      if (lastInit.Date() != today) {
        // A finished example, or one never scored, is replaced; one with 1 to 4 stars stays a day more.
        if (lastSavedStars == 5 || lastSavedStars == 0) ResetDoll();
        // Saved even when the example stays, so the rule is applied once per date.
        dressLikeWinnerData->SaveLastInitDate(today);
      }
    }
  } else {
    engine::PlatformLog::Warning(
        "DressLikeWinnerManager: no store; the challenge starts afresh and keeps nothing");
  }
  InitExampleDoll().Forget();
}

// The used addresses are kept on purpose: with its address forgotten as the last example but still
// listed as used, the old look is passed over until the list starts again.
void DressLikeWinnerManager::ResetDoll() {
  playerDollData = nullptr;
  lastSavedStars = 0;
  lastExampleDollUrl.clear();
  if (dressLikeWinnerData != nullptr) {
    dressLikeWinnerData->SaveMyDoll(std::nullopt);
    dressLikeWinnerData->SaveLastStarCount(0);
    dressLikeWinnerData->SaveLastExampleUrl("");
  }
}

engine::Task<void> DressLikeWinnerManager::InitExampleDoll() {
  if (initializingDollInProgress) return engine::Task<void>::Completed();
  // Raised before the coroutine begins and lowered on its last line, after the status event, so
  // two choices started here never overlap.
  initializingDollInProgress = true;
  return ChooseExample(this);
}

engine::Task<void> DressLikeWinnerManager::ChooseExample(engine::Ref<DressLikeWinnerManager> self) {
  std::optional<Data::DollPreviewWithDollData> chosen;
  // A failure leaves the choice empty and carries on below, so that the listeners still hear "off"
  // and the progress flag still falls.
  try {
    chosen = co_await ChooseFromTop(self);
  } catch (const engine::OperationCanceledException&) {
    // The game is closing or the manager went: nothing failed.
  } catch (const std::exception& e) {
    engine::PlatformLog::Error(std::string("DressLikeWinnerManager: the example choice failed: ") + e.what());
  }
  DressLikeWinnerManager* m = self.Get();
  if (m == nullptr) {
    // Nobody is left to keep the picture, so it has to be destroyed here.
    if (chosen) DestroyPicture(chosen->Texture, chosen->IsTextureNeedDestroy);
    co_return;
  }
  // The old picture goes before the new record is moved in, as the move would lose the last hold
  // on it here. It goes after a failed choice too, which leaves no example.
  m->ReleaseDollData();
  const bool isOn = chosen.has_value();
  if (chosen) m->exampleDollData_ = std::move(*chosen);
  engine::PlatformLog::Info(std::string("DressLikeWinnerManager: ") +
                            (isOn ? "the example is " + m->lastExampleDollUrl : std::string("no example")));
  EventBus::RaiseEvent<IDressLikeWinnerStatusListener>(
      [isOn](IDressLikeWinnerStatusListener* l) { l->OnStatusChanged(isOn); });
  m->initializingDollInProgress = false;
}

engine::Task<void> DressLikeWinnerManager::UpdateExampleDoll() {
  ResetDoll();
  return InitExampleDoll();
}

// The record goes to the caller together with its picture; the current example is not replaced.
// TryLoadDoll still updates the used list and the last address on the way.
engine::Task<std::optional<Data::DollPreviewWithDollData>> DressLikeWinnerManager::GetContestWinnerData() {
  return ChooseFromTop(this);
}

engine::Task<std::optional<Data::DollPreviewWithDollData>> DressLikeWinnerManager::ChooseFromTop(
    engine::Ref<DressLikeWinnerManager> self) {
  std::vector<std::string> top;
  if (self->topContestants) {
    std::vector<std::string> listed = co_await self->topContestants();
    top = std::move(listed);
  } else {
    engine::PlatformLog::Warning(
        "DressLikeWinnerManager: nothing in the scene answers the contest's top looks");
  }
  // The manager can vanish while the list is fetched, so the reference below is taken only after
  // this check.
  if (top.empty() || self.Get() == nullptr) co_return std::nullopt;
  DressLikeWinnerManager& m = *self.Get();

  std::vector<std::string> candidates;
  // The last example is tried first even when it has dropped out of the top, so a restart shows
  // the same look. With B last, B and C used and a top of A, B, C, D, the candidates are B, then A
  // and D in random order.
  if (!m.lastExampleDollUrl.empty()) candidates.push_back(m.lastExampleDollUrl);
  std::vector<std::pair<float, std::string>> fresh;
  for (const std::string& url : top) {
    if (url == m.lastExampleDollUrl) continue;
    if (std::find(m.usedUrls.begin(), m.usedUrls.end(), url) != m.usedUrls.end()) continue;
    if (std::any_of(fresh.begin(), fresh.end(), [&url](const auto& f) { return f.second == url; })) continue;
    fresh.emplace_back(m.randomKeys_.NextFloatInclusive(), url);
  }
  // Sorting by one random key per address is the shuffle; equal keys keep the server's order.
  std::stable_sort(fresh.begin(), fresh.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, url] : fresh) candidates.push_back(std::move(url));
  // Reached only when there is no last example and the whole top is used. The store gets the
  // shortened list with the next example that loads.
  if (candidates.empty()) {
    // Every top look has been used: they come round again, in the server's order.
    m.usedUrls.clear();
    candidates = top;
  }

  for (const std::string& candidate : candidates) {
    // Each candidate waits for the one before, so no more pictures are loaded than needed to find
    // one that works.
    std::optional<Data::DollPreviewWithDollData> loaded = co_await self->TryLoadDoll(candidate);
    DressLikeWinnerManager* alive = self.Get();
    if (alive == nullptr) {
      if (loaded) DestroyPicture(loaded->Texture, loaded->IsTextureNeedDestroy);
      co_return std::nullopt;
    }
    if (loaded) co_return loaded;
    // The saved outfit and stars belonged to an example that can no longer be shown.
    if (!alive->lastExampleDollUrl.empty() && candidate == alive->lastExampleDollUrl) alive->ResetDoll();
  }
  co_return std::nullopt;
}

engine::Task<std::optional<Data::DollPreviewWithDollData>> DressLikeWinnerManager::TryLoadDoll(
    std::string url) {
  // Taken before the wait; afterwards the members are reached only through it.
  engine::Ref<DressLikeWinnerManager> self(this);
  std::optional<Data::DollPreviewWithDollData> record;
  if (loadDollImage) {
    try {
      Data::DollPreviewWithTextData picture = co_await loadDollImage(url);
      record = Data::DollPreviewDataHelper::ToDollData(picture);
    } catch (const std::exception& e) {
      engine::PlatformLog::Warning("DressLikeWinnerManager: " + url + " could not be had: " + e.what());
    }
  } else {
    engine::PlatformLog::Warning("DressLikeWinnerManager: nothing in the scene loads contest pictures");
  }
  DressLikeWinnerManager* m = self.Get();
  if (m == nullptr) {
    if (record) DestroyPicture(record->Texture, record->IsTextureNeedDestroy);
    co_return std::nullopt;
  }
  // The search keeps the list free of duplicates, since the last example is loaded again on later
  // runs while already listed.
  auto remember = [m, &url] {
    if (std::find(m->usedUrls.begin(), m->usedUrls.end(), url) == m->usedUrls.end())
      m->usedUrls.push_back(url);
  };
  // Only a picture with a doll record becomes the example; its address is kept in memory and, when
  // there is a store, saved for the next start.
  if (record && record->DollData) {
    remember();
    m->lastExampleDollUrl = url;
    if (m->dressLikeWinnerData != nullptr) {
      m->dressLikeWinnerData->SaveUsedExampleUrls(m->usedUrls);
      m->dressLikeWinnerData->SaveLastExampleUrl(url);
    }
    co_return record;
  }
  // A picture without a readable record is no example: it is let go at once.
  if (record) DestroyPicture(record->Texture, record->IsTextureNeedDestroy);
  // A failed address counts as used too, so it is not picked as a fresh look again until the list
  // starts over. It reaches the store only with a later success.
  remember();
  co_return std::nullopt;
}

// Emptying the record makes a second call do nothing, so it can run both before a replacement and
// at the end.
void DressLikeWinnerManager::ReleaseDollData() {
  DestroyPicture(exampleDollData_.Texture, exampleDollData_.IsTextureNeedDestroy);
  exampleDollData_ = {};
}

// The outfit is made on first request with the example's doll name. Later calls return the same
// object, so changes made through the pointer are what SaveMyDoll stores. Null means there is
// neither an outfit nor an example.
std::shared_ptr<DollData> DressLikeWinnerManager::PlayerDollData() {
  if (!playerDollData) {
    if (!exampleDollData_.DollData) return nullptr;
    playerDollData = std::make_shared<DollData>(exampleDollData_.DollData->DollName());
  }
  return playerDollData;
}

void DressLikeWinnerManager::SaveMyDoll() {
  if (dressLikeWinnerData == nullptr) return;
  // No outfit is stored as an empty value, which overwrites an older one.
  dressLikeWinnerData->SaveMyDoll(playerDollData ? std::optional<DollData>(*playerDollData) : std::nullopt);
}

void DressLikeWinnerManager::OnChallangeQuit() {
  SaveMyDoll();
}

void DressLikeWinnerManager::OnChallangeComplete() {
  // Compared before the best is raised below, so only an improvement is tracked: with a best of 3,
  // reaching 4 sends the event and reaching 2 does not.
  if (currentDressedStars > lastSavedStars) {
    const ZTrackerParams parameters = {{"stars", std::to_string(currentDressedStars)},
                                       {"doll", FileNameOf(lastExampleDollUrl)}};
    TrackCompletedAction(EVENT_ACTION, &parameters);
  }
  lastSavedStars = std::max(currentDressedStars, lastSavedStars);
  currentDressedStars = 0;
  SaveMyDoll();
  if (dressLikeWinnerData != nullptr) dressLikeWinnerData->SaveLastStarCount(lastSavedStars);
  // Raised last, so listeners that read LastSavedStars get the new best.
  EventBus::RaiseEvent<IDressLikeWinnerStatusListener>(
      [](IDressLikeWinnerStatusListener* l) { l->OnCurrentValuesChanged(); });
}

// With a best of 3, 5 current stars give 2 and 2 give 0. It has to be asked before
// OnChallangeComplete, which raises the best and zeroes the current count.
int DressLikeWinnerManager::GetDeltaFromLastSavedStarsCount() {
  return std::clamp(currentDressedStars - lastSavedStars, 0, 5);
}

}  // namespace game
