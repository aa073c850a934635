#pragma once
// Writes a component's stored fields (its Reflect) into a JSON object keyed by field name, in declaration
// order. Vectors, colours and rects become number arrays; references to scene objects become
// {"ref": "<path>"} through the given resolver; asset fields become {"asset": "<name>"}; empty ones null.

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/core/FieldVisitor.h"
#include "engine/platform/Json.h"

namespace engine {

class JsonFieldWriter final : public FieldVisitor, public AssetFieldVisitor {
 public:
  /// The text that names `target` for a reader, or nullopt when it cannot be written (outside the tree).
  using RefNamer = std::function<std::optional<std::string>(const Object& target)>;

  explicit JsonFieldWriter(RefNamer namer) : namer_(std::move(namer)) {}

  /// The fields written so far.
  const Json& Result() const { return out_; }
  /// The first field that could not be written ("field 'x': ..."), empty when all went well.
  const std::string& Error() const { return error_; }

  void Field(std::string_view name, bool& value) override { Put(name, value); }
  void Field(std::string_view name, int32_t& value) override { Put(name, value); }
  void Field(std::string_view name, int64_t& value) override { Put(name, value); }
  void Field(std::string_view name, float& value) override { Put(name, json_detail::FloatToStored(value)); }
  void Field(std::string_view name, double& value) override { Put(name, value); }
  void Field(std::string_view name, std::string& value) override { Put(name, value); }
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, Rect& value) override;
  void Field(std::string_view name, std::vector<int32_t>& value) override { Put(name, value); }
  void Field(std::string_view name, std::vector<float>& value) override;
  void Field(std::string_view name, std::vector<std::string>& value) override { Put(name, value); }
  void Reference(std::string_view name, RefBase& ref) override;
  void Asset(std::string_view name, AssetRefBase& ref) override;

 private:
  void Put(std::string_view name, Json value) { out_[std::string(name)] = std::move(value); }
  void Fail(std::string_view name, const std::string& problem);

  RefNamer namer_;
  Json out_ = Json::object();
  std::string error_;
};

}  // namespace engine
