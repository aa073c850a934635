#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

/// What the static host answers for one request path.
struct StaticLookup {
  /// 200 for a file, 400 for a path that tries to leave the folder, 404 for anything else.
  int status = 404;
  std::filesystem::path file;
  std::uintmax_t size = 0;
  /// Modification time as Unix seconds.
  std::int64_t modifiedSeconds = 0;
  std::string contentType;
};

/// Maps request paths onto files below one content folder, the way the game's download host does.
/// Paths are taken after URL decoding; any ".." or "." segment, back slash, NUL or a path that
/// resolves (through links) outside the folder is refused.
class StaticHost {
 public:
  /// An empty folder serves nothing.
  explicit StaticHost(std::filesystem::path root);

  /// The file for a decoded request path such as "/configs/main.json".
  StaticLookup Lookup(std::string_view requestPath) const;

  /// Unix seconds as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
  static std::string FormatHttpDate(std::int64_t unixSeconds);
  /// An HTTP date in the preferred form; none for anything else.
  static std::optional<std::int64_t> ParseHttpDate(std::string_view text);

 private:
  std::filesystem::path root_;
};

}  // namespace gameserver
