#pragma once
// The drop tools (cream jar, hand-cream jar, nail-oil bottle) and the touch tools of the face and nails
// (cotton pad, nail file): their table icons and active tools.

#include "care/ToolsBase.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "foundation/audio/IAudioManger.h"

namespace game {

/// One drop of cream or oil: falls to the spot and grows, then destroys itself.
class DropOfCream final : public engine::ComponentT<DropOfCream, EntityBehaviour> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float dripTime = 0.5f;
  float scaleOnEnd = 1.2f;
  /// Completes when the drop has fallen and is destroyed.
  engine::Task<void> Drip(engine::Vec2 againstPos);
  void Reflect(engine::FieldVisitor& v) override;
};

class CreamActive : public engine::ComponentT<CreamActive, ToolActiveAppearingOnDrag> {
 public:
  engine::Ref<DropOfCream> dropOfCream;
  int32_t countDrops = 3;
  float speedReturnWhenDrop = 0.4f;
  float upMoveDistance = 2.3f;
  /// Where drops appear: the tool's hit point, moving with the picture.
  engine::Ref<engine::GameObject> pointForDropCream;
  engine::TweenHandle CurrentRotate;

  void KillTwin() override;
  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnFirstEnable() override;
  void ImmediateRotation(float z);
  static engine::Task<void> GradualRotation(engine::Ref<CreamActive> self, float z, float time);
  static engine::Task<void> Fight(engine::Ref<CreamActive> self, engine::Vec2 againstPos);
  static engine::Task<void> CreateDropOfCream(engine::Ref<CreamActive> self, engine::Vec2 againstPos);
  virtual ChangeableSalonKitSprite ToolSprite() const { return ChangeableSalonKitSprite::cream_active; }
  virtual ChangeableSalonKitSprite DropSprite() const { return ChangeableSalonKitSprite::cream_drop; }
};

class OilActive final : public engine::ComponentT<OilActive, CreamActive> {
 protected:
  ChangeableSalonKitSprite ToolSprite() const override { return ChangeableSalonKitSprite::oil_active; }
  ChangeableSalonKitSprite DropSprite() const override { return ChangeableSalonKitSprite::oil_drop; }
};

class CreamOnTable : public engine::ComponentT<CreamOnTable, ToolVanishingOnDrag> {
 public:
  engine::Ref<engine::BoxCollider2D> boxCollider2D;
  BadType Against() const override { return BadType::Acne; }
  void OnBeginDrag() override;
  void OnEndDrag() override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  virtual ChangeableSalonKitSprite IconSprite() const { return ChangeableSalonKitSprite::cream; }
};

class HandCreamOnTable final : public engine::ComponentT<HandCreamOnTable, CreamOnTable> {
 public:
  BadType Against() const override { return BadType::Rash; }
};

class OilOnTable final : public engine::ComponentT<OilOnTable, CreamOnTable> {
 public:
  BadType Against() const override { return BadType::NailPus; }

 protected:
  ChangeableSalonKitSprite IconSprite() const override { return ChangeableSalonKitSprite::oil; }
};

/// Cotton pad and nail file: a sound and one strike per meeting.
class CottonActive final : public engine::ComponentT<CottonActive, ToolActiveAppearingOnDrag> {
 public:
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

class NailsFileActive final : public engine::ComponentT<NailsFileActive, ToolActiveAppearingOnDrag> {
 public:
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

/// The cotton icon stays on the table while the pad is out.
class CottonOnTable final : public engine::ComponentT<CottonOnTable, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return BadType::Dirt; }
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

class NailsFileOnTable final : public engine::ComponentT<NailsFileOnTable, ToolVanishingOnDrag> {
 public:
  BadType Against() const override { return BadType::Scratch; }
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

/// Plays an effect through the audio service.
void PlayCareSound(SoundName name);
/// Strikes the current bad thing once.
void StrikeCurrent();

}  // namespace game
