#pragma once
// Picks, once per run, the layout asset that fits the device's screen shape. Components laid out per
// ratio implement IEntityDependedOnResolution and read their values from the chosen asset.

#include <optional>

#include "foundation/layout/PositionsSetting.h"

namespace game {

class ScaleAndPosOnStartSetter {
 public:
  /// Keeps the five ratio assets (the root does this first thing when it is made).
  static void Init(PositionsSettings positionsSettings);
  /// The chosen asset, chosen on the first call from the screen's size; throws std::runtime_error
  /// "PositionsSettings is empty" before Init.
  static const PositionsSetting& GetPositionsSetting();
  /// Chooses now (for the current screen) and logs the choice.
  static void SetPositionsSetting();
  /// The asset for the current screen's height-to-width ratio.
  static const PositionsSetting& ChooseDataAccordingResolution();
  /// The asset for a screen of this many pixels; throws std::invalid_argument when the ratio is not
  /// positive.
  static const PositionsSetting& ChooseDataAccordingResolution(const PositionsSettings& list, float width,
                                                               float height);
  /// Forgets the list and the choice (tests only; the game chooses once per run).
  static void ResetForTests();

 private:
  struct State {
    std::optional<PositionsSettings> _listPositionsSettings;
    const PositionsSetting* _positionsSetting = nullptr;
  };
  static State& Get();
};

/// A component laid out per screen ratio.
class IEntityDependedOnResolution {
 public:
  virtual ~IEntityDependedOnResolution() = default;
  virtual const PositionsSetting& GetPosSettings() { return ScaleAndPosOnStartSetter::GetPositionsSetting(); }
  /// Reads the values the component needs from the chosen asset.
  virtual void GetRequiredPosSettings() = 0;
};

}  // namespace game
