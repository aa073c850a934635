/*
 * Advances the clocks by one frame and drives the scene's hooks and the registered systems stage
 * by stage. Tick makes its loop and scene current for its whole duration, so Time::Now answers
 * with this loop's clocks inside hooks and systems. Systems sit in one list per stage, and a
 * std::exception thrown by one is logged so that the rest still run.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <exception>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
FrameLoop* currentLoop = nullptr;
const FrameTime kNoTime{};
}  // namespace

FrameLoop::FrameLoop(Scene& scene) : scene_(scene) {}

FrameLoop::~FrameLoop() {
  if (currentLoop == this) currentLoop = nullptr;
}

FrameLoop* FrameLoop::Current() { return currentLoop; }

// Keeping the previous loop lets scopes nest; they must end in the reverse order of their
// creation.
FrameLoop::ScopedCurrent::ScopedCurrent(FrameLoop& loop) : previous_(currentLoop) { currentLoop = &loop; }
FrameLoop::ScopedCurrent::~ScopedCurrent() { currentLoop = previous_; }

const FrameTime& Time::Now() { return currentLoop ? currentLoop->time() : kNoTime; }

int FrameLoop::AddSystem(FrameStage stage, std::string name, System system) {
  const int id = nextSystemId_++;
  systems_[static_cast<int>(stage)].push_back({id, std::move(name), std::move(system)});
  return id;
}

void FrameLoop::RemoveSystem(int id) {
  // An id does not tell its stage, so every list is searched; an unknown id changes nothing.
  for (auto& list : systems_) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; }), list.end());
  }
}

void FrameLoop::RunSystems(FrameStage stage) {
  stage_ = stage;
  auto& list = systems_[static_cast<int>(stage)];
  // Index loop: a system may register another one (which then runs from the next frame on).
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    try {
      list[i].system();
    } catch (const std::exception& e) {
      PlatformLog::Exception(list[i].name + ": " + e.what());
    }
  }
}

void FrameLoop::Tick(double realDeltaSeconds) {
  const ScopedCurrent current(*this);
  const Scene::ScopedCurrent currentScene(scene_);
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;

  // With the default maximum, a 2 s stall moves game time by 1/3 s at time scale 1, while
  // realtimeSinceStartup takes the full 2 s. It also bounds the fixed steps to catch up.
  const double unscaled = std::min(realDeltaSeconds, static_cast<double>(time_.maximumDeltaTime));
  time_.frameCount += 1;
  time_.realtimeSinceStartup += realDeltaSeconds;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  time_.unscaledTime += unscaled;
  const double scaled = unscaled * time_.timeScale;
  const float scaledDelta = static_cast<float>(scaled);
  time_.time += scaled;

  RunSystems(FrameStage::BeginFrame);

  stage_ = FrameStage::Starts;
  scene_.RunStarts();
  RunSystems(FrameStage::Starts);

  // Fixed steps catch the fixed clock up with game time.
  const double fixedDelta = time_.fixedDeltaTime;
  // The small tolerance lets a step that is due now run despite rounding. From zero, a 0.05 s
  // frame with 0.02 s steps runs two and leaves 0.01 s for later frames.
  while (time_.fixedTime + fixedDelta <= time_.time + 1e-9) {
    time_.fixedTime += fixedDelta;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    stage_ = FrameStage::FixedStep;
    scene_.RunFixedUpdate();
    RunSystems(FrameStage::FixedStep);
    RunSystems(FrameStage::AfterFixedStep);
    time_.inFixedStep = false;
  }
  time_.deltaTime = scaledDelta;

  RunSystems(FrameStage::Input);

  stage_ = FrameStage::Update;
  scene_.RunStarts();
  scene_.RunUpdate();
  RunSystems(FrameStage::Update);

  RunSystems(FrameStage::UpdateWaits);
  RunSystems(FrameStage::Tweens);
  RunSystems(FrameStage::Animation);

  stage_ = FrameStage::LateUpdate;
  scene_.RunLateUpdate();
  RunSystems(FrameStage::LateUpdate);
  RunSystems(FrameStage::LateWaits);

  RunSystems(FrameStage::Render);
  RunSystems(FrameStage::EndOfFrame);

  stage_ = FrameStage::Destruction;
  RunSystems(FrameStage::Destruction);
  scene_.ProcessDestroyQueue();
}

void FrameLoop::Run(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Tick(dt);
}

}  // namespace engine
