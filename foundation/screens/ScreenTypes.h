#pragma once
// The names of the game's screens and the flags a screen switch carries.

namespace game {

enum class ScreenNames { MainMenu = 0, SkinCare = 1, DressUp = 2, ScreenShot = 3, Podium = 4 };

/// What a screen switch allows its listeners to do next.
enum class SreenSwitchAllowAction {
  Nothing = 0,
  ShowAds = 2,
  ScheduleAds = 4,
  ProgressChanged = 8,
  ProgressRewards = 16,
  AllAds = 6,
  AllProgress = 24,
  AllWithoutAds = 24,
  All = 30
};

constexpr bool HasFlag(SreenSwitchAllowAction value, SreenSwitchAllowAction flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// The top buttons a screen shows.
enum class UpButtonsAllow { Home = 1, Prev = 2, Next = 4, Complete = 8, Daiting = 16, AllAllow = 31 };

}  // namespace game
