#pragma once
// The real game, headless, as a player's device runs it: the game's scene on a fresh engine with the
// curl transport, against the sample content and the game-server double on loopback. A GameLaunch is
// one start of the game; two launches on the same device folder are a first and a second start.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/platform/Status.h"
#include "scene/GameScene.h"
#include "tools/gameserver/GameServerDouble.h"

namespace engine {
class Engine;
class GameObject;
class Texture;
}  // namespace engine

namespace game::e2e {

/// The sample content generated for, and served by, one game-server double on a free loopback port.
class ServedContent {
 public:
  /// Generates into `root`/content; nothing runs until Start.
  explicit ServedContent(std::filesystem::path root);
  ~ServedContent();

  /// Starts the double, then generates the content addressing it.
  engine::Status Start();

  gameserver::GameServerDouble& Server() { return *server_; }
  std::string OutDir() const { return (root_ / "content").string(); }
  std::string HostDir() const { return OutDir() + "/host"; }
  /// The doll names of the served doll list, in its order.
  std::vector<std::string> Dolls() const;
  /// The scene's options for a device whose storage is `deviceDir`: configs, bundles and the game
  /// server at the double, the built-in bundles and the game's files from the generated content.
  GameSceneOptions OptionsFor(const std::string& deviceDir) const;
  /// The GET paths the double has seen, oldest first.
  std::vector<std::string> ServedGets() const;

 private:
  std::filesystem::path root_;
  std::unique_ptr<gameserver::GameServerDouble> server_;
};

/// For a test suite's SetUpTestSuite: the sample content served by a double of its own, in
/// TEMP/PREFIX-PID; null, with a test failure, when it cannot start.
ServedContent* StartSuiteContent(const std::string& prefix);
/// For TearDownTestSuite: stops the double, forgets it and removes its folder.
void StopSuiteContent(ServedContent*& content, const std::string& prefix);

/// The preferences a device holds, read from its file as the game wrote it.
engine::Json ReadPreferences(const GameSceneOptions& options);
/// Stores what an earlier launch's privacy pop-up stored (the age and the acceptance).
void StoreEarlierPrivacyAnswers(const GameSceneOptions& options, int age);

/// One start of the game.
class GameLaunch {
 public:
  /// Design size the input script and the scene dump work in.
  static constexpr float kDesignWidth = 1080, kDesignHeight = 1920;
  /// Wall time any wait for the game may take before the test gives up on it; the sanitizers' build
  /// draws its frames several times slower.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::chrono::seconds kWallLimit{240};
#else
  static constexpr std::chrono::seconds kWallLimit{60};
#endif
  /// Frames a condition must hold to count as steady: two seconds of game time.
  static constexpr int kSteadyFrames = 120;
  /// Seed of the engine's shared random generator at every launch.
  static constexpr uint64_t kRandomSeed = 20261227;

  /// Clears what a previous launch left in the process (singletons, the bus), then builds the scene
  /// for a `width` x `height` screen (rendering on, silent audio) with English as the system language
  /// and the engine's random generator at kRandomSeed.
  GameLaunch(const GameSceneOptions& options, int width = 540, int height = 960);
  ~GameLaunch();
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;

  engine::Engine& Engine() { return *engine_; }
  GameScene& Scene() { return *scene_; }

  /// Runs frames of 1/60 s until `done` holds; false when the wall limit ran out first.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds wallLimit = kWallLimit);
  /// Runs until `done` has held for `frames` frames in a row (a carousel that stops and starts its roll
  /// a few frames later is not at rest); false when the wall limit ran out first.
  bool RunUntilSteady(const std::function<bool()>& done, int frames = kSteadyFrames,
                      std::chrono::seconds wallLimit = kWallLimit);
  /// Runs `frames` frames.
  void RunFrames(int frames);
  /// Plays an input script (see engine/runtime/InputScript.h) to its end, a frame per step; false with
  /// `error` set when it does not parse or a command fails.
  bool Play(std::string_view script, std::string& error);
  /// Taps the centre of an object as the screen shows it, through the input script.
  bool Tap(const engine::GameObject& object, std::string& error);
  /// The last drawn frame.
  std::shared_ptr<engine::Texture> Frame();

  /// The start-up has run to its end (or stopped at an error).
  bool StartupFinished() const;
  /// The start-up reached its end without an error.
  bool AllWasLoaded() const;
  /// The error that stopped the start-up ("" when none).
  std::string StartupError() const;
  /// The download chain behind the start-up has run to its last step (the notification pictures).
  bool DownloadsDone() const;
  /// The main menu's buttons that wait on a bundle show what they will keep showing: the sticker sets'
  /// button has no choice loading and shows the first set not got (or stays hidden when it has none).
  bool MenuButtonsSettled() const;
  /// The carousel's front doll is placed and it does not glide, the downloads are over and the menu's
  /// buttons are settled (the start-up may still be waiting on a pop-up): what a picture of the menu needs.
  bool CarouselAtRest() const;
  /// The start-up has ended without an error and the carousel is at rest.
  bool MenuAtRest() const;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<GameScene> scene_;
};

}  // namespace game::e2e
