#pragma once
// Writes the saved-doll records straight to text, without building the JSON tree first. The saves file of
// a full gallery holds thousands of colours, and building, copying and walking a tree for them cost more
// than the Complete button may wait. The text is the one engine::ToJson writes, to the byte: the same key
// order, indentation, number forms and escapes, so files stay shared with older versions.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/state/SerializableDictionary.h"
#include "engine/platform/Json.h"

namespace game::record_text {

/// Streams one value (a record, a pair-list dictionary or a plain value) as JSON text.
class Writer {
 public:
  explicit Writer(bool indented) : indented_(indented) {}

  template <class T>
  void Value(const T& value) {
    if constexpr (kIsStoredDictionary<T>) {
      Dictionary(value);
    } else if constexpr (engine::JsonAccess::kIsRecord<T>) {
      Record(value);
    } else if constexpr (std::is_same_v<T, bool>) {
      out_ += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      Integer(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
      Integer(value);
    } else if constexpr (std::is_same_v<T, float>) {
      Double(engine::json_detail::FloatToStored(value));
    } else if constexpr (std::is_same_v<T, double>) {
      Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      String(value);
    } else {
      static_assert(sizeof(T) == 0, "this type is not written by the record text writer");
    }
  }

  std::string Take() { return std::move(out_); }

 private:
  void Integer(long long value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end);
  }

  void Double(double value) {
    if (!std::isfinite(value)) {
      out_ += "null";
      return;
    }
    // The tree writer's own shortest form ("0.5", "1.0", "1e-05"), so numbers come out identical.
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end);
  }

  void String(std::string_view text);

  // Starts a member or an array item: separator, line break and indentation.
  void BeginItem(bool& first) {
    if (!first) out_ += ',';
    first = false;
    if (indented_) {
      out_ += '\n';
      out_.append(static_cast<size_t>(depth_) * 4, ' ');
    }
  }
  void Key(std::string_view name, bool& first) {
    BeginItem(first);
    String(name);
    out_ += indented_ ? ": " : ":";
  }
  void Close(char bracket, bool empty) {
    --depth_;
    if (indented_ && !empty) {
      out_ += '\n';
      out_.append(static_cast<size_t>(depth_) * 4, ' ');
    }
    out_ += bracket;
  }

  template <class T>
  void Record(const T& value) {
    if constexpr (engine::JsonAccess::kHasBeforeWrite<T>) {
      T copy = value;
      engine::JsonAccess::BeforeWrite(copy);
      Fields(std::as_const(copy));
    } else {
      Fields(value);
    }
  }

  template <class T>
  void Fields(const T& value) {
    out_ += '{';
    ++depth_;
    bool first = true;
    auto fn = [this, &first](std::string_view name, const auto& field) {
      Key(name, first);
      Value(field);
    };
    engine::JsonAccess::Visit(value, fn);
    Close('}', first);
  }

  // {"pairs": [{"Key": k, "Value": v}, ...]} straight from the live dictionary, in key order.
  template <class T>
  void Dictionary(const T& dictionary) {
    using Stored = StoredForm<typename T::ValueType>;
    out_ += '{';
    ++depth_;
    bool firstMember = true;
    Key("pairs", firstMember);
    out_ += '[';
    ++depth_;
    bool firstPair = true;
    for (const auto& [key, value] : dictionary.Dictionary()) {
      BeginItem(firstPair);
      out_ += '{';
      ++depth_;
      bool firstField = true;
      Key("Key", firstField);
      Value(key);
      Key("Value", firstField);
      Value(Stored::ToStored(value));
      Close('}', false);
    }
    Close(']', firstPair);
    Close('}', false);
  }

  bool indented_;
  int depth_ = 0;
  std::string out_;
};

/// The value's JSON text, byte for byte what engine::ToJson(value, indented) gives.
template <class T>
std::string WriteRecordText(const T& value, bool indented) {
  Writer writer(indented);
  writer.Value(value);
  return writer.Take();
}

}  // namespace game::record_text
