/*
 * Declares the two dragged tools, their icons on the table and the water drop. The dragged tools
 * derive from ToolsActive and override its drag and strike hooks, while the icons name through
 * Against the kind of blemish they work on. Both tools reach the mask by bus events, so neither
 * holds a pointer to it.
 */
#pragma once
// The brush paints the face mask on at its tip and the shower washes it off at its nozzle; both close
// the doll's eyes while dragged and their icons stay on the table.

#include "care/CreamTools.h"
#include "care/FaceMask.h"

namespace game {

/// The closing-eyes mixin: raises the doll's eye state.
void CloseEyesDoll();
// Pairs with CloseEyesDoll: each tool calls one on pick-up and the other on release. A painted
// mask blocks the eyes by a separate event.
void OpenEyes();

class BrushActive final : public engine::ComponentT<BrushActive, ToolsActive> {
 public:
  engine::Ref<engine::GameObject> pointForOffset;
  engine::Vec2 _posSpriteOnDrag{1.12f, 0.47f};
  // The turn back to rest after a drag; it has to be killed before the angle is set directly.
  engine::TweenHandle CurrentRotate;

  void KillTwin() override;
  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  // Static and given a Ref, so the waiting task does not rely on a this pointer that may be gone.
  static engine::Task<void> Settle(engine::Ref<BrushActive> self);
};

class DropOfWater final : public engine::ComponentT<DropOfWater, EntityBehaviour> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float dripTime = 0.2f;
  float scaleOnEnd = 1.2f;
  void Drip(engine::Vec2 target);
  void Reflect(engine::FieldVisitor& v) override;
};

class ShowerActive final : public engine::ComponentT<ShowerActive, ToolsActive> {
 public:
  // The template that is copied for each drop; without it the shower still washes but shows no
  // water.
  engine::Ref<DropOfWater> dropOfWater;
  engine::Ref<engine::GameObject> pointForOffset;
  engine::Ref<engine::SpriteRenderer> showerArea;
  engine::TweenHandle CurrentRotate;
  // The drop loop runs while this is true; OnEndDrag clears it.
  bool _isShowerOn = false;
  float _angle = 45;
  engine::Vec2 _posWhenDrag{0.82f, -1.24f};
  engine::Vec2 _posPointWhenDrag{-2, 0};
  float _tiltAngleWaterDrop = 0;
  // Seconds between drops: 0.2 gives about five a second.
  float _timeToCreateDrop = 0.2f;

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  static engine::Task<void> TurnOnShower(engine::Ref<ShowerActive> self);
  static engine::Task<void> AfterDrag(engine::Ref<ShowerActive> self);
};

class BrushOnTable final : public engine::ComponentT<BrushOnTable, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return BadType::Mask; }
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

class ShowerOnTable final : public engine::ComponentT<ShowerOnTable, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return BadType::Mask; }
};

}  // namespace game
