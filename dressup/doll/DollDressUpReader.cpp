/*
 * Turns the JSON fields of a template component into a DollDressUp on the template's root object,
 * taking the settings records and the preview atlas they name from the same bundle. Names and
 * records are read strictly: one that is malformed or cannot be found throws. Flags and vectors
 * are read leniently and fall back to a default. The settings snapshot is a separate, later path:
 * it loads the finished prototype and asks the component on it, so it depends on the reader having
 * put one there.
 */
#include "dressup/doll/DollDressUpReader.h"

#include <stdexcept>

#include "content/bundles/TemplateComponents.h"
#include "dressup/doll/DollDressUp.h"
#include "engine/assets/SettingsAsset.h"

namespace game {
namespace {

// A missing key gives an empty string, which the callers take as "not set". A key that is present
// with any other type, null included, throws.
std::string Text(const engine::Json& json, const char* name) {
  if (!json.contains(name)) return {};
  if (!json[name].is_string())
    throw std::runtime_error(std::string("DollDressUp: '") + name + "' is not a text");
  return json[name].get<std::string>();
}

// Optional by name, strict once named: without a "colorsForItems" key the doll simply has a null
// record, but a name that the bundle cannot resolve or that does not parse throws with the asset's
// name in the message.
template <class TRecord>
std::shared_ptr<const TRecord> Record(engine::AssetBundle& bundle, const engine::Json& json,
                                      const char* name) {
  const std::string asset = Text(json, name);
  if (asset.empty()) return nullptr;
  std::shared_ptr<const engine::SettingsAsset> settings = bundle.TryLoadAsset<engine::SettingsAsset>(asset);
  if (!settings) throw std::runtime_error("DollDressUp: the settings '" + asset + "' are not in the bundle");
  auto record = std::make_shared<TRecord>();
  if (engine::Status read = engine::FromJsonValue(settings->json, *record); !read) {
    throw std::runtime_error("DollDressUp: the settings '" + asset + "' cannot be read: " + read.Message());
  }
  return record;
}

bool Flag(const engine::Json& json, const char* name) {
  return json.contains(name) && json[name].is_boolean() && json[name].get<bool>();
}

// Accepts exactly two numbers. A missing key, another length or a non-number gives a default Vec2
// instead of an error.
engine::Vec2 Vector(const engine::Json& json, const char* name) {
  if (!json.contains(name) || !json[name].is_array() || json[name].size() != 2) return {};
  const engine::Json& v = json[name];
  if (!v[0].is_number() || !v[1].is_number()) return {};
  return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

DollDressUp& ReadDollDressUp(engine::AssetBundle& bundle, engine::GameObject& root,
                             const engine::Json& fields) {
  // Reading the same root twice returns the doll of the first read; the new fields are not looked
  // at.
  if (DollDressUp* already = root.GetComponent<DollDressUp>()) return *already;
  if (!fields.is_object()) throw std::runtime_error("DollDressUp: its fields are not a record");
  // Filled as a local and moved in after the last read that can throw, so bad fields never leave a
  // half-read doll on the root.
  DollDressUpDependencies dependencies;
  if (fields.contains("dependencies")) {
    const engine::Json& d = fields["dependencies"];
    if (!d.is_object()) throw std::runtime_error("DollDressUp: 'dependencies' is not a record");
    dependencies.backGroundName = Text(d, "backGroundName");
    dependencies.particleSystemForBackgroundName = Text(d, "particleSystemForBackgroundName");
    if (d.contains("backGrounds") && d["backGrounds"].is_array()) {
      for (const engine::Json& name : d["backGrounds"]) {
        // Entries that are not text are skipped, so the list can end up shorter than the one in
        // the template.
        if (name.is_string()) dependencies.backGrounds.push_back(name.get<std::string>());
      }
    }
    if (const std::string preview = Text(d, "preview"); !preview.empty()) {
      dependencies.preview = bundle.TryLoadAsset<engine::SpriteAtlas>(preview);
      if (!dependencies.preview)
        throw std::runtime_error("DollDressUp: the previews '" + preview + "' are not in the bundle");
    }
    dependencies.categoryForPlayAnimation =
        Record<CategoryForPlayAnimation>(bundle, d, "categoryForPlayAnimation");
    dependencies.colorsForItems = Record<ColorsForItems>(bundle, d, "colorsForItems");
    dependencies.conflictingList = Record<ConflictingCategoryList>(bundle, d, "conflictingList");
    dependencies.dollItemCategories = Record<DollItemCategories>(bundle, d, "dollItemCategories");
    dependencies.takeOffCategories = Record<UnderwearTakeOffCategories>(bundle, d, "takeOffCategories");
  }
  DollDressUp& doll = root.AddComponent<DollDressUp>();
  doll.dependencies = std::move(dependencies);
  doll.isHaveUnderPants = Flag(fields, "isHaveUnderPants");
  doll.isHaveBra = Flag(fields, "isHaveBra");
  doll.isHaveTouchAnimation = Flag(fields, "isHaveTouchAnimation");
  // The template is drawn in art units; the tap areas are kept in object units like the collider's.
  constexpr float kObjectUnitsPerArtUnit = 0.01f;
  const engine::Vec2 size = Vector(fields, "_zoomedSize");
  const engine::Vec2 offset = Vector(fields, "_zoomedOffset");
  // A `_zoomedSize` of [250, 400] becomes 2.5 by 4 here.
  doll._zoomedSize = {size.x * kObjectUnitsPerArtUnit, size.y * kObjectUnitsPerArtUnit};
  doll._zoomedOffset = {offset.x * kObjectUnitsPerArtUnit, offset.y * kObjectUnitsPerArtUnit};
  return doll;
}

void RegisterDollDressUpReader() {
  TemplateComponents::Register(
      "DollDressUp", [](engine::AssetBundle& bundle, engine::GameObject& root, const engine::Json& fields) {
        ReadDollDressUp(bundle, root, fields);
      });
}

// The name is taken by value because the coroutine still needs it for the error text after the
// wait. The loader is only referenced, so it has to outlive the task. A prototype that loads
// without the component is an error, not an empty result.
engine::Task<std::optional<DollDressUpFullSettings>> GetDressUpFullSettings(IDollAssetLoader& loader,
                                                                            std::string dollName) {
  engine::Ref<engine::GameObject> prototype = co_await loader.GetDressUpDoll(dollName, ProgressReport());
  if (!prototype) co_return std::nullopt;
  DollDressUp* doll = prototype->GetComponent<DollDressUp>();
  if (doll == nullptr) throw std::runtime_error("'" + dollName + "DressUp' has no dress-up doll");
  co_return doll->GetSettings();
}

}  // namespace game
