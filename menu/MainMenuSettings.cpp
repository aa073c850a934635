/*
 * Picks the carousel layout for the current screen and exposes the menu's designer data to a field
 * visitor. Nested records are flattened into dotted names, so the visitor needs no knowledge of
 * their types.
 */
#include "menu/MainMenuSettings.h"

#include <string>
#include <utility>

#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/layout/Screen.h"

namespace game::Settings {

// Chosen anew from the screen size on each call; a value copied from an earlier result, such as
// the glide's doll spacing, does not follow a later change. The ::game:: prefix is required, since
// inside this class the plain name means the component, not the layout record.
const ::game::MainMenuSettings& MainMenuSettings::Layout() const {
  return ScaleAndPosOnStartSetter::ChooseDataAccordingResolution(positionsSettings, static_cast<float>(Screen::width()),
                                                                 static_cast<float>(Screen::height()))
      .mainMenuSettings;
}

// The strings are the names under which values are stored, so renaming one cuts it off from
// existing data. The glide's distanceBetweenDolls is left out because it is taken from the layout.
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
  const std::pair<const char*, PositionsSetting*> ratios[] = {
      {"ratio3X4", &positionsSettings.ratio3X4},   {"ratio9X16", &positionsSettings.ratio9X16},
      {"ratio9X18", &positionsSettings.ratio9X18}, {"ratio9X20", &positionsSettings.ratio9X20},
      {"ratio10X16", &positionsSettings.ratio10X16}};
  // Builds names such as "positionsSettings.ratio9X16.mainMenuSettings.maxScale". The table holds
  // pointers, so the visitor works on this object's own records, not on copies.
  for (const auto& [name, ratio] : ratios) {
    const std::string prefix = std::string("positionsSettings.") + name + ".mainMenuSettings.";
    ::game::MainMenuSettings& layout = ratio->mainMenuSettings;
    v.Field(prefix + "distanceBetweenDollsX", layout.distanceBetweenDollsX);
    v.Field(prefix + "normalScale", layout.normalScale);
    v.Field(prefix + "maxScale", layout.maxScale);
    v.Field(prefix + "screenWight", layout.screenWight);
  }
  v.Field("moveCoroutineControllerData.FirstLaunchMaxSpeed", moveCoroutineControllerData.FirstLaunchMaxSpeed);
  v.Field("moveCoroutineControllerData.MaxSpeed", moveCoroutineControllerData.MaxSpeed);
  v.Field("moveCoroutineControllerData.MinSpeed", moveCoroutineControllerData.MinSpeed);
  v.Field("moveCoroutineControllerData.RandomRangeMin", moveCoroutineControllerData.RandomRangeMin);
  v.Field("moveCoroutineControllerData.RandomRangeMax", moveCoroutineControllerData.RandomRangeMax);
  v.Reference("loadingCircle", loadingCircle);
}

}  // namespace game::Settings
