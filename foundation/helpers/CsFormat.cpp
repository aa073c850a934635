/*
 * Replaces numbered placeholders in a text with formatted arguments. CsFormat scans the text once
 * and splits each placeholder into an index and a format spec; FormatArg::Format then chooses by
 * the stored type, and numbers that need a spec go on to FormatNumber. For decimal specs the
 * digits are built without a sign, padded or grouped, and given their minus last. Malformed
 * placeholders and bad indexes throw, while an unsupported number spec falls back to the plain
 * value.
 */
#include "foundation/helpers/CsFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

// Expects bare digits with no sign or fraction. A comma follows a digit when the count of digits
// still to come is a multiple of three, so 1234567 gets commas with 6 and 3 left and becomes
// 1,234,567.
std::string GroupThousands(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out += digits[i];
    const size_t left = n - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

/// Fixed-point text of |v| with `decimals` digits, split into integer and fraction parts.
void FixedParts(double v, int decimals, std::string& integer, std::string& fraction) {
  char buf[512];
  std::snprintf(buf, sizeof(buf), "%.*f", decimals, std::fabs(v));
  std::string s(buf);
  const size_t dot = s.find('.');
  integer = s.substr(0, dot);
  fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
}

std::string FormatNumber(double v, bool isInteger, std::string_view spec, bool single = false) {
  const bool negative = v < 0;
  auto sign = [&](std::string s) {
    // "-0" does not exist: a value that rounds to zero prints without a sign.
    if (negative && s.find_first_not_of("0.,") != std::string::npos) return "-" + s;
    return s;
  };
  if (spec.empty()) {
    if (isInteger) {
      char buf[64];
      std::snprintf(buf, sizeof(buf), "%.0f", v);
      return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.15g", v);
    // Round-trip check: prefer the shortest text that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
      char shorter[64];
      std::snprintf(shorter, sizeof(shorter), "%.*g", precision, v);
      const double back = std::strtod(shorter, nullptr);
      // A float arrives widened to double, so 0.1f holds about 0.100000001490116; comparing as
      // float accepts 0.1 at the first precision instead of printing the extra digits.
      if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v) return shorter;
    }
    // Only NaN gets here: 17 significant digits restore any other double, and NaN equals nothing,
    // itself included.
    return buf;
  }
  const char kind = spec[0];
  const bool hasDigits = spec.size() > 1 && spec.find_first_not_of("0123456789", 1) == std::string_view::npos;
  // -1 means no count was given: the padding loops then do nothing, and F and N use two decimals.
  const int digits = hasDigits ? std::stoi(std::string(spec.substr(1))) : -1;
  std::string integer, fraction;
  switch (kind) {
    case 'D':
    case 'd': {
      // Leaving the switch leads to the pattern check, which a leading letter fails, so a spec
      // like D2x prints the plain value.
      if (spec.size() > 1 && !hasDigits) break;
      FixedParts(v, 0, integer, fraction);
      while (static_cast<int>(integer.size()) < digits) integer = "0" + integer;
      return sign(integer);
    }
    case 'X':
    case 'x': {
      if (spec.size() > 1 && !hasDigits) break;
      char buf[64];
      std::snprintf(buf, sizeof(buf), kind == 'X' ? "%llX" : "%llx",
                    static_cast<unsigned long long>(static_cast<int64_t>(v)));
      std::string s(buf);
      while (static_cast<int>(s.size()) < digits) s = "0" + s;
      return s;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      if (spec.size() > 1 && !hasDigits) break;
      FixedParts(v, digits < 0 ? 2 : digits, integer, fraction);
      if (kind == 'N' || kind == 'n') integer = GroupThousands(integer);
      return sign(fraction.empty() ? integer : integer + "." + fraction);
    }
    default: break;
  }
  // Custom pattern of '0', '#', ',' and one '.'.
  if (spec.find_first_not_of("0#,.") == std::string_view::npos) {
    // With 0.## the value 2.5 gives minInt 1, minFrac 0 and maxFrac 2: it is written as 2.50, then
    // the trailing zero beyond minFrac is dropped, leaving 2.5.
    const size_t dot = spec.find('.');
    const std::string_view intPart = spec.substr(0, dot);
    const std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : spec.substr(dot + 1);
    int minInt = 0;
    for (char c : intPart) minInt += c == '0';
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
      if (c == '0') ++minFrac;
      if (c == '0' || c == '#') ++maxFrac;
    }
    FixedParts(v, maxFrac, integer, fraction);
    while (!fraction.empty() && static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') {
      fraction.pop_back();
    }
    if (integer == "0" && minInt == 0) integer.clear();
    while (static_cast<int>(integer.size()) < minInt) integer = "0" + integer;
    // Grouping follows the padding so that added zeros are grouped too: 0,000 prints 12 as 0,012.
    if (intPart.find(',') != std::string_view::npos) integer = GroupThousands(integer);
    return sign(fraction.empty() ? integer : integer + "." + fraction);
  }
  // The empty spec ends in the branch at the top, so this recursion is one level deep.
  return FormatNumber(v, isInteger, {});
}

}  // namespace

std::string FormatArg::Format(std::string_view spec) const {
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, double>) {
          return FormatNumber(v, false, spec, single_);
        } else {
          // Without a spec an integer never passes through double, so values beyond 2^53 keep
          // every digit.
          if (spec.empty()) return std::to_string(v);
          return FormatNumber(static_cast<double>(v), true, spec);
        }
      },
      value_);
}

std::string CsFormat(std::string_view format, std::initializer_list<FormatArg> args) {
  const std::vector<FormatArg> list(args);
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      const size_t close = format.find('}', i);
      if (close == std::string_view::npos) throw std::invalid_argument("Input string was not in a correct format.");
      const std::string_view inner = format.substr(i + 1, close - i - 1);
      // The colon is sought first, so a comma inside the spec, as in {0:#,0}, stays there; a comma
      // before the colon starts an alignment width, which is dropped.
      const size_t colon = inner.find(':');
      std::string_view indexText = inner.substr(0, colon);
      const size_t comma = indexText.find(',');
      indexText = indexText.substr(0, comma);
      if (indexText.empty() || indexText.find_first_not_of("0123456789 ") != std::string_view::npos) {
        throw std::invalid_argument("Input string was not in a correct format.");
      }
      const size_t index = std::stoul(std::string(indexText));
      if (index >= list.size()) {
        throw std::invalid_argument(
            "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
      }
      const std::string_view spec = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
      out += list[index].Format(spec);
      i = close;
    } else if (c == '}') {
      // A lone closing brace is kept as text, and a doubled one prints once.
      if (i + 1 < format.size() && format[i + 1] == '}') ++i;
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace game
