#pragma once
// Reads the dress-up doll of a content template ("DollDressUp" in "<name>DressUp.components") and the
// snapshot of her settings the previews dress their own skeletons with.

#include <optional>
#include <string>

#include "content/loaders/IDollAssetLoader.h"
#include "dressup/doll/DollDressUpDependencies.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Json.h"

namespace game {

class DollDressUp;

/// Registers the reader of the "DollDressUp" template component (once per run is enough).
void RegisterDollDressUpReader();

/// Adds a DollDressUp made from `fields` to the template root; its records and previews come from the
/// bundle. Throws std::runtime_error naming what is missing.
DollDressUp& ReadDollDressUp(engine::AssetBundle& bundle, engine::GameObject& root,
                             const engine::Json& fields);

/// The doll's dress-up settings from her template; none when her dress-up bundle cannot be had.
engine::Task<std::optional<DollDressUpFullSettings>> GetDressUpFullSettings(IDollAssetLoader& loader,
                                                                            std::string dollName);

}  // namespace game
