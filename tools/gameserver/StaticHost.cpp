/*
 * Resolves a decoded request path to a regular file under the content folder, and converts times
 * to and from HTTP dates. Lookup starts from a 404 result, returns it unchanged for what it cannot
 * find, sets 400 for refused paths and fills the file fields only after the last check. The path
 * text is checked before the file system is touched and the resolved path afterwards, since links
 * show only then.
 */
#include "tools/gameserver/StaticHost.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace gameserver {

namespace {

// Indexed by tm_wday, where Sunday is 0; fixed tables keep the names English in any locale.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string ContentTypeOf(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".json") return "application/json";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".txt") return "text/plain";
  if (extension == ".mp4") return "video/mp4";
  return "application/octet-stream";
}

// True when every segment is a plain name: no "..", no ".", no empty segment before the last
// (a trailing slash names a folder, which is simply not found).
bool HasOnlyPlainSegments(std::string_view relative) {
  // "a//b" has an empty segment at position 2, before the end, and fails; "a/" reaches its empty
  // segment at the very end and passes.
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view segment = relative.substr(start, end - start);
    if (segment.empty() && end == relative.size()) return true;
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

StaticHost::StaticHost(std::filesystem::path root) : root_(std::move(root)) {}

StaticLookup StaticHost::Lookup(std::string_view requestPath) const {
  StaticLookup lookup;
  if (root_.empty()) return lookup;
  if (requestPath.empty() || requestPath.front() != '/' || requestPath.find('\\') != std::string_view::npos ||
      requestPath.find('\0') != std::string_view::npos) {
    lookup.status = 400;
    return lookup;
  }
  const std::string_view relative = requestPath.substr(1);
  // "//etc/passwd" would become an absolute path once the first slash is gone.
  if (relative.empty()) return lookup;
  if (!HasOnlyPlainSegments(relative)) {
    lookup.status = 400;
    return lookup;
  }
  std::error_code error;
  // canonical needs the path to exist, so a missing folder or file ends as 404. The root is
  // resolved too, so that both paths are compared in the same form.
  const auto root = std::filesystem::canonical(root_, error);
  if (error) return lookup;
  const auto file = std::filesystem::canonical(root / std::filesystem::path(relative), error);
  if (error) return lookup;
  // A link inside the folder may still point outside it.
  const auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // The comparison went by whole path components: with root "/srv/data", the file
  // "/srv/database/x" differs at the third one and is refused, though a plain text prefix would
  // match.
  if (rootEnd != root.end()) {
    lookup.status = 400;
    return lookup;
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return lookup;
  lookup.status = 200;
  lookup.file = file;
  lookup.size = static_cast<std::uintmax_t>(info.st_size);
  lookup.modifiedSeconds = static_cast<std::int64_t>(info.st_mtime);
  lookup.contentType = ContentTypeOf(file);
  return lookup;
}

std::string StaticHost::FormatHttpDate(std::int64_t unixSeconds) {
  const auto seconds = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[static_cast<std::size_t>(utc.tm_wday)],
                utc.tm_mday, kMonths[static_cast<std::size_t>(utc.tm_mon)], utc.tm_year + 1900, utc.tm_hour,
                utc.tm_min, utc.tm_sec);
  return text;
}

std::optional<std::int64_t> StaticHost::ParseHttpDate(std::string_view text) {
  if (text.size() != 29) return std::nullopt;
  const std::string copy(text);
  char day[4] = {};
  char month[4] = {};
  std::tm utc{};
  int consumed = 0;
  // sscanf returns 7 even when the closing "GMT" does not match, because literals are not counted;
  // consumed then stays 0, so testing it for 29 catches that.
  if (std::sscanf(copy.c_str(), "%3s, %d %3s %d %d:%d:%d GMT%n", day, &utc.tm_mday, month, &utc.tm_year, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &consumed) != 7 ||
      consumed != 29) {
    return std::nullopt;
  }
  int monthIndex = -1;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (std::string_view(month) == kMonths[i]) monthIndex = static_cast<int>(i);
  }
  if (monthIndex < 0) return std::nullopt;
  utc.tm_mon = monthIndex;
  // tm_year counts from 1900, so 1994 becomes 94. timegm then reads the fields as UTC, where
  // mktime would apply the local zone.
  utc.tm_year -= 1900;
  return static_cast<std::int64_t>(timegm(&utc));
}

}  // namespace gameserver
