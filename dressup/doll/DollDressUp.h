#pragma once
// The doll the player dresses: a skeleton whose items are attachments on named slots. Init parses her
// skeleton into the items of every category and puts her saved look back on (or takes what the skeleton
// wears as the look of a new doll); from then on every change she makes is written at once into her
// DollState, the record that is saved, compared and rebuilt in previews.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state/DollState.h"
#include "content/parsers/SkeletonAnimToSlotsListsParser.h"
#include "dressup/doll/DollDressUpDependencies.h"
#include "dressup/doll/IDollDressUp.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "foundation/helpers/Doll.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

class DollDressUp : public engine::ComponentT<DollDressUp, Doll>,
                    public IDollDressUp,
                    public IEntityDependedOnResolution {
 public:
  static constexpr const char* BraName = "bra";
  static constexpr const char* UnderPantsName = "underpants";
  static constexpr const char* IdleAnim = "idle";
  static constexpr const char* HappyAnim = "happy";
  static constexpr const char* HappyUpAnim = "happy_up";
  static constexpr const char* ScreenShotAnim = "photo";
  static constexpr const char* Touch = "touch";
  static constexpr const char* PodiumAnim = "podium";

  DollDressUp() = default;
  /// A copy carries the designer's settings, not the parsed items or the state.
  DollDressUp(const DollDressUp& other);

  DollDressUpDependencies dependencies;
  bool isHaveUnderPants = false;
  bool isHaveBra = false;
  bool isHaveTouchAnimation = false;
  /// The tap collider's size and offset while zoomed in (from the layout of the screen ratio).
  engine::Vec2 _zoomedSize{};
  engine::Vec2 _zoomedOffset{};

  // IDollDressUp
  void SetItem(int id, Category category) override;
  void RemoveItem(int id, Category category) override;
  void ChangeActiveItemColor(Category category, int colorIndex, const engine::Color& color) override;
  std::shared_ptr<SkeletonSlotData> GetActiveItem(Category category) override;
  void OnZoomDoll() override;
  void OnZoomOutDoll() override;

  void GetRequiredPosSettings() override;

  /// Keeps the name and the state (borrowed: it belongs to the caller's DollData), parses the skeleton
  /// and applies the state. May run again on the same object.
  void Init(std::string dollName, DollState& state);
  const std::string& DollName() const { return dollName_; }
  DollState* State() const { return dollState; }

  /// Category to id of the worn items (a new map).
  std::map<Category, int> GetActiveItems() const;
  /// Per category of the skeleton: the ids of its colourable items, in item order (a new map).
  std::map<Category, std::vector<int>> GetColorableItems() const;
  /// The colours of the worn item's parts, part 1 first; empty when nothing of the category is worn.
  std::vector<ColorInHVS> GetActiveItemColors(Category category) const;
  /// The item of the skeleton, or null when the category or the id is not hers.
  std::shared_ptr<SkeletonSlotData> GetItem(int id, Category category) const;
  const SlotItemsByCategory& ItemsList() const { return itemsList; }

  DollDressUpFullSettings GetSettings();
  void ApplySettings(const DollDressUpFullSettings& settings);

  void PlayIdleAnimation();
  void PlayScreenShotAnimation();
  void PlayHappyAnimation();
  void PlayWalkAnimation();
  /// The happy reaction: a happy voice, "happy_up" once, then "idle" unless something newer started.
  void PlayHappyUpAnimation();
  /// Sets the animation on track 0; the task ends when it completes, ends or is replaced.
  engine::Task<void> PlayAnimation(std::string name, bool loop);
  void ClearAnimation();
  const std::string& CurrentAnimation() const { return currentAnimation; }
  /// The tap reaction: "touch" once, then back to the last looping animation.
  void OnClick();

  /// Told the category of every item taken off because of a conflict.
  GameEvent<Category>& ConflictedItemRemoved() { return conflictedItemRemoved_; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void InitItems();
  void InitDollState();
  void RemoveConflictingItems(Category category);
  void SetSlot(const std::shared_ptr<SkeletonSlotData>& item, Category category);
  void RemoveSlot(const std::shared_ptr<SkeletonSlotData>& item, Category category);
  void UpdateSlotColor(const SkeletonSlotData& item);
  void UpdateUnderwear();
  void ShowUnderwear(const char* slotName, const Underwear& underwear);
  engine::Skeleton* RuntimeSkeleton();
  static engine::Task<void> HappyUp(engine::Ref<DollDressUp> self);
  static engine::Task<void> TouchReaction(engine::Ref<DollDressUp> self);

  std::string dollName_;
  SlotItemsByCategory itemsList;
  std::shared_ptr<WornItemByCategory> defaultItems = std::make_shared<WornItemByCategory>();
  std::shared_ptr<WornItemByCategory> activeItems = defaultItems;
  DollState* dollState = nullptr;
  engine::Ref<engine::BoxCollider2D> _collider2D;
  engine::Vec2 _defaultSize{};
  engine::Vec2 _defaultOffset{};
  GameEvent<Category> conflictedItemRemoved_;
  std::string currentAnimation;
  std::shared_ptr<engine::CancellationTokenSource> animationTokenSource;
  bool subscribed_ = false;
};

}  // namespace game
