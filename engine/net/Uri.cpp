/*
 * Splits absolute URIs and local paths into their parts and builds strings back from them. Parse
 * takes the scheme from the front, then the fragment and query from the back, hands the authority
 * to ParseAuthority and stores path, query and fragment in escaped form; text with a single
 * leading slash goes to FromLocalPath instead. The accessors read these stored parts, so Segments
 * and PathAndQuery return escaped text, while LocalPath decodes. UrlEncode, Unescape and
 * SafeRelativePathOf work on the given text alone.
 */
#include "engine/net/Uri.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Plain ASCII ranges, unlike isalpha, do not depend on the locale and are defined for negative
// char values, as UTF-8 bytes may be.
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool IsSubDelim(char c) {
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
      return true;
    default:
      return false;
  }
}
bool IsPathChar(char c) { return IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@'; }

void AppendEscaped(std::string& out, unsigned char byte) {
  out.push_back('%');
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

// Escapes what may not stand in a path, query or fragment; escapes that are already well formed stay,
// so parsing an escaped URI again gives it back unchanged.
std::string EscapeComponent(std::string_view text, bool queryOrFragment) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Needs two hex digits after the percent sign: %2F stays, while the sign in 100% becomes %25.
    if (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out.append(text.substr(i, 3));
      i += 2;
    } else if (IsPathChar(c) || c == '/' || (queryOrFragment && c == '?')) {
      out.push_back(c);
    } else {
      AppendEscaped(out, static_cast<unsigned char>(c));
    }
  }
  return out;
}

// Drops the slash too: /a/b becomes /a, then an empty string; text without a slash is emptied.
void PopLastSegment(std::string& out) {
  const std::size_t slash = out.rfind('/');
  out.erase(slash == std::string::npos ? 0 : slash);
}

// Dot-segment removal of RFC 3986, section 5.2.4.
std::string RemoveDotSegments(std::string_view path) {
  std::string in(path);
  std::string out;
  std::size_t pos = 0;
  auto rest = [&]() { return std::string_view(in).substr(pos); };
  while (pos < in.size()) {
    // Taken afresh on each pass, because the replace calls below shorten the string and leave
    // older views with a wrong length.
    const std::string_view r = rest();
    if (r.starts_with("../")) {
      pos += 3;
    } else if (r.starts_with("./")) {
      pos += 2;
    } else if (r.starts_with("/./")) {
      pos += 2;
    } else if (r == "/.") {
      in.replace(pos, 2, "/");
    } else if (r.starts_with("/../")) {
      // Steps over three of the four characters, so the last slash opens the next segment:
      // /a/b/../c ends as /a/c.
      pos += 3;
      PopLastSegment(out);
    } else if (r == "/..") {
      in.replace(pos, 3, "/");
      PopLastSegment(out);
    } else if (r == "." || r == "..") {
      pos = in.size();
    } else {
      // A leading slash belongs to the segment, so the search starts behind it; otherwise end
      // would be 0 and the loop would not advance.
      std::size_t end = r.find('/', r.front() == '/' ? 1 : 0);
      if (end == std::string_view::npos) end = r.size();
      out.append(r.substr(0, end));
      pos += end;
    }
  }
  return out;
}

// Returns false so that ParseAuthority can report and leave in one statement; a null error pointer
// drops the reason.
bool Fail(std::string* error, std::string_view reason) {
  if (error) *error = std::string(reason);
  return false;
}

bool ParseAuthority(std::string_view authority, std::string& userInfo, std::string& host, int& port,
                    std::string* error) {
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    userInfo = EscapeComponent(authority.substr(0, at), false);
    authority.remove_prefix(at + 1);
  }
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(error, "unterminated IPv6 host");
    for (char c : authority.substr(1, close - 1)) {
      if (!IsHex(c) && c != ':' && c != '.') return Fail(error, "invalid IPv6 host");
    }
    host = std::string(authority.substr(0, close + 1));
    authority.remove_prefix(close + 1);
    if (!authority.empty()) {
      if (authority.front() != ':') return Fail(error, "invalid text after IPv6 host");
      portText = authority.substr(1);
    }
  } else {
    // An IPv6 address without brackets, such as ::1, leaves a colon in hostText and is refused
    // below, as are percent signs and non-ASCII bytes.
    const std::size_t colon = authority.rfind(':');
    std::string_view hostText = authority.substr(0, colon);
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    for (char c : hostText) {
      if (!IsUnreserved(c) && !IsSubDelim(c)) return Fail(error, "invalid character in host");
      host.push_back(Lower(c));
    }
  }
  // An empty port, as in "host:", leaves port as it was. At most five digits keep value at 99999
  // or less, far from int overflow, before the range check.
  if (!portText.empty()) {
    if (portText.size() > 5) return Fail(error, "invalid port");
    int value = 0;
    for (char c : portText) {
      if (!IsDigit(c)) return Fail(error, "invalid port");
      value = value * 10 + (c - '0');
    }
    if (value > 65535) return Fail(error, "invalid port");
    port = value;
  }
  return true;
}

}  // namespace

int Uri::DefaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  if (scheme == "ftp") return 21;
  return -1;
}

int Uri::Port() const { return port_ >= 0 ? port_ : DefaultPort(scheme_); }

std::optional<Uri> Uri::Parse(std::string_view text, std::string* error) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  if (text.empty()) {
    Fail(error, "empty URI");
    return std::nullopt;
  }
  if (text.front() == '/' && !text.starts_with("//")) {
    auto uri = FromLocalPath(text);
    if (!uri) Fail(error, "invalid local path");
    return uri;
  }

  Uri uri;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(text.front())) {
    Fail(error, "not an absolute URI (no scheme)");
    return std::nullopt;
  }
  for (char c : text.substr(0, colon)) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') {
      Fail(error, "invalid character in scheme");
      return std::nullopt;
    }
    uri.scheme_.push_back(Lower(c));
  }
  std::string_view rest = text.substr(colon + 1);

  // The fragment is cut before the query, since a question mark after # belongs to the fragment:
  // p#a?b has no query.
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    uri.fragment_ = EscapeComponent(rest.substr(hash + 1), true);
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    uri.query_ = EscapeComponent(rest.substr(question + 1), true);
    rest = rest.substr(0, question);
  }

  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    uri.hasAuthority_ = true;
    if (!ParseAuthority(authority, uri.userInfo_, uri.host_, uri.port_, error)) return std::nullopt;
    // An empty host is accepted for files, where three slashes follow the scheme's colon.
    if (uri.host_.empty() && !uri.IsFile()) {
      Fail(error, "missing host");
      return std::nullopt;
    }
    uri.path_ = RemoveDotSegments(EscapeComponent(rest, false));
    if (uri.path_.empty() || uri.path_.front() != '/') uri.path_.insert(0, "/");
  } else if (uri.scheme_ == "http" || uri.scheme_ == "https" || uri.IsFile()) {
    Fail(error, "missing \"//\" after the scheme");
    return std::nullopt;
  } else {
    // An opaque URI such as "mailto:..." keeps its text as the path.
    uri.path_ = EscapeComponent(rest, false);
  }
  return uri;
}

std::optional<Uri> Uri::FromLocalPath(std::string_view absolutePath) {
  if (absolutePath.empty() || absolutePath.front() != '/') return std::nullopt;
  Uri uri;
  uri.scheme_ = "file";
  uri.hasAuthority_ = true;
  std::string escaped;
  // Unlike EscapeComponent, this escapes every percent sign, since a file name is literal text:
  // /a%20b is stored as /a%2520b, and LocalPath gives back /a%20b. Question marks and # are
  // escaped too and stay in the path.
  for (char c : absolutePath) {
    if (IsPathChar(c) || c == '/') {
      escaped.push_back(c);
    } else {
      AppendEscaped(escaped, static_cast<unsigned char>(c));
    }
  }
  uri.path_ = RemoveDotSegments(escaped);
  if (uri.path_.empty()) uri.path_ = "/";
  return uri;
}

std::string Uri::AbsoluteUri() const {
  std::string out = scheme_ + ":";
  if (hasAuthority_) {
    out += "//";
    if (!userInfo_.empty()) out += userInfo_ + "@";
    out += host_;
    if (HasExplicitPort()) out += ":" + std::to_string(port_);
  }
  out += path_;
  if (!query_.empty()) out += "?" + query_;
  if (!fragment_.empty()) out += "#" + fragment_;
  return out;
}

std::string Uri::PathAndQuery() const { return query_.empty() ? path_ : path_ + "?" + query_; }

std::vector<std::string> Uri::Segments() const {
  std::vector<std::string> segments;
  std::size_t start = 0;
  // Empty segments are skipped, so /a//b/ gives a and b; end + 1 steps past size() after the last
  // one and ends the loop.
  while (start <= path_.size()) {
    std::size_t end = path_.find('/', start);
    if (end == std::string::npos) end = path_.size();
    if (end > start) segments.push_back(path_.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

std::string Uri::LastSegment() const {
  auto segments = Segments();
  return segments.empty() ? std::string() : segments.back();
}

std::string Uri::LocalPath() const {
  if (!IsFile()) return {};
  std::string path = Unescape(path_);
  // Checked after decoding, because %00 only then becomes the zero byte that would cut the path
  // short in C file calls.
  if (path.find('\0') != std::string::npos) return {};
  // Another host becomes a network path: host srv with /d/f gives //srv/d/f. ParseAuthority
  // lowered the name, so the comparison matches LocalHost too.
  if (!host_.empty() && host_ != "localhost") path = "//" + host_ + path;
  return path;
}

std::optional<std::string> Uri::SafeRelativePathOf(std::string_view escapedPath) {
  std::string relative;
  std::size_t start = 0;
  while (start <= escapedPath.size()) {
    std::size_t end = escapedPath.find('/', start);
    if (end == std::string_view::npos) end = escapedPath.size();
    const std::string_view segment = escapedPath.substr(start, end - start);
    // Moved on before the checks, or the continue below would repeat the same segment forever.
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    // Refuses the whole path rather than resolving it, so a/../b gives nothing, while /a//./b
    // gives a/b.
    if (segment == "..") return std::nullopt;
    for (char c : segment) {
      // Without the cast, UTF-8 bytes would be negative where char is signed and would count as
      // control characters.
      if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    if (!relative.empty()) relative.push_back('/');
    relative.append(segment);
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

std::string Uri::UrlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (char c : text) {
    // Form encoding: "a b~c" becomes a+b%7Ec. Unescape leaves + alone, so it does not undo this
    // for spaces.
    if (IsAlpha(c) || IsDigit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(c);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      AppendEscaped(out, static_cast<unsigned char>(c));
    }
  }
  return out;
}

std::string Uri::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Decodes in a single pass, so %2541 gives %41, not A; a percent sign without two hex digits
    // is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace engine
