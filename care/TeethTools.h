#pragma once
// The tools of the teeth game: the toothbrush (caries; foam while it brushes inside the jaw), the
// toothpick (food between teeth), the whitening lamp (yellow teeth under its rays) and the breath spray
// (bad smell under its cloud). The lamp and the spray put the doll's glasses on while they are out.

#include <memory>
#include <optional>
#include <vector>

#include "care/ToolsBase.h"
#include "engine/tween/TweenHandle.h"

namespace game {

/// Raises the doll's glasses for a tool that needs them.
void ToolGlasses(bool isActiveNow);

/// One foam bubble of the toothbrush: drifts and fades out, then is destroyed.
class Bubble final : public engine::ComponentT<Bubble, EntityBehaviour> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float lifeTime = 5.0f;
  float distance = 1.5f;
  engine::Color _color = engine::Color::White();

  void AnimateBubble();
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;

 private:
  engine::TweenHandle fade_, move_;
};

class ToothbrushActive final : public engine::ComponentT<ToothbrushActive, ToolsActive> {
 public:
  engine::Ref<engine::GameObject> pointForOffset;
  engine::Ref<Bubble> bubble;
  int32_t countBubles = 10;
  float bubblesOffset = 0.5f;
  engine::Ref<engine::SpriteRenderer> paste;
  int32_t _defaultSortingOrder = 0;
  /// The jaw's picture, found through the first live caries at a drag start.
  engine::Ref<engine::SpriteRenderer> _jaw;
  engine::Vec2 _posSpriteOnDrag{};
  engine::TweenHandle CurrentRotate;

  void KillTwin() override;
  void OnBeginDrag() override;
  void MoveTo(engine::Vec2 deviation) override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
  /// Makes countBubles bubbles around the point under the parent.
  void CreateBubbles(engine::Transform* parent, engine::Vec2 point);
  static bool IsPointInsideBounds(const engine::SpriteRenderer& renderer, engine::Vec2 point);
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

class ToothpickActive final : public engine::ComponentT<ToothpickActive, ToolActiveAppearingOnDrag> {
 public:
  engine::Ref<engine::GameObject> pointForOffset;
  engine::Vec2 _posSpriteOnDrag{};

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnFirstEnable() override;
};

class TeethWhitenerActive final : public engine::ComponentT<TeethWhitenerActive, ToolsActive> {
 public:
  engine::Ref<engine::GameObject> pointForOffset;
  /// The lamp's lit look, shown while dragged.
  engine::Ref<engine::SpriteRenderer> teethwhitener_on;
  /// The rays; their bounds are what the lamp treats.
  engine::Ref<engine::SpriteRenderer> raysRenderer;
  float rayAnimationSpeed = 0.2f;
  std::vector<std::shared_ptr<engine::Sprite>> _rays;
  bool _isAnimating = false;

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
  std::optional<engine::Bounds> HitBounds() const override;
  /// The ray frames, pass after pass while the lamp is dragged.
  engine::Task<void> AnimateRays();
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  static engine::Task<void> RunRays(engine::Ref<TeethWhitenerActive> self);
};

class TeethFreshenerActive final : public engine::ComponentT<TeethFreshenerActive, ToolsActive> {
 public:
  engine::Ref<engine::GameObject> pointForOffset;
  engine::Ref<engine::SpriteRenderer> freshenerCap;
  float _timeToPush = 0.5f;
  float pushedCapPositionYDiff = 0.2f;
  float defaultCapPositionY = 0;
  /// The spray cloud; its bounds are what the spray treats.
  engine::Ref<engine::SpriteRenderer> spraysRenderer;
  float sprayAnimationSpeed = 0.1f;
  std::vector<std::shared_ptr<engine::Sprite>> _sprays;

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
  std::optional<engine::Bounds> HitBounds() const override;
  /// The cap's pumping while dragged: down, spray, up, and again.
  void DoFresh(float capPositionYDiff);
  engine::Task<void> AnimateSpray();
  bool IsPumping() const { return pumping_; }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  static engine::Task<void> Pump(engine::Ref<TeethFreshenerActive> self, float capPositionYDiff);
  static engine::Task<void> RunSpray(engine::Ref<TeethFreshenerActive> self);
  engine::TweenHandle capTween_;
  bool pumping_ = false;
};

class ToothbrushOnTable final : public engine::ComponentT<ToothbrushOnTable, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return BadType::Caries; }
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

class ToothpickOnTable final : public engine::ComponentT<ToothpickOnTable, ToolVanishingOnDrag> {
 public:
  BadType Against() const override { return BadType::FoodInTooth; }
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

class TeethWhitenerOnTable final : public engine::ComponentT<TeethWhitenerOnTable, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return BadType::YellowTooth; }
};

class TeethFreshenerOnTable final : public engine::ComponentT<TeethFreshenerOnTable, FaceCareToolOnTable> {
 public:
  BadType Against() const override { return BadType::BadSmell; }
};

}  // namespace game
