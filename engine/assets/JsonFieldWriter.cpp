#include "engine/assets/JsonFieldWriter.h"

namespace engine {

void JsonFieldWriter::Field(std::string_view name, Vec2& value) {
  Put(name, Json::array({json_detail::FloatToStored(value.x), json_detail::FloatToStored(value.y)}));
}
void JsonFieldWriter::Field(std::string_view name, Vec3& value) {
  Put(name, Json::array({json_detail::FloatToStored(value.x), json_detail::FloatToStored(value.y), json_detail::FloatToStored(value.z)}));
}
void JsonFieldWriter::Field(std::string_view name, Color& value) {
  Put(name, Json::array({json_detail::FloatToStored(value.r), json_detail::FloatToStored(value.g), json_detail::FloatToStored(value.b),
                         json_detail::FloatToStored(value.a)}));
}
void JsonFieldWriter::Field(std::string_view name, Rect& value) {
  Put(name, Json::array({json_detail::FloatToStored(value.x), json_detail::FloatToStored(value.y), json_detail::FloatToStored(value.width),
                         json_detail::FloatToStored(value.height)}));
}
void JsonFieldWriter::Field(std::string_view name, std::vector<float>& value) {
  Json list = Json::array();
  for (float f : value) list.push_back(json_detail::FloatToStored(f));
  Put(name, std::move(list));
}

void JsonFieldWriter::Reference(std::string_view name, RefBase& ref) {
  Object* target = ref.Target();
  if (target == nullptr) {
    Put(name, nullptr);
    return;
  }
  std::optional<std::string> path = namer_ ? namer_(*target) : std::nullopt;
  if (!path) {
    Fail(name, "refers to an object outside the template");
    Put(name, nullptr);
    return;
  }
  Put(name, Json{{"ref", *path}});
}

void JsonFieldWriter::Asset(std::string_view name, AssetRefBase& ref) {
  if (ref.Name().empty()) {
    if (ref.HasAsset()) Fail(name, "holds an asset without a name");
    Put(name, nullptr);
    return;
  }
  Put(name, Json{{"asset", ref.Name()}});
}

void JsonFieldWriter::Fail(std::string_view name, const std::string& problem) {
  if (error_.empty()) error_ = "field '" + std::string(name) + "' " + problem;
}

}  // namespace engine
