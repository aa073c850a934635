#pragma once
// The copy-look side of the dress-up screen: the example doll stands hidden beside the player's doll and
// shows in her place while the example toggle is held; an item or colour that matches the example makes
// the player's doll react and the shine play. The photo screen's scanner turns the look into stars.

#include <functional>
#include <memory>
#include <vector>

#include "app/root/GameScreenRecords.h"
#include "app/state/Category.h"
#include "app/state/DollState.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class DollHolder;
class ExampleDollToggle;
class ScanningResultPanel;

class DressUpByExampleController final
    : public engine::ComponentT<DressUpByExampleController, EntityBehaviour> {
 public:
  static constexpr const char* SHINE_ANIMATION_NAME = "idle_17";
  /// How long the shine shows.
  static constexpr float kShineSeconds = 0.8f;

  engine::Ref<DollHolder> exampleDollHolder;
  engine::Ref<ExampleDollToggle> exampleDollToggle;
  /// The shine shown over the doll after a matching choice; hidden at rest.
  engine::Ref<engine::GameObject> shineAnimation;

  /// Places the example doll (hidden) and gives the toggle the example's picture. Without an example
  /// record nothing is shown.
  engine::Task<void> Init(engine::Ref<DollHolder> dollHolder,
                          std::shared_ptr<ScreenDependenciesCopyLook> dependencies);
  /// Hides the toggle, takes the example doll away and stops the shine.
  void Clear();
  void OnItemChoosen(int id, Category category);
  void OnActiveColorChanged(Category category, int itemId, int colorIndex, engine::Color color);

  bool ShineRunning() const { return shineRunning_; }
  bool ExampleShown() const;
  /// Times the success sound played (for the game's checks).
  int SuccessSounds() const { return successSounds_; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("exampleDollHolder", exampleDollHolder);
    v.Reference("exampleDollToggle", exampleDollToggle);
    v.Reference("shineAnimation", shineAnimation);
  }

 protected:
  void OnDestroy() override;

 private:
  static engine::Task<void> PlaceExample(engine::Ref<DressUpByExampleController> self);
  static engine::Task<void> CheckColorLater(engine::Ref<DressUpByExampleController> self, Category category,
                                            int itemId, int colorIndex, engine::Color color,
                                            engine::CancellationToken token);
  static engine::Task<void> EndShineLater(engine::Ref<DressUpByExampleController> self,
                                          engine::CancellationToken token);
  void OnToggle(bool held);
  void PlayShineAnimation();
  void ShineClear();

  engine::Ref<DollHolder> dollHolder;
  std::shared_ptr<ScreenDependenciesCopyLook> dependenciesCopyLook;
  /// The example's own copy of its state: the doll writes into the state she is given.
  DollState exampleState_;
  int toggleHandler_ = 0;
  std::shared_ptr<engine::CancellationTokenSource> colorCheckCts;
  std::shared_ptr<engine::CancellationTokenSource> shineCts_;
  bool shineRunning_ = false;
  int successSounds_ = 0;
};

/// The photo screen's scan of a copy-look game: the look's score becomes stars on the result panel and is
/// reported to the challenge.
class DollScannerController final : public engine::ComponentT<DollScannerController, EntityBehaviour> {
 public:
  engine::Ref<ScanningResultPanel> scanningResultPanel;

  void Init(std::shared_ptr<ICopyLookDataManager> copyLookManager,
            std::shared_ptr<DollStateComparer> dollStateComparer);
  /// Scores the look, fills the stars and reports them; the stars, 0 without a comparer.
  int StartScan();
  /// Clears and hides the result panel.
  void Reset();

  void Reflect(engine::FieldVisitor& v) override { v.Reference("scanningResultPanel", scanningResultPanel); }

 private:
  std::shared_ptr<DollStateComparer> dollStateComparer;
  std::shared_ptr<ICopyLookDataManager> copyLookManager;
};

/// The complete button of a copy-look game: awards the stars the look gained over the best saved ones
/// and waits for the award, completes the challenge, opens the main menu and then the source's pop-up.
engine::Task<void> CompleteCopyLook(ICopyLookDataManager& source,
                                    std::function<engine::Task<void>()> openMainMenu);

}  // namespace game
