/*
 * Maps URLs and file names to local paths from the folders that Init stores in one shared record.
 * A URL passes two gates: its text is checked first (UrlPathSegments, or ProblemOfPath alone for
 * bundles), then UnderFolder joins the segments to a folder and checks the finished path against
 * that folder and the game's own files. A failure at either gate logs a warning through Refuse and
 * yields an empty text, so callers must test for empty. Init has to run first, because unset
 * folders make the URL lookups refuse.
 */
#include "foundation/platform/LocalPathStorage.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/HashUtils.h"

namespace game {

namespace {
struct Settings {
  engine::AppPaths paths;
  PlatformEnum store = PlatformEnum::PlayMarket;
  std::string assetBundleBaseUrl;
};
// The record is built on first use, so it does not depend on the order in which static objects of
// other files are initialised.
Settings& Current() {
  static Settings settings;
  return settings;
}

std::string Lower(std::string_view text) {
  std::string lowered(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can give for non-ASCII bytes.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return lowered;
}

// Only logs; the caller still has to return its own empty result.
void Refuse(std::string_view url, std::string_view reason) {
  engine::PlatformLog::Warning("LocalPathStorage: no local path for '" + std::string(url) + "': " +
                               std::string(reason));
}

// "." and "..", also when their dots are written as %2e; nothing else is decoded.
bool IsDotSegment(std::string_view segment) {
  const std::string lowered = Lower(segment);
  int dots = 0;
  // Each pass consumes one dot in either spelling and counts it, so ".%2E" gives 2 and is a dot
  // segment, while "..." gives 3 and is an ordinary name. An empty segment gives 0 and is no dot
  // segment either.
  for (std::size_t i = 0; i < lowered.size(); ++dots) {
    if (lowered[i] == '.') {
      ++i;
    } else if (lowered.compare(i, 3, "%2e") == 0) {
      i += 3;
    } else {
      return false;
    }
  }
  return dots == 1 || dots == 2;
}

// Why a relative path written as in a URL may not become a local one; empty when it may.
std::string_view ProblemOfPath(std::string_view path) {
  if (path.empty() || path.back() == '/') return "the path does not end in a file name";
  const std::string lowered = Lower(path);
  if (path.find('\\') != std::string_view::npos || lowered.find("%5c") != std::string::npos) {
    return "back slash in the path";
  }
  if (lowered.find("%00") != std::string::npos) return "escaped NUL in the path";
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) return "control character in the path";
    if (c == ':') return "':' in the path";
  }
  // Running while begin equals the size lets the last segment be tested too; after it begin is
  // size + 1 and the loop ends.
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t slash = path.find('/', begin);
    if (slash == std::string_view::npos) slash = path.size();
    if (IsDotSegment(path.substr(begin, slash - begin))) return "dot segment in the path";
    begin = slash + 1;
  }
  return {};
}

// The character after the prefix must be '/', so "/data/a.png" is under "/data" but
// "/database/a.png" and "/data" itself are not. The folder must therefore come without a trailing
// slash.
bool IsUnder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string p = Lower(path);
  const std::string f = Lower(folder);
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

// An unset path in b matches nothing, so a missing preferences file name blocks no target.
bool SameFile(const std::string& a, const std::string& b) { return !b.empty() && Lower(a) == Lower(b); }

// The game's own files are compared without regard to case: the same name may be one file on the device.
std::string_view ProblemOfTarget(const std::string& path, const std::string& folder) {
  const engine::AppPaths& paths = Current().paths;
  if (!IsUnder(path, folder)) return "the path leaves its folder";
  if (!paths.persistentData.empty()) {
    const std::string saves = engine::Files::Combine(paths.persistentData, LocalPathStorage::kSavesFolder);
    if (SameFile(path, saves) || IsUnder(path, saves)) return "the path is in the saves folder";
    if (SameFile(path, engine::Files::Combine(paths.persistentData, LocalPathStorage::kUnlockedItemsFile))) {
      return "the path is the unlocked-items file";
    }
  }
  if (SameFile(path, paths.preferencesFile)) return "the path is the preferences file";
  return {};
}

// The check runs on the joined path because the segments alone cannot show a clash: "Saves/a.json"
// is a harmless relative path, yet under the persistent folder it lands in the saves folder and is
// refused.
std::string UnderFolder(std::string_view url, const std::string& folder, const std::vector<std::string>& segments) {
  if (folder.empty()) {
    Refuse(url, "the folder is not set");
    return {};
  }
  std::vector<std::string> parts{folder};
  parts.insert(parts.end(), segments.begin(), segments.end());
  std::string path = LocalPathStorage::CombinePath(parts);
  if (std::string_view problem = ProblemOfTarget(path, folder); !problem.empty()) {
    Refuse(url, problem);
    return {};
  }
  return path;
}
}  // namespace

void LocalPathStorage::Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl) {
  // Replaces the whole record, so a second call keeps nothing of the first.
  Current() = Settings{paths, buildStore, std::move(assetBundleBaseUrl)};
}

std::string LocalPathStorage::GetStreamingAssetFolderLocation(const std::string& fileName,
                                                              const std::string& fileSpecification) {
  if (Current().store == PlatformEnum::IOS) return CombinePath({Current().paths.streaming, fileSpecification, fileName});
  return CombinePath({Current().paths.streaming, fileName});
}

std::string LocalPathStorage::GetContestImageCacheLocation() {
  return CombinePath({Current().paths.persistentData, contestImagesFolder});
}

std::string LocalPathStorage::GetContestImageCacheLocationFromUrl(std::string_view url) {
  std::optional<std::vector<std::string>> segments = UrlPathSegments(url);
  if (!segments) return {};
  // Tested here because CombinePath skips empty parts: with no persistent folder the cache
  // location would be the bare "contestImages", which UnderFolder could not recognise as unset.
  if (Current().paths.persistentData.empty()) {
    Refuse(url, "the folder is not set");
    return {};
  }
  // Named after the whole address: two addresses never share a file, and no name the server gives can
  // reach outside the folder.
  return UnderFolder(url, GetContestImageCacheLocation(), {HashUtils::CreateMD5(url) + ".png"});
}

std::string LocalPathStorage::GetPersistentLocationFromUrl(std::string_view url) {
  std::optional<std::vector<std::string>> segments = UrlPathSegments(url);
  if (!segments) return {};
  return UnderFolder(url, Current().paths.persistentData, *segments);
}

std::string LocalPathStorage::GetCacheLocationFromUrl(std::string_view url) {
  std::optional<std::vector<std::string>> segments = UrlPathSegments(url);
  if (!segments) return {};
  return UnderFolder(url, Current().paths.temporaryCache, *segments);
}

std::string LocalPathStorage::GetAssetBundleCashLocationFromUrl(std::string_view url) {
  // Clamped because substr throws when it starts past the end; a URL no longer than the base
  // leaves an empty rest, which ProblemOfPath then refuses.
  const size_t cut = std::min(Current().assetBundleBaseUrl.size(), url.size());
  std::string_view rest = url.substr(cut);
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (std::string_view problem = ProblemOfPath(rest); !problem.empty()) {
    Refuse(url, problem);
    return {};
  }
  return UnderFolder(url, Current().paths.persistentData, SplitPath(rest, true));
}

std::string LocalPathStorage::CombinePath(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& component : components) {
    if (component.empty()) continue;
    // The first non-empty component is taken unchanged, so a leading '/' survives and an absolute
    // folder stays absolute.
    path = path.empty() ? component : engine::Files::Combine(path, component);
  }
  return path;
}

std::vector<std::string> LocalPathStorage::SplitPath(std::string_view path, bool removeEmpty) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The bound is inclusive so that a trailing '/' yields a last empty part: "a//b/" splits into
  // "a", "", "b", "" when empty parts are kept, and into "a", "b" when they are dropped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() || !removeEmpty) parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

std::optional<std::vector<std::string>> LocalPathStorage::UrlPathSegments(std::string_view url) {
  const size_t scheme = url.find("://");
  const std::string schemeName = Lower(url.substr(0, scheme == std::string_view::npos ? 0 : scheme));
  if (scheme == std::string_view::npos || (schemeName != "http" && schemeName != "https")) {
    Refuse(url, "not an http(s) address");
    return std::nullopt;
  }
  std::string_view rest = url.substr(scheme + 3);
  // The query and fragment go before the first '/' is sought, otherwise a slash inside a query
  // could pass for the start of the path. When neither is present, npos keeps the whole rest.
  const size_t addressEnd = rest.find_first_of("?#");
  const std::string_view address = rest.substr(0, addressEnd);
  // A back slash in the host part is read as a path separator by some parsers; refuse it anywhere.
  if (address.find('\\') != std::string_view::npos || Lower(address).find("%5c") != std::string::npos) {
    Refuse(url, "back slash in the address");
    return std::nullopt;
  }
  const size_t pathStart = address.find('/');
  const std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : address.substr(pathStart);
  if (std::string_view problem = ProblemOfPath(path); !problem.empty()) {
    Refuse(url, problem);
    return std::nullopt;
  }
  // Dropping empty parts removes the leading one before the first '/', and makes "/pics//a.png"
  // and "/pics/a.png" name the same local file.
  return SplitPath(path, true);
}

}  // namespace game
