#pragma once
// Components declare their stored fields once, through Reflect(FieldVisitor&). The same declaration
// serves the template clone (which rewrites references that point inside the template) and the
// content bundles (which read and write the fields by name).
//
// Beyond plain fields a Reflect may declare:
//  - asset fields (a sprite, a clip...) through AssetField: the visitor sees them type-erased as an
//    AssetSlot, so this layer needs to know nothing of where assets come from;
//  - lists whose length the reader decides (References, NestedList, Records) and nested plain records
//    (Nested, Record), which readers and writers store as JSON arrays and objects.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

/// The object an asset handle points at, or null when it is empty. Writers name assets by it.
template <class T>
const void* AssetIdentity(const std::shared_ptr<T>& handle) {
  return handle.get();
}
template <class T>
const void* AssetIdentity(const Ref<T>& handle) {
  return handle.Get();
}
/// A handle made of several parts (skeleton data with its atlas) is known by its first part.
template <class A, class B>
const void* AssetIdentity(const std::pair<A, B>& handle) {
  return AssetIdentity(handle.first);
}

/// An asset field seen without its type: what a reader fills from a named asset and a writer names.
/// Slots made by AssetField live only for the one visit; a visitor must not keep them.
class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  /// The exact C++ type of the field's handle (std::shared_ptr<Sprite>, std::shared_ptr<const AudioClip>...).
  virtual const std::type_info& HandleType() const = 0;
  /// Takes `handle` when it holds exactly HandleType(); false (the field unchanged) otherwise.
  virtual bool Assign(const std::any& handle) = 0;
  /// A copy of the handle.
  virtual std::any GetAny() const = 0;
  virtual bool HasValue() const { return Identity() != nullptr; }
  /// See AssetIdentity.
  virtual const void* Identity() const = 0;
  /// The asset name the field keeps itself, when it does (AssetRef); null means "ask by Identity".
  virtual const std::string* KeptName() const { return nullptr; }
  /// Called after a reader assigned the asset named `name`.
  virtual void SetName(const std::string& /*name*/) {}
};

/// The slot over a handle field of type H.
template <class H>
class AssetSlotFor final : public AssetSlot {
 public:
  explicit AssetSlotFor(H& handle) : handle_(handle) {}
  const std::type_info& HandleType() const override { return typeid(H); }
  bool Assign(const std::any& handle) override {
    const H* typed = std::any_cast<H>(&handle);
    if (typed == nullptr) return false;
    handle_ = *typed;
    return true;
  }
  std::any GetAny() const override { return handle_; }
  const void* Identity() const override { return AssetIdentity(handle_); }

 private:
  H& handle_;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view /*name*/, bool& /*value*/) {}
  virtual void Field(std::string_view /*name*/, uint8_t& /*value*/) {}
  virtual void Field(std::string_view /*name*/, int32_t& /*value*/) {}
  virtual void Field(std::string_view /*name*/, uint32_t& /*value*/) {}
  virtual void Field(std::string_view /*name*/, int64_t& /*value*/) {}
  virtual void Field(std::string_view /*name*/, float& /*value*/) {}
  virtual void Field(std::string_view /*name*/, double& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::string& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec2& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec3& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec4& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Color& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Color32& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Rect& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<bool>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<int32_t>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<float>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<std::string>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<Vec2>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<Vec3>& /*value*/) {}
  /// A handle to another scene object or component.
  virtual void Reference(std::string_view /*name*/, RefBase& /*ref*/) {}
  /// An asset field; visitors that know nothing of assets skip it (a clone shares the asset).
  virtual void Asset(std::string_view /*name*/, AssetSlot& /*slot*/) {}

  /// Opens the list `name`; its elements are visited next under the names "0", "1"... and EndList closes
  /// it. The answer is how many elements to visit: a reader answers the stored length (the helpers resize
  /// the list to it), every other visitor `current`. nullopt skips the list (a reader that has no such
  /// member keeps the list as it is); EndList is not called then.
  virtual std::optional<size_t> BeginList(std::string_view /*name*/, size_t current) { return current; }
  virtual void EndList() {}
  /// Opens the nested record `name`, whose fields are visited next until EndRecord. False skips it.
  virtual bool BeginRecord(std::string_view /*name*/) { return true; }
  virtual void EndRecord() {}

  /// Declares an asset field over any handle type (std::shared_ptr<Sprite>, std::shared_ptr<const AudioClip>...).
  template <class H>
  void AssetField(std::string_view name, H& handle) {
    AssetSlotFor<H> slot(handle);
    Asset(name, slot);
  }

  /// Enumerations are stored as their integer value.
  template <class E>
  void Enum(std::string_view name, E& value) {
    int32_t raw = static_cast<int32_t>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }
  /// A list of enumerations, stored as a list of their integer values.
  template <class E>
  void EnumList(std::string_view name, std::vector<E>& values) {
    std::vector<int32_t> raw;
    raw.reserve(values.size());
    for (E e : values) raw.push_back(static_cast<int32_t>(e));
    Field(name, raw);
    values.clear();
    for (int32_t r : raw) values.push_back(static_cast<E>(r));
  }

  /// A list of handles to scene objects or components.
  template <class R>
  void References(std::string_view name, std::vector<R>& refs) {
    std::optional<size_t> count = BeginList(name, refs.size());
    if (!count) return;
    refs.resize(*count);
    for (size_t i = 0; i < refs.size(); ++i) Reference(ElementName(i), refs[i]);
    EndList();
  }

  /// A nested plain record: `visit(FieldVisitor&)` declares its fields.
  template <class F>
  void Nested(std::string_view name, F&& visit) {
    if (!BeginRecord(name)) return;
    visit(*this);
    EndRecord();
  }
  /// A list of nested records (T default-constructible): `visit(FieldVisitor&, T&)` declares one's fields.
  template <class T, class F>
  void NestedList(std::string_view name, std::vector<T>& items, F&& visit) {
    std::optional<size_t> count = BeginList(name, items.size());
    if (!count) return;
    items.resize(*count);
    for (size_t i = 0; i < items.size(); ++i) {
      T& item = items[i];
      Nested(ElementName(i), [&](FieldVisitor& v) { visit(v, item); });
    }
    EndList();
  }
  /// A nested record with its own `void Reflect(FieldVisitor&)`.
  template <class T>
  void Record(std::string_view name, T& record) {
    Nested(name, [&record](FieldVisitor& v) { record.Reflect(v); });
  }
  /// A list of records with their own Reflect.
  template <class T>
  void Records(std::string_view name, std::vector<T>& records) {
    NestedList(name, records, [](FieldVisitor& v, T& record) { record.Reflect(v); });
  }

  /// The name list elements are visited under.
  static std::string ElementName(size_t index) { return std::to_string(index); }
};

}  // namespace engine
