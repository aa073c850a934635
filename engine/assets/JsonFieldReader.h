#pragma once
// Reads a component's stored fields (its Reflect) from a JSON object written by JsonFieldWriter. Absent
// or null members keep the component's defaults; a member of the wrong shape is an error naming the field
// ("care.steps[2].kind") and leaves that field alone. Lists take the stored length.
//
// References to scene objects cannot be resolved while a template is still being built, so they are
// collected for the caller to resolve once every object exists. Asset fields are resolved at once through
// the given resolver: their slots live only for the visit.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/platform/Json.h"

namespace engine {

class JsonFieldReader final : public FieldVisitor {
 public:
  struct PendingReference {
    std::string field;
    RefBase* ref;
    std::string path;
  };
  /// Fills `slot` from the asset `name`; false with the reason when it cannot.
  using AssetResolver = std::function<bool(AssetSlot& slot, const std::string& name, std::string* error)>;

  /// `fields` must outlive the reader. Without a resolver every stored asset field is an error.
  explicit JsonFieldReader(const Json& fields, AssetResolver assets = {});
  JsonFieldReader(Json&& fields, AssetResolver assets = {}) = delete;

  /// The first problem met ("field 'speed': expected a number, found \"fast\""), empty when none.
  const std::string& Error() const { return error_; }
  const std::vector<PendingReference>& References() const { return references_; }

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, uint8_t& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, int32_t& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, uint32_t& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, int64_t& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, float& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, double& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::string& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Vec4& value) override;
  void Field(std::string_view name, Color& value) override;
  void Field(std::string_view name, Color32& value) override;
  void Field(std::string_view name, Rect& value) override;
  void Field(std::string_view name, std::vector<bool>& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::vector<int32_t>& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::vector<float>& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::vector<std::string>& value) override { ReadPlain(name, value); }
  void Field(std::string_view name, std::vector<Vec2>& value) override { ReadVectors(name, value); }
  void Field(std::string_view name, std::vector<Vec3>& value) override { ReadVectors(name, value); }
  void Reference(std::string_view name, RefBase& ref) override;
  void Asset(std::string_view name, AssetSlot& slot) override;
  std::optional<size_t> BeginList(std::string_view name, size_t current) override;
  void EndList() override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;

 private:
  /// A JSON object or array being read, and the field path that leads to it.
  struct Scope {
    const Json* node;
    std::string path;
  };

  const Json* Member(std::string_view name) const;
  /// "name" at the top, "outer.name" in a record, "outer[3]" in a list.
  std::string PathOf(std::string_view name) const;
  template <class T>
  void ReadPlain(std::string_view name, T& value) {
    const Json* member = Member(name);
    if (member == nullptr) return;
    Status status = FromJsonValue(*member, value);
    if (!status) Fail(name, status.Message());
  }
  /// Reads `count` finite numbers of `member` into `out`; false (and an error) when it is not such an array.
  bool Numbers(std::string_view name, const Json& member, float* out, size_t count, const std::string& what = {});
  template <class V>
  void ReadVectors(std::string_view name, std::vector<V>& value);
  void Fail(std::string_view name, const std::string& problem);

  std::vector<Scope> scopes_;
  AssetResolver assets_;
  std::string error_;
  std::vector<PendingReference> references_;
};

}  // namespace engine
