#pragma once
// The template objects of the sample bundles. A template holds the component types
// RegisterTemplateComponents lists (the engine's and the carousel doll's); the game's other components
// of that object (the doll of a care or dress-up screen, a pet, a tool slot...) go beside it as the
// settings record "<template>.components":
//   { "template": "<template>", "components": [ { "type": "DollDressUp", "fields": { ... } } ] }
// so a loader can read their stored fields until those component types are registered.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/Json.h"
#include "tools/contentgen/BundleContent.h"

namespace contentgen {

/// Art is drawn at one pixel per art unit and shown at 100 pixels per object unit, like every sprite.
inline constexpr float kObjectUnitsPerArtUnit = 0.01f;

/// Record type of the "<template>.components" settings.
inline constexpr const char* kGameComponentsRecord = "TemplateComponents";

/// Name of the settings record holding the game components of `templateName`.
std::string GameComponentsName(const std::string& templateName);

/// One game component of a template: its type name and its stored fields.
engine::Json GameComponent(const std::string& type, engine::Json fields);

/// A new template root drawing the skeleton `skeleton` of `bundle` (added before), playing `animation` in a loop.
engine::GameObject& SkeletonTemplate(BundleContent& bundle, const std::string& name, const std::string& skeleton,
                                     const std::string& animation);

/// A box the object is touched through, in art units.
void AddBoxCollider(engine::GameObject& object, engine::Vec2 size, engine::Vec2 offset);

/// Adds the template and, when `gameComponents` is not empty, its "<name>.components" record.
void FinishTemplate(BundleContent& bundle, engine::GameObject& root, const engine::Json& gameComponents);

}  // namespace contentgen
