#pragma once
// The executable's host: makes the engine (headless or in a window), builds the scene, feeds input
// (the window's mouse or an input script) and runs the frames.

#include <functional>
#include <memory>
#include <string>

#include "apps/dollsalon/Options.h"
#include "engine/core/Math.h"
#include "engine/platform/AppPaths.h"

namespace engine {
class Engine;
class SceneDump;
class ScriptRunner;
}  // namespace engine
namespace game {
class GameScene;
}

namespace dollsalon {

class App {
 public:
  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Runs until the window closes, a bound is reached or the script ends; the process exit code.
  int Run();

 private:
  struct Pointer {
    std::function<void(engine::Vec2)> down, move, up;
  };
  int RunHeadless(engine::Engine& engine, const Pointer& pointer, game::GameScene* scene);
  int RunWindow();
  /// The input script's runner over `dump` (none without --script); false with the exit code set when
  /// the script cannot be read or parsed.
  bool MakeRunner(engine::Engine& engine, const Pointer& pointer, engine::SceneDump& dump,
                  std::unique_ptr<engine::ScriptRunner>& runner, int& exitCode);
  bool WriteScreenshot(engine::Engine& engine, const std::string& path);
  bool WriteDump(engine::Engine& engine, const std::string& path);
  /// Builds the scene to show and returns how its pointer input is fed. The game's scene (none for the
  /// demonstration) goes to `gameScene`, which the caller ends before the engine it was made in.
  Pointer BuildScene(engine::Engine& engine, std::unique_ptr<game::GameScene>& gameScene);

  Options options_;
  engine::AppPaths paths_;
  /// The density of the display the window opens on (a headless run keeps the scene's default).
  float displayDpi_ = 0;
};

}  // namespace dollsalon
