#pragma once
// The tool table: one slot per tool of the kit, all pages created at the start of a care game and laid
// side by side 20 units apart; the table slides a page at a time and answers whether the pages up to
// the current one are clear.

#include <memory>
#include <utility>
#include <vector>

#include "care/ToolsBase.h"

namespace game {

/// A created slot's icon and active tool (in a template: their templates).
struct ToolOnTableAndActive {
  engine::Ref<FaceCareToolOnTable> toolOnTable;
  engine::Ref<ToolsActive> toolActive;
};

class SlotOnTable : public engine::ComponentT<SlotOnTable, EntityBehaviour> {
 public:
  ToolOnTableAndActive setOfTools;
  /// Where the active tool rests and returns to.
  engine::Ref<engine::GameObject> pointToReturn;
  virtual void SetSprites(const engine::SpriteAtlas* spriteAtlas);
  void Reflect(engine::FieldVisitor& v) override;
};

/// A cream jar's slot: its lid takes the kit's "cream_lid".
class CreamSlot final : public engine::ComponentT<CreamSlot, SlotOnTable> {
 public:
  engine::Ref<engine::SpriteRenderer> creamCup;
  void SetSprites(const engine::SpriteAtlas* spriteAtlas) override;
  void Reflect(engine::FieldVisitor& v) override;
};

/// A nail-oil slot: its cap takes the kit's "oil_lid".
class OilSlot final : public engine::ComponentT<OilSlot, SlotOnTable> {
 public:
  engine::Ref<engine::SpriteRenderer> oilCup;
  void SetSprites(const engine::SpriteAtlas* spriteAtlas) override;
  void Reflect(engine::FieldVisitor& v) override;
};

/// A slot whose tool works in the doll's mouth.
class SlotRequiringOpenMouth final : public engine::ComponentT<SlotRequiringOpenMouth, SlotOnTable>,
                                     public ISlotRequiringOpenMouth {};

struct CreatedSlotsListData {
  int32_t displacementSpeed = 40;  ///< units per second of the page slide
  void Reflect(engine::FieldVisitor& v) { v.Field("displacementSpeed", displacementSpeed); }
};

/// One page width of the table.
inline constexpr float kTablePageWidth = 20.0f;

class CreatedSlotsList final : public ICreatedSlotsList {
 public:
  explicit CreatedSlotsList(CreatedSlotsListData data) : _data(data) {}
  void OnMainMenuClick() override { _currentScreen = 0; }
  void AddSlots(int index, const std::vector<SlotOnTable*>& slots) override;
  void RemoveSlots() override;
  void SetActiveSlots(int index) override;
  void DisplaceSlotsLeft() override;
  void DisplaceSlotsRight() override;
  bool CheckAgainstOnCurrentScreen(const BadMap& badOnFace) override;

  int CurrentScreen() const { return _currentScreen; }
  bool IsDisplaceNow() const { return _displaceNow; }
  const std::vector<std::pair<int, engine::Ref<SlotOnTable>>>& Slots() const { return _slots; }

 private:
  static engine::Task<void> Displace(CreatedSlotsList* self, std::shared_ptr<bool> alive, int step);
  void NotifyDoll();

  std::vector<std::pair<int, engine::Ref<SlotOnTable>>> _slots;
  CreatedSlotsListData _data;
  bool _displaceNow = false;
  int _currentScreen = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~CreatedSlotsList() override { *alive_ = false; }
};

class ToolsCreator {
 public:
  void InitData(std::vector<std::vector<engine::Ref<SlotOnTable>>> setOfSlots, engine::Transform* parent,
                std::shared_ptr<engine::SpriteAtlas> spriteAtlas);
  std::vector<std::vector<SlotOnTable*>> CreateTools();

 private:
  std::vector<std::vector<engine::Ref<SlotOnTable>>> _setOfSlots;
  engine::Transform* _parent = nullptr;
  std::shared_ptr<engine::SpriteAtlas> _toolsSpriteAtlas;
};

class IToolsController {
 public:
  virtual ~IToolsController() = default;
  virtual ICreatedSlotsList& CreatedSlotsList() = 0;
  virtual void CreateObjects(std::vector<std::vector<engine::Ref<SlotOnTable>>> setOfTools,
                             std::shared_ptr<engine::SpriteAtlas> spriteAtlas, engine::Transform* parent) = 0;
  virtual void DestroyObjects() = 0;
};

class ToolsController final : public IToolsController, public IGlobalControllerSubscriber {
 public:
  ToolsController(ToolsMoverData moverData, CreatedSlotsListData slotsData);
  ICreatedSlotsList& CreatedSlotsList() override { return *_createdSlotsList; }
  void CreateObjects(std::vector<std::vector<engine::Ref<SlotOnTable>>> setOfTools,
                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas, engine::Transform* parent) override;
  void DestroyObjects() override;
  void SubscribeComponent() override;
  void UnsubscribeComponent() override;

 private:
  std::unique_ptr<ToolsCreator> _toolsCreator;
  std::unique_ptr<CurrentSelectedTool> _currentSelectedTool;
  std::unique_ptr<game::CreatedSlotsList> _createdSlotsList;
  std::unique_ptr<ToolsMover> _toolsMover;
};

}  // namespace game
