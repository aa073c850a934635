#pragma once
// The common base of the bad things: a sprite, a hit box fixed when first enabled (the sprite's bounds
// plus a margin), and a health of a few hits. A bad thing joins the live list when it is created and
// leaves it when it is destroyed; each strike fades it by one share, the last one destroys it.

#include <memory>

#include "care/CareContracts.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class BadOnFace : public EntityBehaviour, public IBadOnFace {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  int32_t hitsToDestroy = 3;
  /// Margin in world units added on each side of the sprite's bounds.
  engine::Vec2 boxAreaSize{0.5f, 0.5f};
  /// The hit box (min, max), fixed when first enabled.
  engine::Vec2 BoundsMin{}, BoundsMax{};
  int32_t CurrentHealth = 0;

  engine::Vec2 Position() const override;
  bool InArea(engine::Vec2 cursorPos) const override;
  bool InArea(const engine::Bounds& bounds) const override;
  void OnStruck() override;
  void OnInteract(engine::Vec2 /*position*/) override {}
  /// Strict overlap with another (min, max) box.
  virtual bool Intersects(engine::Vec2 otherMin, engine::Vec2 otherMax) const;
  /// Dying: destroyed or out of hits; strikes and meetings do nothing then.
  bool IsGone() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  BadOnFace() = default;
  BadOnFace(const BadOnFace&) = default;
  /// Joins the live list (overridden by things that join otherwise).
  virtual void RiseEvent();
  /// The hit box from the sprite's current world bounds.
  virtual void FormBounds();
  void SetBoxFromSprite(engine::Vec2 margin, float extentsScale = 1.0f);
  void DestroySelf();
  void Awake() override;
  /// The first-enable step: the hit box is fixed here, after the creator has placed the thing.
  void Start() override;
  void OnDestroy() override;

  bool boundsFormed_ = false;
  bool registered_ = false;
};

/// The plain kinds: base box, base fade, destroyed on the last hit.
template <class Derived, BadType Kind>
class PlainBad : public engine::ComponentT<Derived, BadOnFace> {
 public:
  BadType Type() const override { return Kind; }
};

class Acne final : public PlainBad<Acne, BadType::Acne> {};
class Dirt final : public PlainBad<Dirt, BadType::Dirt> {};
class Rash final : public PlainBad<Rash, BadType::Rash> {};
class NailPus final : public PlainBad<NailPus, BadType::NailPus> {};
class Scratch final : public PlainBad<Scratch, BadType::Scratch> {};

/// The bad-smell cloud: its box is the sprite's bounds without a margin.
class BadSmell final : public PlainBad<BadSmell, BadType::BadSmell> {
 protected:
  void FormBounds() override { SetBoxFromSprite({0, 0}); }
};

}  // namespace game
