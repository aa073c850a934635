#include "apps/dollsalon/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/dollsalon/DemoScene.h"
#include "engine/audio/CreateAudioBackend.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/SceneDump.h"
#include "engine/runtime/ScriptRunner.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "scene/GameScene.h"

namespace dollsalon {
namespace {

constexpr int kDesignWidth = 1080;
constexpr int kDesignHeight = 1920;
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kDefaultHeadlessFrames = 300;

}  // namespace

App::App(Options options) : options_(std::move(options)) {
  // A relative folder is the working folder's: made absolute now, so the file addresses built from it
  // (the cache's, the built-in content's) are absolute too.
  std::error_code ec;
  const std::string given = options_.dataDir.empty() ? std::string() : std::filesystem::absolute(options_.dataDir, ec).string();
  const std::string root = given.empty() ? engine::AppPaths::DefaultDataRoot("dollsalon") : given;
  paths_ = engine::AppPaths::FromDataRoot(root, DOLLSALON_CONTENT_DIR);
}

App::~App() = default;

App::Pointer App::BuildScene(engine::Engine& engine, std::unique_ptr<game::GameScene>& gameScene) {
  // The game runs unless the engine's demonstration is asked for.
  if (options_.demo) {
    // The game's bus raises waiting for a first subscriber at the update point of every frame (the
    // game's scene registers this itself).
    engine.loop().AddSystem(engine::FrameStage::UpdateWaits, "event bus", [] { game::EventBus::PollPendingRaises(); });
    BuildDemoScene(engine, paths_.streaming);
  } else {
    game::GameSceneOptions scene;
    scene.paths = paths_;
    scene.configUrl = options_.configUrl;
    scene.contentUrl = options_.contentUrl;
    scene.apiUrl = options_.apiUrl;
    scene.sampleContentDir = DOLLSALON_SAMPLE_CONTENT_DIR;
    if (displayDpi_ > 0) scene.screenDpi = displayDpi_;
    // A first launch starts in the desktop's language (LC_ALL, LC_MESSAGES, LANG) when the game has it;
    // a language picked in the settings is stored and wins on later launches.
    const engine::SystemLanguage desktop =
        engine::DeviceInfo::DesktopLanguage([](const char* name) -> const char* { return std::getenv(name); });
    game::LocalizationManager::SetSystemLanguage(static_cast<game::SystemLanguage>(static_cast<int>(desktop)));
    gameScene = game::BuildGameScene(engine, scene);
  }
  engine.PlaceCanvases();
  engine::EventSystem& events = engine.events();
  return {[&events](engine::Vec2 p) { events.PointerDown(p); }, [&events](engine::Vec2 p) { events.PointerMove(p); },
          [&events](engine::Vec2 p) { events.PointerUp(p); }};
}

bool App::WriteScreenshot(engine::Engine& engine, const std::string& path) {
  if (engine.device() == nullptr) return false;
  std::shared_ptr<engine::Texture> frame = engine.device()->ReadPixels();
  if (!frame) return false;
  const std::vector<uint8_t> png = frame->EncodeToPNG();
  const engine::Status status = engine::Files::WriteAllBytes(path, png);
  if (!status) {
    engine::PlatformLog::Error("screenshot: " + status.Message());
    return false;
  }
  engine::PlatformLog::Info("screenshot: wrote " + path);
  return true;
}

bool App::WriteDump(engine::Engine& engine, const std::string& path) {
  engine::SceneDump dump(engine.scene());
  const int w = engine.device() ? engine.device()->Width() : kDesignWidth;
  const int h = engine.device() ? engine.device()->Height() : kDesignHeight;
  dump.SetSizes({kDesignWidth, kDesignHeight}, {static_cast<float>(w), static_cast<float>(h)});
  const engine::Status status = engine::Files::WriteAllText(path, dump.Dump().dump(2));
  if (!status) engine::PlatformLog::Error("dump: " + status.Message());
  return static_cast<bool>(status);
}

bool App::MakeRunner(engine::Engine& engine, const Pointer& pointer, engine::SceneDump& dump,
                     std::unique_ptr<engine::ScriptRunner>& runner, int& exitCode) {
  if (options_.script.empty()) return true;
  auto text = engine::Files::ReadAllText(options_.script);
  if (!text) {
    engine::PlatformLog::Error("script: cannot read " + options_.script);
    exitCode = 2;
    return false;
  }
  std::string error;
  auto script = engine::InputScript::Parse(*text, error);
  if (!script) {
    engine::PlatformLog::Error("script " + options_.script + ": " + error);
    exitCode = 2;
    return false;
  }
  engine::ScriptRunner::Host host;
  host.pointerDown = pointer.down;
  host.pointerMove = pointer.move;
  host.pointerUp = pointer.up;
  host.screenshot = [this, &engine](const std::string& path) { return WriteScreenshot(engine, path); };
  host.dump = [this, &engine](const std::string& path) { return WriteDump(engine, path); };
  runner = std::make_unique<engine::ScriptRunner>(std::move(*script), std::move(host), dump);
  return true;
}

int App::RunHeadless(engine::Engine& engine, const Pointer& pointer, game::GameScene* scene) {
  std::unique_ptr<engine::ScriptRunner> runner;
  engine::SceneDump dump(engine.scene());
  dump.SetSizes({kDesignWidth, kDesignHeight},
                {static_cast<float>(engine.device()->Width()), static_cast<float>(engine.device()->Height())});
  int setupCode = 0;
  if (!MakeRunner(engine, pointer, dump, runner, setupCode)) return setupCode;
  const bool bounded = options_.frames >= 0 || options_.seconds >= 0;
  const int frameBound = options_.frames >= 0 ? options_.frames
                         : options_.seconds >= 0
                             ? static_cast<int>(options_.seconds / kHeadlessFrame + 0.5)
                             : (runner ? -1 : kDefaultHeadlessFrames);
  int exitCode = 0;
  for (int frame = 0; frameBound < 0 || frame < frameBound; ++frame) {
    if (runner) {
      std::string error;
      if (!runner->BeforeFrame(kHeadlessFrame, error)) {
        engine::PlatformLog::Error("script " + options_.script + ": " + error);
        exitCode = 3;
        break;
      }
      if (runner->finished() && !bounded) break;
    }
    engine.Tick(kHeadlessFrame);
  }
  if (!options_.screenshot.empty() && !WriteScreenshot(engine, options_.screenshot)) exitCode = exitCode ? exitCode : 4;
  if (scene != nullptr) scene->OnApplicationQuit();
  return exitCode;
}

int App::RunWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
    engine::PlatformLog::Error(std::string("window: SDL could not start: ") + SDL_GetError());
    return 5;
  }
  int w = options_.width, h = options_.height;
  if (w == 0) {
    // Fit the portrait design into 90% of the display height.
    SDL_DisplayMode mode;
    int displayH = 1080;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) displayH = mode.h;
    h = static_cast<int>(displayH * 0.9);
    w = h * kDesignWidth / kDesignHeight;
  }
  SDL_Window* window = SDL_CreateWindow("Doll Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    engine::PlatformLog::Error(std::string("window: cannot open: ") + SDL_GetError());
    SDL_Quit();
    return 5;
  }
  engine::PlatformLog::Info("window: opened at " + std::to_string(w) + "x" + std::to_string(h));
  // The density of the display the window is on; a display that does not tell keeps the default.
  float diagonalDpi = 0;
  if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window)), &diagonalDpi, nullptr, nullptr) ==
          0 &&
      diagonalDpi > 0) {
    displayDpi_ = diagonalDpi;
    engine::PlatformLog::Info("window: display density " +
                              std::to_string(static_cast<int>(diagonalDpi + 0.5f)) + " dpi");
  }
  int exitCode = 0;
  {
    auto device = engine::RenderDevice::CreateForWindow(window, true);
    if (!device) {
      engine::PlatformLog::Error("window: no renderer for the window");
      SDL_DestroyWindow(window);
      SDL_Quit();
      return 5;
    }
    engine::Engine engine(std::move(device), engine::CreateAudioBackend(engine::AudioOutput::Device), nullptr);
    // Declared after the engine, so the scene's systems leave the engine's frame loop before it goes.
    std::unique_ptr<game::GameScene> gameScene;
    const Pointer pointer = BuildScene(engine, gameScene);
    // The script's input is fed as in a headless run, on the real clock: each command waits out its
    // frames or seconds of the frames the window really draws.
    engine::SceneDump dump(engine.scene());
    dump.SetSizes({kDesignWidth, kDesignHeight}, {static_cast<float>(w), static_cast<float>(h)});
    std::unique_ptr<engine::ScriptRunner> runner;
    if (!MakeRunner(engine, pointer, dump, runner, exitCode)) {
      gameScene.reset();
      SDL_DestroyWindow(window);
      SDL_Quit();
      return exitCode;
    }
    const bool bounded = options_.frames >= 0 || options_.seconds >= 0;
    double played = 0;
    bool pressed = false;
    auto toScreen = [&](int x, int y) { return engine::Vec2{static_cast<float>(x), static_cast<float>(h - y)}; };
    auto last = std::chrono::steady_clock::now();
    const double frameBudget = 1.0 / std::max(1, engine.loop().targetFrameRate());
    bool running = true;
    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT: running = false; break;
          case SDL_WINDOWEVENT:
            // The window left or activated; a phone's move to the background or back comes the same way.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::SendApplicationFocus(engine.scene(), false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::SendApplicationFocus(engine.scene(), true);
            break;
          case SDL_APP_WILLENTERBACKGROUND: engine::SendApplicationFocus(engine.scene(), false); break;
          case SDL_APP_DIDENTERFOREGROUND: engine::SendApplicationFocus(engine.scene(), true); break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && pointer.down) {
              pressed = true;
              pointer.down(toScreen(e.button.x, e.button.y));
            }
            break;
          case SDL_MOUSEMOTION:
            if (pressed && pointer.move) pointer.move(toScreen(e.motion.x, e.motion.y));
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed && pointer.up) {
              pressed = false;
              pointer.up(toScreen(e.button.x, e.button.y));
            }
            break;
          default: break;
        }
      }
      const auto now = std::chrono::steady_clock::now();
      const double elapsed = std::chrono::duration<double>(now - last).count();
      last = now;
      if (runner) {
        std::string error;
        if (!runner->BeforeFrame(elapsed, error)) {
          engine::PlatformLog::Error("script " + options_.script + ": " + error);
          exitCode = 3;
          running = false;
        } else if (runner->finished() && !bounded) {
          running = false;
        }
      }
      engine.Tick(elapsed);
      played += elapsed;
      const bool lastFrame =
          !running ||
          (options_.frames >= 0 && engine.loop().time().frameCount >= static_cast<uint64_t>(options_.frames)) ||
          (options_.seconds >= 0 && played >= options_.seconds);
      // The picture is read before it is presented: after that the back buffer is undefined.
      if (lastFrame && !options_.screenshot.empty()) WriteScreenshot(engine, options_.screenshot);
      engine.device()->Present();
      const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
      if (spent < frameBudget) SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000));
      if (lastFrame) running = false;
    }
    if (gameScene) gameScene->OnApplicationQuit();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}

int App::Run() {
  if (!options_.logFile.empty() && !engine::PlatformLog::SetFile(options_.logFile)) {
    std::fprintf(stderr, "cannot open the log file %s\n", options_.logFile.c_str());
    return 2;
  }
  // The shared random numbers (the carousel's start roll, ...) differ from launch to launch unless a
  // seed is asked for; the log names the seed, so a run can be repeated.
  const std::uint64_t seed = options_.seed.value_or(static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);
  engine::PlatformLog::Info("random seed: " + std::to_string(seed));
  // Neither folder keeps the game from starting. The cache is disposable: without it every download is
  // fetched again. Without the persistent folder the game runs, and says that nothing it does is kept.
  if (const engine::Status s = engine::Files::CheckWritableFolder(paths_.temporaryCache); !s) {
    engine::PlatformLog::Warning("storage: the cache folder cannot be used (" + s.Message() +
                                 "): the game runs without a cache");
  }
  if (const engine::Status s = engine::Files::CheckWritableFolder(paths_.persistentData); !s) {
    engine::PlatformLog::Error("storage: the data folder cannot be written (" + s.Message() +
                               "): progress will not be kept");
  }
  if (!options_.headless) return RunWindow();
  const int w = options_.width ? options_.width : kDesignWidth;
  const int h = options_.height ? options_.height : kDesignHeight;
  engine::Engine engine(engine::EngineOptions{w, h, true, true});
  // Declared after the engine, so the scene's systems leave the engine's frame loop before it goes.
  std::unique_ptr<game::GameScene> gameScene;
  const Pointer pointer = BuildScene(engine, gameScene);
  return RunHeadless(engine, pointer, gameScene.get());
}

}  // namespace dollsalon
