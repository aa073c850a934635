#pragma once
// The bus interfaces through which the carousel's parts reach each other: the name title, the front-doll
// logic, the x layout, the distance scaling, the glide and the swipe evaluator.

#include <functional>
#include <list>
#include <string>

#include "engine/core/Math.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CollectionHelpers.h"
#include "menu/IDollInMainMenu.h"

namespace game {

/// The ring of carousel dolls in left-to-right order.
using DollsRing = std::list<IDollInMainMenu*>;

/// The title above the carousel.
class IDollNameTitle : public virtual IGlobalSubscriber {
 public:
  virtual void OnMainDollSwap(const std::string& name) = 0;
};
GAME_BUS_INTERFACE(IDollNameTitle);

/// The front-doll logic of the carousel ring.
class ICreatedDollsController : public virtual IGlobalSubscriber {
 public:
  using DollChoosenHandler = std::function<void(const std::string&)>;
  /// Adds a handler of the pick event; returns the id to remove it with.
  virtual int AddDollChoosen(DollChoosenHandler handler) = 0;
  virtual void RemoveDollChoosen(int id) = 0;
  /// The doll of the front node, or null.
  virtual IDollInMainMenu* MainDoll() const = 0;
  /// The first doll added under that name, or null.
  virtual IDollInMainMenu* GetDollByName(const std::string& dollName) const = 0;
  virtual void SetMainDoll(IDollInMainMenu* doll) = 0;
  virtual void OnMainDollIndexChanged(IDollInMainMenu* doll, SidesEnum side) = 0;
  /// The doll |shift| nodes right (positive) or left (negative) of the front, wrapping; null when empty.
  virtual IDollInMainMenu* FindNewMainDoll(int shift) const = 0;
  /// Glides a side doll (or a placeholder) to the centre, or picks the front doll; true when picked.
  virtual bool TryOnClickMainDoll(IDollInMainMenu* doll) = 0;
  /// Puts newDoll into the ring node of the doll with the same name; throws when there is none.
  virtual void OnDollDownload(IDollInMainMenu* newDoll) = 0;
};
GAME_BUS_INTERFACE(ICreatedDollsController);

/// The x layout of the carousel.
class IPositionSwapperX : public virtual IGlobalSubscriber {
 public:
  virtual void OnDollCreated(IDollInMainMenu* doll) = 0;
  virtual void OnDragged(engine::Vec3 delta) = 0;
  virtual void RecalculatePos(const DollsRing& dolls, SidesEnum side, IDollInMainMenu* startDoll) = 0;
  virtual void ShiftUpToInitialDoll(int index) = 0;
};
GAME_BUS_INTERFACE(IPositionSwapperX);

/// The distance scaling of the carousel.
class IDollScaleSwapper : public virtual IGlobalSubscriber {
 public:
  /// Scales the doll by its distance from the centre; isFirstStart waits one frame first.
  virtual void OnMoveDoll(IDollInMainMenu* doll, bool isFirstStart) = 0;
};
GAME_BUS_INTERFACE(IDollScaleSwapper);

/// The carousel's glide toward a target doll.
class IMoveCoroutineController : public virtual IGlobalSubscriber {
 public:
  /// Turns a running glide toward doll; false (and nothing) when no glide runs.
  virtual bool OnClickOnDoll(IDollInMainMenu* doll) = 0;
  virtual void StartMoveCoroutine(IDollInMainMenu* doll, SidesEnum side) = 0;
  /// The fast roll to a random doll (or the roll doll) when the menu opens.
  virtual void StartMoveOnStartGame() = 0;
  virtual void StopMoveCoroutine() = 0;
};
GAME_BUS_INTERFACE(IMoveCoroutineController);

/// Turns a finger drag into a glide when it ends.
class ICalculatorScrollDeviation : public virtual IGlobalSubscriber {
 public:
  virtual void OnBeginningDragging(engine::Vec2 startPos) = 0;
  virtual void OnDragEnded(engine::Vec2 posEnd) = 0;
};
GAME_BUS_INTERFACE(ICalculatorScrollDeviation);

/// The main menu's drag receiver, which the game's drag router asks for its mover.
class ISenderEventsDragHandlerInMainMenu : public virtual IGlobalSubscriber, public IMover {};
GAME_BUS_INTERFACE(ISenderEventsDragHandlerInMainMenu);

}  // namespace game
