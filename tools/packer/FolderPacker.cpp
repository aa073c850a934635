/*
 * Feeds a BundleBuilder from a folder on disk, in one of two ways. Pack looks for a manifest: if
 * there is one, its records are passed on as they stand, otherwise records are made up from file
 * names, atlases before the rest. Both ways read files through AddFolderFile and add atlas pages
 * through AddAtlasPages, which puts them in the archive without a record of their own. The first
 * error ends the run and leaves the builder partly filled, so it should then be dropped, as
 * PackToFile does.
 */
#include "tools/packer/FolderPacker.h"

#include <set>

#include "engine/assets/AtlasJson.h"
#include "engine/assets/BundleFormat.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Gives nullopt both for a file that cannot be read and for text that does not parse; `error` may
// be null, as in BundleName.
std::optional<Json> ReadJsonFile(const std::string& path, std::string* error) {
  auto text = Files::ReadAllText(path, error);
  if (!text) return std::nullopt;
  return ParseJson(*text, error);
}

bool EndsWith(const std::string& s, std::string_view suffix) { return s.ends_with(suffix); }

// The string must end with the suffix, so test with EndsWith first; otherwise unrelated characters
// are cut off.
std::string StripSuffix(const std::string& s, std::string_view suffix) { return s.substr(0, s.size() - suffix.size()); }

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
// back. For "textures/hero.png" the slash is at 8 and the result starts at 9.
std::string BaseName(const std::string& relative) { return relative.substr(relative.find_last_of('/') + 1); }

// Reads a file named by the manifest or an atlas: only paths that stay inside the folder.
Status AddFolderFile(const std::string& folder, const std::string& relative, std::vector<uint8_t>& out) {
  // The path comes from file content, so it is checked before it is joined to the folder. `out` is
  // changed only on success.
  if (!IsSafeBundlePath(relative)) return Status::Error("'" + relative + "' is not a safe path inside the folder");
  std::string why;
  auto bytes = Files::ReadAllBytes(Files::Combine(folder, relative), &why);
  if (!bytes) return Status::Error("'" + relative + "' cannot be read: " + why);
  out = std::move(*bytes);
  return Status::Ok();
}

// Page paths count from the packed folder, not from the atlas file, and are kept unchanged in the
// archive because the atlas description refers to them. `done` is shared between calls, so a page
// listed by two atlases is read and added once.
Status AddAtlasPages(const std::string& folder, const Json& atlasJson, const std::string& name, BundleBuilder& builder,
                     std::set<std::string>& done) {
  std::string why;
  auto description = AtlasJson::Read(atlasJson, &why);
  if (!description) return Status::Error("atlas '" + name + "': " + why);
  for (const std::string& page : description->pages) {
    if (!done.insert(page).second) continue;
    std::vector<uint8_t> bytes;
    if (Status s = AddFolderFile(folder, page, bytes); !s) return s;
    if (Status s = builder.AddFile(page, std::move(bytes)); !s) return s;
  }
  return Status::Ok();
}

Status PackWithManifest(const std::string& folder, const Json& manifest, BundleBuilder& builder) {
  // A missing "assets" key gives a null value, which then fails the array test. The manifest must
  // be an object, which Pack has checked.
  const Json assets = manifest.value("assets", Json());
  if (!assets.is_array()) return Status::Error("manifest.json has no asset list");
  std::set<std::string> pages;
  for (const Json& record : assets) {
    if (!record.is_object() || !record.contains("file") || !record["file"].is_string()) {
      return Status::Error("manifest record " + json_detail::Describe(record) + " has no file");
    }
    const std::string file = record["file"].get<std::string>();
    std::vector<uint8_t> bytes;
    if (Status s = AddFolderFile(folder, file, bytes); !s) return s;
    // Comparing JSON values lets a missing or non-string type simply count as no atlas; AddEntry
    // rejects such a record later.
    if (record.value("type", Json()) == "atlas") {
      auto json = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      if (!json) return Status::Error("atlas file '" + file + "' is not valid JSON");
      if (Status s = AddAtlasPages(folder, *json, record.value("name", ""), builder, pages); !s) return s;
    }
    if (Status s = builder.AddEntry(record, std::move(bytes)); !s) return s;
  }
  return Status::Ok();
}

Status PackInferred(const std::string& folder, BundleBuilder& builder) {
  auto files = Files::EnumerateFiles(folder, true);
  if (!files) return Status::Error("folder '" + folder + "' cannot be listed");
  std::vector<std::string> relative;
  // Cuts off the folder and its separator: for "content" 7 + 1 characters go, for "content/" 8 +
  // 0, and both turn "content/a/b.png" into "a/b.png". This relies on the listed paths starting
  // with `folder` exactly as given.
  for (const std::string& path : *files) relative.push_back(path.substr(folder.size() + (folder.ends_with('/') ? 0 : 1)));

  // Atlases first: their pages are not textures of their own.
  std::set<std::string> pages;
  std::set<std::string> atlasNames;
  // This pass must be complete before the next one, which needs the full set of pages to skip and
  // of atlas names to match with skeletons.
  for (const std::string& rel : relative) {
    if (!EndsWith(rel, ".atlas.json")) continue;
    std::string why;
    auto json = ReadJsonFile(Files::Combine(folder, rel), &why);
    if (!json) return Status::Error("'" + rel + "' is not valid JSON: " + why);
    const std::string name = StripSuffix(BaseName(rel), ".atlas.json");
    if (Status s = AddAtlasPages(folder, *json, name, builder, pages); !s) return s;
    std::vector<uint8_t> bytes;
    if (Status s = AddFolderFile(folder, rel, bytes); !s) return s;
    if (Status s = builder.AddEntry(Json{{"name", name}, {"type", "atlas"}, {"file", rel}}, std::move(bytes)); !s) return s;
    atlasNames.insert(name);
  }
  for (const std::string& rel : relative) {
    // Pack comes here only when the folder itself has no manifest, so the last test concerns a
    // manifest.json in a subfolder.
    if (EndsWith(rel, ".atlas.json") || pages.count(rel) != 0 || BaseName(rel) == kBundleManifestEntry) continue;
    const std::string base = BaseName(rel);
    Json record{{"file", rel}};
    // Fills in name and type only on a match. The name loses folder and suffix, so a/hero.png and
    // b/hero.wav are both "hero", and AddEntry refuses the second.
    auto kind = [&](std::string_view suffix, const char* type) {
      if (!EndsWith(base, suffix)) return false;
      record["name"] = StripSuffix(base, suffix);
      record["type"] = type;
      return true;
    };
    // The first match wins, so the longer suffixes must stand before ".json"; otherwise
    // hero.skeleton.json would become settings named "hero.skeleton".
    const bool known = kind(".skeleton.json", "skeleton") || kind(".template.json", "template") ||
                       kind(".json", "settings") || kind(".png", "texture") || kind(".jpg", "texture") ||
                       kind(".jpeg", "texture") || kind(".wav", "audio") || kind(".ogg", "audio") ||
                       kind(".txt", "text");
    if (!known) return Status::Error("'" + rel + "' is of no known asset kind");
    if (record["type"] == "skeleton") {
      // hero.skeleton.json looks for "heroAtlas" first. A single atlas is taken whatever its name,
      // but with several and no match the choice would be a guess, so it is an error.
      const std::string own = record["name"].get<std::string>() + "Atlas";
      if (atlasNames.count(own) != 0) {
        record["atlas"] = own;
      } else if (atlasNames.size() == 1) {
        record["atlas"] = *atlasNames.begin();
      } else {
        return Status::Error("skeleton '" + rel + "' needs '" + own + ".atlas.json' or a single atlas in the folder");
      }
    }
    std::vector<uint8_t> bytes;
    if (Status s = AddFolderFile(folder, rel, bytes); !s) return s;
    if (Status s = builder.AddEntry(std::move(record), std::move(bytes)); !s) return s;
  }
  return Status::Ok();
}

}  // namespace

std::string FolderPacker::BundleName(const std::string& folder) {
  // Problems with the manifest are passed over here, and the folder's name is used instead; Pack
  // is the one that reports them.
  if (auto manifest = ReadJsonFile(Files::Combine(folder, kBundleManifestEntry), nullptr)) {
    if (manifest->is_object() && manifest->contains("name") && (*manifest)["name"].is_string()) {
      return (*manifest)["name"].get<std::string>();
    }
  }
  // With the end slash left on, "art/pack/" would give an empty name, which Build refuses;
  // trimmed, it gives "pack".
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return BaseName(trimmed);
}

Status FolderPacker::Pack(const std::string& folder, BundleBuilder& builder) {
  if (!Files::DirectoryExists(folder)) return Status::Error("'" + folder + "' is not a folder");
  const std::string manifestPath = Files::Combine(folder, kBundleManifestEntry);
  if (Files::Exists(manifestPath)) {
    std::string why;
    auto manifest = ReadJsonFile(manifestPath, &why);
    // A broken manifest is an error and does not fall back to inferring, which could pack a
    // different set of assets unnoticed.
    if (!manifest || !manifest->is_object()) return Status::Error("manifest.json is not a JSON object: " + why);
    return PackWithManifest(folder, *manifest, builder);
  }
  return PackInferred(folder, builder);
}

// The output is written only after the whole folder was packed, so a packing error leaves an
// existing file at `outFile` as it was.
Status FolderPacker::PackToFile(const std::string& folder, const std::string& outFile) {
  BundleBuilder builder(BundleName(folder));
  if (Status s = Pack(folder, builder); !s) return s;
  return builder.WriteFile(outFile);
}

}  // namespace engine
