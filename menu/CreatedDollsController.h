#pragma once
// The front-doll logic of the carousel: which ring node is in front, the depth and title changes when
// another doll comes to the front, the ring rotation that keeps dolls on both sides, and the tap decision.

#include <utility>
#include <vector>

#include "menu/CarouselBusInterfaces.h"
#include "menu/CreatedDollsList.h"
#include "menu/MainMenuServices.h"

namespace game {

class CreatedDollsController final : public ICreatedDollsController {
 public:
  /// `tracker` receives the doll-click events of picks (null: not tracked).
  CreatedDollsController(CreatedDollsList& list, IDollClickTracker* tracker) : _createdDollsList(list), tracker_(tracker) {}

  int AddDollChoosen(DollChoosenHandler handler) override;
  void RemoveDollChoosen(int id) override;
  IDollInMainMenu* MainDoll() const override { return hasMain_ ? *_mainDollInMainMenuNode : nullptr; }
  IDollInMainMenu* GetDollByName(const std::string& dollName) const override;
  void SetMainDoll(IDollInMainMenu* doll) override;
  void OnMainDollIndexChanged(IDollInMainMenu* doll, SidesEnum side) override;
  IDollInMainMenu* FindNewMainDoll(int shift) const override;
  bool TryOnClickMainDoll(IDollInMainMenu* doll) override;
  void OnDollDownload(IDollInMainMenu* newDoll) override;

 private:
  void SwapDollsInLinkedList(SidesEnum side);
  void InvokeDollChoosen(const std::string& name);

  CreatedDollsList& _createdDollsList;
  DollsRing::iterator _mainDollInMainMenuNode;
  bool hasMain_ = false;
  std::vector<std::pair<int, DollChoosenHandler>> DollChoosen_;
  int nextHandlerId_ = 1;
  IDollClickTracker* tracker_;
};

}  // namespace game
