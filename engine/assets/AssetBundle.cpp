/*
 * Turns archive bytes into a table of entries and hands out assets from it by name. Every way of
 * loading ends in the LoadFromMemory overload that takes the bytes over. A take looks the name up
 * in the index, checks the type, and completes or builds the entry only if it has no result yet;
 * handle, record and template root stay in the entry for later takes. Building a template leads
 * back here, as its asset fields are filled through ResolveAssetSlot, which takes further assets
 * from the same bundle. A null contents_ means unloaded, so each access tests it first.
 */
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
// An empty std::any is the sign of failure for all the takes below; the reason travels separately
// and is dropped when the caller passed no string.
std::any Refuse(std::string* error, std::string text) {
  SetError(error, std::move(text));
  return {};
}
}  // namespace

AssetBundle::LoadResult AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes, AssetContext context) {
  // The temporary vector selects the overload that takes bytes over, so this copies once and the
  // caller's memory is not needed afterwards.
  return LoadFromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), context);
}

AssetBundle::LoadResult AssetBundle::LoadFromMemory(std::vector<uint8_t>&& bytes, AssetContext context) {
  LoadResult result;
  // The bytes move into shared, constant storage, so the contents can keep hold of them for images
  // that are decoded later. On failure the reader has filled result.error and the bundle stays
  // null.
  auto contents =
      ReadBundleContents(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), context, &result.error);
  if (!contents) return result;
  // The constructor is private, which rules out std::make_shared here.
  result.bundle.reset(new AssetBundle(std::make_unique<BundleContents>(std::move(*contents)), context));
  return result;
}

AssetBundle::LoadResult AssetBundle::LoadFromFile(const std::string& path, AssetContext context) {
  std::string why;
  auto bytes = Files::ReadAllBytes(path, &why);
  if (!bytes) return LoadResult{nullptr, "bundle file '" + path + "' cannot be read: " + why};
  LoadResult result = LoadFromMemory(std::move(*bytes), context);
  if (!result) result.error = "bundle file '" + path + "': " + result.error;
  return result;
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes, AssetContext context) {
  LoadResult result = LoadFromMemory(std::move(bytes), context);
  // The co_return below makes this a coroutine, so the exception ends up in the task and reaches
  // whoever awaits it instead of leaving this call.
  if (!result) throw BundleError(result.error);
  co_return result.bundle;
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFileAsync(std::string path, AssetContext context) {
  LoadResult result = LoadFromFile(path, context);
  if (!result) throw BundleError(result.error);
  co_return result.bundle;
}

// contents_ is declared before name_ and so is initialized first; name_ has to read from the
// member because the parameter has been moved from. The name is a copy so that Name() and the
// error texts still work after Unload has released the contents.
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
  // The index maps a name to a position in entries, and that position is what CompleteBundleEntry
  // and BuildTemplate take.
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
  // The type is compared before anything is decoded or built, so a request for the wrong type
  // costs no work and leaves the entry as it was.
  if (entry.type != type) {
    SetError(error, where + " is of type '" + std::string(AssetTypeName(entry.type)) + "', not '" +
                        std::string(AssetTypeName(type)) + "'");
    return {};
  }
  // Templates leave here because their result is kept in templateRoot, not in handle.
  if (type == AssetType::Template) return BuildTemplate(it->second, error);
  if (!entry.handle.has_value()) {
    std::string why;
    if (!CompleteBundleEntry(*contents_, it->second, &why)) return Refuse(error, where + ": " + why);
  }
  // Without a record type a settings asset is handed out as its plain SettingsAsset; with one, the
  // JSON is read into that record type.
  if (type != AssetType::Settings || recordType == nullptr) return entry.handle;

  return TypedRecord(entry, where, recordType, error);
}

// Serves ResolveAssetSlot, which knows only that the field holds some record. The null record type
// makes TypedRecord accept whatever registered type the manifest names.
std::any AssetBundle::LoadRecord(std::string_view name, std::string* error) {
  const std::string where = "bundle '" + name_ + "': asset '" + std::string(name) + "'";
  if (!contents_) return Refuse(error, where + " cannot be taken: the bundle has been unloaded");
  auto it = contents_->index.find(std::string(name));
  if (it == contents_->index.end()) return Refuse(error, where + " does not exist");
  BundleEntry& entry = contents_->entries[it->second];
  if (entry.type != AssetType::Settings) return Refuse(error, where + " is not a settings record");
  return TypedRecord(entry, where, nullptr, error);
}

std::any AssetBundle::TypedRecord(BundleEntry& entry, const std::string& where, const std::type_info* recordType,
                                  std::string* error) {
  // The manifest's record type must be registered (as exactly `recordType`, when one is asked for).
  const SettingsRegistry* registry = context_.settings;
  // A context without a settings registry gives null here as well and is reported as an
  // unregistered type. Past the next test, registry is therefore known to be set.
  const std::type_index* registered = registry ? registry->TypeOf(entry.recordType) : nullptr;
  if (registered == nullptr) {
    SetError(error, where + " has the record type '" + entry.recordType + "', which is not registered");
    return {};
  }
  if (recordType != nullptr && *registered != std::type_index(*recordType)) {
    SetError(error, where + " is a '" + entry.recordType + "' record, not the record type asked for");
    return {};
  }
  // The record is read once and then kept, so later takes share it. The cast needs handle to hold
  // exactly a shared pointer to a const SettingsAsset; std::any_cast throws for anything else,
  // including an empty handle.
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
  // Stops endless recursion. If template A has a field naming B and B has one naming A, building A
  // starts B, which asks for A again; A is still marked as building, so that inner take is refused
  // with this reason.
  if (entry.building) return Refuse(error, where + " refers to itself through its asset fields");
  // A scene given in the context wins over the current one.
  Scene* scene = context_.scene != nullptr ? context_.scene : Scene::Current();
  if (scene == nullptr) return Refuse(error, where + " cannot be built: there is no scene");
  if (context_.components == nullptr) {
    return Refuse(error, where + " cannot be built: no component registry");
  }
  // Set only after the early refusals, since they return without clearing it.
  entry.building = true;
  TemplateJson::AssetResolver resolve = [this](AssetSlot& slot, const std::string& name, std::string* why) {
    return ResolveAssetSlot(slot, name, why);
  };
  std::string why;
  GameObject* root = TemplateJson::Build(entry.templateJson, *scene, *context_.components, resolve, &why, entry.name);
  // The entry may have moved if a nested take touched the table; look it up again by index.
  BundleEntry& done = contents_->entries[index];
  // Cleared before the result is tested, so a failed build does not make the next attempt look
  // like a self reference.
  done.building = false;
  if (root == nullptr) return Refuse(error, where + ": " + why);
  done.templateRoot = root;
  return done.templateRoot;
}

namespace {

/// Which asset type a handle type belongs to; nullopt for any other type (taken as a settings record).
std::optional<AssetType> KindOfHandle(const std::type_info& handle) {
  struct Known {
    const std::type_info& handle;
    AssetType type;
  };
  // Each type listed here must be one that Offer can produce for that asset type, because
  // ResolveAssetSlot passes the field's type on to it. Record types are left out on purpose of the
  // lookup: they give nullopt and are matched when the slot is assigned.
  static const Known kKnown[] = {
      {typeid(std::shared_ptr<Texture>), AssetType::Texture},
      {typeid(std::shared_ptr<const Texture>), AssetType::Texture},
      {typeid(std::shared_ptr<Sprite>), AssetType::Sprite},
      {typeid(std::shared_ptr<const Sprite>), AssetType::Sprite},
      {typeid(std::shared_ptr<SpriteAtlas>), AssetType::SpriteAtlas},
      {typeid(std::shared_ptr<const SpriteAtlas>), AssetType::SpriteAtlas},
      {typeid(std::shared_ptr<const SkeletonAsset>), AssetType::Skeleton},
      {typeid(std::shared_ptr<const SkeletonData>), AssetType::Skeleton},
      {typeid(SkeletonParts), AssetType::Skeleton},
      {typeid(Ref<GameObject>), AssetType::Template},
      {typeid(std::shared_ptr<const SettingsAsset>), AssetType::Settings},
      {typeid(std::shared_ptr<const AudioClip>), AssetType::AudioClip},
      {typeid(std::shared_ptr<const TextAsset>), AssetType::Text},
  };
  for (const Known& known : kKnown) {
    if (known.handle == handle) return known.type;
  }
  return std::nullopt;
}

// std::any gives a value back only as its exact type, so a pointer to const T has to be made and
// wrapped anew. It shares ownership with the original handle.
template <class T>
std::any ConstForm(const std::any& handle) {
  return std::shared_ptr<const T>(std::any_cast<const std::shared_ptr<T>&>(handle));
}

/// The asset's handle in the form the field holds.
std::any Offer(const std::any& handle, AssetType type, const std::type_info& want) {
  // For textures, sprites and atlases, a field that passed KindOfHandle and does not match here
  // can only want the const form, which is why the cases below do not look at the type again.
  if (want == handle.type()) return handle;
  switch (type) {
    case AssetType::Texture: return ConstForm<Texture>(handle);
    case AssetType::Sprite: return ConstForm<Sprite>(handle);
    case AssetType::SpriteAtlas: return ConstForm<SpriteAtlas>(handle);
    case AssetType::Skeleton: {
      // A skeleton field that does not want the whole asset wants either the data with its atlas
      // or the data alone.
      const auto& skeleton = std::any_cast<const std::shared_ptr<const SkeletonAsset>&>(handle);
      if (want == typeid(SkeletonParts)) return SkeletonParts{skeleton->data, skeleton->atlas};
      return skeleton->data;
    }
    // Other types have a single form, so the handle goes on unchanged and the slot's Assign
    // decides whether it fits.
    default: return handle;
  }
}

}  // namespace

bool AssetBundle::ResolveAssetSlot(AssetSlot& slot, std::string_view name, std::string* error) {
  const std::string where = "asset '" + std::string(name) + "'";
  const std::optional<AssetType> wanted = KindOfHandle(slot.HandleType());
  const std::optional<AssetType> actual = TypeOf(name);
  // TypeOf also gives nullopt for an unloaded bundle. That case is let through, so that LoadAny
  // can report the unloading instead of a missing asset.
  if (contents_ && !actual) {
    SetError(error, where + " does not exist");
    return false;
  }
  if (actual && wanted && *actual != *wanted) {
    SetError(error, where + " is of type '" + std::string(AssetTypeName(*actual)) + "', not '" +
                        std::string(AssetTypeName(*wanted)) + "'");
    return false;
  }
  // A field type outside the table counts as a settings record. If such a field names a texture,
  // record below is false and LoadAny is asked for Settings, so the take fails with a message
  // naming both types.
  const AssetType type = wanted.value_or(AssetType::Settings);
  // A record field is filled with the typed record when the manifest's record type is registered.
  const bool record = !wanted && actual == AssetType::Settings;
  std::any handle = record ? LoadRecord(name, error) : LoadAny(name, type, nullptr, error);
  if (!handle.has_value()) return false;
  if (!slot.Assign(Offer(handle, type, slot.HandleType()))) {
    // For a record the field's type is first compared in Assign, so the mismatch shows up only
    // here. The lookup with at() finds the name because LoadRecord has just found it.
    SetError(error, where + (record ? " is a '" + contents_->entries[contents_->index.at(std::string(name))].recordType +
                                          "' record, not the record type of the field"
                                    : " does not fit the field"));
    return false;
  }
  return true;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!contents_) return;
  // The contents move out of the member before anything is destroyed, so code that runs during the
  // destruction already sees the bundle as unloaded. They are freed when this function returns,
  // while handles held by takers keep their assets alive.
  std::unique_ptr<BundleContents> contents = std::move(contents_);
  unloaded_ = true;
  if (!unloadAllLoadedObjects) return;
  // Users go before what they use: templates first, then sprites, then textures. A template that
  // was never built has no root and is skipped.
  for (BundleEntry& entry : contents->entries) {
    if (GameObject* root = entry.templateRoot.Get()) root->scene().DestroyImmediate(*root);
  }
  for (const auto& sprite : contents->sprites) sprite->Destroy();
  for (const auto& texture : contents->textures) texture->Destroy();
}

}  // namespace engine
