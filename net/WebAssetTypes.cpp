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

bool Hash128::IsValid() const {
  for (auto b : bytes) {
    if (b != 0) return true;
  }
  return false;
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (auto b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Hash128 hash;
  for (std::size_t i = 0; i < 16; ++i) {
    const int hi = digit(hex[2 * i]);
    const int lo = digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    hash.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return hash;
}

std::int32_t RequestKey::Hash() const {
  // FNV-1a over the text, then the method: the same on every run, unlike std::hash's promise.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : url) {
    h ^= c;
    h *= 16777619u;
  }
  h ^= static_cast<std::uint32_t>(method);
  h *= 16777619u;
  return static_cast<std::int32_t>(h);
}

}  // namespace game
