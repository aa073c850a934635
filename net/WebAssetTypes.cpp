/*
 * Gives the request enums printable names and reduces a request's URL and method to one 32-bit
 * hash. The names are views of string literals, so they stay valid for the whole run, and a value
 * outside the enum yields "Unknown".
 */
#include "net/WebAssetTypes.h"

#include <functional>

namespace game {

std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "Get";
    case HttpMethod::Head: return "Head";
    case HttpMethod::Post: return "Post";
    case HttpMethod::Put: return "Put";
  }
  return "Unknown";
}

std::string_view ContentTypeName(WebAssetContentType type) {
  switch (type) {
    case WebAssetContentType::Default: return "Default";
    case WebAssetContentType::AssetBundle: return "AssetBundle";
    case WebAssetContentType::AudioClip: return "AudioClip";
    case WebAssetContentType::Texture: return "Texture";
    case WebAssetContentType::PreCacheFile: return "PreCacheFile";
  }
  return "Unknown";
}

std::string_view CachingStrategyName(CachingStrategy strategy) {
  switch (strategy) {
    case CachingStrategy::None: return "None";
    case CachingStrategy::LocalFirst: return "LocalFirst";
    case CachingStrategy::RemoteFirst: return "RemoteFirst";
    case CachingStrategy::NewerFirst: return "NewerFirst";
  }
  return "Unknown";
}

std::int32_t RequestKey::Hash() const {
  // FNV-1a over the text, then the method: the same on every run, unlike std::hash's promise.
  std::uint32_t h = 2166136261u;
  // Reading the chars as unsigned keeps bytes from 0x80 up from being sign-extended into the high
  // bits.
  for (unsigned char c : url) {
    h ^= c;
    h *= 16777619u;
  }
  // Get and Head on one URL therefore always hash differently.
  h ^= static_cast<std::uint32_t>(method);
  h *= 16777619u;
  return static_cast<std::int32_t>(h);
}

}  // namespace game
