#pragma once
// The gallery of saved dolls: a vertical scrolling grid of their pictures, newest first. A tap on a
// picture shows its edit and delete buttons; edit opens the doll on the dress-up screen, delete asks
// first and then removes the doll and her picture; add closes the gallery and rolls the carousel. The
// grid is rebuilt from the saved dolls every time the gallery is shown and torn down when it hides.

#include <map>
#include <vector>

#include "app/state/DollData.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"
#include "menu/gallery/DollPlaceInGallery.h"

namespace game {

class GalleryPanel : public engine::ComponentT<GalleryPanel, PopUp> {
 public:
  GalleryPanel() { popUpName = PopUpName::GalleryPanel; }
  GalleryPanel(const GalleryPanel& other)
      : ComponentT(other),
        closeButton(other.closeButton),
        addDollButton(other.addDollButton),
        emptyPlace(other.emptyPlace),
        dollPlacePrefab(other.dollPlacePrefab),
        scroll(other.scroll) {}

  engine::Ref<DefaultAnimatedButton> closeButton;
  engine::Ref<DefaultAnimatedButton> addDollButton;
  /// Shown when there is no saved doll.
  engine::Ref<engine::GameObject> emptyPlace;
  /// The cell template (outside the scene's tree).
  engine::Ref<DollPlaceInGallery> dollPlacePrefab;
  engine::Ref<engine::ScrollRect> scroll;

  bool IsDestroyOnClose() const override { return false; }
  /// Reports the closing, hides the gallery (which clears the grid) and tells the screen-switch
  /// listeners the main menu is back with every follow-up allowed.
  void Close() override;

  void OnAddDollButtonClicked();
  /// Opens a copy of the saved record on the dress-up screen: leaving the game without Complete changes
  /// nothing stored, and Complete stores the copy under the same id.
  void OnOpenDollRequested(int id);
  /// Asks for confirmation, then deletes (a chain nobody awaits).
  void OnDeleteDollRequested(int id);
  void OnDollPlaceClicked(int id);
  /// Starts the delete in the saves (not awaited) and removes the cell at once.
  void DeleteDoll(int id);

  int SelectedDollPlace() const { return selectedDollPlace; }
  /// The cells by doll id.
  const std::map<int, engine::Ref<DollPlaceInGallery>>& DollPlaces() const { return dollPlaces; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("closeButton", closeButton);
    v.Reference("addDollButton", addDollButton);
    v.Reference("emptyPlace", emptyPlace);
    v.Reference("dollPlacePrefab", dollPlacePrefab);
    v.Reference("scroll", scroll);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> ConfirmAndDelete(engine::Ref<GalleryPanel> self, int id);
  void BuildGrid();
  /// Decodes the cells' previews side by side and shows them.
  void LoadPreviews(const std::vector<DollPlaceInGallery*>& cells);
  void ClearGrid();
  void RemovePlace(int id);
  void UpdateEmptyPlace();

  int selectedDollPlace = -1;
  std::map<int, DollData>* dolls = nullptr;
  std::map<int, engine::Ref<DollPlaceInGallery>> dollPlaces;
  struct Handlers {
    int clicked = 0;
    int open = 0;
    int remove = 0;
  };
  std::map<int, Handlers> handlers_;
};

}  // namespace game
