#pragma once
// The content-bundle container: a zip archive with "manifest.json" at its top and the files of the
// assets the manifest lists. The manifest is
//   { "format": "dollsalon-bundle", "version": 1, "name": "<bundle name>",
//     "assets": [ { "name": "...", "type": "texture", "file": "pages/a.png", ...type-specific keys } ] }
// Type-specific keys: a sprite may carry "rect" [x, y, w, h], "pivot" [x, y], "ppu" and "border"
// [left, bottom, right, top]; a skeleton names the atlas asset its regions draw from ("atlas"); a settings
// record may name its registered record type ("record"). An atlas file is itself JSON (see AtlasJson.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Appended to every bundle file name, on the content server and in the built-in folder alike.
inline constexpr std::string_view kBundleExtension = ".dsb";
/// Name of the manifest entry inside the archive.
inline constexpr std::string_view kBundleManifestEntry = "manifest.json";
inline constexpr std::string_view kBundleFormatName = "dollsalon-bundle";
inline constexpr int kBundleFormatVersion = 1;

/// Limits that keep a hostile or damaged archive from exhausting memory.
inline constexpr size_t kBundleMaxEntries = 20000;
inline constexpr uint64_t kBundleMaxEntryBytes = 256ull * 1024 * 1024;
inline constexpr uint64_t kBundleMaxManifestBytes = 8ull * 1024 * 1024;
inline constexpr size_t kBundleMaxPathLength = 255;

/// What an asset of a bundle is.
enum class AssetType { Texture, Sprite, SpriteAtlas, Skeleton, Template, Settings, AudioClip, Text };

/// The manifest's name of a type ("texture", "sprite", "atlas", "skeleton", "template", "settings",
/// "audio", "text").
std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view name);

/// True for a relative archive path of plain segments: no leading '/', no '\\', no ':' or NUL, no empty,
/// "." or ".." segment, at most kBundleMaxPathLength bytes. Only such paths are read or written.
bool IsSafeBundlePath(std::string_view path);

/// True for a name usable as a single file-name part: 1..128 bytes of letters, digits, '_', '-', '.',
/// not starting with '.'.
bool IsSafeFileName(std::string_view name);

}  // namespace engine
