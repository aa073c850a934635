#pragma once
// The vocabulary every downloading part of the game uses: methods, content kinds, caching strategies,
// and the key under which requests in flight are shared.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

/// The values are stored in configs and logs; keep them.
enum class HttpMethod { Get = 0, Head = 1, Post = 2, Put = 3 };

enum class WebAssetContentType {
  Default = 0,       ///< bytes and text
  AssetBundle = 1,   ///< a content bundle
  AudioClip = 2,     ///< a decoded sound
  Texture = 3,       ///< a decoded image
  PreCacheFile = 4,  ///< streamed into the file cache, nothing kept in memory
};

enum class CachingStrategy {
  None = 0,         ///< no file cache
  LocalFirst = 1,   ///< the cache file when readable, else download and keep a copy
  RemoteFirst = 2,  ///< download and keep a copy; the cache file only when the download fails
  NewerFirst = 3,   ///< ask the server (HEAD) whether its copy is newer or of another size
};

std::string_view HttpMethodName(HttpMethod method);
std::string_view ContentTypeName(WebAssetContentType type);
std::string_view CachingStrategyName(CachingStrategy strategy);

/// Requests are shared by the exact URL text (case and escaping included) and the method.
struct RequestKey {
  std::string url;
  HttpMethod method = HttpMethod::Get;

  bool operator==(const RequestKey&) const = default;
  /// Stable for the life of the process; also names the temporary download file.
  std::int32_t Hash() const;
};

struct RequestKeyHash {
  std::size_t operator()(const RequestKey& key) const { return static_cast<std::size_t>(key.Hash()); }
};

}  // namespace game
