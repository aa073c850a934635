#include "engine/assets/JsonFieldReader.h"

#include <cmath>

namespace engine {

const Json* JsonFieldReader::Member(std::string_view name) const {
  if (!in_.is_object()) return nullptr;
  auto it = in_.find(name);
  if (it == in_.end() || it->is_null()) return nullptr;
  return &*it;
}

void JsonFieldReader::Fail(std::string_view name, const std::string& problem) {
  if (error_.empty()) error_ = "field '" + std::string(name) + "': " + problem;
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_boolean()) return Fail(name, "expected true or false, found " + json_detail::Describe(*member));
  value = member->get<bool>();
}

bool JsonFieldReader::Numbers(std::string_view name, const Json& member, float* out, size_t count) {
  if (!member.is_array() || member.size() != count) {
    Fail(name, "expected an array of " + std::to_string(count) + " numbers, found " + json_detail::Describe(member));
    return false;
  }
  float values[4] = {};
  for (size_t i = 0; i < count; ++i) {
    if (!member[i].is_number() || !std::isfinite(member[i].get<double>())) {
      Fail(name, "element " + std::to_string(i) + " is not a finite number");
      return false;
    }
    values[i] = static_cast<float>(member[i].get<double>());
  }
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return true;
}

void JsonFieldReader::Field(std::string_view name, Vec2& value) {
  const Json* member = Member(name);
  float v[2];
  if (member != nullptr && Numbers(name, *member, v, 2)) value = {v[0], v[1]};
}
void JsonFieldReader::Field(std::string_view name, Vec3& value) {
  const Json* member = Member(name);
  float v[3];
  if (member != nullptr && Numbers(name, *member, v, 3)) value = {v[0], v[1], v[2]};
}
void JsonFieldReader::Field(std::string_view name, Color& value) {
  const Json* member = Member(name);
  float v[4];
  if (member != nullptr && Numbers(name, *member, v, 4)) value = {v[0], v[1], v[2], v[3]};
}
void JsonFieldReader::Field(std::string_view name, Rect& value) {
  const Json* member = Member(name);
  float v[4];
  if (member != nullptr && Numbers(name, *member, v, 4)) value = {v[0], v[1], v[2], v[3]};
}

void JsonFieldReader::Reference(std::string_view name, RefBase& ref) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_object() || !member->contains("ref") || !(*member)["ref"].is_string()) {
    return Fail(name, "expected {\"ref\": path}, found " + json_detail::Describe(*member));
  }
  references_.push_back({std::string(name), &ref, (*member)["ref"].get<std::string>()});
}

void JsonFieldReader::Asset(std::string_view name, AssetRefBase& ref) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_object() || !member->contains("asset") || !(*member)["asset"].is_string()) {
    return Fail(name, "expected {\"asset\": name}, found " + json_detail::Describe(*member));
  }
  assets_.push_back({std::string(name), &ref, (*member)["asset"].get<std::string>()});
}

}  // namespace engine
