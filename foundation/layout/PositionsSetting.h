#pragma once
// The per-ratio layout values: five assets, one per screen shape, of which one is chosen per run.
// Each record reads from JSON by field name; a member the designer left out keeps the default below.

#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Json.h"

namespace game {

/// A 2D vector as the layout assets store it ({"x": .., "y": ..}).
struct Vector2 {
  ENGINE_JSON_FIELDS(x, y)
  float x = 0;
  float y = 0;
  engine::Vec2 ToVec2() const { return {x, y}; }
};

enum class PositionsSettingsEnum : int { ratio3x4 = 0, ratio9x16 = 1, ratio9x18 = 2, ration10x16 = 3, ratio9x20 = 4 };

struct GlobalSettings {
  ENGINE_JSON_FIELDS(prevNextButtonPos, prevNextButtonScale, offsetBetweenNextPrevButton, backGroundAnimXSize,
                     homeBtnPos, homeBtnScale, completeBtnPos, completeBtnScale, dailyChallenge, dailyChallengeScale)
  Vector2 prevNextButtonPos;
  float prevNextButtonScale = 1;
  float offsetBetweenNextPrevButton = 1;
  /// Horizontal scale of the screens' background effect.
  float backGroundAnimXSize = 15;
  Vector2 homeBtnPos;
  float homeBtnScale = 1;
  Vector2 completeBtnPos;
  float completeBtnScale = 1;
  Vector2 dailyChallenge;
  float dailyChallengeScale = 0;
};

struct MiddleButtonsSettings {
  ENGINE_JSON_FIELDS(startPosWhenThree, startPosWhenTwo, startPosWhenOne, offset, offsetForNextPrevBtn, scale)
  float startPosWhenThree = 0;
  float startPosWhenTwo = 0;
  float startPosWhenOne = 0;
  float offset = 0;
  float offsetForNextPrevBtn = 0;
  float scale = 0;
};

struct DressUpSettings {
  ENGINE_JSON_FIELDS(middleButtonsSettings, middleButtonSize, parentForPreviewFramePrefabWightHeight,
                     previewFramePrefabScale, showPointPosOffset, dollColliderSize, dollColliderOffset, petParentPos,
                     petParentScale, petParentPosOnDate, petParentScaleOnDate)
  MiddleButtonsSettings middleButtonsSettings;
  float middleButtonSize = 240;
  float parentForPreviewFramePrefabWightHeight = 390;
  float previewFramePrefabScale = 90;
  float showPointPosOffset = -3.9f;
  Vector2 dollColliderSize;
  Vector2 dollColliderOffset;
  Vector2 petParentPos;
  float petParentScale = 0;
  Vector2 petParentPosOnDate;
  float petParentScaleOnDate = 0;
};

struct MainMenuSettings {
  ENGINE_JSON_FIELDS(distanceBetweenDollsX, normalScale, maxScale, screenWight, offsetNameText, offsetNameTextScale,
                     dailyChallenge, dailyChallengeScale, dailyChallengeDatingMode, dailyChallengeDatingModeScale,
                     quitDatingMode, quitDatingModeScale, settings, settingsScale, fashionWeekend,
                     fashionWeekendScale, offerBtnPos, offerBtnScale, dollScaleInVotePanel)
  float distanceBetweenDollsX = 5.5f;
  float normalScale = 0.9f;
  float maxScale = 1.2f;
  float screenWight = 11;
  Vector2 offsetNameText;
  float offsetNameTextScale = 0;
  Vector2 dailyChallenge;
  float dailyChallengeScale = 0;
  Vector2 dailyChallengeDatingMode;
  float dailyChallengeDatingModeScale = 0;
  Vector2 quitDatingMode;
  float quitDatingModeScale = 0;
  Vector2 settings;
  float settingsScale = 0;
  Vector2 fashionWeekend;
  float fashionWeekendScale = 0;
  Vector2 offerBtnPos;
  float offerBtnScale = 1;
  float dollScaleInVotePanel = 1;
};

struct ScreenShotSettings {
  ENGINE_JSON_FIELDS(backgroundButtonPos, backGroundScale, takePhoto, takePhotoScale, percentHeightBackground)
  Vector2 backgroundButtonPos;
  float backGroundScale = 1;
  Vector2 takePhoto;
  float takePhotoScale = 0;
  float percentHeightBackground = 0.5f;
};

/// The layout of one screen shape. The care screen's tool offsets are its own record; they are kept
/// here as JSON for the care screen to read.
struct PositionsSetting {
  ENGINE_JSON_FIELDS(ratioValue, mainMenuSettings, skinCareSettings, globalSettings, dressUpSettings,
                     screenShotSettings)
  PositionsSettingsEnum ratioValue = PositionsSettingsEnum::ratio3x4;
  MainMenuSettings mainMenuSettings;
  engine::Json skinCareSettings;
  GlobalSettings globalSettings;
  DressUpSettings dressUpSettings;
  ScreenShotSettings screenShotSettings;
};

/// The five screen-shape assets.
struct PositionsSettings {
  ENGINE_JSON_FIELDS(ratio3X4, ratio9X16, ratio9X18, ratio9X20, ratio10X16)
  PositionsSetting ratio3X4;
  PositionsSetting ratio9X16;
  PositionsSetting ratio9X18;
  PositionsSetting ratio9X20;
  PositionsSetting ratio10X16;
};

}  // namespace game
