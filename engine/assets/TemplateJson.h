#pragma once
// The JSON form of a template (an object tree) inside a bundle:
//   { "format": "dollsalon-template", "version": 1, "root": <object> }
//   <object> = { "name": "...", "active": true, "position": [x, y, z], "rotation": [x, y, z] (Euler
//                degrees as set), "scale": [x, y, z],
//                "components": [ { "type": "<registered name>", "enabled": true, "fields": { ... } } ],
//                "children": [ <object>... ] }
// A reference to an object of the same template is {"ref": path}: "" is the root, "1/0" the first child
// of the root's second child, and "1/0#2" that object's third component. A reference to another asset of
// the bundle is {"asset": name}.

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonFieldWriter.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"

namespace engine {

inline constexpr std::string_view kTemplateFormatName = "dollsalon-template";
inline constexpr int kTemplateFormatVersion = 1;
/// Deeper trees or more objects than these are refused as damaged.
inline constexpr int kTemplateMaxDepth = 64;
inline constexpr size_t kTemplateMaxObjects = 100000;

class TemplateJson {
 public:
  /// Fills an asset field from the bundle's asset `name`; false with a reason when it cannot.
  using AssetResolver = JsonFieldReader::AssetResolver;
  /// Names the asset an asset field holds (fields that keep their name, AssetRef, need no namer).
  using AssetNamer = JsonFieldWriter::AssetNamer;

  /// The tree under `root` as template JSON; nullopt with a reason when a component type is not registered,
  /// a reference leaves the tree or an asset field holds an asset without a name.
  static std::optional<Json> Write(const GameObject& root, const ComponentRegistry& registry, std::string* error,
                                   const AssetNamer& assets = {});

  /// Checks the shape of a document (format, version, objects, known component types) without building it.
  static bool Validate(const Json& document, const ComponentRegistry& registry, std::string* error);

  /// Builds the document as a new template root in `scene`, named `name` when it is not empty. On any
  /// error nothing stays in the scene and the result is null with a reason.
  static GameObject* Build(const Json& document, Scene& scene, const ComponentRegistry& registry,
                           const AssetResolver& assets, std::string* error, const std::string& name = {});
};

}  // namespace engine
