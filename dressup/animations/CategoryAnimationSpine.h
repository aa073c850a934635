#pragma once
// The marker on the root of every category-animation template: what the animation shows comes with the
// template itself.

#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CategoryAnimationSpine : public engine::ComponentT<CategoryAnimationSpine, EntityBehaviour> {};

}  // namespace game
