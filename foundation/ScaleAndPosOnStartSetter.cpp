/*
 * Picks one layout setting from a list by the screen's height-to-width ratio and remembers it.
 * Init stores the list, the first GetPositionsSetting chooses from it, and later calls return the
 * same choice through a pointer into that stored list.
 */
#include "foundation/ScaleAndPosOnStartSetter.h"

#include <stdexcept>

#include "foundation/DebugLog.h"
#include "foundation/Screen.h"

namespace game {

ScaleAndPosOnStartSetter::State& ScaleAndPosOnStartSetter::Get() {
  static State state;
  return state;
}

void ScaleAndPosOnStartSetter::Init(PositionsSettings positionsSettings) {
  State& s = Get();
  s._listPositionsSettings = std::move(positionsSettings);
  s._positionsSetting = nullptr;  // the list moved: a choice would point into the old one
}

// The choice is cached, so a change of screen size has no effect here until Init or
// SetPositionsSetting runs again. Without a list it throws.
const PositionsSetting& ScaleAndPosOnStartSetter::GetPositionsSetting() {
  State& s = Get();
  if (s._positionsSetting == nullptr) {
    if (!s._listPositionsSettings) throw std::runtime_error("PositionsSettings is empty");
    SetPositionsSetting();
  }
  return *s._positionsSetting;
}

void ScaleAndPosOnStartSetter::SetPositionsSetting() {
  State& s = Get();
  s._positionsSetting = &ChooseDataAccordingResolution();
  DebugLog::LogFormat("Select position setting for ratio: {0}", static_cast<int>(s._positionsSetting->ratioValue));
}

const PositionsSetting& ScaleAndPosOnStartSetter::ChooseDataAccordingResolution() {
  State& s = Get();
  if (!s._listPositionsSettings) throw std::runtime_error("PositionsSettings is empty");
  return ChooseDataAccordingResolution(*s._listPositionsSettings, static_cast<float>(Screen::width()),
                                       static_cast<float>(Screen::height()));
}

const PositionsSetting& ScaleAndPosOnStartSetter::ChooseDataAccordingResolution(const PositionsSettings& list,
                                                                               float width, float height) {
  // A zero width becomes ratio 0 and so ends in the throw below instead of dividing by zero.
  // Example: 1080 x 1920 gives about 1.78, not above 1.8 but above 1.61, so ratio9X16.
  const float ratio = width != 0 ? height / width : 0;
  // Each bound belongs to the lower bucket; landscape screens fall into the squarest one.
  if (ratio > 2.1f) return list.ratio9X20;
  if (ratio > 1.8f) return list.ratio9X18;
  if (ratio > 1.61f) return list.ratio9X16;
  if (ratio > 1.4f) return list.ratio10X16;
  if (ratio > 0) return list.ratio3X4;
  throw std::invalid_argument("screen ratio must be positive");
}

void ScaleAndPosOnStartSetter::ResetForTests() { Get() = State{}; }

}  // namespace game
