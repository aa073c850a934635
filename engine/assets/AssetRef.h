#pragma once
// A component field that refers to an asset of a bundle by name and keeps that name (a sprite, an atlas,
// a skeleton, a clip, another template, a settings record...). It is the asset-layer flavour of
// FieldVisitor::AssetField: game components that already depend on the assets layer may use it to keep
// the name next to the asset; engine components declare plain handles through AssetField instead.
//
//   void Reflect(FieldVisitor& v) override {
//     v.Field("speed", speed);
//     VisitAsset(v, "icon", icon);   // AssetRef<Sprite> icon;
//   }
//
// Both reach the visitor through the same AssetSlot hook, so bundles read and write them alike.

#include <any>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/assets/AssetTraits.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

/// Untyped part of an asset reference: the name it keeps.
class AssetRefBase : public AssetSlot {
 public:
  /// The asset's name in its bundle (empty: no asset).
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) override { name_ = name; }
  const std::string* KeptName() const override { return &name_; }
  bool HasAsset() const { return HasValue(); }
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

  const std::type_info& HandleType() const override { return typeid(Handle); }
  bool Assign(const std::any& handle) override {
    const Handle* typed = std::any_cast<Handle>(&handle);
    if (typed == nullptr) return false;
    asset_ = *typed;
    return true;
  }
  std::any GetAny() const override { return asset_; }
  const void* Identity() const override { return AssetIdentity(asset_); }
  void Clear() override { asset_ = Handle(); }

 private:
  Handle asset_{};
};

/// Declares an asset field in Reflect; a visitor without asset support ignores it.
inline void VisitAsset(FieldVisitor& visitor, std::string_view name, AssetRefBase& ref) { visitor.Asset(name, ref); }

}  // namespace engine
