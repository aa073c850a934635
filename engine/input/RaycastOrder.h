#pragma once
// The order of raycast hits, topmost first: raycaster kind (UI above 2D colliders), then the camera
// that draws later, then sorting layer, sorting order, UI draw depth (all higher first), then the
// nearer hit. Hits that tie keep the order their raycasters reported them in.

#include <vector>

#include "engine/input/PointerEvents.h"

namespace engine {

/// True when `a` is drawn above `b` (priorities read from the hits' raycasters; a hit without one
/// has zero priorities).
bool RaycastResultIsAbove(const RaycastResult& a, const RaycastResult& b);

/// Sorts the hits topmost first, reading each raycaster's priorities once.
void SortRaycastResults(std::vector<RaycastResult>& results);

}  // namespace engine
