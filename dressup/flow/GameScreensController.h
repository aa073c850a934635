#pragma once
// The run of pages a game mode goes through: the mode's screens in order (care, dress-up, photo,
// podium), each with its own pages, as one page index from the first page of the first screen to the
// last page of the last one. Next and previous move along it, switching screens at the page boundaries,
// and every move tells the top buttons which of them the new page allows.

#include <map>
#include <vector>

#include "app/root/GameMode.h"
#include "app/root/GameScreenServices.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

class GameScreensController final : public IGameScreensSequence {
 public:
  GameScreensController();

  int CurrentPageIndex() const override { return currentPageIndex; }
  /// The screens of the mode, in the order they are played.
  const std::vector<ScreenNames>& GetScreensByMode(GameMode mode) const;
  void Init(GameMode gameMode, ScreenNames startScreen, int startInnerScreenIndex) override;
  void Reset() override;
  void OnNextButtonClick() override;
  void OnPrevButtonClick() override;
  void AddScreenChanger(IScreenPageChanger* screenChanger) override;

  GameMode CurrentGameMode() const { return currentGameMode; }
  int MaxScreenIndex() const { return maxScreenIndex; }
  IScreenPageChanger* CurrentScreenChanger() const { return currentScreenChanger; }
  /// The top buttons the current page allows.
  UpButtonsAllow GetButtonsAllow(const IScreenPageChanger* changer) const;

 private:
  void UpdateScreensCount();
  int GetScreenPageIndex(ScreenNames screen) const;
  void SetScreen(ScreenNames startScreen, int startInnerScreenIndex);
  /// False (nothing changed) when the mode has no screen on that side of the current one.
  bool SwitchScreen(bool forward);
  void OpenScreen(ScreenNames screen) const;
  void RaiseScreenChanged() const;
  bool InMode(ScreenNames screen) const;

  std::map<GameMode, std::vector<ScreenNames>> gameModeScreens;
  std::map<ScreenNames, int> pagesCount;
  std::map<ScreenNames, IScreenPageChanger*> screenChangers;
  GameMode currentGameMode = GameMode::Unknown;
  IScreenPageChanger* currentScreenChanger = nullptr;
  int currentPageIndex = 0;
  int maxScreenIndex = 0;
};

}  // namespace game
