/*
 * Shows and spins the loading circle, switching its picture, backing and collider together. Show
 * tolerates a missing part.
 */
#include "menu/LoadingCircle.h"

namespace game {

void LoadingCircle::Show(bool on) {
  if (auto* circle = spriteRenderer.Get()) circle->SetEnabled(on);
  if (auto* back = backGround.Get()) back->SetEnabled(on);
  if (auto* collider = boxCollider2D.Get()) collider->SetEnabled(on);
}

void LoadingCircle::StartRotate() {
  if (spinner_.activeNow() && spinner_.tweenActive()) return;
  Show(true);
  engine::SpriteRenderer* circle = spriteRenderer.Get();
  // Without a circle picture the component's own transform turns instead; StopRotateAndHide must
  // pick the same one.
  spinner_.Start(circle != nullptr ? circle->transform() : transform());
}

void LoadingCircle::StopRotateAndHide() {
  engine::SpriteRenderer* circle = spriteRenderer.Get();
  engine::Transform* picture = circle != nullptr ? &circle->transform() : &transform();
  spinner_.Stop(picture);
  Show(false);
}

}  // namespace game
