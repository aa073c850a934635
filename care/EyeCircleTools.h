#pragma once
// The dark circles under the doll's eyes and the two tools that heal them: eye patches (always left
// eye first, then the right one mirrored) and cucumber slices (each to the eye nearer to where it was
// dropped, keeping the eyes closed while they lie). A piece is laid where the finger lets go over a free
// side; once two lie the circles fade, and the pieces slide down and go.

#include <memory>
#include <vector>

#include "care/BadOnFace.h"
#include "care/ToolsBase.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class BadCircle final : public engine::ComponentT<BadCircle, BadOnFace>, public IBadCircle {
 public:
  BadCircle() = default;
  BadCircle(const BadCircle& other);

  BadType Type() const override { return BadType::BadCircle; }
  bool IsActiveNow() const override { return !_isDestroyedNow; }
  ISomethingBadOnFacePointWithSide* LeftPoint() const override { return leftPoint_.Get(); }
  ISomethingBadOnFacePointWithSide* RightPoint() const override { return rightPoint_.Get(); }
  const std::vector<SidesEnum>& FreeSides() const override { return freeSides_; }
  void RemoveFromPointList(ISomethingBadOnFacePointWithSide* point) override;
  void RemoveFromPointList(SidesEnum side) override;
  void SlowDestroy(float seconds) override;
  void CustomBadCircle(std::shared_ptr<engine::Sprite> sprite) override;
  /// True over a free eye's box (edges inside).
  bool InArea(engine::Vec2 point) const override;
  bool InArea(const engine::Bounds& bounds) const override { return BadOnFace::InArea(bounds); }

 protected:
  void Awake() override;
  void OnEnable() override { EventBus::Subscribe(static_cast<IBadCircle*>(this)); }
  void OnDisable() override { EventBus::Unsubscribe(static_cast<IBadCircle*>(this)); }

 private:
  static engine::Task<void> RestoreFreeSides(engine::Ref<BadCircle> self, float seconds);
  static engine::Task<void> FadeAndGo(engine::Ref<BadCircle> self, float seconds);
  engine::Ref<ISomethingBadOnFacePointWithSide> leftPoint_, rightPoint_;
  engine::Vec2 leftMin_{}, leftMax_{}, rightMin_{}, rightMax_{};
  bool hasEyes_ = false;
  bool _isDestroyedNow = false;
  std::vector<SidesEnum> freeSides_{SidesEnum::LeftSide, SidesEnum::RightSide};
};

/// A laid patch or slice: glides onto its eye point, then heals and falls away.
class HealingBadCircle : public EntityBehaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float speedReturn = 20.0f;
  float distanceFall = -5.0f;
  float speedFall = 5.0f;

  /// Attaches the piece to an eye point: the nearer one (a tie goes right), taking that side at once.
  virtual void FindParent();
  void MoveToZeroPos();
  void HealAndFallAway(float time);
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  HealingBadCircle() = default;
  HealingBadCircle(const HealingBadCircle&) = default;
  void AttachTo(ISomethingBadOnFacePointWithSide& point);

 private:
  static engine::Task<void> Glide(engine::Ref<HealingBadCircle> self);
  static engine::Task<void> Heal(engine::Ref<HealingBadCircle> self, float time);
};

class HealingPatches final : public engine::ComponentT<HealingPatches, HealingBadCircle> {
 public:
  /// The eye sides covered so far, this patch's own added by FindParent.
  std::vector<SidesEnum> sidesEnum;
  /// Left eye first; the second patch goes right, mirrored, and then no side is free.
  void FindParent() override;
};

class HealingCucumber final : public engine::ComponentT<HealingCucumber, HealingBadCircle> {};

class PatchesOrCucumberActive : public ToolActiveAppearingOnDrag {
 public:
  /// The template of a laid piece.
  engine::Ref<HealingBadCircle> healingBadCircle;
  float timeHealing = 2.0f;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  PatchesOrCucumberActive() = default;
  PatchesOrCucumberActive(const PatchesOrCucumberActive&) = default;
  /// A piece made from the template at the tool's place, showing the picture.
  HealingBadCircle* MakePiece(const std::shared_ptr<engine::Sprite>& picture);
  /// A piece was laid at the drop: the tool is back on its point at once, hidden.
  void PutBack();
  static void HealPieces(const std::vector<engine::Ref<HealingBadCircle>>& pieces, float time);
};

class PatchesActive final : public engine::ComponentT<PatchesActive, PatchesOrCucumberActive> {
 public:
  std::vector<engine::Ref<HealingBadCircle>> _healingPatches;
  bool _onPos = false;
  bool _draggingNow = false;
  std::shared_ptr<engine::Sprite> _healingPatchesSprite;

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;

 private:
  static engine::Task<void> EndDrag(engine::Ref<PatchesActive> self, ToolsMoverData data,
                                    engine::Ref<FaceCareToolOnTable> toolOnTable);
  static engine::Task<void> EmptyAfter(engine::Ref<PatchesActive> self, float seconds);
};

class CucumberActive final : public engine::ComponentT<CucumberActive, PatchesOrCucumberActive>,
                             public IEyesOpeningBlocker {
 public:
  bool _onPos = false;
  bool _draggingNow = false;
  std::vector<engine::Ref<HealingBadCircle>> _healingCucumbers;
  bool _isBothCocumber = false;
  std::shared_ptr<engine::Sprite> _healingCucumberSprite;

  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;
  void FightAgainst(engine::Vec2 againstPos) override;
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;

 private:
  static engine::Task<void> EndDrag(engine::Ref<CucumberActive> self, ToolsMoverData data,
                                    engine::Ref<FaceCareToolOnTable> toolOnTable);
  static engine::Task<void> HealPair(engine::Ref<CucumberActive> self, float seconds);
};

class PatchesOrCucumberOnTable : public FaceCareToolOnTable {
 public:
  BadType Against() const override { return BadType::BadCircle; }

 protected:
  PatchesOrCucumberOnTable() = default;
  PatchesOrCucumberOnTable(const PatchesOrCucumberOnTable&) = default;
};

class PatchesOnTable final : public engine::ComponentT<PatchesOnTable, PatchesOrCucumberOnTable> {
 public:
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

class CucumberOnTable final : public engine::ComponentT<CucumberOnTable, PatchesOrCucumberOnTable> {
 public:
  void SetSprite(const engine::SpriteAtlas* spriteAtlas) override;
};

}  // namespace game
