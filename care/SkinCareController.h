#pragma once
// The care screen: each time a game opens for a doll in the DressUp or Dating mode it sets up one care
// game (a care type and a kit are drawn, the doll or the hand appears, the kit's tools are laid out page
// by page and the blemishes they treat are created), reacts to the live list while the player works
// (a shine when a kind is cleared, a notice to the top buttons when the page is clear, one star and one
// completion event when everything is clear) and takes the game apart when the game screens close.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/root/GameScreenServices.h"
#include "care/BadGeneration.h"
#include "care/CareTable.h"
#include "care/DollSkinningCare.h"
#include "care/SkinCareSettings.h"
#include "engine/async/Task.h"
#include "foundation/screens/GameScreenController.h"

namespace game {

class IDollAssetLoader;

/// Where the care screen takes its doll and tool slots from (the content loaders in the game).
struct CareContentSources {
  IDollAssetLoader* dollLoader = nullptr;
  /// The slot template of a tool by its name; the built-in tools folder when not set.
  std::function<engine::Task<engine::Ref<engine::GameObject>>(std::string)> loadToolsSlot;
};

class SkinCareController final : public engine::ComponentT<SkinCareController, GameScreenController>,
                                 public ISkinCareScreen,
                                 public IBadOnFaceListListener {
 public:
  static constexpr const char* EVENT_ACTION = "somethingbadonface";

  SkinCareController() = default;
  SkinCareController(const SkinCareController& other);
  ~SkinCareController() override;

  engine::Ref<SkinCareSettings> skinCareSettings;
  /// The content loaders; the game's own when not set.
  CareContentSources content;

  engine::Task<void> InitializeScreen(std::string dollName) override;
  CareType PickAvailableCareType() const;
  /// The kit of the drawn type, or none (logged) when there is none.
  const IToolKit* GetKitByCareType(CareType careType) const;
  engine::Task<std::vector<std::vector<engine::Ref<SlotOnTable>>>> LoadSetOfTools(
      std::vector<ToolsGroup> tools);
  static std::vector<BadType> GetBadEntityByToolsSlot(
      const std::vector<std::vector<engine::Ref<SlotOnTable>>>& slots);
  void OverrideBadOnFace();

  void OnSomethingBadRemoved() override;
  void OnAllSomethingBadOnScreenRemoved() override;
  void OnAllSomethingBadRemoved() override;

  void SubscribeComponents();
  void UnsubscribeComponents();

  CareType currentCareType = CareType::Skin;
  bool IsInitialize() const { return _isInitialize; }
  DollSkinningCare* Doll() const { return _dollSkinningCare.Get(); }
  IToolsController* ToolsControllerOf() const { return _toolsController.get(); }
  BadOnFaceController* BadController() const { return _badOnFaceController.get(); }

 protected:
  void OnCloseScreen() override;
  void OnPage(int index) override;
  void OnNextPage(int index) override;
  void OnPreviousPage(int index) override;
  void OnDisable() override { UnsubscribeComponents(); }

 private:
  static engine::Task<void> RunInitialize(engine::Ref<SkinCareController> self, std::string dollName);
  static engine::Task<void> DelayAndAward();
  void TearDownGame();
  void ClosePopUp();
  void SubscribeSelf();
  void UnsubscribeSelf();

  std::unique_ptr<ToolsController> _toolsController;
  std::unique_ptr<BadOnFaceController> _badOnFaceController;
  std::unique_ptr<FounderBadEntity> _founderEntity;
  bool _isInitialize = false;
  bool componentsSubscribed_ = false;
  bool selfSubscribed_ = false;
  /// A start has made objects that the next close must take apart.
  bool gameStarted_ = false;
  engine::Ref<engine::GameObject> _hand;
  engine::Ref<DollSkinningCare> _dollSkinningCare;
  engine::Ref<engine::GameObject> _dollObject;
};

}  // namespace game
