#pragma once
// JSON for plain records. A record lists its stored fields once with ENGINE_JSON_FIELDS inside the class
// (private fields are fine) and then reads and writes as a JSON object whose keys are the field names in
// the order listed. Writing: enums as integers, floats in their shortest round-trip form, nested records
// as objects, vectors as arrays, maps as objects. Reading is tolerant: unknown members are ignored, and
// absent (or null) members leave the field as the record was constructed; a member of the wrong type is
// an error, and then the target record is left untouched.
//
//   class ContestReward {
//     ENGINE_JSON_FIELDS(contestId, rewardId)
//     int contestId = 0;
//     int rewardId = 0;
//    // optional hooks, may be private:
//     void OnAfterJsonRead();           // after the fields were read
//     void OnBeforeJsonWrite();         // on a copy of the record, before its fields are written
//   };

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Status.h"

namespace engine {

/// The JSON value type: objects keep their members in insertion order.
using Json = nlohmann::ordered_json;

/// Raised inside the conversions for a member of the wrong type; FromJson turns it into a Status.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses JSON text; nullopt with the parser's message in *error when it is not valid.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
/// Compact ("{"a":1}") or indented by four spaces. Invalid UTF-8 in texts is replaced, never thrown.
std::string DumpJson(const Json& json, bool indented = false);

namespace json_detail {
std::vector<std::string> SplitFieldNames(std::string_view list);
double FloatToStored(float value);
std::string Describe(const Json& json);
[[noreturn]] void Fail(std::string_view path, std::string_view expected, const Json& found);

/// Whether a double has a finite value of the floating type F: finite itself, and not past the point
/// where rounding to F would make it infinite (the largest F plus half its last step). The shortest
/// text of the largest float reads back a little above it as a double, and still means that float.
template <typename F>
bool FitsFloatingType(double v) {
  if (!std::isfinite(v)) return false;
  if constexpr (sizeof(F) >= sizeof(double)) {
    return true;
  } else {
    using Limits = std::numeric_limits<F>;
    const double halfStep = std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
    return std::fabs(v) < static_cast<double>(Limits::max()) + halfStep;
  }
}
/// A double that FitsFloatingType<F> as the nearest F (the largest F for what lies just past it).
template <typename F>
F ToFloatingType(double v) {
  const double top = static_cast<double>(std::numeric_limits<F>::max());
  return static_cast<F>(v > top ? top : v < -top ? -top : v);
}

template <typename Fn, typename... Fields>
void VisitFields(const std::vector<std::string>& names, Fn& fn, Fields&... fields) {
  if (names.size() != sizeof...(Fields))
    throw std::logic_error("ENGINE_JSON_FIELDS: field names do not match fields");
  size_t i = 0;
  (fn(std::string_view(names[i++]), fields), ...);
}
}  // namespace json_detail

/// The one door into a record's field list and hooks (friend of every record).
struct JsonAccess {
  template <typename T>
  static constexpr bool kIsRecord = requires {
    typename T::EngineJsonRecordTag;
  };

  template <typename T, typename Fn>
  static void Visit(T& record, Fn& fn) {
    record.EngineJsonVisitFields(fn);
  }
  template <typename T>
  static void AfterRead(T& record) {
    if constexpr (requires { record.OnAfterJsonRead(); }) record.OnAfterJsonRead();
  }
  template <typename T>
  static constexpr bool kHasBeforeWrite = requires(T& record) {
    record.OnBeforeJsonWrite();
  };
  template <typename T>
  static void BeforeWrite(T& record) {
    record.OnBeforeJsonWrite();
  }
};

/// Inside a class: the stored fields, in the order their keys are written.
#define ENGINE_JSON_FIELDS(...)                                                     \
  friend struct ::engine::JsonAccess;                                               \
  using EngineJsonRecordTag = void;                                                 \
  template <typename EngineJsonFn>                                                  \
  void EngineJsonVisitFields(EngineJsonFn& engineJsonFn) {                          \
    static const std::vector<std::string> engineJsonNames =                         \
        ::engine::json_detail::SplitFieldNames(#__VA_ARGS__);                       \
    ::engine::json_detail::VisitFields(engineJsonNames, engineJsonFn, __VA_ARGS__); \
  }                                                                                 \
  template <typename EngineJsonFn>                                                  \
  void EngineJsonVisitFields(EngineJsonFn& engineJsonFn) const {                    \
    static const std::vector<std::string> engineJsonNames =                         \
        ::engine::json_detail::SplitFieldNames(#__VA_ARGS__);                       \
    ::engine::json_detail::VisitFields(engineJsonNames, engineJsonFn, __VA_ARGS__); \
  }

namespace json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
void Write(Json& out, const T& value);
template <typename T>
void Read(const Json& in, T& value, const std::string& path);

template <typename K>
std::string KeyText(const K& key) {
  if constexpr (std::is_enum_v<K>)
    return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  else if constexpr (std::is_integral_v<K>)
    return std::to_string(key);
  else
    return std::string(key);
}

template <typename K>
K KeyFromText(const std::string& text, const std::string& path) {
  if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
    Json number = ParseJson(text).value_or(Json());
    if (!number.is_number_integer())
      throw JsonReadError("member '" + path + "': key '" + text + "' is not an integer");
    K key{};
    Read(number, key, path);
    return key;
  } else {
    return K(text);
  }
}

template <typename T>
void Write(Json& out, const T& value) {
  if constexpr (JsonAccess::kIsRecord<T>) {
    if constexpr (JsonAccess::kHasBeforeWrite<T>) {
      T copy = value;
      JsonAccess::BeforeWrite(copy);
      out = Json::object();
      auto fn = [&out](std::string_view name, const auto& field) { Write(out[std::string(name)], field); };
      JsonAccess::Visit(std::as_const(copy), fn);
    } else {
      out = Json::object();
      auto fn = [&out](std::string_view name, const auto& field) { Write(out[std::string(name)], field); };
      JsonAccess::Visit(value, fn);
    }
  } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, nlohmann::json>) {
    out = value;
  } else if constexpr (std::is_same_v<T, bool>) {
    out = value;
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    out = value;
  } else if constexpr (std::is_same_v<T, float>) {
    out = FloatToStored(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = static_cast<double>(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out = std::string(std::string_view(value));
  } else if constexpr (IsOptional<T>::value) {
    if (value)
      Write(out, *value);
    else
      out = nullptr;
  } else if constexpr (IsVector<T>::value) {
    out = Json::array();
    for (const auto& item : value) Write(out.emplace_back(), item);
  } else if constexpr (IsMap<T>::value) {
    out = Json::object();
    for (const auto& [key, item] : value) Write(out[KeyText(key)], item);
  } else {
    out = value;  // the type's own to_json
  }
}

template <typename T>
void ReadInteger(const Json& in, T& value, const std::string& path) {
  using Limits = std::numeric_limits<T>;
  if (in.is_number_unsigned()) {
    const uint64_t v = in.get<uint64_t>();
    if (v > static_cast<uint64_t>(Limits::max())) Fail(path, "a smaller integer", in);
    value = static_cast<T>(v);
  } else if (in.is_number_integer()) {
    const int64_t v = in.get<int64_t>();
    if (v < static_cast<int64_t>(Limits::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max()))) {
      Fail(path, "an integer in range", in);
    }
    value = static_cast<T>(v);
  } else if (in.is_number_float()) {
    // 3.0 is an integer written by a float-minded writer; 3.5 is not. The range is checked before the
    // cast: a double past the type's range (or not finite) has no integer to become. The bounds are
    // powers of two, exact as doubles: [-2^digits, 2^digits) for signed types, [0, 2^digits) else.
    const double v = in.get<double>();
    const double upper = std::ldexp(1.0, Limits::digits);
    const double lower = Limits::is_signed ? -upper : 0.0;
    if (!std::isfinite(v) || v < lower || v >= upper || v != std::trunc(v)) Fail(path, "an integer in range", in);
    value = static_cast<T>(v);
  } else {
    Fail(path, "an integer", in);
  }
}

template <typename T>
void Read(const Json& in, T& value, const std::string& path) {
  if constexpr (JsonAccess::kIsRecord<T>) {
    if (!in.is_object()) Fail(path, "an object", in);
    auto fn = [&in, &path](std::string_view name, auto& field) {
      auto it = in.find(name);
      if (it == in.end() || it->is_null()) return;
      Read(*it, field, path.empty() ? std::string(name) : path + "." + std::string(name));
    };
    JsonAccess::Visit(value, fn);
    JsonAccess::AfterRead(value);
  } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, nlohmann::json>) {
    value = in;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_boolean()) Fail(path, "true or false", in);
    value = in.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadInteger(in, raw, path);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(in, value, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) Fail(path, "a number", in);
    // Infinity cannot be written back (JSON has no word for it: it would come back as 0), and a double
    // past a float's range has no float to become.
    const double v = in.get<double>();
    if (!FitsFloatingType<T>(v)) Fail(path, "a finite number in range", in);
    value = ToFloatingType<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) Fail(path, "a string", in);
    value = in.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    if (in.is_null()) {
      value.reset();
    } else {
      typename T::value_type item{};
      Read(in, item, path);
      value = std::move(item);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!in.is_array()) Fail(path, "an array", in);
    T items;
    items.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      typename T::value_type item{};
      Read(in[i], item, path + "[" + std::to_string(i) + "]");
      items.push_back(std::move(item));
    }
    value = std::move(items);
  } else if constexpr (IsMap<T>::value) {
    if (!in.is_object()) Fail(path, "an object", in);
    T items;
    for (auto it = in.begin(); it != in.end(); ++it) {
      const std::string itemPath = path + "[\"" + it.key() + "\"]";
      typename T::mapped_type item{};
      Read(it.value(), item, itemPath);
      items.insert_or_assign(KeyFromText<typename T::key_type>(it.key(), itemPath), std::move(item));
    }
    value = std::move(items);
  } else {
    try {
      in.get_to(value);  // the type's own from_json
    } catch (const nlohmann::json::exception& e) {
      throw JsonReadError("member '" + path + "': " + e.what());
    }
  }
}

}  // namespace json_detail

/// A value (record, list, map, number...) as JSON.
template <typename T>
Json ToJsonValue(const T& value) {
  Json out;
  json_detail::Write(out, value);
  return out;
}

/// Reads JSON into value; on error value is unchanged and the Status says which member was wrong.
template <typename T>
Status FromJsonValue(const Json& json, T& value) {
  T copy = value;
  try {
    json_detail::Read(json, copy, "");
  } catch (const JsonReadError& e) {
    return Status::Error(e.what());
  }
  value = std::move(copy);
  return Status::Ok();
}

/// The value as JSON text, compact unless indented.
template <typename T>
std::string ToJson(const T& value, bool indented = false) {
  return DumpJson(ToJsonValue(value), indented);
}

/// Parses text into value; on error (parse or type) value is unchanged and the Status has the message.
template <typename T>
Status FromJson(std::string_view text, T& value) {
  std::string error;
  auto json = ParseJson(text, &error);
  if (!json) return Status::Error(error);
  return FromJsonValue(*json, value);
}

}  // namespace engine
