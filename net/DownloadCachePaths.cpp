/*
 * Turns a URL into a cache file path, or into an empty string when the URL is refused. The check
 * has two stages: SafeRelativePathFromUrl screens the raw URL path and then has the URL parsed,
 * and UnderFolder joins the result to a folder and tests the finished path again. An empty string
 * from one step passes through the next, so callers have a single refusal to test for. The
 * providers wrap the same lookups as functions.
 */
#include "net/DownloadCachePaths.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/net/Uri.h"
#include "engine/platform/Files.h"

namespace game {

namespace {

// tolower is undefined for negative values other than EOF, so each char goes through unsigned char
// first.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "." and "..", also when their dots are written as %2e, climb; nothing else is decoded.
bool IsDotSegment(const std::string& segment) {
  std::string lowered = Lower(segment);
  std::string dots;
  for (std::size_t i = 0; i < lowered.size();) {
    if (lowered[i] == '.') {
      dots.push_back('.');
      ++i;
    } else if (lowered.compare(i, 3, "%2e") == 0) {
      dots.push_back('.');
      i += 3;
    } else {
      return false;
    }
  }
  // "%2e." counts as ".." and is caught, while "..." and an empty segment are not dot segments.
  return dots == "." || dots == "..";
}

// The path of the URL text as written, before any parser has removed dot segments from it.
bool RawPath(const std::string& url, std::string* path) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const auto start = url.find_first_of("/?#", scheme + 3);
  if (start == std::string::npos) {
    path->clear();
    return true;
  }
  if (url[start] != '/') {
    path->clear();
    return true;
  }
  const auto end = url.find_first_of("?#", start);
  *path = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

bool IsUnder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string p = Lower(path);
  const std::string f = Lower(folder);
  // The slash test keeps siblings out: /data/saves2 is not under /data/saves. The folder itself
  // counts as under.
  return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

}  // namespace

std::string DownloadCachePaths::SafeRelativePathFromUrl(const std::string& url) {
  std::string raw;
  if (!RawPath(url, &raw)) return {};
  if (raw.empty() || raw.back() == '/') return {};
  const std::string lowered = Lower(raw);
  if (raw.find('\\') != std::string::npos || lowered.find("%5c") != std::string::npos ||
      lowered.find("%00") != std::string::npos) {
    return {};
  }
  std::size_t begin = 0;
  // The first segment is empty because the path starts with a slash, and begin passes raw.size()
  // only after the last segment was tested.
  while (begin <= raw.size()) {
    std::size_t slash = raw.find('/', begin);
    if (slash == std::string::npos) slash = raw.size();
    if (IsDotSegment(raw.substr(begin, slash - begin))) return {};
    begin = slash + 1;
  }
  auto uri = engine::Uri::Parse(url);
  if (!uri || uri->IsFile()) return {};
  return uri->SafeRelativePath().value_or("");
}

std::string DownloadCachePaths::UnderFolder(const std::string& folder, const std::string& relative) const {
  if (folder.empty() || relative.empty()) return {};
  std::string path = engine::Files::Combine(folder, relative);
  // Tested after joining, because only the full path shows whether it hits a protected file:
  // "UnlockedItems.json" is an ordinary name until it lands directly in persistentData.
  if (!IsUnder(path, folder) || IsGameOwnFile(path)) return {};
  return path;
}

bool DownloadCachePaths::IsGameOwnFile(const std::string& path) const {
  if (!paths_.persistentData.empty()) {
    if (IsUnder(path, engine::Files::Combine(paths_.persistentData, kSavesFolder))) return true;
    // Compared without case, so "unlockeditems.json" is refused too; it would be the same file
    // where the file system ignores case.
    if (Lower(path) == Lower(engine::Files::Combine(paths_.persistentData, kUnlockedItemsFile))) return true;
  }
  return !paths_.preferencesFile.empty() && Lower(path) == Lower(paths_.preferencesFile);
}

std::string DownloadCachePaths::GetContestImageCacheLocation() const {
  return engine::Files::Combine(paths_.persistentData, kContestImagesFolder);
}

std::string DownloadCachePaths::GetContestImageCacheLocationFromUrl(const std::string& url) const {
  const std::string relative = SafeRelativePathFromUrl(url);
  if (relative.empty()) return {};
  const auto slash = relative.rfind('/');
  // "a/b/c.png" becomes "c.png", and a name without a slash is used whole.
  const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  return UnderFolder(GetContestImageCacheLocation(), name);
}

std::string DownloadCachePaths::GetPersistentLocationFromUrl(const std::string& url) const {
  return UnderFolder(paths_.persistentData, SafeRelativePathFromUrl(url));
}

std::string DownloadCachePaths::GetCacheLocationFromUrl(const std::string& url) const {
  return UnderFolder(paths_.temporaryCache, SafeRelativePathFromUrl(url));
}

std::function<std::string(const std::string&)> DownloadCachePaths::PersistentProvider() const {
  return [this](const std::string& url) { return GetPersistentLocationFromUrl(url); };
}
std::function<std::string(const std::string&)> DownloadCachePaths::CacheProvider() const {
  return [this](const std::string& url) { return GetCacheLocationFromUrl(url); };
}
std::function<std::string(const std::string&)> DownloadCachePaths::ContestImageProvider() const {
  return [this](const std::string& url) { return GetContestImageCacheLocationFromUrl(url); };
}

}  // namespace game
