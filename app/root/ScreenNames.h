#pragma once
#include "foundation/ScreenTypes.h"  // ScreenNames belongs to the screen switcher; kept for existing includes.
