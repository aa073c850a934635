#pragma once
// The dress-up screen's item strip and colour palette, and the game-wide pet and category-animation
// catalogues: their scene objects and the makers the screen controller builds the panel parts with.

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "foundation/layout/PositionsSetting.h"

namespace game {

class DressUpController;
class PetsManager;
class CategoryAnimationManager;

struct DressUpCatalogues {
  PetsManager* pets = nullptr;
  CategoryAnimationManager* animations = nullptr;
};

/// The pet and category-animation catalogues with the pets and animations the sample content ships (its
/// index in `sampleContentDir`), on the bus before the start-up downloads look for them.
DressUpCatalogues PlaceDressUpCatalogues(engine::Scene& scene, const std::string& sampleContentDir);

/// Keeps its object at a distance from the left or right edge of what a camera sees (inside it, or
/// outside it for a place where a panel hides), and no farther from the view's middle than `maxFromMiddle`:
/// the palette's panels stand at the screen's sides whatever its width.
class ViewEdgeAnchor final : public engine::ComponentT<ViewEdgeAnchor, engine::Component> {
 public:
  engine::Ref<engine::Camera> view;
  /// -1 the left edge, 1 the right one.
  float side = 1;
  /// World units from the edge inwards (negative: outside the view).
  float inset = 0;
  float maxFromMiddle = 1e6f;

 protected:
  void LateUpdate() override;
};

/// The strip (in `canvasObject`, the screen's canvas) and the palette (in the world under `screenRoot`,
/// at the sides of what `camera` sees), handed to `controller` as its panel makers.
void BuildDressUpPanel(engine::Scene& scene, DressUpController& controller, engine::GameObject& screenRoot,
                       engine::GameObject& canvasObject, engine::Camera& camera);

/// The palette's share of the screen-shape layouts: how far the panels' show points move inward.
void FillDressUpPanelLayouts(PositionsSettings& layouts);

}  // namespace game
