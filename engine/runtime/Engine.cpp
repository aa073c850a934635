/*
 * Builds an engine's services, makes them the ambient ones for game code, and hangs their
 * per-frame work on stages of the frame loop, so that one loop tick drives them all. The headless
 * constructor only picks a device and an audio backend and hands over to the other one, which
 * creates the drawing side when there is a device, opens the scopes and calls Wire last. The
 * destructor lets the game's objects go while the services still work, then closes the scopes in
 * reverse order.
 */
#include "engine/runtime/Engine.h"

#include "engine/audio/CreateAudioBackend.h"
#include "engine/particles/ParticleSimulationSystem.h"
#include "engine/skeleton/SkeletonAnimationSystem.h"

namespace engine {
namespace {
// Engines nest through previous_: after making A and then B this is B, and destroying B brings
// back A. They must therefore be destroyed newest first.
Engine* currentEngine = nullptr;
}  // namespace

Engine* Engine::Current() { return currentEngine; }

Engine::Engine(EngineOptions options)
    : Engine(options.render ? RenderDevice::CreateHeadless(options.width, options.height) : nullptr,
             CreateAudioBackend(options.silentAudio ? AudioOutput::Silent : AudioOutput::Device), nullptr) {}

Engine::Engine(std::unique_ptr<RenderDevice> device, std::unique_ptr<AudioBackend> audio,
               std::unique_ptr<IHttpTransport> transport)
    : transport_(std::move(transport)),
      audio_(std::make_unique<AudioSystem>(std::move(audio))),
      device_(std::move(device)) {
  if (device_) {
    renderSystem_ = std::make_unique<RenderSystem>(scene_, *device_);
    ui_ = std::make_unique<UiRenderer>(scene_, *renderSystem_);
  }
  sceneScope_ = std::make_unique<Scene::ScopedCurrent>(scene_);
  loopScope_ = std::make_unique<FrameLoop::ScopedCurrent>(loop_);
  schedulerScope_ = std::make_unique<ScopedScheduler>(scheduler_);
  tweenScope_ = std::make_unique<TweenManager::Scope>(tweens_);
  eventsScope_ = std::make_unique<EventSystem::ScopedCurrent>(events_);
  audioScope_ = std::make_unique<AudioSystem::Scope>(*audio_);
  previous_ = currentEngine;
  currentEngine = this;
  Wire();
}

Engine::~Engine() {
  // The game's objects go first, while every service they may call in OnDestroy still exists.
  scheduler_.CancelAll();
  scene_.Clear();
  // Goes before the scopes close and before the render system and scene it was built on.
  ui_.reset();
  tweens_.KillAll(false);
  events_.Detach();
  currentEngine = previous_;
  audioScope_.reset();
  eventsScope_.reset();
  tweenScope_.reset();
  schedulerScope_.reset();
  loopScope_.reset();
  sceneScope_.reset();
}

void Engine::PlaceCanvases() {
  if (ui_ && device_) ui_->UpdateCanvases(device_->Width(), device_->Height());
}

void Engine::Wire() {
  events_.AttachTo(loop_);
  loop_.AddSystem(FrameStage::BeginFrame, "scheduler", [this] {
    const FrameTime& t = loop_.time();
    scheduler_.BeginFrame(t.frameCount, t.time, t.unscaledTime, t.realtimeSinceStartup, t.deltaTime,
                          t.unscaledDeltaTime);
  });
  loop_.AddSystem(FrameStage::AfterFixedStep, "fixed waits", [this] {
    // The clock is set first, so waits resumed by this step are judged against its fixed time.
    scheduler_.SetFixedTime(loop_.time().fixedTime);
    scheduler_.RunFixedStepWaits();
  });
  loop_.AddSystem(FrameStage::Update, "transport", [this] {
    // Tested every frame, since SetTransport may swap or remove the transport while the loop runs.
    if (transport_) transport_->Pump();
  });
  // Unscaled time keeps sounds independent of the game's time scale.
  loop_.AddSystem(FrameStage::Update, "audio", [this] { audio_->Update(loop_.time().unscaledDeltaTime); });
  loop_.AddSystem(FrameStage::UpdateWaits, "update waits", [this] { scheduler_.RunUpdateWaits(); });
  loop_.AddSystem(FrameStage::Tweens, "tweens", [this] {
    tweens_.Step(loop_.time().deltaTime, loop_.time().unscaledDeltaTime);
  });
  SkeletonAnimationSystem::Register(loop_);
  ParticleSimulationSystem::Register(loop_);
  loop_.AddSystem(FrameStage::LateWaits, "late waits", [this] { scheduler_.RunLateWaits(); });
  loop_.AddSystem(FrameStage::Render, "render", [this] {
    if (renderSystem_) renderSystem_->RenderFrame();
  });
  loop_.AddSystem(FrameStage::EndOfFrame, "end-of-frame waits", [this] { scheduler_.RunEndOfFrameWaits(); });
}

}  // namespace engine
