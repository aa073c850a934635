#pragma once
// What the game asks of the transport: one exchange, described completely before it is sent.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/net/HttpHeaders.h"

namespace engine {

/// Raw bytes of a body, a file part or a reply.
using HttpBytes = std::vector<std::uint8_t>;

enum class HttpMethod { Get, Head, Post, Put };

/// "GET", "HEAD", "POST" or "PUT".
std::string_view HttpMethodName(HttpMethod method);

/// Content type of the text parts of a multipart form, as the game server expects it.
inline constexpr std::string_view kMultipartTextContentType = "text/plain; encoding=utf-8";
/// Content type of the file parts of a multipart form.
inline constexpr std::string_view kMultipartFileContentType = "application/octet-stream";
/// Content type of a form body given as URL-encoded text.
inline constexpr std::string_view kFormUrlEncodedContentType = "application/x-www-form-urlencoded";

/// One part of a multipart/form-data body; parts are sent in list order.
struct MultipartPart {
  enum class Kind { Text, File };

  Kind kind = Kind::Text;
  std::string name;         ///< field name of the content disposition
  HttpBytes data;           ///< the text as UTF-8, or the file's bytes
  std::string fileName;     ///< file parts only
  std::string contentType;  ///< kMultipartTextContentType or kMultipartFileContentType by default

  /// A text field sent as UTF-8 with kMultipartTextContentType.
  static MultipartPart Text(std::string name, std::string_view value);
  /// A file field sent with kMultipartFileContentType and a file name.
  static MultipartPart File(std::string name, HttpBytes bytes, std::string fileName);
  /// The data read as text (for text parts and for tests).
  std::string DataText() const { return std::string(data.begin(), data.end()); }

  bool operator==(const MultipartPart&) const = default;
};

/// No body (GET, HEAD, or an empty POST).
struct HttpNoBody {
  bool operator==(const HttpNoBody&) const = default;
};
/// A text body with its content type (a URL-encoded form by default).
struct HttpTextBody {
  std::string text;
  std::string contentType{kFormUrlEncodedContentType};
  bool operator==(const HttpTextBody&) const = default;
};
/// Raw bytes with their content type.
struct HttpRawBody {
  HttpBytes bytes;
  std::string contentType{kMultipartFileContentType};
  bool operator==(const HttpRawBody&) const = default;
};
/// A multipart/form-data body; the transport picks the boundary.
struct HttpMultipartBody {
  std::vector<MultipartPart> parts;
  bool operator==(const HttpMultipartBody&) const = default;
};

using HttpBody = std::variant<HttpNoBody, HttpTextBody, HttpRawBody, HttpMultipartBody>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  /// Absolute URL: http, https or file.
  std::string url;
  /// Custom header lines, sent in this order; a Content-Type here overrides the body's.
  HttpHeaders headers;
  HttpBody body;
  /// Limit for the whole exchange (connect, send, receive) in seconds; 0 or less means none.
  double timeoutSeconds = 0.0;
  /// Largest reply body taken, in bytes; 0 means no limit. A reply announced or arriving larger ends
  /// the exchange as a DataProcessingError and nothing of it is kept.
  std::uint64_t maxBodyBytes = 0;
  /// A transfer that moves fewer than lowSpeedBytesPerSecond for lowSpeedSeconds in a row (a stalled or
  /// trickling host) ends as TimedOut; either 0: no such limit.
  long lowSpeedBytesPerSecond = 0;
  long lowSpeedSeconds = 0;
  /// Empty: the reply body is kept in memory. Otherwise the body is streamed to a temporary file beside
  /// this path and renamed onto it once the exchange succeeded; on any failure the temporary is removed
  /// and an existing file at this path is left untouched.
  std::string downloadPath;

  static HttpRequest Get(std::string url);
  static HttpRequest Head(std::string url);
  /// POST of a URL-encoded form given as text.
  static HttpRequest PostForm(std::string url, std::string formText);
  static HttpRequest PostMultipart(std::string url, std::vector<MultipartPart> parts);
  static HttpRequest Put(std::string url, HttpBytes bytes,
                         std::string contentType = std::string(kMultipartFileContentType));
};

}  // namespace engine
