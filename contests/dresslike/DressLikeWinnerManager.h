#pragma once
// Dress like the winner: a copy-look challenge whose example is one of the weekly contest's top looks.
// The manager chooses the example (the last one first, then top pictures not used yet in random order),
// keeps the player's outfit for it and the best stars reached, stores all that in the preference store,
// and serves the game screens as their copy-look source while the challenge is played.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/root/ICopyLookDataManager.h"
#include "app/saves/DollPreviewWithDollData.h"
#include "app/saves/DollPreviewWithTextData.h"
#include "engine/async/Task.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomGenerator.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class DressLikeWinnerData;

class DressLikeWinnerManager final : public engine::ComponentT<DressLikeWinnerManager, EntityBehaviour>,
                                     public ICopyLookDataManager {
 public:
  static constexpr const char* EVENT_ACTION = "dresslikewinner";
  static const std::vector<float> MATCH_THRESHOLD;

  /// Borrowed, set by the scene: the stored values and the local clock.
  DressLikeWinnerData* dressLikeWinnerData = nullptr;
  const engine::IClock* clock = nullptr;
  /// Picture addresses of the weekly contest's top entries (empty when the server call fails). The scene
  /// sets the weekly contest's; without one there is no example.
  std::function<engine::Task<std::vector<std::string>>()> topContestants;
  /// Loads one picture with its text entries; throws when it cannot be had. The scene sets the
  /// content download's doll-image loader.
  std::function<engine::Task<Data::DollPreviewWithTextData>(std::string)> loadDollImage;

  int LastSavedStars() const { return lastSavedStars; }
  void SetLastSavedStars(int stars) { lastSavedStars = stars; }
  int CurrentDressedStars() const { return currentDressedStars; }
  bool InitializingDollInProgress() const { return initializingDollInProgress; }
  const std::vector<std::string>& UsedUrls() const { return usedUrls; }
  const std::string& LastExampleDollUrl() const { return lastExampleDollUrl; }

  /// The new-day rule, then an example choice (not awaited). Runs once.
  void Init();
  /// Forgets the outfit, the stars and the example's address, in memory and in the store.
  void ResetDoll();
  /// Chooses and loads an example, replaces the current one and tells the listeners; a choice already
  /// running makes this return at once.
  engine::Task<void> InitExampleDoll();
  /// ResetDoll, then InitExampleDoll.
  engine::Task<void> UpdateExampleDoll();
  /// The example choice proper; none when no candidate loads.
  engine::Task<std::optional<Data::DollPreviewWithDollData>> GetContestWinnerData();
  /// One candidate; none when it cannot be downloaded or carries no readable doll record.
  engine::Task<std::optional<Data::DollPreviewWithDollData>> TryLoadDoll(std::string url);
  /// Destroys the current example's picture and forgets the example.
  void ReleaseDollData();
  bool HasExample() const { return exampleDollData_.DollData.has_value(); }

  // The copy-look source.
  std::vector<float> MatchThreshold() const override { return MATCH_THRESHOLD; }
  const Data::DollPreviewWithDollData& ExampleDollData() const override { return exampleDollData_; }
  std::shared_ptr<DollData> PlayerDollData() override;
  PopUpName PopupAfterCompleteDressing() const override { return PopUpName::None; }
  void OnChallangeQuit() override;
  void OnChallangeComplete() override;
  void SetDressedStarsCount(int stars) override { currentDressedStars = stars; }
  int GetDeltaFromLastSavedStarsCount() override;

  /// This manager as the game's copy-look source; the scene owns it, so the pointer owns nothing.
  std::shared_ptr<ICopyLookDataManager> AsCopyLookSource() {
    return std::shared_ptr<ICopyLookDataManager>(std::shared_ptr<void>(),
                                                 static_cast<ICopyLookDataManager*>(this));
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> ChooseExample(engine::Ref<DressLikeWinnerManager> self);
  static engine::Task<std::optional<Data::DollPreviewWithDollData>> ChooseFromTop(
      engine::Ref<DressLikeWinnerManager> self);
  void SaveMyDoll();

  int lastSavedStars = 0;
  int currentDressedStars = 0;
  bool initializingDollInProgress = false;
  Data::DollPreviewWithDollData exampleDollData_;
  std::shared_ptr<DollData> playerDollData;
  std::vector<std::string> usedUrls;
  std::string lastExampleDollUrl;
  bool initDone_ = false;
  /// The random keys that order the fresh top looks.
  engine::RandomGenerator randomKeys_;
};

}  // namespace game
