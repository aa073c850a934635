#pragma once
// A dictionary the plain-record JSON writer can store: kept on disk as {"pairs": [{"Key": k, "Value": v}]}
// because the stored doll format predates maps in our JSON and is shared with older versions.

#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Json.h"

namespace game {

/// An engine colour in its stored form, the object {r, g, b, a}.
struct StoredColor {
  ENGINE_JSON_FIELDS(r, g, b, a)
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

/// How a dictionary value is kept in the stored pairs; most values are stored as they are.
template <class T>
struct StoredForm {
  using Type = T;
  static const T& ToStored(const T& value) { return value; }
  static const T& FromStored(const Type& stored) { return stored; }
};

template <>
struct StoredForm<engine::Color> {
  using Type = StoredColor;
  static StoredColor ToStored(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
  static engine::Color FromStored(const StoredColor& s) { return {s.r, s.g, s.b, s.a}; }
};

/// The live dictionary plus its stored list; the two meet only when the record is written or read. The
/// pairs are written in the live dictionary's order and read back in the stored order.
template <class TKey, class TValue, class TMap = std::map<TKey, TValue>>
class SerializableDictionary {
 public:
  using KeyType = TKey;
  using ValueType = TValue;
  using MapType = TMap;
  /// Lets the direct record text reader and writer recognise the pair-list form.
  using StoredDictionaryTag = void;

  /// One stored entry.
  struct KeyValuePair {
    ENGINE_JSON_FIELDS(Key, Value)
    TKey Key{};
    typename StoredForm<TValue>::Type Value{};
  };

  /// The live dictionary (not a copy).
  TMap& Dictionary() { return dictionary; }
  const TMap& Dictionary() const { return dictionary; }
  /// The stored list; only filled on the copy being written (reading moves the values out of it).
  const std::vector<KeyValuePair>& Pairs() const { return pairs; }

 private:
  ENGINE_JSON_FIELDS(pairs)

  // Runs on the copy that is about to be written.
  void OnBeforeJsonWrite() {
    pairs.clear();
    pairs.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) {
      pairs.push_back(KeyValuePair{key, StoredForm<TValue>::ToStored(value)});
    }
  }

  // A key stored twice keeps the later value: older builds could write duplicates and never failed on them.
  // The values are moved out, since a saves file holds whole doll records here.
  void OnAfterJsonRead() {
    dictionary.clear();
    for (KeyValuePair& pair : pairs) {
      if constexpr (std::is_same_v<typename StoredForm<TValue>::Type, TValue>) {
        dictionary.insert_or_assign(pair.Key, std::move(pair.Value));
      } else {
        dictionary.insert_or_assign(pair.Key, TValue(StoredForm<TValue>::FromStored(pair.Value)));
      }
    }
    pairs.clear();
  }

  TMap dictionary;
  std::vector<KeyValuePair> pairs;
};

/// True for SerializableDictionary and the dictionaries derived from it.
template <class T>
constexpr bool kIsStoredDictionary = requires { typename T::StoredDictionaryTag; };

}  // namespace game
