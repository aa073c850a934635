#pragma once
// Cache files for downloaded pictures and videos named after the whole address: a hash of the full URL
// text (scheme, host, path and query) with the file's extension kept. No address can name a file
// outside its folder, and two hosts (or two queries) serving the same path never share a file.

#include <string>
#include <string_view>

namespace game {

class UrlCacheFiles {
 public:
  /// The device's persistent and temporary-cache folders; set at start.
  static void Init(std::string persistentFolder, std::string cacheFolder);

  /// "<persistent>/<kind>/<name>", or empty for a blank address or before Init.
  static std::string PersistentFileFor(std::string_view kind, std::string_view url);
  /// "<cache>/<kind>/<name>", or empty for a blank address or before Init.
  static std::string CacheFileFor(std::string_view kind, std::string_view url);
  /// 32 hex digits of the MD5 of the address, then its file extension when it has a plain one
  /// (1 to 5 letters or digits after the last dot of the path's last segment).
  static std::string FileName(std::string_view url);
};

}  // namespace game
