/*
 * Holds three things that the methods share: the ordered list of sets, the map of progress records
 * and a pointer to the record in play. Init fills the map and the list, and download announcements
 * then add to or reorder the list. SetCurrentStickerSet must succeed before a play: it builds the
 * example and points CurrentStickerProgress into the map. The dressing game then reports stars and
 * edits the shared doll, and completion or quitting writes the whole map back and clears the play
 * state.
 */
#include "progression/stickers/StickersDollSetsManager.h"

#include <algorithm>

#include "app/prefs/GameDataManager.h"
#include "app/prefs/GdmStickers.h"
#include "app/saves/DollPreviewDataHelper.h"
#include "app/saves/DollPreviewService.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IStickersDollSetsProgressChanged.h"
#include "foundation/bus/IZTracker.h"
#include "progression/stickers/StickerDollSet.h"

namespace game {

// Five rising values, in step with the upper limit of 5 in GetDeltaFromLastSavedStarsCount.
const std::vector<float> StickersDollSetsManager::MATCH_THRESHOLD = {0.2f, 0.35f, 0.5f, 0.75f, 0.99f};

namespace {

// The outfit rides in the record as Base64 of its JSON text's UTF-8 bytes.
std::string EncodeDoll(const DollData& doll) {
  return engine::Crypto::Base64Encode(engine::ToJson(doll));
}

// Gives null for a missing or unreadable outfit, and SetCurrentStickerSet later replaces that null
// with a fresh doll, so a damaged text costs the outfit but not the stars.
std::shared_ptr<DollData> DecodeDoll(const std::string& setName, const std::string& b64) {
  // No stored outfit is an ordinary state, so it passes without the warning that broken text gets.
  if (b64.empty()) return nullptr;
  std::optional<std::vector<uint8_t>> bytes = engine::Crypto::Base64Decode(b64);
  if (!bytes) {
    engine::PlatformLog::Warning("StickersDollSetsManager: the outfit of '" + setName +
                                 "' is not Base64; it starts anew");
    return nullptr;
  }
  auto doll = std::make_shared<DollData>();
  // The decoded bytes carry no terminating zero, hence the explicit length; the view borrows from
  // bytes, which must outlive the parse.
  const engine::Status read =
      engine::FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), *doll);
  if (!read) {
    engine::PlatformLog::Warning("StickersDollSetsManager: the outfit of '" + setName + "' cannot be read (" +
                                 read.Message() + "); it starts anew");
    return nullptr;
  }
  return doll;
}

}  // namespace

void StickersDollSetsManager::Awake() {
  EventBus::Subscribe(this);
}

// Nothing is saved here; progress is written on quit, on completion and on hand-over.
void StickersDollSetsManager::OnDestroy() {
  EventBus::Unsubscribe(this);
  ResetAndFreeResources();
}

// Call this with no set in play: clearing the map frees the record that CurrentStickerProgress
// would point to.
void StickersDollSetsManager::LoadProgress() {
  progressData.clear();
  GdmStickers* stickersData = gameData != nullptr ? gameData->GdmStickers() : nullptr;
  if (stickersData == nullptr) return;
  progressData = stickersData->LoadProgressData();
  for (auto& [name, record] : progressData) {
    record.DollData = DecodeDoll(name, record.dollStateB64);
    // A record whose outfit is lost keeps its stars; the outfit starts from the set's doll on its next play.
  }
}

void StickersDollSetsManager::SaveProgress() {
  GdmStickers* stickersData = gameData != nullptr ? gameData->GdmStickers() : nullptr;
  if (stickersData == nullptr) {
    engine::PlatformLog::Warning(
        "StickersDollSetsManager: no progress store; the sticker progress is not saved");
    return;
  }
  for (auto& [name, record] : progressData) {
    // A record without a live doll keeps the text it was loaded with, so an outfit that could not
    // be decoded is not overwritten by a save.
    if (record.DollData) record.dollStateB64 = EncodeDoll(*record.DollData);
  }
  stickersData->SaveProgressData(progressData);
}

void StickersDollSetsManager::Init() {
  LoadProgress();
  for (size_t i = 0; i < dollSetsLocal.size(); ++i) {
    const std::string& name = dollSetsLocal[i];
    // A built-in set the configuration already placed keeps that place.
    const bool listed = std::any_of(stickersOrdered_.begin(), stickersOrdered_.end(),
                                    [&name](const OrderedSet& s) { return s.name == name; });
    // Index 0 gets 10, index 1 gets 20 and so on; the gaps let a configured set with order 15 land
    // between the first two.
    if (!listed) Enter(name, 10 * static_cast<int>(i + 1));
  }
  initialised_ = true;
  // Raised last, so listeners that query the manager find both the list and the records in place.
  EventBus::RaiseEvent<IStickersDollSetsProgressChanged>(
      [](IStickersDollSetsProgressChanged* l) { l->OnProgressDataReady(); });
}

// Removes the old entry, then inserts behind equals: with orders 10, 20, 30 a new set at 20 lands
// between the existing 20 and the 30, because its arrival number is higher. Re-entering a set at
// its own order therefore moves it behind its peers. The name must not refer to a string inside
// stickersOrdered_, since the erase would invalidate it.
void StickersDollSetsManager::Enter(const std::string& name, int order) {
  std::erase_if(stickersOrdered_, [&name](const OrderedSet& s) { return s.name == name; });
  OrderedSet entry{order, arrivals_++, name};
  auto at = std::upper_bound(stickersOrdered_.begin(), stickersOrdered_.end(), entry,
                             [](const OrderedSet& a, const OrderedSet& b) {
                               return a.order != b.order ? a.order < b.order : a.arrival < b.arrival;
                             });
  stickersOrdered_.insert(at, std::move(entry));
}

void StickersDollSetsManager::OnStickerDollSetPreloaded(const DollSetInfo& stickerInfo) {
  const std::string name = stickerInfo.dollName;
  // The name is the key for the list, the progress and the bundle handle, so an unnamed set could
  // not be addressed later.
  if (name.empty()) {
    engine::PlatformLog::Warning("StickersDollSetsManager: a configured doll set has no name; not listed");
    return;
  }
  // Unlike Init, this moves a set that is already listed, so the configured order wins whichever
  // of the two comes first.
  Enter(name, stickerInfo.Order);
  // The main-menu button shows the first set not yet got; a set that arrives ahead of it changes that.
  EventBus::RaiseEvent<IStickersDollSetsProgressChanged>(
      [](IStickersDollSetsProgressChanged* l) { l->OnDollSetsReordered(); });
}

// Returns a copy, so a caller can walk it across a suspended load while the list is being
// reordered.
std::vector<std::string> StickersDollSetsManager::DollSets() const {
  std::vector<std::string> names;
  names.reserve(stickersOrdered_.size());
  for (const OrderedSet& s : stickersOrdered_) names.push_back(s.name);
  return names;
}

// The pointer leads into the map; it survives the adding of other records but not a LoadProgress.
const StickerProgressData* StickersDollSetsManager::GetProgressData(const std::string& setName) const {
  auto it = progressData.find(setName);
  return it == progressData.end() ? nullptr : &it->second;
}

// Both checks on the picture come before the first change of state, so a failure leaves a set
// already in play as it was.
bool StickersDollSetsManager::SetCurrentStickerSet(const std::string& setName, const StickerDollSet& asset) {
  std::string error;
  std::shared_ptr<engine::Texture> texture = engine::Texture::FromImage(asset.dollPngBytes, &error);
  if (!texture) {
    engine::PlatformLog::Error("StickersDollSetsManager: the example of '" + setName +
                               "' is not a picture: " + error);
    return false;
  }
  Data::DollPreviewWithTextData preview;
  preview.Texture = texture;
  preview.Data = Saves::Preview::DollPreviewService::GetDataFromPreview(asset.dollPngBytes);
  // ResetAndFreeResources tests this flag on the example to decide whether the texture is its to
  // destroy.
  preview.IsTextureNeedDestroy = true;
  Data::DollPreviewWithDollData example = Data::DollPreviewDataHelper::ToDollData(preview);
  if (!example.DollData) {
    engine::PlatformLog::Error("StickersDollSetsManager: the example of '" + setName +
                               "' carries no doll record; the set cannot be played");
    // The example was not stored yet, so ResetAndFreeResources would not find this texture; it has
    // to be destroyed here.
    texture->Destroy();
    return false;
  }
  // Destroys the previous example's texture before the assignment below overwrites the reference
  // to it. It also clears CurrentStickerProgress, which is set again at the end.
  ResetAndFreeResources();
  exampleDollData_ = std::move(example);
  auto it = progressData.find(setName);
  if (it == progressData.end()) {
    // A set started for the first time: no stars, sticker not handed over, outfit named after the example.
    StickerProgressData record;
    record.setName = setName;
    record.DollData = std::make_shared<DollData>(exampleDollData_.DollData->DollName());
    it = progressData.emplace(setName, std::move(record)).first;
  } else if (!it->second.DollData) {
    // A known set whose outfit was lost: the stars stay and just the doll is made anew.
    it->second.DollData = std::make_shared<DollData>(exampleDollData_.DollData->DollName());
  }
  // A count left over from an earlier play would otherwise show up in the star delta of this one.
  it->second.NewDressStars = 0;
  CurrentStickerProgress = &it->second;
  return true;
}

void StickersDollSetsManager::MarkAsGetted(const std::string& setName) {
  auto it = progressData.find(setName);
  if (it != progressData.end()) it->second.MarkAsGetted();
  SaveProgress();
}

// Can be called repeatedly: the example is emptied after the destroy, so quitting and then
// destroying the manager does not destroy the texture twice.
void StickersDollSetsManager::ResetAndFreeResources() {
  if (exampleDollData_.Texture && exampleDollData_.IsTextureNeedDestroy) exampleDollData_.Texture->Destroy();
  exampleDollData_ = {};
  CurrentStickerProgress = nullptr;
}

// Shares the record's own doll rather than a copy, so changes made through this pointer are what
// SaveProgress encodes.
std::shared_ptr<DollData> StickersDollSetsManager::PlayerDollData() {
  return CurrentStickerProgress != nullptr ? CurrentStickerProgress->DollData : nullptr;
}

void StickersDollSetsManager::OnChallangeQuit() {
  SaveProgress();
  ResetAndFreeResources();
}

void StickersDollSetsManager::OnChallangeComplete() {
  if (CurrentStickerProgress == nullptr) {
    engine::PlatformLog::Warning(
        "StickersDollSetsManager: a completion with no set being played; nothing stored");
    return;
  }
  StickerProgressData& record = *CurrentStickerProgress;
  // Comes first because the tracked parameters and the listeners below read record.stars.
  record.SyncMaxStars();
  const std::string setName = record.setName;
  const ZTrackerParams parameters = {{"set", setName}, {"stars", std::to_string(record.stars)}};
  // Raised while the set is still current and before the save, so listeners read the new stars
  // from memory.
  EventBus::RaiseEvent<IStickersDollSetsProgressChanged>(
      [&setName](IStickersDollSetsProgressChanged* l) { l->OnProgressChanged(setName); });
  OnChallangeQuit();
  TrackCompletedAction(EVENT_ACTION_COMPLETE, &parameters);
}

void StickersDollSetsManager::SetDressedStarsCount(int stars) {
  if (CurrentStickerProgress != nullptr) CurrentStickerProgress->NewDressStars = stars;
}

// With 3 saved stars, a dressing worth 5 gives 2 and one worth 2 gives 0 rather than -1. Ask
// before completion, which ends the play and makes the answer 0.
int StickersDollSetsManager::GetDeltaFromLastSavedStarsCount() {
  if (CurrentStickerProgress == nullptr) return 0;
  return std::clamp(CurrentStickerProgress->NewDressStars - CurrentStickerProgress->stars, 0, 5);
}

}  // namespace game
