/*
 * Turns text into Json values and back, and holds the non-template helpers that the record
 * conversions in Json.h call. A parse failure comes back as nullopt, whereas Fail throws
 * JsonReadError, which FromJsonValue catches and turns into a Status.
 */
#include "engine/platform/Json.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Not only syntax: a number too large for a double, say, is refused the same way.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string DumpJson(const Json& json, bool indented) {
  return json.dump(indented ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

namespace json_detail {

// A list with n commas gives n + 1 names, empty ones included: "a, b" gives "a" and "b", and ""
// gives one empty name.
std::vector<std::string> SplitFieldNames(std::string_view list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view name = list.substr(start, comma - start);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    names.emplace_back(name);
    start = comma + 1;
  }
  return names;
}

// Goes through the shortest decimal text, so 0.1f becomes the double 0.1; a plain cast would be
// written as 0.10000000149011612.
double FloatToStored(float value) {
  char buffer[32];
  // One byte is held back for the terminator that strtod needs.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  if (ec != std::errc()) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

std::string Describe(const Json& json) {
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  // 37 bytes plus the dots keep the excerpt at 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(json.type_name()) + " " + text;
}

void Fail(std::string_view path, std::string_view expected, const Json& found) {
  throw JsonReadError("member '" + std::string(path.empty() ? "(top)" : path) + "': expected " +
                      std::string(expected) + ", found " + Describe(found));
}

}  // namespace json_detail
}  // namespace engine
