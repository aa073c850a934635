#pragma once
// Reads a component's stored fields (its Reflect) from a JSON object written by JsonFieldWriter. Absent
// or null members keep the component's defaults; a member of the wrong shape is an error naming the field
// and leaves that field alone. References and asset fields cannot be resolved while a template is still
// being built, so they are collected for the caller to resolve once every object exists.

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/FieldVisitor.h"
#include "engine/platform/Json.h"

namespace engine {

class JsonFieldReader final : public FieldVisitor, public AssetFieldVisitor {
 public:
  struct PendingReference {
    std::string field;
    RefBase* ref;
    std::string path;
  };
  struct PendingAsset {
    std::string field;
    AssetRefBase* ref;
    std::string assetName;
  };

  /// `fields` must outlive the reader.
  explicit JsonFieldReader(const Json& fields) : in_(fields) {}

  /// The first problem met ("field 'speed': expected a number, found \"fast\""), empty when none.
  const std::string& Error() const { return error_; }
  const std::vector<PendingReference>& References() const { return references_; }
  const std::vector<PendingAsset>& Assets() const { return assets_; }

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int32_t& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, int64_t& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, float& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, double& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::string& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, Rect& value) override;
  void Field(std::string_view name, std::vector<int32_t>& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::vector<float>& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::vector<std::string>& value) override { ReadPlain(name, value); }
  void Reference(std::string_view name, RefBase& ref) override;
  void Asset(std::string_view name, AssetRefBase& ref) override;

 private:
  const Json* Member(std::string_view name) const;
  template <class T>
  void ReadPlain(std::string_view name, T& value) {
    const Json* member = Member(name);
    if (member == nullptr) return;
    Status status = FromJsonValue(*member, value);
    if (!status) Fail(name, status.Message());
  }
  /// Reads `count` numbers into `out`; false (and an error) when the member is not such an array.
  bool Numbers(std::string_view name, const Json& member, float* out, size_t count);
  void Fail(std::string_view name, const std::string& problem);

  const Json& in_;
  std::string error_;
  std::vector<PendingReference> references_;
  std::vector<PendingAsset> assets_;
};

}  // namespace engine
