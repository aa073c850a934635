/*
 * Turns a JSON text into skeleton data in two stages: the text is parsed into a JSON tree, then
 * Reader walks the tree and feeds a SkeletonBuilder, whose Build gives the result. Reader checks
 * shape and types, while names and ranges are left to the builder, whose failure state is polled
 * after the calls that add something. Each reading method returns false on failure, and callers
 * pass that straight up, so the walk stops at the first problem. The text of that problem is kept
 * in error_, prefixed with a path that grows on the way down.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The writer holds its own literals for the format name and the version, so a change here has to
// be made there too.
constexpr std::string_view kFormatName = "dollsalon-skeleton";
constexpr int kFormatVersion = 1;

// Walks one document into a SkeletonBuilder. Every check names the place it looked at, so a content
// author can find the mistake; the builder adds the checks about names and ranges.
class Reader {
 public:
  explicit Reader(SkeletonBuilder& builder) : builder_(builder) {}

  // Reads the header before any content, so a foreign or differently versioned document is refused
  // before the builder is touched.
  bool Document(const Json& root) {
    if (!Fields(root, "document", {"format", "version", "bones", "slots", "events", "animations"})) return false;
    std::string format;
    if (!String(root, "format", "document", format, true)) return false;
    if (format != kFormatName) return Fail("document", "'format' must be \"" + std::string(kFormatName) + "\"");
    int version = 0;
    if (!Int(root, "version", "document", version, true)) return false;
    // The version must match exactly; lower numbers are refused as well as higher ones.
    if (version != kFormatVersion) {
      return Fail("document", "version " + std::to_string(version) + " is not supported (only " +
                                  std::to_string(kFormatVersion) + ")");
    }
    // The order follows the references: slots name bones, and animation channels and keys name
    // bones, slots and events. Sections are looked up by key, so their order in the text does not
    // matter, and && stops at the first one that fails.
    return List(root, "bones", true, [&](const Json& j, const std::string& at) { return ReadBone(j, at); }) &&
           List(root, "slots", false, [&](const Json& j, const std::string& at) { return ReadSlot(j, at); }) &&
           List(root, "events", false, [&](const Json& j, const std::string& at) { return ReadEvent(j, at); }) &&
           List(root, "animations", false, [&](const Json& j, const std::string& at) { return ReadAnimation(j, at); });
  }

  const std::string& Error() const { return error_; }

 private:
  // Keeps the first message only, and returns false in every case so that callers can write
  // "return Fail(...)".
  bool Fail(const std::string& at, const std::string& message) {
    if (error_.empty()) error_ = at + ": " + message;
    return false;
  }
  // The builder's own mistakes get the place prefixed too.
  bool Check(const std::string& at) {
    // The calls that add to the builder are not tested through a return value here, so a Check has
    // to follow them while the place is still known.
    if (!builder_.Failed()) return true;
    return Fail(at, builder_.Error());
  }

  // Adds the item's name to its place, as in "bones[2] 'hip'". It runs before the item is known to
  // be an object; find gives end() on other JSON types, so the plain place is returned for those.
  static std::string Named(const std::string& at, const Json& j) {
    const auto it = j.find("name");
    return it != j.end() && it->is_string() ? at + " '" + it->get<std::string>() + "'" : at;
  }

  // Has to come before the other lookups on an item: find on a non-object gives end(), which would
  // be reported as a missing field instead of a wrong type. Refusing unknown keys keeps a misspelt
  // optional field from being silently ignored.
  bool Fields(const Json& j, const std::string& at, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) return Fail(at, "must be an object");
    for (const auto& item : j.items()) {
      bool known = false;
      for (std::string_view name : allowed) known = known || item.key() == name;
      if (!known) return Fail(at, "unknown field '" + item.key() + "'");
    }
    return true;
  }

  // Calls each with every element of a top-level array and its place, such as "slots[3]", and
  // stops at the first false. A missing optional list counts as an empty one.
  template <class Fn>
  bool List(const Json& j, const char* key, bool required, Fn&& each) {
    const auto it = j.find(key);
    if (it == j.end()) return required ? Fail("document", std::string("'") + key + "' is missing") : true;
    if (!it->is_array()) return Fail(key, "must be an array");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!each((*it)[i], std::string(key) + "[" + std::to_string(i) + "]")) return false;
    }
    return true;
  }

  // An absent optional field leaves out untouched, so the caller's initial value serves as the
  // default. Number, Int, Pair and TintField follow the same rule.
  bool String(const Json& j, const char* key, const std::string& at, std::string& out, bool required) {
    const auto it = j.find(key);
    if (it == j.end()) return required ? Fail(at, std::string("'") + key + "' is missing") : true;
    if (!it->is_string()) return Fail(at, std::string("'") + key + "' must be a string");
    out = it->get<std::string>();
    return true;
  }

  bool ToFloat(const Json& j, const std::string& at, const std::string& what, float& out) {
    if (!j.is_number()) return Fail(at, what + " must be a number");
    const double v = j.get<double>();
    // Tested on the double, because the cast below has no defined result for a value beyond the
    // float range, such as 1e39.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
      return Fail(at, what + " is out of range");
    }
    out = static_cast<float>(v);
    return true;
  }

  bool Number(const Json& j, const char* key, const std::string& at, float& out, bool required = false) {
    const auto it = j.find(key);
    if (it == j.end()) return required ? Fail(at, std::string("'") + key + "' is missing") : true;
    return ToFloat(*it, at, std::string("'") + key + "'", out);
  }

  bool Int(const Json& j, const char* key, const std::string& at, int& out, bool required) {
    const auto it = j.find(key);
    if (it == j.end()) return required ? Fail(at, std::string("'") + key + "' is missing") : true;
    // A number written with a fraction, such as 1.0, is parsed as floating point and is refused
    // here.
    if (!it->is_number_integer()) return Fail(at, std::string("'") + key + "' must be an integer");
    const auto v = it->get<long long>();
    // The unsigned value is tested first because large ones wrap in the signed conversion above:
    // 18446744073709551615 becomes -1 there and would pass the range test below.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(
                                                                        std::numeric_limits<int>::max())) {
      return Fail(at, std::string("'") + key + "' is out of range");
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      return Fail(at, std::string("'") + key + "' is out of range");
    }
    out = static_cast<int>(v);
    return true;
  }

  // Fixed-length arrays of numbers: pairs for positions and scales, 3 or 4 for colours.
  bool Numbers(const Json& j, const std::string& at, const std::string& what, size_t minCount, size_t maxCount,
               float* out) {
    // The upper bound also protects out, which has room for maxCount floats. On a bad element the
    // earlier entries have already been written, so callers use the array only after success.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
      return Fail(at, what + " must be an array of " + std::to_string(minCount) +
                          (minCount == maxCount ? "" : " or " + std::to_string(maxCount)) + " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!ToFloat(j[i], at, what, out[i])) return false;
    }
    return true;
  }

  bool Pair(const Json& j, const char* key, const std::string& at, float& x, float& y) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // Read into a local array first, so x and y change together or not at all.
    float v[2];
    if (!Numbers(*it, at, std::string("'") + key + "'", 2, 2, v)) return false;
    x = v[0];
    y = v[1];
    return true;
  }

  bool Tint(const Json& j, const std::string& at, const std::string& what, Color& out) {
    // Alpha is preset to 1, so three numbers give an opaque colour: [0.5, 0, 0] becomes (0.5, 0,
    // 0, 1).
    float v[4] = {1, 1, 1, 1};
    if (!Numbers(j, at, what, 3, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }

  bool TintField(const Json& j, const char* key, const std::string& at, Color& out) {
    const auto it = j.find(key);
    return it == j.end() || Tint(*it, at, std::string("'") + key + "'", out);
  }

  bool ReadBone(const Json& j, const std::string& where) {
    const std::string at = Named(where, j);
    if (!Fields(j, at, {"name", "parent", "at", "angle", "scale"})) return false;
    std::string name, parent;
    // Fields absent from the document keep the values of a default BonePose.
    BonePose pose;
    if (!String(j, "name", at, name, true) || !String(j, "parent", at, parent, false) ||
        !Pair(j, "at", at, pose.x, pose.y) || !Number(j, "angle", at, pose.rotation) ||
        !Pair(j, "scale", at, pose.scaleX, pose.scaleY)) {
      return false;
    }
    builder_.AddBone(std::move(name), parent, pose);
    return Check(at);
  }

  bool ReadSlot(const Json& j, const std::string& where) {
    const std::string at = Named(where, j);
    if (!Fields(j, at, {"name", "bone", "tint", "show", "regions"})) return false;
    std::string name, bone, show;
    Color color = Color::White();
    if (!String(j, "name", at, name, true) || !String(j, "bone", at, bone, true) ||
        !TintField(j, "tint", at, color) || !String(j, "show", at, show, false)) {
      return false;
    }
    // The slot is added before its regions because AddRegion finds it by name. For the same reason
    // the name is passed on without being moved from.
    builder_.AddSlot(name, bone, color, show);
    if (!Check(at)) return false;
    const auto regions = j.find("regions");
    if (regions == j.end()) return true;
    if (!regions->is_array()) return Fail(at, "'regions' must be an array");
    for (size_t i = 0; i < regions->size(); ++i) {
      // The region's place includes its slot, as in "slots[0] 'arm' regions[1] 'hand'", and is
      // complete when ReadRegion gets it.
      if (!ReadRegion((*regions)[i], Named(at + " regions[" + std::to_string(i) + "]", (*regions)[i]), name)) {
        return false;
      }
    }
    return true;
  }

  bool ReadRegion(const Json& j, const std::string& at, const std::string& slot) {
    if (!Fields(j, at, {"name", "sprite", "at", "angle", "scale", "size", "tint"})) return false;
    // When 'sprite' is absent, region.region goes to the builder unset; the writer leaves the
    // field out when it equals the region's name.
    RegionAttachment region;
    if (!String(j, "name", at, region.name, true) || !String(j, "sprite", at, region.region, false) ||
        !Pair(j, "at", at, region.x, region.y) || !Number(j, "angle", at, region.rotation) ||
        !Pair(j, "scale", at, region.scaleX, region.scaleY) || !TintField(j, "tint", at, region.color)) {
      return false;
    }
    // Pair accepts an absent field, so the required size needs its own test.
    if (j.find("size") == j.end()) return Fail(at, "'size' is missing");
    if (!Pair(j, "size", at, region.width, region.height)) return false;
    builder_.AddRegion(slot, std::move(region));
    return Check(at);
  }

  bool ReadEvent(const Json& j, const std::string& where) {
    const std::string at = Named(where, j);
    if (!Fields(j, at, {"name", "string", "int", "float"})) return false;
    EventData event;
    if (!String(j, "name", at, event.name, true) || !String(j, "string", at, event.stringValue, false) ||
        !Int(j, "int", at, event.intValue, false) || !Number(j, "float", at, event.floatValue)) {
      return false;
    }
    builder_.AddEvent(std::move(event));
    return Check(at);
  }

  // A key without 'curve' keeps the Curve the caller constructed. Otherwise the field is one of
  // two names or an array of exactly four numbers, taken as x1, y1, x2, y2.
  bool CurveOf(const Json& key, const std::string& at, Curve& out) {
    const auto it = key.find("curve");
    if (it == key.end()) return true;
    if (it->is_string()) {
      const auto& name = it->get_ref<const std::string&>();
      if (name == "linear") return out = Curve::Linear(), true;
      if (name == "stepped") return out = Curve::Stepped(), true;
      return Fail(at, "unknown curve '" + name + "' (linear, stepped or four bezier numbers)");
    }
    float v[4];
    if (!Numbers(*it, at, "'curve'", 4, 4, v)) return false;
    out = Curve::Bezier(v[0], v[1], v[2], v[3]);
    return true;
  }

  // Reads the common part of every key: its time, its curve and where its value sits.
  bool KeyBase(const Json& key, const std::string& at, bool hasCurve, float& time, Curve& curve,
               const Json*& value) {
    // A channel without curves also refuses the field, so a curve on a 'show' key is an error and
    // not quietly dropped.
    if (!Fields(key, at, hasCurve ? std::initializer_list<std::string_view>{"t", "v", "curve"}
                                  : std::initializer_list<std::string_view>{"t", "v"})) {
      return false;
    }
    if (!Number(key, "t", at, time, true)) return false;
    const auto it = key.find("v");
    if (it == key.end()) return Fail(at, "'v' is missing");
    // Points into the parsed document, so it stays usable as long as that tree does. The type of
    // the value is left to the channel's own reader.
    value = &*it;
    return !hasCurve || CurveOf(key, at, curve);
  }

  // Shared loop for all channel types: KeyBase reads the time and the curve, and the read callback
  // turns 'v' into the key's own value. Keys are appended in document order, without sorting.
  template <class Key, class ReadValue>
  bool Keys(const Json& channel, const std::string& at, bool hasCurve, std::vector<Key>& out, ReadValue&& read) {
    const auto keys = channel.find("keys");
    if (keys == channel.end()) return Fail(at, "'keys' is missing");
    if (!keys->is_array()) return Fail(at, "'keys' must be an array");
    for (size_t i = 0; i < keys->size(); ++i) {
      const std::string keyAt = at + " keys[" + std::to_string(i) + "]";
      Key key;
      Curve curve;
      const Json* value = nullptr;
      if (!KeyBase((*keys)[i], keyAt, hasCurve, key.time, curve, value) || !read(*value, keyAt, key)) return false;
      // Key types without a curve member compile too; for them this assignment is dropped.
      if constexpr (requires { key.curve; }) key.curve = curve;
      out.push_back(std::move(key));
    }
    return true;
  }

  // Picks the key type from the target and the property, reads all keys into a vector, and only
  // then hands them to the animation, so a channel with a bad key adds nothing.
  bool ReadChannel(AnimationBuilder& animation, const Json& j, const std::string& at) {
    if (!Fields(j, at, {"bone", "slot", "property", "keys"})) return false;
    std::string bone, slot, property;
    if (!String(j, "bone", at, bone, false) || !String(j, "slot", at, slot, false) ||
        !String(j, "property", at, property, true)) {
      return false;
    }
    // Equal means that both are given or neither is. An empty string counts as not given.
    if (bone.empty() == slot.empty()) return Fail(at, "a channel names exactly one 'bone' or one 'slot'");
    const auto pair = [&](const Json& v, const std::string& keyAt, Vec2Key& key) {
      float xy[2];
      if (!Numbers(v, keyAt, "'v'", 2, 2, xy)) return false;
      key.x = xy[0];
      key.y = xy[1];
      return true;
    };
    if (!bone.empty()) {
      if (property == "angle") {
        std::vector<FloatKey> keys;
        if (!Keys(j, at, true, keys, [&](const Json& v, const std::string& keyAt, FloatKey& key) {
              return ToFloat(v, keyAt, "'v'", key.value);
            })) {
          return false;
        }
        animation.Rotate(bone, std::move(keys));
      } else if (property == "at" || property == "scale") {
        std::vector<Vec2Key> keys;
        if (!Keys(j, at, true, keys, pair)) return false;
        property == "at" ? animation.Translate(bone, std::move(keys)) : animation.Scale(bone, std::move(keys));
      } else {
        return Fail(at, "a bone has no animated property '" + property + "' (angle, at or scale)");
      }
      return Check(at);
    }
    if (property == "show") {
      std::vector<AttachmentKey> keys;
      if (!Keys(j, at, false, keys, [&](const Json& v, const std::string& keyAt, AttachmentKey& key) {
            // null leaves the key's name empty, and the writer turns an empty name back into null.
            // An empty string is refused, which leaves null as the one way to write it.
            if (v.is_null()) return true;
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
              return Fail(keyAt, "'v' must be a region name or null");
            }
            key.name = v.get<std::string>();
            return true;
          })) {
        return false;
      }
      animation.Attachment(slot, std::move(keys));
    } else if (property == "tint") {
      std::vector<ColorKey> keys;
      if (!Keys(j, at, true, keys, [&](const Json& v, const std::string& keyAt, ColorKey& key) {
            return Tint(v, keyAt, "'v'", key.color);
          })) {
        return false;
      }
      animation.Tint(slot, std::move(keys));
    } else {
      return Fail(at, "a slot has no animated property '" + property + "' (show or tint)");
    }
    return Check(at);
  }

  // Each value is set only when its field is present, so an explicit 0 or empty string is passed
  // on as a value of its own and not taken for an absent field.
  bool ReadEventKey(AnimationBuilder& animation, const Json& j, const std::string& at) {
    if (!Fields(j, at, {"t", "event", "string", "int", "float"})) return false;
    float time = 0;
    std::string name;
    AnimationBuilder::EventValues values;
    if (!Number(j, "t", at, time, true) || !String(j, "event", at, name, true)) return false;
    if (j.contains("string")) {
      std::string s;
      if (!String(j, "string", at, s, true)) return false;
      values.stringValue = std::move(s);
    }
    if (j.contains("int")) {
      int v = 0;
      if (!Int(j, "int", at, v, true)) return false;
      values.intValue = v;
    }
    if (j.contains("float")) {
      float v = 0;
      if (!Number(j, "float", at, v, true)) return false;
      values.floatValue = v;
    }
    animation.Event(time, name, std::move(values));
    return Check(at);
  }

  bool ReadAnimation(const Json& j, const std::string& where) {
    const std::string at = Named(where, j);
    if (!Fields(j, at, {"name", "duration", "channels", "events"})) return false;
    std::string name;
    if (!String(j, "name", at, name, true)) return false;
    // Without the field the builder receives no duration at all, which differs from an explicit 0.
    std::optional<float> duration;
    if (j.contains("duration")) {
      float d = 0;
      if (!Number(j, "duration", at, d, true)) return false;
      duration = d;
    }
    AnimationBuilder animation = builder_.AddAnimation(name, duration);
    if (!Check(at)) return false;
    // Channels are read before events, whatever their order in the text. The first letter of the
    // list's name selects the reader, so another list starting with 'c' would need a different
    // test.
    for (const char* list : {"channels", "events"}) {
      const auto it = j.find(list);
      if (it == j.end()) continue;
      if (!it->is_array()) return Fail(at, std::string("'") + list + "' must be an array");
      for (size_t i = 0; i < it->size(); ++i) {
        const std::string itemAt = at + " " + list + "[" + std::to_string(i) + "]";
        const bool ok = list[0] == 'c' ? ReadChannel(animation, (*it)[i], itemAt) : ReadEventKey(animation, (*it)[i], itemAt);
        if (!ok) return false;
      }
    }
    return true;
  }

  SkeletonBuilder& builder_;
  std::string error_;
};

}  // namespace

SkeletonDataResult SkeletonJson::Read(std::string_view text) {
  Json root;
  try {
    // Only parsing needs the try: the reader tests a value's type before it extracts it, so a
    // wrong type comes back as an error text.
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return {nullptr, std::string("not valid JSON: ") + e.what()};
  }
  SkeletonBuilder builder;
  Reader reader(builder);
  if (!reader.Document(root)) return {nullptr, reader.Error()};
  SkeletonDataResult result = builder.Build();
  return result;
}

}  // namespace engine
