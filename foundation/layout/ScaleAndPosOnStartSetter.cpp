/*
 * Chooses one of five layout records by the screen's height-to-width ratio and keeps a pointer to
 * it in a function-local static state. Init stores the records, the first read makes the choice,
 * and later reads reuse it even if the screen size changes. The screen size has to be set before
 * that first read, or the choice is made for the default size.
 */
#include "foundation/layout/ScaleAndPosOnStartSetter.h"

#include <stdexcept>
#include <string>

#include "foundation/helpers/DebugLog.h"
#include "foundation/layout/Screen.h"

namespace game {

namespace {

// The ratio's name as the layout assets spell it ("ratio9x16"); the number for a value outside the list.
std::string RatioName(PositionsSettingsEnum ratio) {
  switch (ratio) {
    case PositionsSettingsEnum::ratio3x4:
      return "ratio3x4";
    case PositionsSettingsEnum::ratio9x16:
      return "ratio9x16";
    case PositionsSettingsEnum::ratio9x18:
      return "ratio9x18";
    case PositionsSettingsEnum::ration10x16:
      return "ration10x16";
    case PositionsSettingsEnum::ratio9x20:
      return "ratio9x20";
  }
  return std::to_string(static_cast<int>(ratio));
}

}  // namespace

ScaleAndPosOnStartSetter::State& ScaleAndPosOnStartSetter::Get() {
  static State state;
  return state;
}

void ScaleAndPosOnStartSetter::Init(PositionsSettings positionsSettings) {
  State& s = Get();
  s._listPositionsSettings = std::move(positionsSettings);
  s._positionsSetting = nullptr;  // the list moved: a choice would point into the old one
}

const PositionsSetting& ScaleAndPosOnStartSetter::GetPositionsSetting() {
  State& s = Get();
  if (s._positionsSetting == nullptr) {
    if (!s._listPositionsSettings) throw std::runtime_error("PositionsSettings is empty");
    SetPositionsSetting();
  }
  return *s._positionsSetting;
}

// Chooses again even when a choice exists; if choosing throws, the previous pointer stays.
void ScaleAndPosOnStartSetter::SetPositionsSetting() {
  State& s = Get();
  s._positionsSetting = &ChooseDataAccordingResolution();
  // The name comes from the record's own ratioValue, not from the bucket that was matched.
  DebugLog::LogFormat("Select position setting for ratio: {0}", RatioName(s._positionsSetting->ratioValue));
}

const PositionsSetting& ScaleAndPosOnStartSetter::ChooseDataAccordingResolution() {
  State& s = Get();
  if (!s._listPositionsSettings) throw std::runtime_error("PositionsSettings is empty");
  return ChooseDataAccordingResolution(*s._listPositionsSettings, static_cast<float>(Screen::width()),
                                       static_cast<float>(Screen::height()));
}

const PositionsSetting& ScaleAndPosOnStartSetter::ChooseDataAccordingResolution(const PositionsSettings& list,
                                                                               float width, float height) {
  // A zero width becomes ratio 0, which passes no bound and ends in the throw below.
  const float ratio = width != 0 ? height / width : 0;
  // Each bound belongs to the lower bucket; landscape screens fall into the squarest one.
  if (ratio > 2.1f) return list.ratio9X20;
  // The bounds run from high to low and the first match wins, so their order matters: 1080x1920
  // gives 1.78, fails 1.8 and takes ratio9X16, while 1200x1920 gives 1.6 and takes ratio10X16.
  if (ratio > 1.8f) return list.ratio9X18;
  if (ratio > 1.61f) return list.ratio9X16;
  if (ratio > 1.4f) return list.ratio10X16;
  if (ratio > 0) return list.ratio3X4;
  throw std::invalid_argument("screen ratio must be positive");
}

void ScaleAndPosOnStartSetter::ResetForTests() { Get() = State{}; }

}  // namespace game
