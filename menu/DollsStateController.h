#pragma once
// The owner of the carousel's model: the doll list and ring, the front-doll logic, the x layout, the
// distance scaling and the swipe evaluator. It spawns the start dolls, adds downloaded dolls and
// placeholders and swaps placeholders for dolls as they arrive.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "menu/CalculatorScrollDeviation.h"
#include "menu/CreatedDollsController.h"
#include "menu/CreatedDollsList.h"
#include "menu/DollScaleSwapper.h"
#include "menu/MainMenuServices.h"
#include "menu/MainMenuSettings.h"
#include "menu/PositionSwapperX.h"

namespace game {

class DollsStateController final : public IGlobalControllerSubscriber {
 public:
  /// Builds the carousel parts and starts spawning the start dolls (the spawning stops when the
  /// settings' object is destroyed).
  DollsStateController(Settings::MainMenuSettings& settings, const MainMenuServices& services);
  ~DollsStateController() override;

  engine::Task<void> AddNewDoll(std::string dollName);
  void AddLoadingPlaceholderDoll(const std::string& dollName);
  /// A start doll whose bundle was downloaded again.
  engine::Task<void> ReplaceCreatedDoll(std::string dollName);
  /// A placeholder whose doll has arrived.
  engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string dollName);

  /// Puts the parts on the bus; the layout joins one frame later.
  void SubscribeComponent() override;
  void UnsubscribeComponent() override;

  int AddDollChoosen(std::function<void(const std::string&)> handler);
  void RemoveDollChoosen(int id);

  CalculatorScrollDeviation& calculatorScrollDeviation() { return *CalculatorScrollDeviation_; }
  PositionSwapperX& PositionSwapper() { return *PositionSwapper_; }
  CreatedDollsList& dollsList() { return *_dollsList; }
  CreatedDollsController& createdDollsController() { return *_createdDollsListData; }
  DollScaleSwapper& scaleSwapper() { return *_scaleSwapper; }
  bool AllLocalDollsSpawned() const { return AllLocalDollsSpawned_; }

 private:
  static engine::Task<void> CreateDolls(DollsStateController* self, engine::CancellationToken token);
  static engine::Task<void> SubscribeLayoutNextFrame(DollsStateController* self, engine::CancellationToken token);
  engine::Transform* DollsParent() const;

  std::unique_ptr<CreatedDollsList> _dollsList;
  std::unique_ptr<DollScaleSwapper> _scaleSwapper;
  std::unique_ptr<CreatedDollsController> _createdDollsListData;
  std::unique_ptr<CalculatorScrollDeviation> CalculatorScrollDeviation_;
  std::unique_ptr<PositionSwapperX> PositionSwapper_;
  bool AllLocalDollsSpawned_ = false;
  engine::Ref<Settings::MainMenuSettings> _mainMenuSettings;
  MainMenuServices services_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> DollChoosen_;
  int nextHandlerId_ = 1;
  int forwardingId_ = 0;
  bool layoutSubscribed_ = false;
  // Ends the chains of this controller (start dolls, the layout's late subscription) when it goes.
  engine::CancellationTokenSource lifetime_;
  engine::CancellationTokenSource spawnSource_;
  std::unique_ptr<engine::CancellationTokenSource> pendingLayout_;
};

}  // namespace game
