#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

/// One section of a multipart form as it arrived.
struct FormPart {
  std::string name;
  /// The text value, or the bytes of a file section.
  std::string value;
  /// Set only for a file section.
  std::string fileName;
  std::string contentType;

  /// True for a section that came with a file name.
  bool IsFile() const { return !fileName.empty(); }
};

/// The sections of one request in their order, with the checked reads every endpoint uses. Each
/// read throws `RequestError` (missing or malformed field) instead of returning a bad value.
class FormData {
 public:
  /// Takes the sections in arrival order.
  explicit FormData(std::vector<FormPart> parts);

  /// All sections, in order.
  const std::vector<FormPart>& Parts() const { return parts_; }
  /// True when a section of that name came.
  bool Has(std::string_view name) const;

  /// A required, non-empty text section.
  const std::string& Text(std::string_view name) const;
  /// An optional text section; present means non-empty, as the game never sends empty values.
  std::optional<std::string> OptionalText(std::string_view name) const;
  /// A required decimal integer within [min, max]: optional minus sign, digits, nothing else.
  std::int32_t Int32(std::string_view name, std::int32_t min, std::int32_t max) const;
  /// A required file section with at least one byte.
  const FormPart& File(std::string_view name) const;

  /// Strict decimal parsing shared with values that come inside JSON texts.
  static std::optional<std::int64_t> ParseInteger(std::string_view text);

 private:
  /// The section of that name; none when absent, and an error when it came twice.
  const FormPart* Find(std::string_view name) const;

  std::vector<FormPart> parts_;
};

}  // namespace gameserver
