/*
 * Plays the start-up logo once and removes its object afterwards. PlayAnim and Destroy run as
 * separate coroutines joined by a shared flag, which the animation's listeners set and both
 * coroutines poll. They hold the component through a Ref and look it up again after waiting, since
 * it may have been destroyed in between.
 */
#include "app/root/CompanyLogo.h"

#include <string>

#include "app/root/StartupServices.h"
#include "engine/async/FrameWait.h"
#include "engine/core/DestroyToken.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

void CompanyLogo::Awake() {
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.Get()) skeleton->visible = false;
}

engine::Task<void> CompanyLogo::PlayAnim() { return RunPlay(this); }

void CompanyLogo::Destroy() { RunDestroy(this).Forget(); }

engine::Task<void> CompanyLogo::RunPlay(engine::Ref<CompanyLogo> self) {
  CompanyLogo& logo = *self.Get();
  logo.ended_ = std::make_shared<bool>(false);
  engine::SkeletonAnimation* skeleton = logo.skeletonAnimation.Get();
  // The flag is raised here too; otherwise a later Destroy would wait for an animation that never
  // started.
  if (skeleton == nullptr || !skeleton->IsValid()) {
    engine::PlatformLog::Warning("CompanyLogo: no logo animation in the scene; skipped");
    *logo.ended_ = true;
    co_return;
  }
  skeleton->visible = true;
  // One subscriber with collected data is enough to choose the short version.
  bool collected = false;
  EventBus::RaiseEvent<IStoreInstallReferrer>(
      [&collected](IStoreInstallReferrer* r) { collected = collected || r->HasCollectedDataAny(); });
  logo.played_ = collected ? SHORT_VERSION : LONG_VERSION;
  engine::TrackEntry* entry = skeleton->AnimationState()->SetAnimation(0, logo.played_, false);
  // The listeners capture the shared flag and not the component, so they can still fire after the
  // logo is gone.
  std::shared_ptr<bool> ended = logo.ended_;
  entry->Listener().complete = [ended](engine::TrackEntry&) { *ended = true; };
  entry->Listener().dispose = [ended](engine::TrackEntry&) { *ended = true; };

  const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(logo);
  co_await engine::NextFrame(token);
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::logo_sound); });
  std::function<bool()> played = [ended] { return *ended; };
  co_await engine::WaitUntil(played, token);
  if (CompanyLogo* alive = self.Get()) {
    if (engine::SkeletonAnimation* s = alive->skeletonAnimation.Get()) s->visible = false;
  }
}

engine::Task<void> CompanyLogo::RunDestroy(engine::Ref<CompanyLogo> self) {
  CompanyLogo* logo = self.Get();
  if (logo == nullptr) co_return;
  std::shared_ptr<bool> ended = logo->ended_;
  // Without an earlier PlayAnim there is no flag, and the object is removed without waiting.
  if (ended) {
    std::function<bool()> played = [ended] { return *ended; };
    co_await engine::WaitUntil(played, engine::GetCancellationTokenOnDestroy(*logo));
  }
  if (CompanyLogo* alive = self.Get()) engine::Destroy(alive->gameObject());
}

}  // namespace game
