#pragma once
// The common base of every doll object (in the main-menu carousel, loaded from a bundle, on the care
// screen, on the dress-up screen): each of them drives the skeleton of its own object.

#include "foundation/helpers/SpineBehaviour.h"

namespace game {

/// Base of the doll components; adds nothing to SpineBehaviour, it names what every doll is.
class Doll : public SpineBehaviour {};

}  // namespace game
