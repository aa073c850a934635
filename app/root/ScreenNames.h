#pragma once
// The game screens by name: the screen switcher's own enumeration.

#include "foundation/screens/ScreenTypes.h"
