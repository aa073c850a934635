#pragma once
// The carousel's dolls twice over: in the order they were added (a replaced doll takes its predecessor's
// index; never reordered) and as the left-to-right ring that the front-doll logic rotates.

#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/MainMenuServices.h"

namespace game {

class CreatedDollsList {
 public:
  /// `loader` spawns the replacements (null: replacing logs an error and does nothing).
  explicit CreatedDollsList(IMainMenuDollLoader* loader) : loader_(loader) {}

  std::vector<IDollInMainMenu*>& DollsInMainMenu() { return DollsInMainMenu_; }
  const std::vector<IDollInMainMenu*>& DollsInMainMenu() const { return DollsInMainMenu_; }
  DollsRing& DollsLinkedList() { return DollsLinkedList_; }
  const DollsRing& DollsLinkedList() const { return DollsLinkedList_; }

  /// Gives the doll the next LocalId and appends it to the list and the ring; the first doll ever
  /// added becomes the front doll.
  void AddCreatedDollElement(IDollInMainMenu* doll);
  /// Swaps the last doll of that name for a freshly spawned one in the same place; nothing when no doll
  /// has the name. The old doll's object is destroyed.
  engine::Task<void> ReplaceDoll(std::string uniqueName, IDollScaleSwapper* scaleSwapper,
                                 engine::CancellationToken token);
  void SetData(ICreatedDollsController* controller) { _createdDollsController = controller; }

 private:
  std::vector<IDollInMainMenu*> DollsInMainMenu_;
  DollsRing DollsLinkedList_;
  int _index = 0;
  ICreatedDollsController* _createdDollsController = nullptr;
  IMainMenuDollLoader* loader_;
};

}  // namespace game
