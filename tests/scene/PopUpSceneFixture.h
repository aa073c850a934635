#pragma once
// The game's scene on the sample content, launched as often as a test needs on one device's folders
// (each launch a fresh engine), with taps and drags delivered through the engine's pointer events at
// the screen position of a UI object, as a finger would.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "app/saves/SaveManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUpManager.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game::testing {

inline const std::string kSampleContent = DOLLSALON_SAMPLE_CONTENT;

class PopUpSceneTest : public ::testing::Test {
 protected:
  PopUpSceneTest() { LocalizationManager::SetSystemLanguage(SystemLanguage::English); }
  ~PopUpSceneTest() override { Quit(); }

  /// Forgets everything a launch left in the process (bus, singletons, configured services).
  static void Reset() { ResetGameProcessStateForTests(); }
  /// Starts the game (after quitting a running one) on the same folders.
  GameScene& Launch() {
    Quit();
    Reset();
    engine_ = std::make_unique<engine::Engine>(
        engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true});
    scene_ = BuildGameScene(*engine_, options);
    return *scene_;
  }
  void Quit() {
    scene_.reset();
    engine_.reset();
    Reset();
  }
  /// What an earlier launch would have stored after the privacy pop-up.
  void AnswerPrivacyEarlier(int age) { device_.AnswerPrivacyEarlier(age); }
  /// What the next launch reads from the preference file, through the game's own reader.
  struct Stored {
    Stored(const GameSceneOptions& o, const engine::IClock& clock)
        : prefs(o.paths.preferencesFile, clock), data(prefs, o.paths.persistentData, backup, clock) {}
    engine::Preferences prefs;
    RemoteItemsBackup backup;
    GameDataManager data;
  };
  std::unique_ptr<Stored> StoredOnDisk() { return std::make_unique<Stored>(options, device_.clock); }

  engine::Engine& Engine() { return *engine_; }
  GameScene& Scene() { return *scene_; }
  bool Showing(PopUpName name) { return scene_->popUps->IsShowingPopUp(name); }
  bool RunUntil(const std::function<bool()>& done, int frames) { return engine_->RunUntil(done, frames); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(1.0 / 60);
  }

  /// The live copy of a pop-up (never its template), or null.
  template <class T>
  T* Live() {
    for (T* t : engine_->scene().FindObjectsOfType<T>(true)) {
      if (!t->gameObject().isTemplate() && !t->gameObject().destroyQueued()) return t;
    }
    return nullptr;
  }

  /// The centre of a UI object in screen pixels (origin bottom-left).
  static engine::Vec2 ScreenCentre(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    if (rect == nullptr || canvas == nullptr) {
      ADD_FAILURE() << object.name() << " is no UI object";
      return {};
    }
    const auto corners = rect->GetWorldCorners();
    const engine::Vec3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                              corners[0].z};
    return canvas->rootCanvas().ScreenProjection().ToScreen(centre);
  }
  void TapAt(engine::Vec2 point) {
    engine_->events().PointerDown(point);
    Frames(1);
    engine_->events().PointerUp(point);
    Frames(1);
  }
  void Tap(const engine::GameObject& object) { TapAt(ScreenCentre(object)); }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    engine_->events().PointerDown(from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      engine_->events().PointerMove({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
      Frames(1);
    }
    engine_->events().PointerUp(to);
    Frames(1);
  }

  /// With DOLLSALON_POPUP_SHOTS naming a folder, writes the last drawn frame there as NAME.png, so the
  /// pop-ups can be looked at as the tests leave them.
  void ShotIfAsked(const std::string& name) {
    const char* folder = std::getenv("DOLLSALON_POPUP_SHOTS");
    if (folder == nullptr || engine_->device() == nullptr) return;
    auto pixels = engine_->device()->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    ASSERT_TRUE(
        engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", pixels->EncodeToPNG()));
  }

  GameDevice device_{"popupscene", kSampleContent};
  GameSceneOptions& options = device_.options;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<GameScene> scene_;
};

}  // namespace game::testing
