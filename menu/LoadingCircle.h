#pragma once
// The main menu's loading circle, shown (with a backing picture and a collider that swallows taps)
// while the game screens are being prepared.

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/Spinner.h"

namespace game {

class LoadingCircle : public engine::ComponentT<LoadingCircle, EntityBehaviour> {
 public:
  static constexpr float kTurnSeconds = 0.6f;

  LoadingCircle() = default;
  LoadingCircle(const LoadingCircle& other)
      : ComponentT(other),
        spriteRenderer(other.spriteRenderer),
        backGround(other.backGround),
        boxCollider2D(other.boxCollider2D) {}

  /// Shows the circle and spins it; nothing while it already spins.
  void StartRotate();
  void StopRotateAndHide();
  bool activeNow() const { return spinner_.activeNow(); }

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SpriteRenderer> backGround;
  engine::Ref<engine::BoxCollider2D> boxCollider2D;

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("spriteRenderer", spriteRenderer);
    v.Reference("backGround", backGround);
    v.Reference("boxCollider2D", boxCollider2D);
  }

 protected:
  void OnDestroy() override { StopRotateAndHide(); }

 private:
  void Show(bool on);

  Spinner spinner_{*this, kTurnSeconds};
};

}  // namespace game
