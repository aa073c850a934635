/*
 * Turns a download address into a local path made of a base folder, a kind subfolder and a name
 * hashed from the address. The two base folders sit in one process-wide record that Init has to
 * fill first. Both path lookups share the same helper and differ only in the folder they pass.
 */
#include "foundation/platform/UrlCacheFiles.h"

#include <cctype>

#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"

namespace game {
namespace {

struct Folders {
  std::string persistent;
  std::string cache;
};
Folders& Current() {
  static Folders folders;
  return folders;
}

bool Blank(std::string_view text) {
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Extension(std::string_view url) {
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string_view ext = last.substr(dot + 1);
  // Without a usable extension the file name is the hash alone.
  if (ext.empty() || ext.size() > 5) return {};
  std::string lowered;
  for (char c : ext) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return "." + lowered;
}

std::string Under(const std::string& folder, std::string_view kind, std::string_view url) {
  // A whitespace-only address counts as blank; without this check it would still hash to a
  // normal-looking name.
  if (folder.empty() || Blank(url)) return {};
  return engine::Files::Combine(engine::Files::Combine(folder, std::string(kind)),
                                UrlCacheFiles::FileName(url));
}

}  // namespace

void UrlCacheFiles::Init(std::string persistentFolder, std::string cacheFolder) {
  Current() = {std::move(persistentFolder), std::move(cacheFolder)};
}

std::string UrlCacheFiles::FileName(std::string_view url) {
  return engine::Crypto::Md5Hex(url) + Extension(url);
}

std::string UrlCacheFiles::PersistentFileFor(std::string_view kind, std::string_view url) {
  return Under(Current().persistent, kind, url);
}

std::string UrlCacheFiles::CacheFileFor(std::string_view kind, std::string_view url) {
  return Under(Current().cache, kind, url);
}

}  // namespace game
