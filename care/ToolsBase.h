#pragma once
// A care tool is a pair: the icon lying in its table slot (FaceCareToolOnTable) and the active tool
// (ToolsActive) that follows the finger over the face, teeth or hand, fights what it meets and glides
// back to its slot. The concrete tools derive from these bases.

#include <optional>
#include <string_view>
#include <vector>

#include "care/CareContracts.h"
#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// Designer values of the tools' moves.
struct ToolsMoverData {
  float toolReturnSpeed = 10.0f;   ///< units per second of the glide back
  float toolRotateTimeSec = 1.0f;  ///< seconds of a gradual rotation
  void Reflect(engine::FieldVisitor& v) {
    v.Field("toolReturnSpeed", toolReturnSpeed);
    v.Field("toolRotateTimeSec", toolRotateTimeSec);
  }
};

/// The atlas sprite of that name, or null.
std::shared_ptr<engine::Sprite> KitSprite(const engine::SpriteAtlas* atlas, ChangeableSalonKitSprite name);
/// A stored list of sprites (frames, parts).
void SpriteListField(engine::FieldVisitor& v, std::string_view name, std::vector<std::shared_ptr<engine::Sprite>>& list);
/// The atlas frames "{name}_1", "{name}_2"... up to the first missing one, appended to the list.
void AppendKitFrames(const engine::SpriteAtlas* atlas, ChangeableSalonKitSprite name,
                     std::vector<std::shared_ptr<engine::Sprite>>& frames);
/// Sets the renderer's sprite when the atlas has it; true when set.
bool SetKitSpriteIfPresent(engine::SpriteRenderer* renderer, const engine::SpriteAtlas* atlas,
                           ChangeableSalonKitSprite name);

class ToolsActive : public EntityBehaviour {
 public:
  bool IsMovingToPlace = false;
  bool IsFightNow = false;
  bool IsDraggedNow = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  /// From the tool's position to its working point.
  engine::Vec2 OffsetForPoint{};
  engine::TweenHandle MoveTwin;
  engine::TweenHandle BounceSequence;

  /// Stops the return glide and the bounce without completing them.
  virtual void KillTwin();
  /// The tap hop: up 2 units in 0.5 s and back; completes at once while one runs.
  virtual engine::Task<void> Bounce();
  virtual void OnBeginDrag();
  /// Adds the move to the tool's world position once it is not fighting.
  virtual void MoveTo(engine::Vec2 deviation);
  virtual void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable);
  virtual void FightAgainst(engine::Vec2 againstPos) = 0;
  virtual void SetSprite(const engine::SpriteAtlas* spriteAtlas);
  /// The world box the finder tests instead of the working point (the lamp's rays, the spray's cloud).
  virtual std::optional<engine::Bounds> HitBounds() const { return std::nullopt; }
  /// Picked up again: stops the glide and the bounce and puts the tool on its return point.
  void OnSetEntity();
  /// Root position plus OffsetForPoint.
  engine::Vec2 WorkingPoint() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  ToolsActive() = default;
  ToolsActive(const ToolsActive& other);
  void OnDestroy() override { KillTwin(); }
  static engine::Task<void> ApplyMoveAfterFight(engine::Ref<ToolsActive> self, engine::Vec2 deviation);
  static engine::Task<void> GlideBack(engine::Ref<ToolsActive> self, ToolsMoverData data,
                                      engine::Ref<FaceCareToolOnTable> toolOnTable);
  engine::Task<void> BaseBounce();
};

/// A tool hidden at rest and shown while dragged or bouncing.
class ToolActiveAppearingOnDrag : public ToolsActive {
 public:
  bool _isBounceNow = false;
  engine::Task<void> Bounce() override;
  void OnBeginDrag() override;
  void OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) override;

 protected:
  ToolActiveAppearingOnDrag() = default;
  ToolActiveAppearingOnDrag(const ToolActiveAppearingOnDrag&) = default;
  /// The first-enable step: the picture is hidden.
  virtual void OnFirstEnable();
  void Start() override { OnFirstEnable(); }
  void ShowPicture(bool shown);
  static engine::Task<void> AppearAfterBounce(engine::Ref<ToolActiveAppearingOnDrag> self);
  static engine::Task<void> HideWhenBack(engine::Ref<ToolActiveAppearingOnDrag> self);
};

class FaceCareToolOnTable : public EntityBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::SpriteRenderer> toolOnTableRenderer;
  engine::Ref<ToolsActive> ToolActive;
  /// The slot's return point.
  engine::Ref<engine::GameObject> PointToReturn;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  /// The kind of bad thing the tool treats.
  virtual BadType Against() const = 0;
  /// Arms the hit finder with Against.
  virtual void OnBeginDrag();
  /// The tool has glided back to its slot.
  virtual void OnEndDrag() {}
  /// The slot's part of a page is done when the list is empty (or was never made: not done).
  virtual bool IsBadOnFaceDestroyed(const BadList* list) const;
  virtual engine::Task<void> OnClick();
  virtual void OnToolComeBack() {}
  virtual void SetSprite(const engine::SpriteAtlas* /*spriteAtlas*/) {}

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  FaceCareToolOnTable() = default;
  FaceCareToolOnTable(const FaceCareToolOnTable&) = default;
};

/// An icon hidden while its tool is out.
class ToolVanishingOnDrag : public FaceCareToolOnTable {
 public:
  bool _isBounceNow = false;
  void OnBeginDrag() override;
  void OnEndDrag() override;
  engine::Task<void> OnClick() override;

 protected:
  ToolVanishingOnDrag() = default;
  ToolVanishingOnDrag(const ToolVanishingOnDrag&) = default;
  void ShowIcon(bool shown);
  static engine::Task<void> HideAfterBounce(engine::Ref<ToolVanishingOnDrag> self);
  static engine::Task<void> RunClick(engine::Ref<ToolVanishingOnDrag> self);
};

/// The active tool being dragged and the icon it came from; a meeting makes that tool fight.
class CurrentSelectedTool final : public ICurrentSelectedTool {
 public:
  engine::Ref<ToolsActive> LastToolDragging() const override { return lastTool_; }
  void SetLastToolDragging(engine::Ref<ToolsActive> tool) override { lastTool_ = std::move(tool); }
  engine::Ref<FaceCareToolOnTable> LastPickedToolOnTable() const override { return lastIcon_; }
  void SetLastPickedToolOnTable(engine::Ref<FaceCareToolOnTable> tool) override {
    lastIcon_ = std::move(tool);
  }
  void OnMeetSomethingBad(IBadOnFace* somethingBadOnFace) override;

 private:
  engine::Ref<ToolsActive> lastTool_;
  engine::Ref<FaceCareToolOnTable> lastIcon_;
};

/// Moves the picked tool with the finger, runs the hit test on every move and sends it back at the end.
class ToolsMover final : public IToolsMover {
 public:
  ToolsMover(ToolsMoverData data, ICurrentSelectedTool& currentTool)
      : _data(data), _currentTool(currentTool) {}
  /// The active tool of a table icon (null for anything else).
  void SetEntity(EntityBehaviour* toolOnTable, EntityBehaviour*& toolWhenDragged) override;
  void OnBeginDrag(engine::Vec3 position) override;
  void OnDrag(engine::Vec3 delta) override;
  void OnEndDrag(engine::Vec3 position) override;

 private:
  ToolsMoverData _data;
  ICurrentSelectedTool& _currentTool;
};

/// Decides during a drag which bad thing the tool meets and starts the tool's fight against it.
class FounderBadEntity final : public IFounderBadEntity {
 public:
  /// Puts itself on the bus.
  FounderBadEntity();
  ~FounderBadEntity() override;
  void SetAgainstType(BadType type) override { AgainstType = type; }
  void SetFoundedEntities(BadListPtr against) override { _badOnFaceList = std::move(against); }
  void OnDrag(engine::Vec2 posCursor) override;
  void OnDrag(const engine::Bounds& bounds) override;
  void OnEndDrag(engine::Vec2 posCursor) override;

  std::optional<BadType> AgainstType;
  BadListPtr _badOnFaceList;
  BadRef _lastAgainst;
};

}  // namespace game
