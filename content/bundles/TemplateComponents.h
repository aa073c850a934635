#pragma once
// The game's own components of a content template ride beside it as the settings record
// "<template>.components": {"template": name, "components": [{"type": T, "fields": {...}}]}. A subsystem
// registers a reader for each component type it owns; a loader that takes a template from its bundle
// applies the readers while the bundle is open, so the template carries its game components before it is
// copied into the scene.

#include <functional>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Json.h"

namespace game {

class TemplateComponents {
 public:
  /// Adds the component described by `fields` to `root` (the template), taking its assets from `bundle`.
  /// Throws on content errors; a template that already has the component is left alone.
  using Reader =
      std::function<void(engine::AssetBundle& bundle, engine::GameObject& root, const engine::Json& fields)>;

  /// Registers (or replaces) the reader of one component type.
  static void Register(const std::string& type, Reader reader);
  /// Applies the readers of every listed component that has one; the others are skipped (their type is
  /// not in the game yet). A damaged record throws std::runtime_error naming the template.
  static void Apply(engine::AssetBundle& bundle, engine::GameObject& root, const std::string& templateName);
};

}  // namespace game
