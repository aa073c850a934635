#pragma once
// One running engine: the scene, the frame loop and every per-frame service, wired into the frame
// stages in the order FrameLoop.h declares. While an Engine lives it is the current one: the scene,
// the loop, the task scheduler and the tween manager are the ambient ones game code reaches.

#include <memory>

#include "engine/async/Scheduler.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/net/IHttpTransport.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

struct EngineOptions {
  /// Off-screen size of the headless device; ignored when a device is given.
  int width = 1080;
  int height = 1920;
  /// No device: nothing is drawn (logic-only tests).
  bool render = true;
  /// Silent audio keeps the timing of sounds without a device.
  bool silentAudio = true;
};

class Engine {
 public:
  /// A headless engine (software renderer on a memory surface, unless options.render is false).
  explicit Engine(EngineOptions options = {});
  /// An engine drawing through the given device (a window's), with the given audio and transport.
  Engine(std::unique_ptr<RenderDevice> device, std::unique_ptr<AudioBackend> audio,
         std::unique_ptr<IHttpTransport> transport);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return scene_; }
  FrameLoop& loop() { return loop_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenManager& tweens() { return tweens_; }
  EventSystem& events() { return events_; }
  AudioSystem& audio() { return *audio_; }
  /// Null for a logic-only engine.
  RenderDevice* device() { return device_.get(); }
  RenderSystem* renderSystem() { return renderSystem_.get(); }
  /// Draws the canvases (null for a logic-only engine).
  UiRenderer* ui() { return ui_.get(); }
  /// Places every canvas for the current screen size now, so input in the very first frame lands
  /// where the UI will be drawn (afterwards drawing keeps them placed).
  void PlaceCanvases();
  /// The HTTP transport pumped once per frame (null when none was given).
  IHttpTransport* transport() { return transport_.get(); }
  void SetTransport(std::unique_ptr<IHttpTransport> transport) { transport_ = std::move(transport); }

  /// Runs one frame that lasted `seconds` of wall time.
  void Tick(double seconds) { loop_.Tick(seconds); }
  /// Runs frames of `dt` until `done` answers true or `maxFrames` have run; true when it answered true.
  template <class Pred>
  bool RunUntil(Pred done, int maxFrames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      loop_.Tick(dt);
    }
    return done();
  }

  /// The engine that is current (the most recently made one still alive).
  static Engine* Current();

 private:
  void Wire();

  Scene scene_;
  FrameLoop loop_{scene_};
  // Before the scheduler, so it goes after it: work still waiting when the engine closes may hold a
  // running transfer, which aborts itself on the transport as it is dropped.
  std::unique_ptr<IHttpTransport> transport_;
  Scheduler scheduler_;
  TweenManager tweens_;
  EventSystem events_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<RenderSystem> renderSystem_;
  std::unique_ptr<UiRenderer> ui_;
  // Ambient currents for the engine's whole life; restored in reverse order on destruction.
  std::unique_ptr<Scene::ScopedCurrent> sceneScope_;
  std::unique_ptr<FrameLoop::ScopedCurrent> loopScope_;
  std::unique_ptr<ScopedScheduler> schedulerScope_;
  std::unique_ptr<TweenManager::Scope> tweenScope_;
  std::unique_ptr<EventSystem::ScopedCurrent> eventsScope_;
  std::unique_ptr<AudioSystem::Scope> audioScope_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
