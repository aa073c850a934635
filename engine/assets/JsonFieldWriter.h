#pragma once
// Writes a component's stored fields (its Reflect) into a JSON object keyed by field name, in declaration
// order. Vectors, colours and rects become number arrays (Color32 as four integers); lists become arrays
// and nested records objects; references to scene objects become {"ref": "<path>"} through the given
// namer; asset fields become {"asset": "<name>"}, their name kept by the field itself (AssetRef) or found
// by the asset namer; empty ones null.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/platform/Json.h"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
 public:
  /// The text that names `target` for a reader, or nullopt when it cannot be written (outside the tree).
  using RefNamer = std::function<std::optional<std::string>(const Object& target)>;
  /// The bundle name of the asset a slot holds, or nullopt when it has none.
  using AssetNamer = std::function<std::optional<std::string>(const AssetSlot& slot)>;

  explicit JsonFieldWriter(RefNamer namer, AssetNamer assetNamer = {});

  /// The fields written so far.
  const Json& Result() const { return stack_.front().node; }
  /// The first field that could not be written ("field 'x': ..."), empty when all went well.
  const std::string& Error() const { return error_; }

  void Field(std::string_view name, bool& value) override { Put(name, value); }
  void Field(std::string_view name, uint8_t& value) override { Put(name, value); }
  void Field(std::string_view name, int32_t& value) override { Put(name, value); }
  void Field(std::string_view name, uint32_t& value) override { Put(name, value); }
  void Field(std::string_view name, int64_t& value) override { Put(name, value); }
  void Field(std::string_view name, float& value) override { Put(name, json_detail::FloatToStored(value)); }
  void Field(std::string_view name, double& value) override { Put(name, value); }
  void Field(std::string_view name, std::string& value) override { Put(name, value); }
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Vec4& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, Color32& value) override;
  void Field(std::string_view name, Rect& value) override;
  void Field(std::string_view name, std::vector<bool>& value) override;
  void Field(std::string_view name, std::vector<int32_t>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<float>& value) override;
  void Field(std::string_view name, std::vector<std::string>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<Vec2>& value) override;
  void Field(std::string_view name, std::vector<Vec3>& value) override;
  void Reference(std::string_view name, RefBase& ref) override;
  void Asset(std::string_view name, AssetSlot& slot) override;
  std::optional<size_t> BeginList(std::string_view name, size_t current) override;
  void EndList() override { Close(); }
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override { Close(); }

 private:
  /// An object or array being filled, and the key it goes under in its parent.
  struct Frame {
    Json node;
    std::string key;
  };
  /// Sets `name` in the open object, or appends in the open list (elements come in order).
  void Put(std::string_view name, Json value);
  void Open(std::string_view name, Json node);
  void Close();
  void Fail(std::string_view name, const std::string& problem);

  RefNamer namer_;
  AssetNamer assetNamer_;
  std::vector<Frame> stack_;
  std::string error_;
};

}  // namespace engine
