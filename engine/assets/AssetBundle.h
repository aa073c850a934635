#pragma once
// A loaded content bundle: named, typed assets decoded from one archive (see BundleFormat.h). Loading
// reads every file and checks it, so a damaged bundle is refused as a whole with a reason. Images are only
// checked at load (headers, sizes, chunk checksums) and decoded when an asset that draws from them is first
// taken: textures, sprites, atlases, skeletons, and templates whose asset fields name them. Pixel data
// that still fails to decode then makes that take fail with a BundleError naming the image, the same on
// every retry. Templates are built in the scene when first taken.
//
// Ownership: the bundle keeps what it decoded until Unload. Assets taken from it are shared with the
// caller: Unload(false) lets them live on with their takers; Unload(true) destroys them (textures and
// sprites are destroyed, templates removed from the scene), whoever still holds them.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetContext.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/BundleError.h"
#include "engine/async/Task.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

struct BundleContents;
struct BundleEntry;

class AssetBundle {
 public:
  /// A loaded bundle, or the reason there is none.
  struct LoadResult {
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
    explicit operator bool() const { return bundle != nullptr; }
  };

  static LoadResult LoadFromMemory(std::span<const uint8_t> bytes, AssetContext context = {});
  /// As above, taking the bytes over: stored images are then read where they lie, without a copy.
  static LoadResult LoadFromMemory(std::vector<uint8_t>&& bytes, AssetContext context = {});
  static LoadResult LoadFromFile(const std::string& path, AssetContext context = {});
  /// The same as tasks for awaited chains; a bundle that cannot be loaded faults the task with BundleError.
  /// The work is done inside the call (the task is complete when it returns).
  static Task<std::shared_ptr<AssetBundle>> LoadFromMemoryAsync(std::vector<uint8_t> bytes, AssetContext context);
  static Task<std::shared_ptr<AssetBundle>> LoadFromFileAsync(std::string path, AssetContext context);

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  /// The bundle name of the manifest.
  const std::string& Name() const;
  /// Asset names in manifest order (empty once unloaded).
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const;
  /// The manifest type of an asset; nullopt when there is none by that name.
  std::optional<AssetType> TypeOf(std::string_view name) const;

  /// The asset `name` as a T (Texture, Sprite, SpriteAtlas, SkeletonAsset, GameObject for a template,
  /// SettingsAsset, AudioClip, TextAsset, or a registered settings record type). Taking it twice gives the
  /// same object. Throws BundleError naming the bundle and asset when it is missing, of another type, or
  /// the bundle was unloaded.
  template <class T>
  typename AssetTraits<T>::Handle LoadAsset(std::string_view name) {
    std::string error;
    auto handle = TryLoadAsset<T>(name, &error);
    if (!handle) throw BundleError(error);
    return handle;
  }
  /// As LoadAsset, but an empty handle and the reason in `error` instead of throwing.
  template <class T>
  typename AssetTraits<T>::Handle TryLoadAsset(std::string_view name, std::string* error = nullptr) {
    using Handle = typename AssetTraits<T>::Handle;
    std::any any = LoadAny(name, AssetTraits<T>::kType, AssetTraits<T>::kIsRecord ? &typeid(T) : nullptr, error);
    if (const Handle* handle = std::any_cast<Handle>(&any)) return *handle;
    return Handle();
  }
  /// The component T of the template `name` (the template's own, not a copy). Throws BundleError when the
  /// template is missing or has no such component on its root.
  template <class T>
  T& LoadComponent(std::string_view name) {
    Ref<GameObject> root = LoadAsset<GameObject>(name);
    T* component = root->GetComponent<T>();
    if (component == nullptr) {
      throw BundleError("bundle '" + Name() + "': template '" + std::string(name) + "' has no such component");
    }
    return *component;
  }

  /// Releases the bundle. With unloadAllLoadedObjects every asset it decoded is destroyed as well, also
  /// those handed out; without, taken assets stay valid. Later takes fail. A second call does nothing.
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const { return unloaded_; }

  /// Type-erased take (the handle of AssetTraits<T> for the type).
  std::any LoadAny(std::string_view name, AssetType type, const std::type_info* recordType, std::string* error);
  /// Fills an asset field from the asset `name`, in the field's own handle type: the AssetTraits handle of
  /// the asset's type or its const form (std::shared_ptr<const Sprite>...); for a skeleton also its data
  /// alone (std::shared_ptr<const SkeletonData>) or SkeletonParts; for a settings record its typed record.
  /// False with the reason when the asset is missing, damaged or does not fit the field.
  bool ResolveAssetSlot(AssetSlot& slot, std::string_view name, std::string* error);

 private:
  AssetBundle(std::unique_ptr<BundleContents> contents, AssetContext context);
  std::any BuildTemplate(size_t index, std::string* error);
  /// The typed record of a settings asset, whatever its registered type.
  std::any LoadRecord(std::string_view name, std::string* error);
  std::any TypedRecord(BundleEntry& entry, const std::string& where, const std::type_info* recordType,
                       std::string* error);

  std::unique_ptr<BundleContents> contents_;
  AssetContext context_;
  std::string name_;
  bool unloaded_ = false;
};

}  // namespace engine
