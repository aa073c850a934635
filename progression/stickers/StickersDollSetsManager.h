#pragma once
// Sticker doll sets: copy-look challenges whose examples ship in content bundles. The manager keeps the
// ordered list of sets (the built-in ones and those the content download announces), every set's saved
// progress under "stickers_progress", and the set being played, for which it is the copy-look source.
// A set that reaches four stars earns its sticker, which the sets pop-up hands over the next time it opens.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/records/StickerProgressData.h"
#include "app/root/ICopyLookDataManager.h"
#include "app/root/StartupServices.h"
#include "app/saves/DollPreviewWithDollData.h"
#include "content/services/ContentServices.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GameDataManager;
struct StickerDollSet;

class StickersDollSetsManager final : public engine::ComponentT<StickersDollSetsManager, EntityBehaviour>,
                                      public ICopyLookDataManager,
                                      public IStickersDollSetsManagerStartup,
                                      public IStickersDollSetsManager {
 public:
  static constexpr const char* EVENT_ACTION_COMPLETE = "stickersdollset_complete";
  static const std::vector<float> MATCH_THRESHOLD;

  /// One place of the ordered list. Sets sort by their order, then by when they were entered, so two
  /// sets given the same order both stay listed; a name is listed once.
  struct OrderedSet {
    int order = 0;
    long arrival = 0;
    std::string name;
  };

  /// Names of the sets built into the game, in display order (set by the scene).
  std::vector<std::string> dollSetsLocal;
  /// Borrowed; the preference store whose sticker part keeps the progress.
  GameDataManager* gameData = nullptr;

  /// Saved progress of every set played at least once.
  std::map<std::string, StickerProgressData> progressData;
  /// The progress of the set being played (a record of progressData); null when none is played.
  StickerProgressData* CurrentStickerProgress = nullptr;

  /// Reads the progress, enters the built-in sets under 10, 20, 30, ... and tells the listeners.
  void Init() override;
  /// Set names in list order.
  std::vector<std::string> DollSets() const;
  const std::vector<OrderedSet>& OrderedSets() const { return stickersOrdered_; }
  /// The set's record; null when it was never played.
  const StickerProgressData* GetProgressData(const std::string& setName) const;
  /// Prepares a set for play: its example from the set's picture, and its progress (created on the first
  /// play, named after the example's doll). False, with nothing changed, when the picture is not a PNG
  /// or carries no readable example record.
  bool SetCurrentStickerSet(const std::string& setName, const StickerDollSet& asset);
  /// Marks the sticker as handed over when the set is ready to get; stores the progress in every case.
  void MarkAsGetted(const std::string& setName);
  /// A set of the remote configuration was pre-downloaded: it takes its configured place in the list.
  void OnStickerDollSetPreloaded(const DollSetInfo& stickerInfo) override;
  /// Destroys the example's picture and forgets the set being played.
  void ResetAndFreeResources();

  // The copy-look source of the set being played.
  std::vector<float> MatchThreshold() const override { return MATCH_THRESHOLD; }
  const Data::DollPreviewWithDollData& ExampleDollData() const override { return exampleDollData_; }
  std::shared_ptr<DollData> PlayerDollData() override;
  PopUpName PopupAfterCompleteDressing() const override { return PopUpName::StickersDollSets; }
  void OnChallangeQuit() override;
  void OnChallangeComplete() override;
  void SetDressedStarsCount(int stars) override;
  int GetDeltaFromLastSavedStarsCount() override;

  /// This manager as the game's copy-look source; the scene owns it, so the pointer owns nothing.
  std::shared_ptr<ICopyLookDataManager> AsCopyLookSource() {
    return std::shared_ptr<ICopyLookDataManager>(std::shared_ptr<void>(),
                                                 static_cast<ICopyLookDataManager*>(this));
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// Lists the set at `order`, moving it there when it is listed already.
  void Enter(const std::string& name, int order);
  void SaveProgress();
  void LoadProgress();

  Data::DollPreviewWithDollData exampleDollData_;
  std::vector<OrderedSet> stickersOrdered_;
  long arrivals_ = 0;
  bool initialised_ = false;
};

}  // namespace game
