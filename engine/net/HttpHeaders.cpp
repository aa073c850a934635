/*
 * Stores header lines in a vector and answers lookups by scanning it from the front, folding only
 * ASCII letters when names are compared.
 */
#include "engine/net/HttpHeaders.h"

namespace engine {

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

void HttpHeaders::Add(std::string name, std::string value) {
  headers_.push_back(HttpHeader{std::move(name), std::move(value)});
}

std::optional<std::string_view> HttpHeaders::Find(std::string_view name) const {
  for (const HttpHeader& header : headers_) {
    // The view borrows the stored string, so a later Add or Clear may leave it dangling.
    if (HeaderNameEquals(header.name, name)) return std::string_view(header.value);
  }
  return std::nullopt;
}

}  // namespace engine
