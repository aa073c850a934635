#include "engine/assets/AssetBundle.h"

#include "engine/assets/BundleContents.h"
#include "engine/assets/SettingsRegistry.h"
#include "engine/assets/TemplateJson.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {
void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}
std::any Refuse(std::string* error, std::string text) {
  SetError(error, std::move(text));
  return {};
}
}  // namespace

AssetBundle::LoadResult AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes, AssetContext context) {
  LoadResult result;
  auto contents = ReadBundleContents(bytes, context, &result.error);
  if (!contents) return result;
  result.bundle.reset(new AssetBundle(std::make_unique<BundleContents>(std::move(*contents)), context));
  return result;
}

AssetBundle::LoadResult AssetBundle::LoadFromFile(const std::string& path, AssetContext context) {
  std::string why;
  auto bytes = Files::ReadAllBytes(path, &why);
  if (!bytes) return LoadResult{nullptr, "bundle file '" + path + "' cannot be read: " + why};
  LoadResult result = LoadFromMemory(*bytes, context);
  if (!result) result.error = "bundle file '" + path + "': " + result.error;
  return result;
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes, AssetContext context) {
  LoadResult result = LoadFromMemory(bytes, context);
  if (!result) throw BundleError(result.error);
  co_return result.bundle;
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFileAsync(std::string path, AssetContext context) {
  LoadResult result = LoadFromFile(path, context);
  if (!result) throw BundleError(result.error);
  co_return result.bundle;
}

AssetBundle::AssetBundle(std::unique_ptr<BundleContents> contents, AssetContext context)
    : contents_(std::move(contents)), context_(context), name_(contents_->name) {}

// Dropping the last holder without Unload keeps the taken assets, as Unload(false) does.
AssetBundle::~AssetBundle() = default;

const std::string& AssetBundle::Name() const { return name_; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!contents_) return names;
  for (const BundleEntry& entry : contents_->entries) names.push_back(entry.name);
  return names;
}

bool AssetBundle::Contains(std::string_view name) const { return TypeOf(name).has_value(); }

std::optional<AssetType> AssetBundle::TypeOf(std::string_view name) const {
  if (!contents_) return std::nullopt;
  auto it = contents_->index.find(std::string(name));
  if (it == contents_->index.end()) return std::nullopt;
  return contents_->entries[it->second].type;
}

std::any AssetBundle::LoadAny(std::string_view name, AssetType type, const std::type_info* recordType,
                              std::string* error) {
  const std::string where = "bundle '" + name_ + "': asset '" + std::string(name) + "'";
  if (!contents_) return Refuse(error, where + " cannot be taken: the bundle has been unloaded");
  auto it = contents_->index.find(std::string(name));
  if (it == contents_->index.end()) return Refuse(error, where + " does not exist");
  BundleEntry& entry = contents_->entries[it->second];
  if (entry.type != type) {
    SetError(error, where + " is of type '" + std::string(AssetTypeName(entry.type)) + "', not '" +
                        std::string(AssetTypeName(type)) + "'");
    return {};
  }
  if (type == AssetType::Template) return BuildTemplate(it->second, error);
  if (type != AssetType::Settings || recordType == nullptr) return entry.handle;

  // A typed settings record: the manifest's record type must be registered as exactly this C++ type.
  const SettingsRegistry* registry = context_.settings;
  const std::type_index* registered = registry ? registry->TypeOf(entry.recordType) : nullptr;
  if (registered == nullptr) {
    SetError(error, where + " has the record type '" + entry.recordType + "', which is not registered");
    return {};
  }
  if (*registered != std::type_index(*recordType)) {
    SetError(error, where + " is a '" + entry.recordType + "' record, not the record type asked for");
    return {};
  }
  if (!entry.record.has_value()) {
    const auto& settings = std::any_cast<const std::shared_ptr<const SettingsAsset>&>(entry.handle);
    std::string why;
    entry.record = registry->Read(entry.recordType, settings->json, &why);
    if (!entry.record.has_value()) return Refuse(error, where + ": " + why);
  }
  return entry.record;
}

std::any AssetBundle::BuildTemplate(size_t index, std::string* error) {
  BundleEntry& entry = contents_->entries[index];
  const std::string where = "bundle '" + name_ + "': template '" + entry.name + "'";
  if (entry.templateRoot) return entry.templateRoot;
  if (entry.building) return Refuse(error, where + " refers to itself through its asset fields");
  Scene* scene = context_.scene != nullptr ? context_.scene : Scene::Current();
  if (scene == nullptr) return Refuse(error, where + " cannot be built: there is no scene");
  if (context_.components == nullptr) {
    return Refuse(error, where + " cannot be built: no component registry");
  }
  entry.building = true;
  TemplateJson::AssetResolver resolve = [this](AssetRefBase& ref, const std::string& name, std::string* why) {
    std::any handle = LoadAny(name, ref.Type(), ref.RecordType(), why);
    if (!handle.has_value()) return false;
    if (!ref.Assign(handle)) {
      SetError(why, "asset '" + name + "' does not fit the field");
      return false;
    }
    return true;
  };
  std::string why;
  GameObject* root = TemplateJson::Build(entry.templateJson, *scene, *context_.components, resolve, &why, entry.name);
  // The entry may have moved if a nested take touched the table; look it up again by index.
  BundleEntry& done = contents_->entries[index];
  done.building = false;
  if (root == nullptr) return Refuse(error, where + ": " + why);
  done.templateRoot = root;
  return done.templateRoot;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!contents_) return;
  std::unique_ptr<BundleContents> contents = std::move(contents_);
  unloaded_ = true;
  if (!unloadAllLoadedObjects) return;
  for (BundleEntry& entry : contents->entries) {
    if (GameObject* root = entry.templateRoot.Get()) root->scene().DestroyImmediate(*root);
  }
  for (const auto& sprite : contents->sprites) sprite->Destroy();
  for (const auto& texture : contents->textures) texture->Destroy();
}

}  // namespace engine
