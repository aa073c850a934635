/*
 * Runs the plucking of stray eyebrow hairs, from the tweezers' pinch to the hair's fall.
 * FightAgainst starts the Pinch task, which plays the closing frames, calls StrikeCurrent and
 * plays the frames backwards. Each strike on a hair lowers its health in OnStruck, and the last
 * one starts a tween that ends in the hair's destruction. The task and the tween's completion
 * outlive the call that started them, so both hold engine::Ref handles and look the object up
 * again before use.
 */
#include "care/EyebrowTools.h"

#include "care/CreamTools.h"
#include "care/MaskTools.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

void EyebrowHair::Reflect(engine::FieldVisitor& v) {
  BadOnFace::Reflect(v);
  v.Field("fallSpeed", fallSpeed);
  v.Field("fallDistance", fallDistance);
}

// The fall starts on the step from 1 to 0. With 3 health the third pinch starts it; a fourth finds
// 0 before the decrement and returns, so the tween is not started twice.
void EyebrowHair::OnStruck() {
  if (IsGone()) return;
  const int32_t before = CurrentHealth--;
  if (before != 1) return;
  // Only the last pinch empties the box: a hair touched briefly stays within reach of the next pinch.
  BoundsMin = BoundsMax = {0, 0};
  engine::Transform& t = transform();
  // The end value is a local y of -fallDistance, not a distance from the present place: a hair at
  // y 2 with the defaults travels 12 units, 2.4 seconds at 5 units per second.
  fall_ = engine::Tweens::To([&t] { return t.localPosition().y; },
                             [&t](float y) {
                               const engine::Vec3 p = t.localPosition();
                               t.SetLocalPosition({p.x, y, p.z});
                             },
                             -fallDistance, fallSpeed);
  fall_.SetSpeedBased().SetLink(LifetimeToken());
  engine::Ref<EyebrowHair> self(this);
  fall_.OnComplete([self] {
    if (EyebrowHair* hair = self.Get()) hair->DestroySelf();
  });
}

void EyebrowHair::OnDestroy() {
  fall_.Kill();
  BadOnFace::OnDestroy();
}

void TweezerActive::Reflect(engine::FieldVisitor& v) {
  ToolActiveAppearingOnDrag::Reflect(v);
  v.AssetField("defaultSprite", defaultSprite);
  SpriteListField(v, "tweezerStateSprite", tweezerStateSprite);
  v.Field("timeInOnSpriteState", timeInOnSpriteState);
  v.Reference("pointForOffset", pointForOffset);
}

void TweezerActive::GetRequiredPosSettings() {
  engine::Vec2 at = kDefaultPosOnDrag;
  try {
    const engine::Json& care = GetPosSettings().skinCareSettings;
    if (care.is_object() && care.contains("tweezerPosOnDrag")) {
      const engine::Json& p = care["tweezerPosOnDrag"];
      if (p.is_object() && p.contains("x") && p.contains("y")) {
        // Both numbers are converted before the assignment, so a failed conversion keeps the whole
        // default instead of half a new place.
        at = {p["x"].get<float>(), p["y"].get<float>()};
      } else if (p.is_array() && p.size() == 2) {
        at = {p[0].get<float>(), p[1].get<float>()};
      }
    }
  } catch (const std::exception&) {
    // No layout chosen yet (or a broken value): the built-in place.
  }
  if (engine::SpriteRenderer* picture = spriteRenderer.Get()) {
    const float z = picture->transform().localPosition().z;
    picture->transform().SetLocalPosition({at.x, at.y, z});
  }
}

void TweezerActive::OnFirstEnable() {
  ToolActiveAppearingOnDrag::OnFirstEnable();
  // Has to come before the measurement below: a tip attached to the picture moves with it.
  GetRequiredPosSettings();
  if (engine::GameObject* tip = pointForOffset.Get()) {
    const engine::Vec3 p = tip->transform().position();
    const engine::Vec3 r = transform().position();
    OffsetForPoint = {p.x - r.x, p.y - r.y};
  }
}

void TweezerActive::OnBeginDrag() {
  ToolActiveAppearingOnDrag::OnBeginDrag();
  CloseEyesDoll();
}

void TweezerActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolActiveAppearingOnDrag::OnEndDrag(data, toolOnTable);
  OpenEyes();
}

void TweezerActive::FightAgainst(engine::Vec2 /*againstPos*/) { Pinch(this).Forget(); }

engine::Task<void> TweezerActive::Pinch(engine::Ref<TweezerActive> self) {
  TweezerActive* tool = self.Get();
  if (tool == nullptr) co_return;
  // The copy keeps the frames valid across the waits even if the tweezers are destroyed. Three
  // frames at 0.5 seconds put the strike at 1.5 seconds and the default sprite at 3; with no
  // frames the strike comes at once.
  const std::vector<std::shared_ptr<engine::Sprite>> frames = tool->tweezerStateSprite;
  const double wait = tool->timeInOnSpriteState;
  for (const auto& frame : frames) {
    if (TweezerActive* t = self.Get(); t != nullptr && t->spriteRenderer) t->spriteRenderer->sprite = frame;
    co_await engine::Delay(wait);
  }
  StrikeCurrent();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (TweezerActive* t = self.Get(); t != nullptr && t->spriteRenderer) t->spriteRenderer->sprite = *it;
    co_await engine::Delay(wait);
  }
  tool = self.Get();
  if (tool == nullptr) co_return;
  if (tool->spriteRenderer && tool->defaultSprite) tool->spriteRenderer->sprite = tool->defaultSprite;
  PlayCareSound(SoundName::tweezers);
}

}  // namespace game
