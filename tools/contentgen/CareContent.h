#pragma once
// The care games' sample content: the face parts and spawn markers of each care doll, the table slot
// of every tool (built-in bundles "tools/<tool>slot"), and the built-in care bundle with the kits, the
// blemish templates and the hand.

#include <string>
#include <vector>

#include "care/CareTypes.h"
#include "engine/core/GameObject.h"
#include "tools/contentgen/BundleContent.h"
#include "tools/contentgen/DollLook.h"
#include "tools/contentgen/ExtraContent.h"

namespace contentgen {

/// Puts the care doll's face parts, spawn areas and points and her own parts on the template root.
void AddCareDollParts(BundleContent& careBundle, const DollLook& look, engine::GameObject& root);

/// The tools whose table slots are built in.
const std::vector<game::Tool>& CareSlotTools();

/// The tool slots and the care settings bundle, as built-in bundles.
std::vector<FolderBundle> MakeCareBundles();

}  // namespace contentgen
