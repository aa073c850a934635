#pragma once
// The device's preferences written without holding up a frame. What the game flushes (the star total,
// the pending rewards, the contest and reward bookkeeping, ...) is only asked for while the frame runs;
// at the frame's end the requests of the whole frame are written once, on the store's writer thread. When
// the game loses the focus (a phone may end it in the background) everything pending is written at once,
// and at quit the scene writes the rest (GameScene::OnApplicationQuit).

#include "engine/core/ApplicationFocus.h"
#include "engine/core/Object.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace engine {
class Engine;
class Preferences;
}  // namespace engine

namespace game {

class GameDataManager;

/// Writes the preferences when the application loses the focus.
class PreferencesFocusSaver final : public engine::ComponentT<PreferencesFocusSaver, EntityBehaviour>,
                                    public engine::IApplicationFocusListener {
 public:
  /// Borrowed; cleared when the store goes.
  engine::Preferences* preferences = nullptr;
  void OnApplicationFocus(bool hasFocus) override;
};

/// Keeps the scene's preferences written for as long as it lives; made after the store and the game
/// data, and gone before them.
class PreferencesKeeping {
 public:
  PreferencesKeeping(engine::Engine& engine, engine::Preferences& preferences, GameDataManager& gameData);
  ~PreferencesKeeping();
  PreferencesKeeping(const PreferencesKeeping&) = delete;
  PreferencesKeeping& operator=(const PreferencesKeeping&) = delete;

  PreferencesFocusSaver* FocusSaver() const { return saver_.Get(); }

 private:
  engine::Engine& engine_;
  GameDataManager& gameData_;
  int frameSystem_ = -1;
  engine::Ref<PreferencesFocusSaver> saver_;
};

}  // namespace game
