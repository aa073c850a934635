/*
 * Turns a tree of game objects into template JSON and back. Write first gives each object and
 * component a path, then walks the tree and lets a JsonFieldWriter store the fields, with
 * references written as those paths. Build validates the whole document, creates the objects top
 * down while a JsonFieldReader fills their components, and only then binds the collected
 * references, because a path may name an object that is created later. Both directions must number
 * children and components alike, or references would bind to the wrong target.
 */
#include "engine/assets/TemplateJson.h"

#include <unordered_map>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonFieldWriter.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}
bool Fail(std::string* error, std::string text) {
  SetError(error, std::move(text));
  return false;
}

// Children of the root get no leading slash: index 1 under "" is "1", and index 0 under that is
// "1/0".
std::string ChildPath(const std::string& parent, size_t index) {
  return parent.empty() ? std::to_string(index) : parent + "/" + std::to_string(index);
}

// The root's own path is empty, so its first component is "#0".
std::string ComponentPath(const std::string& object, size_t index) { return object + "#" + std::to_string(index); }

std::string Where(const std::string& path) { return path.empty() ? "the root" : "object '" + path + "'"; }

Json VectorJson(Vec3 v) { return Json::array({json_detail::FloatToStored(v.x), json_detail::FloatToStored(v.y), json_detail::FloatToStored(v.z)}); }

// Runs over the whole tree before anything is written, so a reference can name an object that
// comes later. Keys are addresses converted to const Object*, the same form in which the namer
// receives its target.
void IndexTree(const GameObject& go, const std::string& path, std::unordered_map<const Object*, std::string>& paths) {
  paths[&go] = path;
  for (size_t i = 0; i < go.components().size(); ++i) paths[go.components()[i].get()] = ComponentPath(path, i);
  const auto& children = go.transform().children();
  for (size_t i = 0; i < children.size(); ++i) IndexTree(children[i]->gameObject(), ChildPath(path, i), paths);
}

bool WriteObject(const GameObject& go, const std::string& path, const ComponentRegistry& registry,
                 const JsonFieldWriter::RefNamer& namer, const JsonFieldWriter::AssetNamer& assets, Json& out,
                 std::string* error) {
  out = Json::object();
  out["name"] = go.name();
  out["active"] = go.activeSelf();
  out["position"] = VectorJson(go.transform().localPosition());
  out["rotation"] = VectorJson(go.transform().rawLocalEulerAngles());
  out["scale"] = VectorJson(go.transform().localScale());
  Json components = Json::array();
  for (const auto& component : go.components()) {
    const std::string type = registry.NameOf(*component);
    // Validate refuses a type the registry does not know, so such a component must not be written.
    if (type.empty()) {
      SetError(error, Where(path) + " ('" + go.name() + "') has a component of an unregistered type");
      return false;
    }
    // One writer per component, so that fields and errors of different components stay apart.
    JsonFieldWriter writer(namer, assets);
    component->Reflect(writer);
    if (!writer.Error().empty()) {
      SetError(error, Where(path) + " component '" + type + "': " + writer.Error());
      return false;
    }
    components.push_back(Json{{"type", type}, {"enabled", component->enabled()}, {"fields", writer.Result()}});
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  const auto& kids = go.transform().children();
  for (size_t i = 0; i < kids.size(); ++i) {
    Json child;
    if (!WriteObject(kids[i]->gameObject(), ChildPath(path, i), registry, namer, assets, child, error)) return false;
    children.push_back(std::move(child));
  }
  out["children"] = std::move(children);
  return true;
}

// Checks one object node and its subtree; counts the objects met so far.
bool ValidateObject(const Json& node, const std::string& path, int depth, size_t& count,
                    const ComponentRegistry& registry, std::string* error) {
  // The root has depth 0, so depth 64 still passes and 65 fails. The limit also bounds the
  // recursion of BuildObject, which runs only on validated documents.
  if (depth > kTemplateMaxDepth) return Fail(error, "template is nested too deeply");
  // The count is shared by the whole tree through the reference: object 100000 passes, the next
  // one fails.
  if (++count > kTemplateMaxObjects) return Fail(error, "template has too many objects");
  if (!node.is_object()) return Fail(error, Where(path) + " is not an object");
  auto name = node.find("name");
  if (name == node.end() || !name->is_string()) return Fail(error, Where(path) + " has no name");
  for (const char* key : {"position", "rotation", "scale"}) {
    auto it = node.find(key);
    // A missing vector is allowed; ReadVector supplies the default.
    if (it == node.end()) continue;
    bool ok = it->is_array() && it->size() == 3;
    // Testing ok in the condition keeps the loop from indexing something that is not a
    // three-element array.
    for (size_t i = 0; ok && i < 3; ++i) ok = (*it)[i].is_number();
    if (!ok) return Fail(error, Where(path) + " '" + key + "' is not three numbers");
  }
  if (auto it = node.find("active"); it != node.end() && !it->is_boolean()) {
    return Fail(error, Where(path) + " 'active' is not true or false");
  }
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) return Fail(error, Where(path) + " 'components' is not a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      const std::string where = Where(path) + " component " + std::to_string(i);
      // The order matters: "type" is looked up only in an object known to have it.
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        return Fail(error, where + " has no type");
      }
      if (!registry.Contains(c["type"].get<std::string>())) {
        return Fail(error, where + " has the unregistered type '" + c["type"].get<std::string>() + "'");
      }
      if (c.contains("enabled") && !c["enabled"].is_boolean()) {
        return Fail(error, where + " 'enabled' is not true or false");
      }
      // Only the outer shape is checked here. What the fields hold, and whether references lead
      // anywhere, shows up in Build.
      if (c.contains("fields") && !c["fields"].is_object()) {
        return Fail(error, where + " 'fields' is not an object");
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) return Fail(error, Where(path) + " 'children' is not a list");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!ValidateObject((*it)[i], ChildPath(path, i), depth + 1, count, registry, error)) return false;
    }
  }
  return true;
}

// Indexes and converts without checks, relying on ValidateObject having found three numbers under
// any key that is present.
Vec3 ReadVector(const Json& node, const char* key, Vec3 fallback) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  return {static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>()),
          static_cast<float>((*it)[2].get<double>())};
}

// What the recursive build shares. The entries of references and fieldOwners belong together by
// index, so they must be appended in step. The pending references point at RefBase objects visited
// in the components, which therefore have to stay in place until Build has bound them.
struct BuildState {
  Scene& scene;
  const ComponentRegistry& registry;
  std::unordered_map<std::string, Object*> byPath;
  const TemplateJson::AssetResolver& assets;
  std::vector<JsonFieldReader::PendingReference> references;
  std::vector<std::string> fieldOwners;  // where each pending reference came from, for error texts
};

// The node has passed ValidateObject.
bool BuildObject(const Json& node, const std::string& path, GameObject& go, BuildState& state, std::string* error) {
  state.byPath[path] = &go;
  go.transform().SetLocalPosition(ReadVector(node, "position", Vec3()));
  go.transform().SetLocalEulerAngles(ReadVector(node, "rotation", Vec3()));
  // The default scale is one, not zero, so that an object stored without a scale keeps its size.
  go.transform().SetLocalScale(ReadVector(node, "scale", Vec3::One()));
  if (auto it = node.find("components"); it != node.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      const std::string type = c["type"].get<std::string>();
      Component* component = state.registry.Create(type, go);
      const std::string owner = Where(path) + " component '" + type + "'";
      // Keyed by the index in the JSON list, which is the number IndexTree gave the component when
      // it was written.
      state.byPath[ComponentPath(path, i)] = component;
      if (c.contains("enabled")) component->SetEnabled(c["enabled"].get<bool>());
      // The reader needs its JSON to outlive it, so missing fields are replaced by a static object
      // and not by a temporary. An empty object leaves the component's defaults in place.
      static const Json kNoFields = Json::object();
      JsonFieldReader reader(c.contains("fields") ? c["fields"] : kNoFields, state.assets);
      component->Reflect(reader);
      if (!reader.Error().empty()) return Fail(error, owner + ": " + reader.Error());
      // The reader ends with this loop pass, so its references are copied out now, along with the
      // owner's text for later errors.
      for (const auto& r : reader.References()) {
        state.references.push_back(r);
        state.fieldOwners.push_back(owner);
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& childNode = (*it)[i];
      // The name is given here because BuildObject does not read it: Build may replace the root's
      // name with the caller's.
      GameObject& child = state.scene.CreateGameObject(childNode["name"].get<std::string>(), &go.transform());
      if (!BuildObject(childNode, ChildPath(path, i), child, state, error)) return false;
    }
  }
  // Last, so the flag does not matter while the subtree is filled in.
  if (auto it = node.find("active"); it != node.end()) go.SetActive(it->get<bool>());
  return true;
}

}  // namespace

std::optional<Json> TemplateJson::Write(const GameObject& root, const ComponentRegistry& registry,
                                        std::string* error, const AssetNamer& assets) {
  std::unordered_map<const Object*, std::string> paths;
  IndexTree(root, "", paths);
  // Captures the map by reference, which holds because the namer is used only during this call.
  JsonFieldWriter::RefNamer namer = [&paths](const Object& target) -> std::optional<std::string> {
    auto it = paths.find(&target);
    if (it == paths.end()) return std::nullopt;
    return it->second;
  };
  Json rootJson;
  if (!WriteObject(root, "", registry, namer, assets, rootJson, error)) return std::nullopt;
  return Json{{"format", kTemplateFormatName}, {"version", kTemplateFormatVersion}, {"root", std::move(rootJson)}};
}

bool TemplateJson::Validate(const Json& document, const ComponentRegistry& registry, std::string* error) {
  if (!document.is_object()) return Fail(error, "template is not a JSON object");
  auto format = document.find("format");
  if (format == document.end() || *format != kTemplateFormatName) {
    return Fail(error, "template format is not '" + std::string(kTemplateFormatName) + "'");
  }
  auto version = document.find("version");
  // The integer test refuses 1.0, which would otherwise compare equal to 1.
  if (version == document.end() || !version->is_number_integer() || *version != kTemplateFormatVersion) {
    return Fail(error, "template version is not " + std::to_string(kTemplateFormatVersion));
  }
  auto root = document.find("root");
  if (root == document.end()) return Fail(error, "template has no root object");
  size_t count = 0;
  return ValidateObject(*root, "", 0, count, registry, error);
}

GameObject* TemplateJson::Build(const Json& document, Scene& scene, const ComponentRegistry& registry,
                                const AssetResolver& assets, std::string* error, const std::string& name) {
  // A malformed document is turned away before the scene is touched.
  if (!Validate(document, registry, error)) return nullptr;
  const Json& rootNode = document["root"];
  GameObject& root = scene.CreateTemplate(name.empty() ? rootNode["name"].get<std::string>() : name);
  BuildState state{scene, registry, {}, assets, {}, {}};
  bool ok = BuildObject(rootNode, "", root, state, error);
  // Second pass, with every object and component now in byPath. It is skipped when building
  // failed, and stops at the first reference that cannot be bound.
  for (size_t i = 0; ok && i < state.references.size(); ++i) {
    const auto& pending = state.references[i];
    auto it = state.byPath.find(pending.path);
    const std::string where = state.fieldOwners[i] + " field '" + pending.field + "'";
    if (it == state.byPath.end()) {
      SetError(error, where + " refers to '" + pending.path + "', which is not in the template");
      ok = false;
    } else if (!pending.ref->Rebind(it->second)) {
      SetError(error, where + " refers to '" + pending.path + "', which is not of the field's type");
      ok = false;
    }
  }
  if (!ok) {
    // The children were created under the root, so destroying it takes a partly built tree with
    // it.
    scene.DestroyImmediate(root);
    return nullptr;
  }
  return &root;
}

}  // namespace engine
