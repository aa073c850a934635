#include "net/SafeLocalPathStorage.h"

#include <algorithm>
#include <cctype>

#include "engine/net/Uri.h"
#include "engine/platform/Files.h"

namespace game {

namespace {

// The folders LocalPathStorage maps under and the files no download may replace.
struct Guarded {
  std::string persistent;
  std::string cache;
  std::string saves;
  std::string unlockedItems;
  std::string preferences;
};

Guarded& Current() {
  static Guarded guarded;
  return guarded;
}

std::string Lower(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return lowered;
}

// "." and "..", also when their dots are written as %2e, climb; nothing else is decoded.
bool IsDotSegment(std::string_view segment) {
  const std::string lowered = Lower(segment);
  int dots = 0;
  for (std::size_t i = 0; i < lowered.size();) {
    if (lowered[i] == '.') {
      ++i;
    } else if (lowered.compare(i, 3, "%2e") == 0) {
      i += 3;
    } else {
      return false;
    }
    ++dots;
  }
  return dots == 1 || dots == 2;
}

// The path of the URL text as written, before any parser has removed dot segments from it; false when
// the text has no scheme.
bool RawPath(std::string_view url, std::string_view* path) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return false;
  const auto start = url.find_first_of("/?#", scheme + 3);
  if (start == std::string_view::npos || url[start] != '/') {
    *path = {};
    return true;
  }
  const auto end = url.find_first_of("?#", start);
  *path = url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return true;
}

bool IsUnder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string p = Lower(path);
  const std::string f = Lower(folder);
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

bool SameFile(const std::string& a, const std::string& b) { return !b.empty() && Lower(a) == Lower(b); }

}  // namespace

void SafeLocalPathStorage::Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl) {
  LocalPathStorage::Init(paths, buildStore, std::move(assetBundleBaseUrl));
  Guarded guarded;
  guarded.persistent = paths.persistentData;
  guarded.cache = paths.temporaryCache;
  if (!paths.persistentData.empty()) {
    guarded.saves = engine::Files::Combine(paths.persistentData, kSavesFolder);
    guarded.unlockedItems = engine::Files::Combine(paths.persistentData, kUnlockedItemsFile);
  }
  guarded.preferences = paths.preferencesFile;
  Current() = std::move(guarded);
}

bool SafeLocalPathStorage::IsSafeUrlPath(std::string_view url) {
  std::string_view raw;
  if (!RawPath(url, &raw)) return false;
  if (raw.empty() || raw.back() == '/') return false;
  const std::string lowered = Lower(raw);
  if (raw.find('\\') != std::string_view::npos || lowered.find("%5c") != std::string::npos ||
      lowered.find("%00") != std::string::npos) {
    return false;
  }
  for (std::size_t begin = 0; begin <= raw.size();) {
    std::size_t slash = raw.find('/', begin);
    if (slash == std::string_view::npos) slash = raw.size();
    if (IsDotSegment(raw.substr(begin, slash - begin))) return false;
    begin = slash + 1;
  }
  // The parser has the last word on what else a segment may not hold (':' and control characters).
  auto uri = engine::Uri::Parse(url);
  return uri && !uri->IsFile() && uri->SafeRelativePath().has_value();
}

std::string SafeLocalPathStorage::Checked(std::string path, const std::string& folder) {
  const Guarded& guarded = Current();
  if (!IsUnder(path, folder)) return {};
  if (SameFile(path, guarded.saves) || IsUnder(path, guarded.saves)) return {};
  if (SameFile(path, guarded.unlockedItems) || SameFile(path, guarded.preferences)) return {};
  return path;
}

std::string SafeLocalPathStorage::GetContestImageCacheLocationFromUrl(std::string_view url) {
  if (!IsSafeUrlPath(url)) return {};
  return Checked(LocalPathStorage::GetContestImageCacheLocationFromUrl(url), GetContestImageCacheLocation());
}

std::string SafeLocalPathStorage::GetPersistentLocationFromUrl(std::string_view url) {
  if (!IsSafeUrlPath(url)) return {};
  return Checked(LocalPathStorage::GetPersistentLocationFromUrl(url), Current().persistent);
}

std::string SafeLocalPathStorage::GetCacheLocationFromUrl(std::string_view url) {
  if (!IsSafeUrlPath(url)) return {};
  return Checked(LocalPathStorage::GetCacheLocationFromUrl(url), Current().cache);
}

SafeLocalPathStorage::PathProvider SafeLocalPathStorage::PersistentProvider() {
  return [](const std::string& url) { return GetPersistentLocationFromUrl(url); };
}
SafeLocalPathStorage::PathProvider SafeLocalPathStorage::CacheProvider() {
  return [](const std::string& url) { return GetCacheLocationFromUrl(url); };
}
SafeLocalPathStorage::PathProvider SafeLocalPathStorage::ContestImageProvider() {
  return [](const std::string& url) { return GetContestImageCacheLocationFromUrl(url); };
}

}  // namespace game
