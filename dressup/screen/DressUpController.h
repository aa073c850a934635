#pragma once
// The dress-up screen's controller. Each opening of the game screens in a mode with the dress-up screen
// sets it up behind the loading pop-up: the doll from her dress-up bundle, the pages of the category menu
// (a pet page in front, the animation page at the end), the background, the zoom, the item panel and the
// start page. It then routes what the player does to the doll, and takes apart what it built when the
// screen closes.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/root/GameScreenServices.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "dressup/animations/CategoryAnimationController.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "dressup/doll/DollHolder.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetsController.h"
#include "dressup/screen/DressUpPanelParts.h"
#include "dressup/screen/MiddleButtonsController.h"
#include "dressup/screen/ZoomController.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/IProgressWithCount.h"
#include "foundation/screens/BackGroundAnim.h"
#include "foundation/screens/GameScreenController.h"

namespace game {

namespace DressUp {
/// The screen's scene references.
struct DressUpSettings {
  /// The picture behind the doll; its parent object is zoomed with her.
  engine::Ref<engine::SpriteRenderer> backgroundImage;
  engine::Ref<BackGroundAnim> backGroundAnim;
  /// Where the doll holder stands while the screen shows.
  engine::Ref<engine::GameObject> parentForDoll;
  MiddleButtonsControllerData middleButtonsControllerData;
};
}  // namespace DressUp

class DressUpController final : public engine::ComponentT<DressUpController, GameScreenController>,
                                public IDressUpScreen,
                                public IGlobalControllerSubscriber {
 public:
  DressUpController() = default;
  DressUpController(const DressUpController& other);

  DressUp::DressUpSettings dressUpSettings;
  engine::Ref<ZoomController> zoomController;
  engine::Ref<::game::DollHolder> dollHolder;
  /// The example doll and its toggle in copy-look games; may be empty.
  engine::Ref<DressUpByExampleController> dressUpByExampleController;
  DressUpPanelMakers panelMakers;

  engine::Task<void> InitializeScreen(DressUpScreenDependencies dependencies,
                                      DressUpScreenParams params) override;
  engine::Ref<engine::Component> DollHolder() const override {
    return engine::Ref<engine::Component>(dollHolder.Get());
  }
  int StartScreenIndex() const override { return startScreenIndex; }
  int GetStartSceenIndex() const { return startScreenIndex; }
  DollData* CurrentDollData() override { return dollData.get(); }
  std::shared_ptr<DollStateComparer> MakeDollStateComparer(const DollState& reference,
                                                           const DollState& current) override;

  void SubscribeComponent() override;
  void UnsubscribeComponent() override;

  DollDressUp* Doll() const { return dollDressUp.Get(); }
  const std::vector<CategoryEntry>& Categories() const { return categories; }
  int PageCount() const { return pageCount; }
  MiddleButtonsController* MiddleButtons() const { return middleButtonsController.get(); }
  IPreviewItemPanel* PreviewItems() const { return previewItemController.get(); }
  IPetsController* Pets() const { return petsController.get(); }
  IPaletteController* Palette() const { return paletteController.get(); }
  CategoryAnimationController* CategoryAnimations() const { return categoryAnimationController.get(); }
  bool IsInitialize() const { return isInitialize; }
  Category CurrentCategory() const { return currentCategory; }
  int DressUpCounter() const { return dressUpCounter; }

  // What the item panel and the palette report.
  void OnConflictedItemRemoved(Category category);
  void OnActiveColorChanged(int part, const engine::Color& color);
  void OnCategoryChoosen(Category category);
  void OnItemChoosen(int id, Category category, bool isRecoveryMode);
  void OnItemRemoved(int id, Category category);
  void OnTogglePaletteRquested(bool isOn);

  /// The menu's pages from the doll's entries: every doll page moves one on behind the pet page, the
  /// animation page goes last, and the pages whose every category is disabled are dropped.
  static std::vector<CategoryWithButtons> BuildMenu(
      const std::vector<CategoryWithButtons>& dollEntries,
      const std::optional<std::vector<Category>>& disabledCategories);
  /// The number of distinct pages of a menu.
  static int CountPages(const std::vector<CategoryWithButtons>& menu);

 protected:
  void OnEnterScreen() override;
  void OnLeftScreen() override;
  void OnCloseScreen() override;
  void OnNextPage(int index) override;
  void OnPreviousPage(int index) override;

 private:
  static engine::Task<void> SetUp(engine::Ref<DressUpController> self, DressUpScreenDependencies dependencies,
                                  DressUpScreenParams params);
  static engine::Task<void> InitDoll(engine::Ref<DressUpController> self, ProgressReport progress);
  static engine::Task<void> InitMiddleButtonController(engine::Ref<DressUpController> self,
                                                       std::optional<std::vector<Category>> disabled);
  static engine::Task<void> InitBackgound(engine::Ref<DressUpController> self, ProgressReport progress);
  void InitPreviewController();
  void InitZoomableObjects(ZoomController* zoom, engine::Transform* backgroundParent);
  Category InitStartScreen(Category startCategory);
  void SubscribeOnControllersEvents();
  void UnsubscribeOnControllersEvents();
  void DestroyObject();
  void ClosePopUp();
  /// Takes apart whatever a set-up built, also one that failed half-way.
  void TearDown();

  engine::Ref<DollDressUp> dollDressUp;
  std::shared_ptr<DollData> dollData;
  std::unique_ptr<IPreviewItemPanel> previewItemController;
  std::unique_ptr<IPaletteController> paletteController;
  std::unique_ptr<IPetsController> petsController;
  std::unique_ptr<CategoryAnimationController> categoryAnimationController;
  std::shared_ptr<MiddleButtonsController> middleButtonsController;
  std::shared_ptr<ScreenDependenciesCopyLook> copyLook_;
  bool isInitialize = false;
  GameMode gameMode = GameMode::Unknown;
  int startScreenIndex = 0;
  int pageCount = 0;
  std::vector<CategoryEntry> categories;
  int dressUpCounter = 0;
  int currentItemId = -1;
  Category currentCategory = Category::None;
  engine::Ref<PopUp> loadingPopUp_;
  bool componentsSubscribed_ = false;
  std::vector<std::pair<int, int>> handlers_;
  int conflictHandler_ = 0;
};

}  // namespace game
