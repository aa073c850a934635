#pragma once
// Composite formatting as the game's texts are written: "{0}", "{1:000}", "{0:F2}", "{{" for a brace.
// Supported format texts: integers "D<n>", "X<n>"/"x<n>", "N<n>", zero patterns ("000", "0.00",
// "0.##", "#,0"); floating point "F<n>", "N<n>", "0.00"-style patterns; anything else prints the value
// as it is. Bools print "True"/"False".

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace game {

/// One argument of a composite format.
class FormatArg {
 public:
  FormatArg(bool v) : value_(v) {}  // NOLINT
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT
  FormatArg(std::string_view v) : value_(std::string(v)) {}  // NOLINT
  FormatArg(const std::string& v) : value_(v) {}  // NOLINT
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  FormatArg(T v) {  // NOLINT
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<int64_t>(v);
    } else {
      value_ = static_cast<uint64_t>(v);
    }
  }
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  FormatArg(T v) : value_(static_cast<double>(v)), single_(std::is_same_v<T, float>) {}  // NOLINT
  template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}  // NOLINT

  /// The value formatted with a format text (may be empty).
  std::string Format(std::string_view spec) const;

 private:
  std::variant<bool, int64_t, uint64_t, double, std::string> value_;
  bool single_ = false;  // a float prints as few digits as read back as the same float
};

/// Formats `format` with the arguments; a placeholder with no argument throws std::invalid_argument
/// ("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.").
std::string CsFormat(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return CsFormat(format, {FormatArg(args)...});
}

}  // namespace game
