/*
 * Places or slides a pair of button parts between their resting spots and spots off the screen.
 * Awake records the resting heights, and both SetActive and AnimateActive take their targets from
 * them, so it must run before either.
 */
#include "menu/MainMenuViewRoot.h"

#include "engine/tween/Tweens.h"

namespace game {
namespace {

void SetAnchored(engine::GameObject* part, engine::Vec2 at) {
  if (part == nullptr) return;
  engine::Vec3 p = part->transform().localPosition();
  part->transform().SetLocalPosition({at.x, at.y, p.z});
}

// The current z is read again at each step, so only x and y are driven. The link to the part's
// lifetime matters because both lambdas hold a raw transform pointer.
engine::TweenHandle MoveAnchored(engine::GameObject& part, engine::Vec2 to, float duration) {
  engine::Transform* t = &part.transform();
  return engine::Tweens::To([t] { return engine::Vec2{t->localPosition().x, t->localPosition().y}; },
                            [t](engine::Vec2 v) { t->SetLocalPosition({v.x, v.y, t->localPosition().z}); }, to,
                            duration)
      .SetLink(part.LifetimeToken());
}

}  // namespace

// The measured heights, the running animation and the active flag are not copied; the copy
// measures its own parts in Awake.
MainMenuViewRoot::MainMenuViewRoot(const MainMenuViewRoot& other)
    : ComponentT(other),
      topPart(other.topPart),
      bottomPart(other.bottomPart),
      animationDuration(other.animationDuration),
      openAnimationEase(other.openAnimationEase),
      closeAnimationEase(other.closeAnimationEase),
      animationDistance(other.animationDistance) {}

// Must see the parts where the designers put them: once hidden, the top part would report 960 with
// the default distance.
void MainMenuViewRoot::Awake() {
  if (engine::GameObject* top = topPart.Get()) defaultTopY_ = top->transform().localPosition().y;
  if (engine::GameObject* bottom = bottomPart.Get()) defaultBottomY_ = bottom->transform().localPosition().y;
}

void MainMenuViewRoot::SetActive(bool isActive) {
  IsActive_ = isActive;
  SetAnchored(topPart.Get(), TopTarget(isActive));
  SetAnchored(bottomPart.Get(), BottomTarget(isActive));
}

engine::Task<void> MainMenuViewRoot::AnimateActive(bool isActive) {
  // Two slides must not drive the same parts, so the earlier one ends first.
  if (_currentAnimation.IsActive()) _currentAnimation.Kill();
  IsActive_ = isActive;
  const engine::Ease ease = isActive ? openAnimationEase : closeAnimationEase;
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  if (engine::GameObject* top = topPart.Get()) {
    sequence.Append(MoveAnchored(*top, TopTarget(isActive), animationDuration).SetEase(ease));
  } else {
    // Stands in for a missing top slide, so the sequence lasts animationDuration even with no
    // parts at all.
    sequence.AppendInterval(animationDuration);
  }
  if (engine::GameObject* bottom = bottomPart.Get()) {
    // Joined, not appended, so both parts move together.
    sequence.Join(MoveAnchored(*bottom, BottomTarget(isActive), animationDuration).SetEase(ease));
  }
  sequence.SetLink(gameObject().LifetimeToken());
  _currentAnimation = sequence;
  auto completed = co_await sequence.AwaitCompletion();
  (void)completed;
}

void MainMenuViewRoot::Reflect(engine::FieldVisitor& v) {
  v.Reference("topPart", topPart);
  v.Reference("bottomPart", bottomPart);
  v.Field("animationDuration", animationDuration);
  v.Enum("openAnimationEase", openAnimationEase);
  v.Enum("closeAnimationEase", closeAnimationEase);
  v.Field("animationDistance", animationDistance);
}

}  // namespace game
