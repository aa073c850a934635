#include "scene/ProgressSaving.h"

#include "app/prefs/GameDataManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"

namespace game {

void PreferencesFocusSaver::OnApplicationFocus(bool hasFocus) {
  if (hasFocus || preferences == nullptr) return;
  if (const engine::Status saved = preferences->Save(); !saved) {
    engine::PlatformLog::Error("scene: the preferences were not saved as the game lost the focus: " +
                               saved.Message());
  }
}

PreferencesKeeping::PreferencesKeeping(engine::Engine& engine, engine::Preferences& preferences,
                                       GameDataManager& gameData)
    : engine_(engine), gameData_(gameData) {
  gameData_.SetFlushesDeferred(true);
  // At the very end of the frame, so whatever the frame's work flushed is on its way to the disk before
  // the next frame begins.
  frameSystem_ = engine.loop().AddSystem(engine::FrameStage::Destruction, "preferences",
                                         [&preferences] { preferences.SaveRequestedInBackground(); });
  PreferencesFocusSaver& saver = engine.scene().CreateGameObject("PreferencesFocusSaver").AddComponent<PreferencesFocusSaver>();
  saver.preferences = &preferences;
  saver_ = &saver;
}

PreferencesKeeping::~PreferencesKeeping() {
  engine_.loop().RemoveSystem(frameSystem_);
  if (PreferencesFocusSaver* saver = saver_.Get()) saver->preferences = nullptr;
  // Later flushes write at once again; the store writes what is still asked for when it goes.
  gameData_.SetFlushesDeferred(false);
}

}  // namespace game
