#include "menu/MainMenuSettings.h"

namespace game::Settings {

void MainMenuSettings::Reflect(engine::FieldVisitor& v) {
  v.Field("dollsLoadedOnStart", dollsLoadedOnStart);
  v.Reference("loadedDoll", loadedDoll);
  v.Field("countSecondForSwipe", countSecondForSwipe);
  v.Reference("parentDollsInInspector", parentDollsInInspector);
  v.Reference("uiSettingsMainMenu.defaultMainMenuViewRoot", uiSettingsMainMenu.defaultMainMenuViewRoot);
  v.Reference("uiSettingsMainMenu.datingMainMenuViewRoot", uiSettingsMainMenu.datingMainMenuViewRoot);
  v.Reference("uiSettingsMainMenu.instaContestMainMenuViewRoot", uiSettingsMainMenu.instaContestMainMenuViewRoot);
  v.Reference("uiSettingsMainMenu.nameText", uiSettingsMainMenu.nameText);
  v.Reference("uiSettingsMainMenu.nameBackground", uiSettingsMainMenu.nameBackground);
  v.Field("positionsSettings.distanceBetweenDollsX", positionsSettings.distanceBetweenDollsX);
  v.Field("positionsSettings.normalScale", positionsSettings.normalScale);
  v.Field("positionsSettings.maxScale", positionsSettings.maxScale);
  v.Field("positionsSettings.screenWight", positionsSettings.screenWight);
  v.Field("moveCoroutineControllerData.FirstLaunchMaxSpeed", moveCoroutineControllerData.FirstLaunchMaxSpeed);
  v.Field("moveCoroutineControllerData.MaxSpeed", moveCoroutineControllerData.MaxSpeed);
  v.Field("moveCoroutineControllerData.MinSpeed", moveCoroutineControllerData.MinSpeed);
  v.Field("moveCoroutineControllerData.RandomRangeMin", moveCoroutineControllerData.RandomRangeMin);
  v.Field("moveCoroutineControllerData.RandomRangeMax", moveCoroutineControllerData.RandomRangeMax);
  v.Reference("loadingCircle", loadingCircle);
}

}  // namespace game::Settings
