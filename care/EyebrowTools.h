#pragma once
// The stray eyebrow hairs and the tweezers that pluck them: each hair takes a few pinches and falls on
// the last; the tweezers close the doll's eyes while they are out and pinch on every move over a hair.

#include <memory>
#include <vector>

#include "care/BadOnFace.h"
#include "care/ToolsBase.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"

namespace game {

class EyebrowHair final : public engine::ComponentT<EyebrowHair, BadOnFace> {
 public:
  float fallSpeed = 5.0f;
  float fallDistance = 10.0f;

  BadType Type() const override { return BadType::EyebrowHair; }
  /// A pinch; the last one empties the box and lets the hair fall.
  void OnStruck() override;
  bool IsFalling() const { return fall_.IsActive(); }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;

 private:
  engine::TweenHandle fall_;
};

/// The stray hairs of one eyebrow (a template; its children are the hairs).
class EyebrowHairs final : public engine::ComponentT<EyebrowHairs, EntityBehaviour> {
 public:
  SidesEnum side = SidesEnum::LeftSide;
  void Reflect(engine::FieldVisitor& v) override { v.Enum("side", side); }
};

class TweezerActive final : public engine::ComponentT<TweezerActive, ToolActiveAppearingOnDrag>,
                            public IEntityDependedOnResolution {
 public:
  /// Where the picture sits while dragged when the layout has no value for it.
  static constexpr engine::Vec2 kDefaultPosOnDrag{-1.8f, 0.1f};

  std::shared_ptr<engine::Sprite> defaultSprite;
  std::vector<std::shared_ptr<engine::Sprite>> tweezerStateSprite;
  float timeInOnSpriteState = 0.5f;
  engine::Ref<engine::GameObject> pointForOffset;

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void GetRequiredPosSettings() override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnFirstEnable() override;

 private:
  static engine::Task<void> Pinch(engine::Ref<TweezerActive> self);
};

class TweezerOnTable final : public engine::ComponentT<TweezerOnTable, ToolVanishingOnDrag> {
 public:
  BadType Against() const override { return BadType::EyebrowHair; }
};

}  // namespace game
