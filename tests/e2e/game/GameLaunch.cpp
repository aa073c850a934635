/*
 * Runs the game inside the test process, feeds it scripted touches and answers questions about its
 * state. A ServedContent must have started first, since its server's address goes into the options
 * a GameLaunch is built from. The launch owns the engine and the scene, and game time moves only
 * when a method here ticks the engine. RunUntil is the loop under the waits, Play turns a script
 * into pointer events, and the const queries at the end read the scene without advancing it, so
 * they can serve as wait conditions. Launches share process-wide state, which is reset at both
 * ends of a launch's life.
 */
#include "tests/e2e/game/GameLaunch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "app/saves/SaveManager.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "content/configs/NotificationLoader.h"
#include "content/loaders/DownloadManager.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/SceneDump.h"
#include "engine/runtime/ScriptRunner.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Platform.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "net/GameDataManagerRemote.h"
#include "progression/stickers/StickersDollSetsManager.h"
#include "progression/stickers/StickersDollSetsPopup.h"
#include "scene/StartupAdapters.h"
#include "tests/e2e/content/SampleContentHost.h"

namespace game::e2e {
namespace {

// Each tick advances the game by this fixed step however long it takes to draw, so a slow machine
// changes the wall time of a test but not the number of frames an animation needs.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

ServedContent::ServedContent(std::filesystem::path root) : root_(std::move(root)) {}

ServedContent::~ServedContent() {
  // The pointer is still null when Start was never called.
  if (server_) server_->Stop();
}

engine::Status ServedContent::Start() {
  // Leftovers under the same root go first, so the content holds only what this run generates.
  std::filesystem::remove_all(root_);
  gameserver::GameServerOptions options;
  options.contentDir = HostDir();
  server_ = std::make_unique<gameserver::GameServerDouble>(options);
  if (!server_->Start())
    return engine::Status::Error("the game-server double could not bind a loopback port");
  // Generation comes after the server's start because the content embeds the base URL, whose port
  // is known only once the server has bound it. The server was given HostDir before the generator
  // filled it.
  return SampleContentHost::Make(OutDir(), server_->BaseUrl());
}

std::vector<std::string> ServedContent::Dolls() const {
  return SampleContentHost::DollNames(HostDir());
}

// Needs an earlier Start, since the addresses come from the running server. The device folder is
// not cleared here, so passing the same one again gives the next launch the earlier one's storage.
GameSceneOptions ServedContent::OptionsFor(const std::string& deviceDir) const {
  GameSceneOptions options;
  options.paths = engine::AppPaths::FromDataRoot(deviceDir);
  options.configUrl = server_->BaseUrl() + "/config/main.json";
  options.contentUrl = server_->BaseUrl() + "/bundles";
  options.apiUrl = server_->BaseUrl();
  options.sampleContentDir = OutDir();
  options.picturesFolder = deviceDir + "/Pictures";
  return options;
}

std::vector<std::string> ServedContent::ServedGets() const {
  std::vector<std::string> paths;
  for (const auto& request : server_->Recorder().Requests()) {
    if (request.method == "GET") paths.push_back(request.path);
  }
  return paths;
}

engine::Json ReadPreferences(const GameSceneOptions& options) {
  // Writes may still be pending when a test asks, and reading before they land would return the
  // older file. A missing file and one that does not parse both come back as an empty Json.
  engine::Preferences::WaitForWritesTo(options.paths.preferencesFile);
  auto text = engine::Files::ReadAllText(options.paths.preferencesFile);
  if (!text) return engine::Json();
  return engine::ParseJson(*text).value_or(engine::Json());
}

void StoreEarlierPrivacyAnswers(const GameSceneOptions& options, int age) {
  engine::SystemClock clock;
  engine::Preferences prefs(options.paths.preferencesFile, clock);
  // The answers go through the game's own data manager, so they are stored just as the game stores
  // them. Call this before the launch that should find them.
  RemoteItemsBackup backup;
  GameDataManager data(prefs, options.paths.persistentData, backup, clock);
  data.SaveUserAge(age);
  data.OnAcceptPrivacyPolicyClick();
}

GameLaunch::GameLaunch(const GameSceneOptions& options, int width, int height) {
  ResetGameProcessStateForTests();
  LocalizationManager::SetSystemLanguage(SystemLanguage::English);
  // The carousel's start roll draws from the shared generator: every launch draws the same, whatever
  // ran before it in the process, so a screenshot does not depend on the order of the tests.
  engine::Random::InitState(kRandomSeed);
  engine_ = std::make_unique<engine::Engine>(
      engine::EngineOptions{.width = width, .height = height, .render = true, .silentAudio = true});
  engine_->SetTransport(std::make_unique<engine::CurlTransport>());
  scene_ = BuildGameScene(*engine_, options);
  engine_->PlaceCanvases();
}

GameLaunch::~GameLaunch() {
  // A test that stops early (a skip, a failed assertion) closes the game with its downloads still
  // running, as a player may.
  scene_.reset();
  // The scene was built on this engine, so it goes first. Both are reset by hand because members
  // would otherwise be destroyed only after this body, that is, after the process state was
  // cleared.
  engine_.reset();
  ResetGameProcessStateForTests();
}

bool GameLaunch::RunUntil(const std::function<bool()>& done, std::chrono::seconds wallLimit) {
  const auto deadline = std::chrono::steady_clock::now() + wallLimit;
  // The condition is checked before the clock, so one that already holds runs no frame, and one
  // met by the last tick counts even if that tick overran the limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine_->Tick(kFrame);
  }
  return true;
}

bool GameLaunch::RunUntilSteady(const std::function<bool()>& done, int frames,
                                std::chrono::seconds wallLimit) {
  int held = 0;
  return RunUntil(
      [&] {
        // One failed check starts the count again. With `frames` at 30, the first success makes
        // held 1 and the 31st in a row makes it 31, so the condition has held across 30 ticks.
        held = done() ? held + 1 : 0;
        return held > frames;
      },
      wallLimit);
}

void GameLaunch::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
}

bool GameLaunch::Play(std::string_view script, std::string& error) {
  // The whole script is parsed before any input is sent, so a syntax error leaves the game
  // untouched.
  auto parsed = engine::InputScript::Parse(script, error);
  if (!parsed) return false;
  engine::SceneDump dump(engine_->scene());
  dump.SetSizes({kDesignWidth, kDesignHeight}, {static_cast<float>(engine_->device()->Width()),
                                                static_cast<float>(engine_->device()->Height())});
  engine::EventSystem& events = engine_->events();
  engine::ScriptRunner::Host host;
  host.pointerDown = [&events](engine::Vec2 p) { events.PointerDown(p); };
  host.pointerMove = [&events](engine::Vec2 p) { events.PointerMove(p); };
  host.pointerUp = [&events](engine::Vec2 p) { events.PointerUp(p); };
  engine::ScriptRunner runner(std::move(*parsed), std::move(host), dump);
  while (!runner.finished()) {
    // Input goes in ahead of the tick, so that frame already handles it. True means only that the
    // script ran out; the game's reaction may take more frames, which callers wait for with
    // RunUntil.
    if (!runner.BeforeFrame(kFrame, error)) return false;
    engine_->Tick(kFrame);
  }
  return true;
}

bool GameLaunch::Tap(const engine::GameObject& object, std::string& error) {
  // The script's tap-object names the object by its path, and a path with a space in it (a drop-down's
  // "Item 1: Spanish" rows) does not fit its one-word argument; a tap at the object's centre is the same.
  engine::SceneDump dump(engine_->scene());
  dump.SetSizes({kDesignWidth, kDesignHeight}, {static_cast<float>(engine_->device()->Width()),
                                                static_cast<float>(engine_->device()->Height())});
  const engine::ObjectInfo info = dump.Inspect(object);
  if (!info.screenRect) {
    error = object.Path() + " is not on the screen";
    return false;
  }
  const engine::Vec2 centre = info.screenRect->center();
  // The centre is in design units, as the script expects: a centre of (540, 1150) becomes "tap
  // 540.000000 1150.000000".
  return Play("tap " + std::to_string(centre.x) + " " + std::to_string(centre.y) + "\n", error);
}

std::shared_ptr<engine::Texture> GameLaunch::Frame() {
  return engine_->device()->ReadPixels();
}

bool GameLaunch::StartupFinished() const {
  return scene_->root->RunStartupState().finished;
}

bool GameLaunch::AllWasLoaded() const {
  return scene_->root->AllWasLoaded();
}

std::string GameLaunch::StartupError() const {
  return scene_->root->RunStartupState().error;
}

bool GameLaunch::DownloadsDone() const {
  if (scene_->downloads == nullptr) return false;
  const NotificationLoader* notifications = scene_->downloads->Manager().Notifications();
  return notifications != nullptr && notifications->IsImagesLoaded();
}

bool GameLaunch::MenuButtonsSettled() const {
  const StickerDollSetsMainMenuButtonController* stickers = scene_->copyLook.stickersButton;
  if (stickers == nullptr) return true;
  if (stickers->IsChoosing()) return false;
  const StickerDollSetsMainMenuButton* button = stickers->button.Get();
  const std::string low = stickers->LowSet();
  // An empty `low` or a hidden button leaves nothing to wait for; otherwise the set on show must
  // be the one LowSet names.
  return low.empty() || button == nullptr || !button->gameObject().activeSelf() ||
         stickers->currentStickerSet == low;
}

bool GameLaunch::CarouselAtRest() const {
  MainMenuController* menu = scene_->mainMenu;
  DollsStateController* dolls = menu != nullptr ? menu->dollsStateController() : nullptr;
  // The order matters: a non-null `dolls` implies a non-null `menu`, which the later terms
  // dereference.
  return dolls != nullptr && dolls->createdDollsController().MainDoll() != nullptr &&
         !menu->moveMoveCoroutineController->isStartNow() && DownloadsDone() && MenuButtonsSettled();
}

bool GameLaunch::MenuAtRest() const {
  return AllWasLoaded() && CarouselAtRest();
}

namespace {
// The process id keeps parallel test processes apart, while the same prefix within one process
// gives the same path, which is how StopSuiteContent finds the folder again.
std::filesystem::path SuiteFolder(const std::string& prefix) {
  return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
}
}  // namespace

ServedContent* StartSuiteContent(const std::string& prefix) {
  auto content = std::make_unique<ServedContent>(SuiteFolder(prefix));
  const engine::Status started = content->Start();
  if (!started) {
    ADD_FAILURE() << started.Message();
    return nullptr;
  }
  // Ownership passes to the caller only on success; on failure the unique_ptr destroys the
  // content, which stops its server.
  return content.release();
}

void StopSuiteContent(ServedContent*& content, const std::string& prefix) {
  // Deleting stops the server before its files are removed. A null pointer from a failed start is
  // fine here, and the folder is still cleared.
  delete content;
  content = nullptr;
  std::error_code ignored;
  std::filesystem::remove_all(SuiteFolder(prefix), ignored);
}

}  // namespace game::e2e
