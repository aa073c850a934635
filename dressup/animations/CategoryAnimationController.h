#pragma once
// The category animations of one set-up of the dress-up screen: hidden copies of the earned animations
// wait beside the doll, the chosen one shows, a locked one is loaded when the player tries it on, and the
// choice is written into the doll record's category settings.

#include <map>
#include <memory>
#include <optional>

#include "app/state/DollData.h"
#include "content/services/ContentServices.h"
#include "engine/core/Object.h"
#include "foundation/helpers/IProgressWithCount.h"

namespace game {

class CategoryAnimationSpine;
class DollHolder;

class CategoryAnimationController {
 public:
  /// All borrowed: the holder and the record live as long as the screen's set-up, the catalogue longer.
  CategoryAnimationController(DollHolder& dollHolder, DollData& dollData,
                              ICategoryAnimationManager& animationManager);
  ~CategoryAnimationController();
  CategoryAnimationController(const CategoryAnimationController&) = delete;
  CategoryAnimationController& operator=(const CategoryAnimationController&) = delete;

  /// Places hidden copies of the earned animations, then shows the stored choice.
  engine::Task<void> PreloadAvailableItems(IProgressWithCount* progress);
  void SetItem(int itemId);
  void RemoveItem(int itemId);
  /// Makes a copy of the animation beside the doll, shown only when asked and still chosen.
  engine::Task<void> LoadItem(int itemId, bool activateOnLoad, ProgressReport progress);
  /// Destroys every copy; the controller is not used afterwards.
  void Dispose();
  CategoryAnimationSpine* ActiveItem() const;
  int CurrentItemId() const { return currentItemId; }

 private:
  /// What a load still running needs to find when it ends: the controller may be gone by then.
  struct Shared {
    bool isDisposed = false;
    int currentItemId = -1;
    std::map<int, engine::Ref<CategoryAnimationSpine>> spawnedItems;
    engine::Ref<CategoryAnimationSpine> activeItem;
  };
  static engine::Task<void> Load(std::shared_ptr<Shared> shared, engine::Ref<DollHolder> holder,
                                 ICategoryAnimationManager* manager, int itemId, bool activateOnLoad,
                                 ProgressReport progress);
  bool CheckDisposed() const;

  ICategoryAnimationManager& animationManager;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::optional<int> startupEnableItem;
  DollData& dollData;
  engine::Ref<DollHolder> dollHolder;
  int& currentItemId = shared_->currentItemId;
};

}  // namespace game
