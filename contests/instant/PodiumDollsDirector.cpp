/*
 * Runs the podium show as two nested coroutines: PlayAllDolls loads a doll and her animated item,
 * PlayAnimationsAsync walks her in and out, and both objects are destroyed before the next load.
 * The coroutines hold the director weakly and lock it again before using it after a wait, so
 * releasing the director ends the show. ctsShowAll cancels the whole show; ctsShowCurrent, linked
 * to it, cancels one turn. Listeners follow progress through ChangedState. A shared_ptr must own
 * the director before BeginShow, or weak_from_this is empty and no doll is shown.
 */
#include "contests/instant/PodiumDollsDirector.h"

#include <algorithm>
#include <exception>

#include "content/loaders/DownloadManager.h"
#include "content/loaders/IDollAssetLoader.h"
#include "content/services/ContentServices.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/doll/DollDressUp.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

using GameObjectRef = engine::Ref<engine::GameObject>;

void SetActive(const GameObjectRef& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

engine::Vec3 LocalPosition(const GameObjectRef& object) {
  engine::GameObject* o = object.Get();
  return o != nullptr ? o->transform().localPosition() : engine::Vec3{};
}

void SetLocalPosition(const GameObjectRef& object, engine::Vec3 p) {
  if (engine::GameObject* o = object.Get()) o->transform().SetLocalPosition(p);
}

// Changes only y and reads x and z afresh at every step, so other code may move the root along
// those axes meanwhile. The Ref is captured rather than a pointer, so a step without an object
// does nothing.
engine::TweenHandle MoveY(const GameObjectRef& root, float y, float duration) {
  return engine::Tweens::To([root] { return LocalPosition(root).y; },
                            [root](float v) {
                              engine::Vec3 p = LocalPosition(root);
                              p.y = v;
                              SetLocalPosition(root, p);
                            },
                            y, duration);
}

engine::TweenHandle MoveX(const GameObjectRef& root, float x, float duration) {
  return engine::Tweens::To([root] { return LocalPosition(root).x; },
                            [root](float v) {
                              engine::Vec3 p = LocalPosition(root);
                              p.x = v;
                              SetLocalPosition(root, p);
                            },
                            x, duration);
}

engine::TweenHandle MoveTo(const GameObjectRef& root, engine::Vec3 to, float duration) {
  return engine::Tweens::To([root] { return LocalPosition(root); },
                            [root](engine::Vec3 v) { SetLocalPosition(root, v); }, to, duration);
}

engine::TweenHandle ScaleTo(const GameObjectRef& root, engine::Vec3 to, float duration) {
  return engine::Tweens::To(
      [root] {
        engine::GameObject* o = root.Get();
        return o != nullptr ? o->transform().localScale() : engine::Vec3::One();
      },
      [root](engine::Vec3 v) {
        if (engine::GameObject* o = root.Get()) o->transform().SetLocalScale(v);
      },
      to, duration);
}

// Returns null for an empty doll or one without a dress-up component; callers then skip the
// animation calls but still walk her.
DollDressUp* DressUpOf(const GameObjectRef& doll) {
  engine::GameObject* o = doll.Get();
  if (o == nullptr) return nullptr;
  // The doll is placed while the podium's doll place is hidden: inactive children count too.
  if (DollDressUp* own = o->GetComponent<DollDressUp>()) return own;
  return o->GetComponentInChildren<DollDressUp>(true);
}

}  // namespace

const char* ToString(PodiumWalkDollState state) {
  switch (state) {
    case PodiumWalkDollState::Off:
      return "Off";
    case PodiumWalkDollState::LoadingDollAsset:
      return "LoadingDollAsset";
    case PodiumWalkDollState::Walk:
      return "Walk";
    case PodiumWalkDollState::EvaluateBegin:
      return "EvaluateBegin";
    case PodiumWalkDollState::EvaluateEnd:
      return "EvaluateEnd";
    case PodiumWalkDollState::End:
      return "End";
    case PodiumWalkDollState::AllDollsWalkedOut:
      return "AllDollsWalkedOut";
  }
  // Reached only by a value outside the enum.
  return "Off";
}

PodiumDollsDirector::PodiumDollsDirector(PodiumWalkSettings podiumSettings, float cameraSize,
                                         PodiumDollsDirectorServices services)
    : _podiumSettings(std::move(podiumSettings)),
      _cameraHalfSize(cameraSize * 0.5f),
      services_(std::move(services)) {
  // Read once, here: this is the place the root returns to after a walk out and from which the
  // exits are measured, so the director must be built while the root stands at its resting
  // position.
  _startDollPosition = LocalPosition(_podiumSettings.Root);
}

float PodiumDollsDirector::EasyWalk(float time, float duration, float /*overshootOrAmplitude*/,
                                    float /*period*/) const {
  // A walk without length counts as finished, which also avoids a division by zero.
  if (duration <= 0) return _podiumSettings.ScaleWalk.Evaluate(1);
  return _podiumSettings.ScaleWalk.Evaluate(time / duration);
}

// Static, so that a coroutine can still clean up when the director is already gone. Either
// reference may be empty.
void PodiumDollsDirector::DestroyLoadedObjects(const engine::Ref<engine::GameObject>& dollDressUp,
                                               const engine::Ref<engine::GameObject>& catAnim) {
  if (engine::GameObject* doll = dollDressUp.Get()) engine::Destroy(*doll);
  if (engine::GameObject* item = catAnim.Get()) engine::Destroy(*item);
}

void PodiumDollsDirector::BeginShow(InstaContestMode mode, std::vector<DollData> dolls) {
  _mode = mode;
  // The old show is cancelled before its source is replaced; afterwards no member could reach its
  // token any more.
  if (ctsShowAll) ctsShowAll->Cancel();
  ctsShowAll = std::make_unique<engine::CancellationTokenSource>();
  SetActive(_podiumSettings.DollParent, false);
  PlayAllDolls(weak_from_this(), std::move(dolls), ctsShowAll->Token()).Forget();
}

void PodiumDollsDirector::StopAll() {
  // The current turn's source is linked to this one, so a walk or stay in progress is cut as well.
  if (ctsShowAll) ctsShowAll->Cancel();
}

void PodiumDollsDirector::RunSpeedCurrentDoll() {
  // Cancels this turn only: the show's own token stays untouched and PlayAllDolls goes on to the
  // next doll.
  if (ctsShowCurrent) ctsShowCurrent->Cancel();
}

engine::Task<engine::Ref<engine::GameObject>> PodiumDollsDirector::Spawn(const std::string& dollName,
                                                                         engine::Transform* parent) {
  // The progress callback may be called late in a load, so it holds the director weakly and drops
  // reports once the director is gone.
  std::weak_ptr<PodiumDollsDirector> weak = weak_from_this();
  ProgressReport progress = [weak](float value) {
    if (auto d = weak.lock()) d->Report(value);
  };
  if (services_.spawnDoll) return services_.spawnDoll(dollName, parent, std::move(progress));
  IDollAssetLoader* loader = DownloadManager::DollLoader();
  // PlayAllDolls catches this, logs it and goes on to the next doll.
  if (loader == nullptr) throw std::runtime_error("no doll loader in the scene");
  return loader->SpawnDressUpDoll(dollName, parent, std::move(progress));
}

engine::Task<void> PodiumDollsDirector::PlayAllDolls(std::weak_ptr<PodiumDollsDirector> weak,
                                                     std::vector<DollData> dolls,
                                                     engine::CancellationToken token) {
  while (true) {
    bool toOutLeft = true;
    for (DollData& d : dolls) {
      std::shared_ptr<PodiumDollsDirector> self = weak.lock();
      if (!self) co_return;
      // Set before the event, so that a listener reading CurrentDoll() already gets the doll being
      // loaded.
      self->CurrentDoll_ = d;
      self->Emit(PodiumWalkDollState::LoadingDollAsset);
      GameObjectRef doll;
      GameObjectRef item;
      bool leave = false;
      try {
        engine::Transform* parent =
            self->_podiumSettings.DollParent ? &self->_podiumSettings.DollParent->transform() : nullptr;
        auto spawning = self->Spawn(d.DollName(), parent);
        // Let go before waiting; a strong reference held here would keep the director alive for
        // the whole load.
        self.reset();
        doll = co_await spawning;
        self = weak.lock();
        if (!self) {
          // The director went away during the load, so nobody else will remove the doll.
          DestroyLoadedObjects(doll, item);
          co_return;
        }
        if (doll.Get() != nullptr) {
          auto setting = d.CatogorySettings().find(Category::animation);
          if (setting != d.CatogorySettings().end() && self->services_.categoryAnimations != nullptr) {
            auto loading = self->services_.categoryAnimations->GetItem(setting->second, nullptr);
            self.reset();
            CategoryAnimationSpine* handed = co_await loading;
            self = weak.lock();
            // The item handed over serves only as a template: a copy goes under the podium's item
            // parent and the original is destroyed, even when the director is gone and no copy was
            // made.
            if (handed != nullptr) {
              if (self && self->_podiumSettings.CategoryItemsParent) {
                engine::GameObject& copy = handed->gameObject().scene().Instantiate(
                    handed->gameObject(), &self->_podiumSettings.CategoryItemsParent->transform());
                item = &copy;
              }
              engine::Destroy(handed->gameObject());
            }
            if (!self) {
              DestroyLoadedObjects(doll, item);
              co_return;
            }
          }
          // A stop during loading is noticed here: the doll never walks, and the common clean-up
          // below removes her.
          if (token.IsCancellationRequested()) {
            leave = true;
          } else {
            if (DollDressUp* dressUp = DressUpOf(doll)) {
              // The doll wakes with her place shown; her turn shows it in this same frame anyway.
              SetActive(self->_podiumSettings.DollParent, true);
              dressUp->Init(d.DollName(), d.DollState());
            } else {
              DebugLog::LogWarning("PlayAllDolls: [" + d.DollName() +
                                   "] has no dress-up doll; she walks as she is");
            }
            if (self->ctsShowCurrent) self->ctsShowCurrent->Cancel();
            // Each turn gets a fresh source, since a cancelled one stays cancelled and would cut
            // the next doll short at once. The link to the show's token lets StopAll end the turn
            // too.
            self->ctsShowCurrent = std::make_unique<engine::CancellationTokenSource>(
                engine::CancellationTokenSource::CreateLinked({token}));
            auto turn = PlayAnimationsAsync(weak, doll, toOutLeft, self->ctsShowCurrent->Token());
            self.reset();
            co_await turn;
            // Flips only after a played turn. If the first doll leaves left and the second fails
            // to load, the third leaves right.
            toOutLeft = !toOutLeft;
          }
        }
      } catch (const engine::OperationCanceledException&) {
        // A cancelled load ends the pass, whereas the other failures caught below cost only this
        // doll her turn.
        leave = true;
      } catch (const std::exception& e) {
        DebugLog::LogWarning("PlayAllDolls: load [" + d.DollName() + "] fail: " + e.what());
      }
      DestroyLoadedObjects(doll, item);
      if (leave || token.IsCancellationRequested()) break;
    }
    std::shared_ptr<PodiumDollsDirector> self = weak.lock();
    if (!self) co_return;
    // Sent for a stopped pass too; AllDollsWalkedOut is sent only if the show was not stopped.
    self->Emit(PodiumWalkDollState::End);
    if (token.IsCancellationRequested()) co_return;
    if (self->_mode == InstaContestMode::Offline) {
      self->Emit(PodiumWalkDollState::AllDollsWalkedOut);
      co_return;
    }
    self.reset();
    // The pause between two passes runs out even when the show is stopped meanwhile.
    co_await engine::Delay(kPassPauseSeconds);
    self = weak.lock();
    if (!self || token.IsCancellationRequested()) co_return;
    self->Emit(PodiumWalkDollState::AllDollsWalkedOut);
  }
}

engine::Task<void> PodiumDollsDirector::PlayAnimationsAsync(std::weak_ptr<PodiumDollsDirector> weak,
                                                            engine::Ref<engine::GameObject> doll,
                                                            bool outLeft, engine::CancellationToken token) {
  std::shared_ptr<PodiumDollsDirector> self = weak.lock();
  if (!self) co_return;
  const PodiumWalkSettings& s = self->_podiumSettings;
  // Everything needed after the first wait is copied now. `s` refers into the director and must
  // not be used once `self` is released below.
  const GameObjectRef root = s.Root;
  const float h = self->_cameraHalfSize;
  const engine::Vec3 start = self->_startDollPosition;
  const bool offline = self->_mode == InstaContestMode::Offline;
  const float walkTime = s.WalkTime;
  const float stayTime = s.StayTime;
  // With a camera size of 10, h is 5: a YScaleStart of 2 starts her at y = 10, a YScaleFinish of
  // -0.5 stops her at -2.5, and an exit moves her 2 * h = 10 sideways.
  const float yFinish = h * s.YScaleFinish;
  // The tweens can outlive the director; without it they go on linearly.
  const engine::EaseFunction ease = [weak](float t, float d, float o, float p) {
    auto director = weak.lock();
    return director ? director->EasyWalk(t, d, o, p) : (d > 0 ? t / d : 1.0f);
  };

  self->Emit(PodiumWalkDollState::Walk);
  SetActive(s.DollParent, true);
  if (DollDressUp* dressUp = DressUpOf(doll)) dressUp->PlayWalkAnimation();
  SetLocalPosition(root, {start.x, h * s.YScaleStart, start.z});
  engine::TweenHandle move = MoveY(root, yFinish, walkTime);
  move.SetEase(ease);
  // Offline, rating opens as the walk begins, so a rating can cut the walk itself; online it opens
  // on arrival.
  if (offline) self->Emit(PodiumWalkDollState::EvaluateBegin);
  if (engine::GameObject* r = root.Get()) r->transform().SetLocalScale({0.3f, 0.3f, 1});
  engine::TweenHandle scale = ScaleTo(root, {1, 1, 1}, walkTime);
  scale.SetEase(ease);
  self.reset();

  // Move and scale share duration and easing, so waiting for the scale covers both.
  auto arrived = [scale, token] { return !scale.IsActive() || token.IsCancellationRequested(); };
  co_await engine::WaitUntil(arrived);
  const bool cutShort = token.IsCancellationRequested();
  if (cutShort) {
    if (!offline) {
      // Online, a cut turn ends on the spot without EvaluateEnd. The root stays where it was; the
      // next turn sets its height and scale anew.
      move.Kill();
      scale.Kill();
      co_return;
    }
    // Rated during the walk in: she leaves at once, the faster the further she had come.
    const float elapsed = move.Elapsed();
    const float duration = move.Duration();
    move.Kill();
    scale.Kill();
    // With a 2 s walk cut at 0.5 s, part is 0.75 and the exit takes 0.525 s; cut at 1.8 s, 0.1 is
    // raised to 0.3 and it takes 0.21 s.
    const float part = duration > 0 ? std::max(1.0f - elapsed / duration, 0.3f) : 0.3f;
    const float d = part * SPEED_RUN_DURATION;
    engine::TweenHandle grow = ScaleTo(root, {1, 1, 1}, d);
    grow.SetEase(ease);
    engine::TweenHandle leave =
        MoveTo(root, {outLeft ? start.x - 2 * h : start.x + 2 * h, yFinish, start.z}, d);
    co_await leave.AwaitCompletion();
    self = weak.lock();
    if (!self) co_return;
    // Hidden before the root goes back, so she is not seen jumping to the start. Here EvaluateEnd
    // follows the exit; after a full walk in it precedes it.
    SetActive(self->_podiumSettings.DollParent, false);
    SetLocalPosition(root, start);
    self->Emit(PodiumWalkDollState::EvaluateEnd);
    co_return;
  }
  self = weak.lock();
  if (!self) co_return;
  if (!offline) self->Emit(PodiumWalkDollState::EvaluateBegin);
  if (DollDressUp* dressUp = DressUpOf(doll)) dressUp->PlayScreenShotAnimation();
  self.reset();

  bool stayCut = false;
  if (offline) {
    // There is no time limit offline: she holds her pose until RunSpeedCurrentDoll or StopAll
    // cancels the token.
    auto rated = [token] { return token.IsCancellationRequested(); };
    co_await engine::WaitUntil(rated);
  } else {
    // Yields true when the token cut the stay, instead of throwing, so that EvaluateEnd below is
    // still sent.
    stayCut = co_await engine::SuppressCancellationThrow(engine::Delay(stayTime, token));
  }
  self = weak.lock();
  if (!self) co_return;
  self->Emit(PodiumWalkDollState::EvaluateEnd);
  // Only the online stay can set this. Offline the cancelled token is the normal way on, and she
  // still walks out.
  if (stayCut) co_return;
  self.reset();
  // Takes one second and does not watch the token, so an exit once begun runs to its end.
  engine::TweenHandle out = MoveX(root, outLeft ? start.x - 2 * h : start.x + 2 * h, 1.0f);
  co_await out.AwaitCompletion();
  self = weak.lock();
  if (!self) co_return;
  SetActive(self->_podiumSettings.DollParent, false);
  SetLocalPosition(root, start);
}

}  // namespace game
