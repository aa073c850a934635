#pragma once
// Reads the saved-doll records straight from text, without building the JSON tree first (see
// RecordTextWriter.h for why). It only takes the plain case: well-formed text whose members have the
// types the records expect, each member at most once. Anything else (a syntax error, a wrong type, a
// number out of range, a repeated member, an escape it does not know) makes it give up, and the caller
// reads the text the usual way, which gives the same records for every text and its exact error messages.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/state/SerializableDictionary.h"
#include "engine/platform/Json.h"

namespace game::record_text {

/// The scanner under the reader: JSON tokens, strictly to the grammar. Every method answers false
/// (and the read gives up) on anything it does not take.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void SkipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
      ++pos_;
    }
  }
  /// Consumes c (after spaces) when it is next.
  bool Take(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipSpace();
    return pos_ == text_.size();
  }
  /// Consumes a null literal when it is next.
  bool TakeNull();
  bool Bool(bool& value);
  /// A number without fraction or exponent that fits 64 bits.
  bool Integer(int64_t& value);
  /// Any number, as the tree reader holds it (an integer token as an integer, then widened).
  bool Number(double& value);
  bool String(std::string& value) { return Take('"') && StringRest(value); }
  /// The rest of a string whose opening quote was consumed.
  bool StringRest(std::string& value);
  /// Validates and skips any value.
  bool SkipValue();

  /// Nesting guard: records nest a few levels, so deep text is left to the tree reader.
  bool Enter() { return ++depth_ <= kMaxDepth; }
  void Leave() { --depth_; }

 private:
  static constexpr int kMaxDepth = 64;
  // The number token at pos_; empty when the text there is not one.
  std::string_view NumberToken(bool& integral);
  bool Hex4(uint32_t& value);

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

/// Reads values of the record types the saved dolls use.
class Reader {
 public:
  explicit Reader(std::string_view text) : scan_(text) {}

  /// The whole text as one value of type T, nothing but spaces after it.
  template <class T>
  bool Document(T& value) {
    return Value(value) && scan_.AtEnd();
  }

 private:
  template <class T>
  bool Value(T& value) {
    if constexpr (kIsStoredDictionary<T>) {
      return Dictionary(value);
    } else if constexpr (engine::JsonAccess::kIsRecord<T>) {
      return Record(value);
    } else if constexpr (std::is_same_v<T, bool>) {
      return scan_.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (!Integral(raw)) return false;
      value = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return Integral(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      double number = 0;
      if (!scan_.Number(number)) return false;
      value = static_cast<T>(number);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return scan_.String(value);
    } else {
      static_assert(sizeof(T) == 0, "this type is not read by the record text reader");
    }
  }

  template <class T>
  bool Integral(T& value) {
    int64_t number = 0;
    if (!scan_.Integer(number)) return false;
    if (number < static_cast<int64_t>(std::numeric_limits<T>::min())) return false;
    if (number > 0 && static_cast<uint64_t>(number) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
      return false;
    }
    value = static_cast<T>(number);
    return true;
  }

  // Walks the members of an object; member(name, seenIndex) reads or skips one value. A member named
  // twice gives up, because the tree keeps only the last of them.
  template <class Member>
  bool Object(Member&& member) {
    if (!scan_.Take('{') || !scan_.Enter()) return false;
    if (!scan_.Take('}')) {
      do {
        // A local key: reading the member's value walks nested objects with their own keys.
        std::string key;
        if (!scan_.String(key) || !scan_.Take(':')) return false;
        if (!member(std::string_view(key))) return false;
      } while (scan_.Take(','));
      if (!scan_.Take('}')) return false;
    }
    scan_.Leave();
    return true;
  }
  // Reads a member's value into field unless it is null (null leaves the field as it was).
  template <class F>
  bool MemberValue(F& field) {
    if (scan_.TakeNull()) return true;
    return Value(field);
  }

  template <class T>
  bool Record(T& value) {
    uint64_t seen = 0;
    return Object([this, &value, &seen](std::string_view name) {
      bool known = false;
      bool ok = true;
      size_t index = 0;
      auto fn = [&](std::string_view fieldName, auto& field) {
        if (!known && fieldName == name) {
          known = true;
          const uint64_t bit = uint64_t{1} << (index & 63);
          if (index >= 64 || (seen & bit) != 0) {
            ok = false;
          } else {
            seen |= bit;
            ok = MemberValue(field);
          }
        }
        ++index;
      };
      engine::JsonAccess::Visit(value, fn);
      return known ? ok : scan_.SkipValue();
    });
  }

  // The pair list is read straight into a fresh dictionary; a key stored twice keeps the later value,
  // as the dictionary itself does.
  template <class T>
  bool Dictionary(T& dictionary) {
    using Stored = StoredForm<typename T::ValueType>;
    typename std::remove_reference_t<decltype(dictionary.Dictionary())> entries;
    bool seenPairs = false;
    const bool ok = Object([&](std::string_view name) {
      if (name != "pairs") return scan_.SkipValue();
      if (seenPairs) return false;
      seenPairs = true;
      if (scan_.TakeNull()) return true;
      if (!scan_.Take('[') || !scan_.Enter()) return false;
      if (!scan_.Take(']')) {
        do {
          typename T::KeyType key{};
          typename Stored::Type stored{};
          bool seenKey = false, seenValue = false;
          const bool pairOk = Object([&](std::string_view field) {
            bool& seen = field == "Key" ? seenKey : seenValue;
            if (field != "Key" && field != "Value") return scan_.SkipValue();
            if (seen) return false;
            seen = true;
            return field == "Key" ? MemberValue(key) : MemberValue(stored);
          });
          if (!pairOk) return false;
          entries.insert_or_assign(key, typename T::ValueType(Stored::FromStored(stored)));
        } while (scan_.Take(','));
        if (!scan_.Take(']')) return false;
      }
      scan_.Leave();
      return true;
    });
    if (!ok) return false;
    dictionary.Dictionary() = std::move(entries);
    return true;
  }

  Scanner scan_;
};

/// Runs the after-reading hooks of a finished value, inner records first, as the tree reader does.
template <class T>
void RunAfterReadHooks(T& value) {
  if constexpr (kIsStoredDictionary<T>) {
    for (auto& entry : value.Dictionary()) RunAfterReadHooks(entry.second);
  } else if constexpr (engine::JsonAccess::kIsRecord<T>) {
    auto fn = [](std::string_view, auto& field) { RunAfterReadHooks(field); };
    engine::JsonAccess::Visit(value, fn);
    engine::JsonAccess::AfterRead(value);
  }
}

/// Reads text into value when it is the plain case; false (value unchanged) when it is not and the
/// tree reader must decide.
template <class T>
bool TryReadRecordText(std::string_view text, T& value) {
  T copy = value;
  Reader reader(text);
  if (!reader.Document(copy)) return false;
  RunAfterReadHooks(copy);
  value = std::move(copy);
  return true;
}

}  // namespace game::record_text
