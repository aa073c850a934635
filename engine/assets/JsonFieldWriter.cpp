/*
 * Builds a JSON tree from the fields a Reflect call visits, using a stack of open containers. Leaf
 * values go through Put into the container on top, while BeginList and BeginRecord push a new one
 * that Close later pops and puts into its parent, so each begin needs its matching end before the
 * result is read. A problem does not stop the writing: the first one is kept as the error and null
 * is stored for that field.
 */
#include "engine/assets/JsonFieldWriter.h"

namespace engine {

namespace {
using json_detail::FloatToStored;
Json Floats(std::initializer_list<float> values) {
  Json out = Json::array();
  for (float f : values) out.push_back(FloatToStored(f));
  return out;
}
}  // namespace

JsonFieldWriter::JsonFieldWriter(RefNamer namer, AssetNamer assetNamer)
    : namer_(std::move(namer)), assetNamer_(std::move(assetNamer)) {
  // The bottom frame is the result object. It needs no key, because Close leaves the last frame on
  // the stack.
  stack_.push_back({Json::object(), {}});
}

void JsonFieldWriter::Put(std::string_view name, Json value) {
  Json& top = stack_.back().node;
  if (top.is_array()) {
    top.push_back(std::move(value));
  } else {
    top[std::string(name)] = std::move(value);
  }
}

void JsonFieldWriter::Open(std::string_view name, Json node) { stack_.push_back({std::move(node), std::string(name)}); }

// With a list "steps" open inside a record "care", the first call files the array under "steps" in
// the record and the second files the record under "care" in the result.
void JsonFieldWriter::Close() {
  if (stack_.size() < 2) return;
  // Taken off the stack before Put, which writes into whatever frame is then on top.
  Frame done = std::move(stack_.back());
  stack_.pop_back();
  Put(done.key, std::move(done.node));
}

void JsonFieldWriter::Field(std::string_view name, Vec2& value) { Put(name, Floats({value.x, value.y})); }
void JsonFieldWriter::Field(std::string_view name, Vec3& value) { Put(name, Floats({value.x, value.y, value.z})); }
void JsonFieldWriter::Field(std::string_view name, Vec4& value) {
  Put(name, Floats({value.x, value.y, value.z, value.w}));
}
void JsonFieldWriter::Field(std::string_view name, Color& value) {
  Put(name, Floats({value.r, value.g, value.b, value.a}));
}
void JsonFieldWriter::Field(std::string_view name, Color32& value) {
  Put(name, Json::array({value.r, value.g, value.b, value.a}));
}
void JsonFieldWriter::Field(std::string_view name, Rect& value) {
  Put(name, Floats({value.x, value.y, value.width, value.height}));
}
void JsonFieldWriter::Field(std::string_view name, std::vector<bool>& value) {
  Json list = Json::array();
  for (bool b : value) list.push_back(b);
  Put(name, std::move(list));
}
void JsonFieldWriter::Field(std::string_view name, std::vector<float>& value) {
  Json list = Json::array();
  for (float f : value) list.push_back(FloatToStored(f));
  Put(name, std::move(list));
}
void JsonFieldWriter::Field(std::string_view name, std::vector<Vec2>& value) {
  Json list = Json::array();
  for (const Vec2& v : value) list.push_back(Floats({v.x, v.y}));
  Put(name, std::move(list));
}
void JsonFieldWriter::Field(std::string_view name, std::vector<Vec3>& value) {
  Json list = Json::array();
  for (const Vec3& v : value) list.push_back(Floats({v.x, v.y, v.z}));
  Put(name, std::move(list));
}

void JsonFieldWriter::Reference(std::string_view name, RefBase& ref) {
  Object* target = ref.Target();
  if (target == nullptr) {
    Put(name, nullptr);
    return;
  }
  // Calling an empty std::function throws, so having no namer counts as having no path.
  std::optional<std::string> path = namer_ ? namer_(*target) : std::nullopt;
  if (!path) {
    Fail(name, "refers to an object outside the template");
    Put(name, nullptr);
    return;
  }
  Put(name, Json{{"ref", *path}});
}

void JsonFieldWriter::Asset(std::string_view name, AssetSlot& slot) {
  std::optional<std::string> assetName;
  // A name kept by the slot wins over the namer, and is written even when the slot holds no value.
  if (const std::string* kept = slot.KeptName(); kept != nullptr && !kept->empty()) {
    assetName = *kept;
  } else if (slot.HasValue() && assetNamer_) {
    assetName = assetNamer_(slot);
  }
  if (!assetName) {
    // An empty slot is a valid null; only a held asset without a name is an error.
    if (slot.HasValue()) Fail(name, "holds an asset that has no name in the bundle");
    Put(name, nullptr);
    return;
  }
  Put(name, Json{{"asset", *assetName}});
}

std::optional<size_t> JsonFieldWriter::BeginList(std::string_view name, size_t current) {
  Open(name, Json::array());
  return current;
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
  Open(name, Json::object());
  return true;
}

void JsonFieldWriter::Fail(std::string_view name, const std::string& problem) {
  if (error_.empty()) error_ = "field '" + std::string(name) + "' " + problem;
}

}  // namespace engine
