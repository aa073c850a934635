#pragma once
// What a bundle needs from the game to turn its files into objects: the scene its templates are built in
// and the registries of component and settings-record types. All borrowed; they must outlive the bundle.

namespace engine {

class ComponentRegistry;
class Scene;
class SettingsRegistry;

struct AssetContext {
  /// Where templates are built; null means Scene::Current() at the time a template is taken.
  Scene* scene = nullptr;
  /// Needed for templates; a bundle with templates is refused without it.
  const ComponentRegistry* components = nullptr;
  /// Needed to take settings as typed records; raw JSON works without it.
  const SettingsRegistry* settings = nullptr;
};

}  // namespace engine
