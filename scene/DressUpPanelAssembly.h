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

/// The strip (in `canvasObject`, the screen's canvas) and the palette (in the world under `screenRoot`,
/// seen by `camera`), handed to `controller` as its panel makers.
void BuildDressUpPanel(engine::Scene& scene, DressUpController& controller, engine::GameObject& screenRoot,
                       engine::GameObject& canvasObject);

/// The palette's share of the screen-shape layouts: how far the panels' show points move inward.
void FillDressUpPanelLayouts(PositionsSettings& layouts);

}  // namespace game
