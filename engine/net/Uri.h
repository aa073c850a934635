#pragma once
// Absolute URIs as the game uses them: request URLs, file URIs of cached copies, and the mapping of a
// URL's path onto a file under a cache folder. Paths and queries are kept in their escaped form; nothing
// here unescapes a path on the way to the file system, so "%2F" can never become a separator.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Uri {
 public:
  /// Parses an absolute URI ("scheme:..."). An absolute local path ("/home/a b.png") is taken as the
  /// file URI of that path. Characters a URI may not carry (spaces, non-ASCII, '\', ...) are escaped,
  /// dot segments are removed from hierarchical paths, scheme and host are lower-cased. On failure
  /// returns nothing and, when given, sets *error to the reason.
  static std::optional<Uri> Parse(std::string_view text, std::string* error = nullptr);
  /// The file URI of an absolute local path (must start with '/'); every byte a path segment may not
  /// carry is escaped ("%", "#", "?", spaces included), so LocalPath() gives the path back.
  static std::optional<Uri> FromLocalPath(std::string_view absolutePath);

  /// Lower-case scheme without the colon ("https").
  const std::string& Scheme() const { return scheme_; }
  /// User information before '@' in the authority, escaped; usually empty.
  const std::string& UserInfo() const { return userInfo_; }
  /// Lower-case host; brackets kept for IPv6 literals; empty for "file:///...".
  const std::string& Host() const { return host_; }
  /// The explicit port, else the scheme's default (80, 443, 21), else -1.
  int Port() const;
  /// True when the text named a port that differs from the scheme's default.
  bool HasExplicitPort() const { return port_ >= 0 && port_ != DefaultPort(scheme_); }
  /// Escaped absolute path ("/a/b%20c.json"); "/" when a hierarchical URI has none.
  const std::string& Path() const { return path_; }
  /// Escaped query without the '?', empty when there is none.
  const std::string& Query() const { return query_; }
  /// Escaped fragment without the '#'.
  const std::string& Fragment() const { return fragment_; }
  bool IsFile() const { return scheme_ == "file"; }

  /// The whole URI in escaped form, default port left out: what a request is sent to.
  std::string AbsoluteUri() const;
  /// Path plus "?query" when there is one.
  std::string PathAndQuery() const;
  /// The path's non-empty segments, escaped ("/a//b/c.json" gives a, b, c.json).
  std::vector<std::string> Segments() const;
  /// The last non-empty segment, escaped; empty when the path has none.
  std::string LastSegment() const;
  /// For a file URI the unescaped local path ("//host/..." for a remote host); empty for other schemes
  /// and when unescaping would produce a NUL byte.
  std::string LocalPath() const;
  /// The path mapped to a relative file path ("a/b/c.json") by SafeRelativePathOf.
  std::optional<std::string> SafeRelativePath() const { return SafeRelativePathOf(path_); }

  /// Maps an escaped URL path onto a relative file path that cannot leave the folder it is put under:
  /// empty and "." segments are dropped (so doubled slashes map like single ones), and a ".." segment, a
  /// segment holding '\' ':' or a control character, or a path with no segment left gives nothing. The
  /// segments are never unescaped.
  static std::optional<std::string> SafeRelativePathOf(std::string_view escapedPath);
  /// Form encoding (application/x-www-form-urlencoded): letters, digits and "*-._" stay, a space
  /// becomes '+', every other byte "%XX" (upper-case hex).
  static std::string UrlEncode(std::string_view text);
  /// Replaces every "%XX" by its byte; '+' and malformed escapes stay as they are.
  static std::string Unescape(std::string_view text);
  /// Default port of a scheme, -1 when it has none.
  static int DefaultPort(std::string_view scheme);

  bool operator==(const Uri&) const = default;

 private:
  std::string scheme_;
  std::string userInfo_;
  std::string host_;
  int port_ = -1;
  bool hasAuthority_ = false;
  std::string path_;
  std::string query_;
  std::string fragment_;
};

}  // namespace engine
