#pragma once
// The doll preview widget as the contest and sticker pop-ups place it: the picture, the loading circle
// and the three live layers (the doll on a UI skeleton, her pet and her category animation).

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

class DollPreviewImageAndSpine;

/// A widget of `size` design units centred at `position` in `parent` (a UI object of a canvas).
DollPreviewImageAndSpine& MakeDollPreviewWidget(engine::GameObject& parent, engine::Vec2 position,
                                                engine::Vec2 size);

}  // namespace game
