/*
 * Keeps a process-wide table from component type to reader and uses it to add the game's
 * components to a template. Apply takes the template's settings record from the bundle, checks its
 * shape and runs the matching readers in list order. Readers must be registered before Apply,
 * since a type without one is passed over silently.
 */
#include "content/bundles/TemplateComponents.h"

#include <map>
#include <stdexcept>

#include "engine/assets/SettingsAsset.h"

namespace game {
namespace {

std::map<std::string, TemplateComponents::Reader>& Readers() {
  // Created on first call, so registration works even during static initialisation.
  static std::map<std::string, TemplateComponents::Reader> readers;
  return readers;
}

}  // namespace

void TemplateComponents::Register(const std::string& type, Reader reader) {
  Readers()[type] = std::move(reader);
}

void TemplateComponents::Apply(engine::AssetBundle& bundle, engine::GameObject& root,
                               const std::string& templateName) {
  std::shared_ptr<const engine::SettingsAsset> record =
      bundle.TryLoadAsset<engine::SettingsAsset>(templateName + ".components");
  if (!record) return;
  const engine::Json& json = record->json;
  if (!json.is_object() || !json.contains("components") || !json["components"].is_array()) {
    throw std::runtime_error("'" + templateName + ".components' is not a list of components");
  }
  // Entries are checked one at a time, so components applied before a damaged entry stay on the
  // template when this throws.
  for (const engine::Json& component : json["components"]) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
      throw std::runtime_error("'" + templateName + ".components' has a component without a type");
    }
    auto reader = Readers().find(component["type"].get<std::string>());
    if (reader == Readers().end()) continue;
    static const engine::Json kNoFields = engine::Json::object();
    const engine::Json& fields = component.contains("fields") ? component["fields"] : kNoFields;
    reader->second(bundle, root, fields);
  }
}

}  // namespace game
