#pragma once
// The contracts through which the care objects reach one another: the bad things' own interface, and
// the bus interfaces of the care doll, the live list of bad things, the current bad thing, the hit
// finder, the tool selection and mover, the table's slot list, the blemish controller, the spawn
// registry and the face mask. Most care objects hold no reference to the others; they raise these.

#include <map>
#include <memory>
#include <vector>

#include "care/CareTypes.h"
#include "dressup/input/ISenderEventsDragHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/helpers/CollectionHelpers.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace engine {
class BoxCollider2D;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class SkinCareSettings;
class ToolsActive;
class FaceCareToolOnTable;
class SlotOnTable;

/// One blemish of a care game. References to it are handles (engine::Ref), so a thing destroyed while
/// a tool, a timer or a list still names it reads as gone.
class IBadOnFace {
 public:
  virtual ~IBadOnFace() = default;
  /// The kind of bad thing (its key in the live list).
  virtual BadType Type() const = 0;
  /// World position (x, y).
  virtual engine::Vec2 Position() const = 0;
  /// Whether a world point lies in the hit box (edges inside).
  virtual bool InArea(engine::Vec2 cursorPos) const = 0;
  /// Whether a world box overlaps the hit box (touching edges do not).
  virtual bool InArea(const engine::Bounds& bounds) const = 0;
  /// One hit.
  virtual void OnStruck() = 0;
  /// The dragged tool touched it at this point (before any hit).
  virtual void OnInteract(engine::Vec2 position) = 0;
};

/// The pulse of a bad thing whose tool was just picked up.
class IAnimatable {
 public:
  virtual ~IAnimatable() = default;
  virtual void Animate() = 0;
};

/// Objects that keep the care doll's eyes closed while they are registered with her.
class IEyesOpeningBlocker {
 public:
  virtual ~IEyesOpeningBlocker() = default;
};

/// A table slot whose tool works in the doll's mouth.
class ISlotRequiringOpenMouth {
 public:
  virtual ~ISlotRequiringOpenMouth() = default;
};

using BadRef = engine::Ref<IBadOnFace>;
/// The live bad things of one kind, in order of registration; shared with the hit finder.
using BadList = std::vector<BadRef>;
using BadListPtr = std::shared_ptr<BadList>;
using BadMap = std::map<BadType, BadListPtr>;

class IDollSkinningCare : public virtual IGlobalSubscriber {
 public:
  virtual void OnToolsClosingEyes(bool isActiveNow) = 0;
  virtual void OnActiveSlotsChanged(bool isHaveSlotRequiringOpenMouth) = 0;
  virtual void OnToolRequiresGlasses(bool isActiveNow) = 0;
  virtual void OnBlockingObjectEyes(IEyesOpeningBlocker* blocker, bool isActive) = 0;
  virtual void ShowBlush() = 0;
  virtual void StartShine() = 0;
};
GAME_BUS_INTERFACE(IDollSkinningCare);

class ISomethingBadOnFaceList : public virtual IGlobalSubscriber {
 public:
  virtual bool IsReleaseMemoryPhase() const = 0;
  virtual void SetIsReleaseMemoryPhase(bool value) = 0;
  virtual void AddSomethingBad(IBadOnFace* bad) = 0;
  virtual void AddSomethingBadType(BadType type) = 0;
  virtual void RemoveSomethingBad(IBadOnFace* bad, bool destroyed) = 0;
  virtual void SetAgainst(BadType type) = 0;
  virtual bool IsAllBadOnFaceDestroyedOnThisScreen() = 0;
  /// The live list of that kind, or null when the kind was never listed.
  virtual BadListPtr GetBadByType(BadType type) const = 0;
};
GAME_BUS_INTERFACE(ISomethingBadOnFaceList);

class IBadOnFaceListListener : public virtual IGlobalSubscriber {
 public:
  /// The last bad thing of one kind is gone.
  virtual void OnSomethingBadRemoved() = 0;
  /// The current page is clear.
  virtual void OnAllSomethingBadOnScreenRemoved() = 0;
  /// No bad thing is left.
  virtual void OnAllSomethingBadRemoved() = 0;
};
GAME_BUS_INTERFACE(IBadOnFaceListListener);

class ICurrentSomethingBadOnFace : public virtual IGlobalSubscriber {
 public:
  virtual BadRef CurrentBadOnFace() const = 0;
  virtual void SetCurrentBadOnFace(BadRef bad) = 0;
  /// Strikes the current bad thing once; a gone one is not struck.
  virtual void OnFightAgainstBadOnFace() = 0;
};
GAME_BUS_INTERFACE(ICurrentSomethingBadOnFace);

class IFounderBadEntity : public virtual IGlobalSubscriber {
 public:
  virtual void SetAgainstType(BadType type) = 0;
  virtual void SetFoundedEntities(BadListPtr against) = 0;
  virtual void OnDrag(engine::Vec2 posCursor) = 0;
  virtual void OnDrag(const engine::Bounds& bounds) = 0;
  virtual void OnEndDrag(engine::Vec2 posCursor) = 0;
};
GAME_BUS_INTERFACE(IFounderBadEntity);

class ICurrentSelectedTool : public virtual IGlobalSubscriber {
 public:
  virtual engine::Ref<ToolsActive> LastToolDragging() const = 0;
  virtual void SetLastToolDragging(engine::Ref<ToolsActive> tool) = 0;
  virtual engine::Ref<FaceCareToolOnTable> LastPickedToolOnTable() const = 0;
  virtual void SetLastPickedToolOnTable(engine::Ref<FaceCareToolOnTable> tool) = 0;
  virtual void OnMeetSomethingBad(IBadOnFace* somethingBadOnFace) = 0;
};
GAME_BUS_INTERFACE(ICurrentSelectedTool);

class ICreatedSlotsList : public virtual IGlobalSubscriber {
 public:
  virtual void OnMainMenuClick() = 0;
  virtual void AddSlots(int index, const std::vector<SlotOnTable*>& slots) = 0;
  virtual void RemoveSlots() = 0;
  virtual void SetActiveSlots(int index) = 0;
  virtual void DisplaceSlotsLeft() = 0;
  virtual void DisplaceSlotsRight() = 0;
  virtual bool CheckAgainstOnCurrentScreen(const BadMap& badOnFace) = 0;
};
GAME_BUS_INTERFACE(ICreatedSlotsList);

class IBadOnFaceController : public virtual IGlobalSubscriber {
 public:
  virtual void CreateBad(SkinCareSettings& skinCareSettings, const std::vector<BadType>& badTypes) = 0;
  virtual void ClearData() = 0;
};
GAME_BUS_INTERFACE(IBadOnFaceController);

/// The spawn markers of the care doll's template.
enum class SpawnMarker : int32_t {
  AcneArea = 0,
  DirtArea,
  DirtPoint,
  EyebrowHairsPoint,
  PointOfTreatmentWithCucumbersOrPatches,
  BadCirclePoint,
  MaskPoint,
  BadSmellPoint,
  JawPoint,
  YellowTeethPoint,
  CariesPoint,
};

class ISomethingBadOnFaceArea {
 public:
  virtual ~ISomethingBadOnFaceArea() = default;
  virtual SpawnMarker Marker() const = 0;
  virtual engine::BoxCollider2D* BoxCollider2D() const = 0;
  virtual void DisableArea() = 0;
  virtual engine::Transform& PointTransform() = 0;
};

class ISomethingBadOnFacePoint {
 public:
  virtual ~ISomethingBadOnFacePoint() = default;
  virtual SpawnMarker Marker() const = 0;
  virtual engine::Transform& PointTransform() = 0;
};

class ISomethingBadOnFacePointWithSide : public ISomethingBadOnFacePoint {
 public:
  virtual SidesEnum Side() const = 0;
};

using AreaList = std::vector<engine::Ref<ISomethingBadOnFaceArea>>;
using PointList = std::vector<engine::Ref<ISomethingBadOnFacePoint>>;
using SidePointList = std::vector<engine::Ref<ISomethingBadOnFacePointWithSide>>;

class IBadAreasAndPointsList : public virtual IGlobalSubscriber {
 public:
  virtual const AreaList& Areas(SpawnMarker type) const = 0;
  virtual const PointList& Points(SpawnMarker type) const = 0;
  virtual const SidePointList& PointsWithSide(SpawnMarker type) const = 0;
  virtual void AddBadOnFaceArea(ISomethingBadOnFaceArea* area) = 0;
  virtual void AddBadOnFacePoint(ISomethingBadOnFacePoint* point) = 0;
  virtual void AddBadOnFacePointWithSide(ISomethingBadOnFacePointWithSide* point) = 0;
  virtual void OnCreateInAreaBadOnFace(SpawnMarker typeArea) = 0;
  virtual void OnCreateInPointBadOnFace(SpawnMarker typePoint) = 0;
  virtual void OnCreateInPointWithSideBadOnFace(SpawnMarker typePoint) = 0;
  virtual void Clear() = 0;
};
GAME_BUS_INTERFACE(IBadAreasAndPointsList);

/// The dark circles under the doll's eyes, as the eye patches and cucumber slices reach them.
class IBadCircle : public virtual IGlobalSubscriber {
 public:
  virtual bool IsActiveNow() const = 0;
  virtual ISomethingBadOnFacePointWithSide* LeftPoint() const = 0;
  virtual ISomethingBadOnFacePointWithSide* RightPoint() const = 0;
  /// The eye sides that hold no patch or slice yet.
  virtual const std::vector<SidesEnum>& FreeSides() const = 0;
  virtual void RemoveFromPointList(ISomethingBadOnFacePointWithSide* point) = 0;
  virtual void RemoveFromPointList(SidesEnum side) = 0;
  /// Fades the circles out over the seconds given and frees both sides again after them.
  virtual void SlowDestroy(float seconds) = 0;
  /// This doll's own dark-circle picture.
  virtual void CustomBadCircle(std::shared_ptr<engine::Sprite> sprite) = 0;
};
GAME_BUS_INTERFACE(IBadCircle);

class ISomethingBadOnFaceCreator {
 public:
  virtual ~ISomethingBadOnFaceCreator() = default;
  virtual BadType BadOnFaceType() const = 0;
  virtual void CreateSomethingBadOnFace() = 0;
};

}  // namespace game
