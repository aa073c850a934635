#pragma once
// How each C++ type maps onto an asset of a bundle: its manifest type and the handle LoadAsset returns.
// Scene templates come back as a handle to the template root (owned by the scene); everything else as a
// shared pointer. Any other type is taken as a settings record registered with a SettingsRegistry.

#include <memory>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SkeletonAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace engine {

template <class T>
struct AssetTraits {
  static constexpr AssetType kType = AssetType::Settings;
  static constexpr bool kIsRecord = true;
  using Handle = std::shared_ptr<const T>;
};

#define ENGINE_ASSET_TRAITS(Cpp, Kind, HandleType) \
  template <>                                     \
  struct AssetTraits<Cpp> {                       \
    static constexpr AssetType kType = Kind;      \
    static constexpr bool kIsRecord = false;      \
    using Handle = HandleType;                    \
  };

ENGINE_ASSET_TRAITS(Texture, AssetType::Texture, std::shared_ptr<Texture>)
ENGINE_ASSET_TRAITS(Sprite, AssetType::Sprite, std::shared_ptr<Sprite>)
ENGINE_ASSET_TRAITS(SpriteAtlas, AssetType::SpriteAtlas, std::shared_ptr<SpriteAtlas>)
ENGINE_ASSET_TRAITS(SkeletonAsset, AssetType::Skeleton, std::shared_ptr<const SkeletonAsset>)
ENGINE_ASSET_TRAITS(GameObject, AssetType::Template, Ref<GameObject>)
ENGINE_ASSET_TRAITS(SettingsAsset, AssetType::Settings, std::shared_ptr<const SettingsAsset>)
ENGINE_ASSET_TRAITS(AudioClip, AssetType::AudioClip, std::shared_ptr<const AudioClip>)
ENGINE_ASSET_TRAITS(TextAsset, AssetType::Text, std::shared_ptr<const TextAsset>)

#undef ENGINE_ASSET_TRAITS

}  // namespace engine
