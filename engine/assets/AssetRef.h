#pragma once
// A component field that refers to an asset of a bundle (a sprite, an atlas, a skeleton, a clip, another
// template...). It is stored by asset name; the bundle that builds the template fills in the asset.
// Components declare such fields in Reflect through VisitAsset, next to their plain fields:
//
//   void Reflect(FieldVisitor& v) override {
//     v.Field("speed", speed);
//     VisitAsset(v, "icon", icon);   // AssetRef<Sprite> icon;
//   }
//
// Visitors that know nothing of assets (the template clone's reference remapping) skip these fields; the
// clone copies them with the component, sharing the asset.

#include <any>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/assets/AssetTraits.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

/// Untyped part of an asset field, so the bundle's readers and writers can handle any asset type.
class AssetRefBase {
 public:
  virtual ~AssetRefBase() = default;
  /// The asset's name in its bundle (empty: no asset).
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  virtual AssetType Type() const = 0;
  /// For a settings-record field, the record's C++ type; null for every other asset type.
  virtual const std::type_info* RecordType() const = 0;
  /// Takes the asset from a type-erased handle; false when the handle holds another type.
  virtual bool Assign(const std::any& handle) = 0;
  virtual bool HasAsset() const = 0;
  virtual void Clear() = 0;

 protected:
  AssetRefBase() = default;
  AssetRefBase(const AssetRefBase&) = default;
  AssetRefBase& operator=(const AssetRefBase&) = default;
  explicit AssetRefBase(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

template <class T>
class AssetRef final : public AssetRefBase {
 public:
  using Handle = typename AssetTraits<T>::Handle;

  AssetRef() = default;
  /// A reference to the asset `name`, optionally with the asset already in hand (content tools).
  explicit AssetRef(std::string name, Handle asset = {}) : AssetRefBase(std::move(name)), asset_(std::move(asset)) {}

  const Handle& Get() const { return asset_; }
  explicit operator bool() const { return static_cast<bool>(asset_); }

  AssetType Type() const override { return AssetTraits<T>::kType; }
  const std::type_info* RecordType() const override {
    if constexpr (AssetTraits<T>::kIsRecord) return &typeid(T);
    return nullptr;
  }
  bool Assign(const std::any& handle) override {
    const Handle* typed = std::any_cast<Handle>(&handle);
    if (typed == nullptr) return false;
    asset_ = *typed;
    return true;
  }
  bool HasAsset() const override { return static_cast<bool>(asset_); }
  void Clear() override { asset_ = Handle(); }

 private:
  Handle asset_{};
};

/// Implemented by the visitors that read and write asset fields.
class AssetFieldVisitor {
 public:
  virtual ~AssetFieldVisitor() = default;
  virtual void Asset(std::string_view name, AssetRefBase& ref) = 0;
};

/// Declares an asset field in Reflect; a visitor without asset support ignores it.
inline void VisitAsset(FieldVisitor& visitor, std::string_view name, AssetRefBase& ref) {
  if (auto* assets = dynamic_cast<AssetFieldVisitor*>(&visitor)) assets->Asset(name, ref);
}

}  // namespace engine
