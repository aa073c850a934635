#pragma once
// An ordered list of header lines. Requests send them in the order they were added (a repeated name is
// sent again); responses keep what the server sent and are looked up by name without regard to case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One header line, name and value as sent or received (value without surrounding white space).
struct HttpHeader {
  std::string name;
  std::string value;

  bool operator==(const HttpHeader&) const = default;
};

/// Case-insensitive comparison of two header names (ASCII letters only, as HTTP defines them).
bool HeaderNameEquals(std::string_view a, std::string_view b);

class HttpHeaders {
 public:
  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<HttpHeader> headers) : headers_(headers) {}

  /// Appends a line; an existing line of the same name stays.
  void Add(std::string name, std::string value);
  /// Value of the first line with this name (any case), or nothing.
  std::optional<std::string_view> Find(std::string_view name) const;
  /// True when some line has this name (any case).
  bool Contains(std::string_view name) const { return Find(name).has_value(); }
  /// Every line in order.
  const std::vector<HttpHeader>& All() const { return headers_; }
  bool Empty() const { return headers_.empty(); }
  std::size_t Size() const { return headers_.size(); }
  void Clear() { headers_.clear(); }

 private:
  std::vector<HttpHeader> headers_;
};

}  // namespace engine
