/*
 * Reads typed fields out of a JSON tree while a caller visits them by name. A stack of scopes
 * tracks the current object or list; BeginList and BeginRecord push onto it and their End calls
 * pop. A field that is absent or null leaves the caller's value untouched, which keeps its
 * default. A mismatch is recorded and reading goes on, with only the first problem kept. Asset
 * names are resolved on the spot, while references to objects are merely collected.
 */
#include "engine/assets/JsonFieldReader.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace engine {

// Only a pointer to the JSON is kept, so it must outlive the reader.
JsonFieldReader::JsonFieldReader(const Json& fields, AssetResolver assets) : assets_(std::move(assets)) {
  scopes_.push_back({&fields, {}});
}

// Finds a member of the innermost scope, returning null for one that is missing or holds a JSON
// null.
const Json* JsonFieldReader::Member(std::string_view name) const {
  const Json& node = *scopes_.back().node;
  const Json* member = nullptr;
  if (node.is_object()) {
    auto it = node.find(name);
    if (it != node.end()) member = &*it;
  } else if (node.is_array()) {
    // Inside a list the elements are visited under their index.
    size_t index = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name has to be a number within the list: in a list of three, "2" finds the last
    // element, while "3" and "2x" find nothing.
    if (ec == std::errc() && end == name.data() + name.size() && index < node.size()) member = &node[index];
  }
  return member == nullptr || member->is_null() ? nullptr : member;
}

// Builds the path for messages: inside list "items", record "2" becomes "items[2]", and its field
// "size" becomes "items[2].size".
std::string JsonFieldReader::PathOf(std::string_view name) const {
  const Scope& scope = scopes_.back();
  if (scope.node->is_array()) return scope.path + "[" + std::string(name) + "]";
  return scope.path.empty() ? std::string(name) : scope.path + "." + std::string(name);
}

void JsonFieldReader::Fail(std::string_view name, const std::string& problem) {
  // Later problems are dropped, so the message names the first field that went wrong.
  if (error_.empty()) error_ = "field '" + PathOf(name) + "': " + problem;
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_boolean()) return Fail(name, "expected true or false, found " + json_detail::Describe(*member));
  value = member->get<bool>();
}

// Reads exactly count numbers, at most 4 because of the local buffer. The output is written only
// after the whole array has passed, so a bad element never leaves it half changed.
bool JsonFieldReader::Numbers(std::string_view name, const Json& member, float* out, size_t count,
                              const std::string& what) {
  if (!member.is_array() || member.size() != count) {
    Fail(name, what + "expected an array of " + std::to_string(count) + " numbers, found " +
                   json_detail::Describe(member));
    return false;
  }
  float values[4] = {};
  for (size_t i = 0; i < count; ++i) {
    // The range is tested before narrowing, so a number too large for a float, such as 1e300, is
    // refused.
    if (!member[i].is_number() || !json_detail::FitsFloatingType<float>(member[i].get<double>())) {
      Fail(name, what + "element " + std::to_string(i) + " is not a finite number");
      return false;
    }
    values[i] = json_detail::ToFloatingType<float>(member[i].get<double>());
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
void JsonFieldReader::Field(std::string_view name, Vec4& value) {
  const Json* member = Member(name);
  float v[4];
  if (member != nullptr && Numbers(name, *member, v, 4)) value = {v[0], v[1], v[2], v[3]};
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

void JsonFieldReader::Field(std::string_view name, Color32& value) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  std::vector<uint8_t> channels;
  // Reading into bytes lets the conversion judge each channel, which leaves only the count to
  // check here.
  Status status = FromJsonValue(*member, channels);
  if (!status || channels.size() != 4) {
    return Fail(name, "expected four integers 0..255, found " + json_detail::Describe(*member));
  }
  value = {channels[0], channels[1], channels[2], channels[3]};
}

template <class V>
void JsonFieldReader::ReadVectors(std::string_view name, std::vector<V>& value) {
  constexpr size_t kCount = std::is_same_v<V, Vec2> ? 2 : 3;
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) return Fail(name, "expected a list, found " + json_detail::Describe(*member));
  // Elements are collected aside and moved over at the end, so one bad element keeps the caller's
  // whole list. A null element is an error here, unlike a null field.
  std::vector<V> items(member->size());
  for (size_t i = 0; i < items.size(); ++i) {
    float v[kCount];
    if (!Numbers(name, (*member)[i], v, kCount, "element " + std::to_string(i) + ": ")) return;
    if constexpr (kCount == 2) {
      items[i] = {v[0], v[1]};
    } else {
      items[i] = {v[0], v[1], v[2]};
    }
  }
  value = std::move(items);
}

void JsonFieldReader::Reference(std::string_view name, RefBase& ref) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_object() || !member->contains("ref") || !(*member)["ref"].is_string()) {
    return Fail(name, "expected {\"ref\": path}, found " + json_detail::Describe(*member));
  }
  // The path is taken now, while the scope is still open. The address of ref is stored, so the
  // object must not move or die before the reference is resolved.
  references_.push_back({PathOf(name), &ref, (*member)["ref"].get<std::string>()});
}

void JsonFieldReader::Asset(std::string_view name, AssetSlot& slot) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_object() || !member->contains("asset") || !(*member)["asset"].is_string()) {
    return Fail(name, "expected {\"asset\": name}, found " + json_detail::Describe(*member));
  }
  const std::string assetName = (*member)["asset"].get<std::string>();
  if (!assets_) return Fail(name, "asset '" + assetName + "' cannot be resolved here");
  std::string why;
  // The slot gets its name only after the resolver has succeeded.
  if (!assets_(slot, assetName, &why)) {
    return Fail(name, why.empty() ? "asset '" + assetName + "' cannot be resolved" : why);
  }
  slot.SetName(assetName);
}

// An empty list returns 0 and opens a scope that needs EndList; nullopt opens none, so EndList
// must not follow it.
std::optional<size_t> JsonFieldReader::BeginList(std::string_view name, size_t /*current*/) {
  const Json* member = Member(name);
  if (member == nullptr) return std::nullopt;
  if (!member->is_array()) {
    Fail(name, "expected a list, found " + json_detail::Describe(*member));
    return std::nullopt;
  }
  scopes_.push_back({member, PathOf(name)});
  return member->size();
}

void JsonFieldReader::EndList() {
  // The root scope is never popped, which keeps scopes_.back() valid. An extra call inside nested
  // data would still close the enclosing scope.
  if (scopes_.size() > 1) scopes_.pop_back();
}

// True means a scope was opened and EndRecord must follow; false covers both an absent record and
// a wrong type, and only the latter sets an error.
bool JsonFieldReader::BeginRecord(std::string_view name) {
  const Json* member = Member(name);
  if (member == nullptr) return false;
  if (!member->is_object()) {
    Fail(name, "expected an object, found " + json_detail::Describe(*member));
    return false;
  }
  scopes_.push_back({member, PathOf(name)});
  return true;
}

void JsonFieldReader::EndRecord() {
  if (scopes_.size() > 1) scopes_.pop_back();
}

}  // namespace engine
