#pragma once
// The source of a copy-look game: the example the player copies, the doll she dresses, and what a finished
// look earns. Dress like the winner and the sticker doll sets implement it; the game screens, the photo
// screen's scanner and the top buttons call it while such a game is played.

#include <memory>
#include <vector>

#include "app/saves/DollPreviewWithDollData.h"
#include "app/state/DollData.h"
#include "foundation/popups/PopUp.h"

namespace game {

class ICopyLookDataManager {
 public:
  virtual ~ICopyLookDataManager() = default;
  /// Ascending match scores needed for 1, 2, 3, 4 and 5 stars.
  virtual std::vector<float> MatchThreshold() const = 0;
  /// The example doll the player copies; its record's state is the comparer's reference.
  virtual const Data::DollPreviewWithDollData& ExampleDollData() const = 0;
  /// The doll the player dresses for this challenge; null when no challenge is being played.
  virtual std::shared_ptr<DollData> PlayerDollData() = 0;
  /// The pop-up to open after the completed look has been awarded; None for none.
  virtual PopUpName PopupAfterCompleteDressing() const = 0;
  /// The player left the challenge without completing it.
  virtual void OnChallangeQuit() = 0;
  /// The player completed the look (after its stars were awarded).
  virtual void OnChallangeComplete() = 0;
  /// The stars the photo screen's scan gave the dressed look.
  virtual void SetDressedStarsCount(int stars) = 0;
  /// The star points the completed look adds: new stars over the best saved ones, 0..5.
  virtual int GetDeltaFromLastSavedStarsCount() = 0;
};

}  // namespace game
