/*
 * Turns the bytes of a zip bundle into a BundleContents, or into nullopt plus an error text. The
 * work runs in stages: the manifest gives the asset list, a pass over that list parses atlas
 * descriptions and registers the images, the images are checked, and then entries are built in
 * manifest order. This order matters because building looks up images and atlas descriptions that
 * the earlier stages recorded. Entries and images refer to each other by position in their
 * vectors, so those positions must stay fixed once handed out. The first failure ends the load.
 */
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <unordered_set>

#include "engine/assets/AtlasJson.h"
#include "engine/assets/BundleContents.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/SettingsRegistry.h"
#include "engine/assets/TemplateJson.h"
#include "engine/assets/ZipReader.h"
#include "engine/platform/Cores.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

// Counted in bytes, so a name with multi-byte characters reaches the limit sooner.
constexpr size_t kMaxAssetNameLength = 256;
// Includes the calling thread, so at most three extra threads are started.
constexpr unsigned kMaxCheckThreads = 4;

struct ManifestAsset {
  std::string name;
  AssetType type;
  std::string file;
  Json json;  // the whole manifest record, for the type-specific keys
};

// Serves a single load: Run moves contents_ out and BuildAsset empties the descriptions in
// atlases_. The context is held by reference and must outlive the reader.
class Reader {
 public:
  Reader(const AssetContext& context, std::string* error) : context_(context), error_(error) {}

  std::optional<BundleContents> Run(std::span<const uint8_t> bytes) {
    std::string why;
    zip_ = ZipReader::Open(bytes, &why);
    if (!zip_) return Fail("bundle is not readable: " + why);
    if (!ReadManifest()) return std::nullopt;
    // Images are registered by the first call and loaded by the second. An image first registered
    // after CheckImages would end up with neither bytes nor a check.
    if (!ReadAtlasDescriptions() || !CheckImages()) return std::nullopt;
    for (const ManifestAsset& asset : assets_) {
      if (!BuildAsset(asset)) return std::nullopt;
    }
    return std::move(contents_);
  }

 private:
  // The bundle name becomes a prefix once ReadManifest has stored it, so earlier errors carry
  // none. Returning nullopt lets Run report and leave in one statement.
  std::nullopt_t Fail(std::string text) {
    if (error_ != nullptr) *error_ = contents_.name.empty() ? text : "bundle '" + contents_.name + "': " + text;
    return std::nullopt;
  }
  bool Bad(std::string text) {
    Fail(std::move(text));
    return false;
  }
  bool FailAsset(const ManifestAsset& asset, const std::string& text) {
    Fail("asset '" + asset.name + "' (" + std::string(AssetTypeName(asset.type)) + "): " + text);
    return false;
  }

  // Checks the manifest record by record and fills assets_ and contents_.index. Nothing from an
  // asset's own file is read yet; the archive is only asked whether the file exists.
  bool ReadManifest() {
    std::string why;
    auto bytes = zip_->Read(std::string(kBundleManifestEntry), kBundleMaxManifestBytes, &why);
    if (!bytes) return Bad("bundle has no readable manifest: " + why);
    auto json = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
    if (!json || !json->is_object()) return Bad("bundle manifest is not a JSON object: " + why);
    // A missing key yields a null Json, which never equals the format name, so absent and wrong
    // formats fail alike.
    if (json->value("format", Json()) != kBundleFormatName) {
      return Bad("bundle manifest format is not '" + std::string(kBundleFormatName) + "'");
    }
    const Json version = json->value("version", Json());
    // Only an integer is accepted; a version written with a fraction, such as 1.0, is refused even
    // if its value matches.
    if (!version.is_number_integer() || version.get<int64_t>() != kBundleFormatVersion) {
      return Bad("bundle manifest version " + DumpJson(version) + " is not " +
                  std::to_string(kBundleFormatVersion));
    }
    const Json name = json->value("name", Json());
    if (!name.is_string() || name.get<std::string>().empty()) return Bad("bundle manifest has no name");
    contents_.name = name.get<std::string>();
    const Json list = json->value("assets", Json());
    if (!list.is_array()) return Bad("manifest has no asset list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& a = list[i];
      const std::string where = "manifest asset " + std::to_string(i);
      if (!a.is_object()) return Bad(where + " is not an object");
      const Json assetName = a.value("name", Json());
      if (!assetName.is_string() || assetName.get<std::string>().empty() ||
          assetName.get<std::string>().size() > kMaxAssetNameLength) {
        return Bad(where + " has no valid name");
      }
      // Text is only a placeholder until the type has been parsed below. The name is already in
      // place so that the errors in between can quote it.
      ManifestAsset asset{assetName.get<std::string>(), AssetType::Text, {}, a};
      const Json type = a.value("type", Json());
      auto parsed = type.is_string() ? ParseAssetType(type.get<std::string>()) : std::nullopt;
      if (!parsed) return Bad("asset '" + asset.name + "' has the unknown type " + DumpJson(type));
      asset.type = *parsed;
      const Json file = a.value("file", Json());
      // The path is checked before it is used for any lookup in the archive.
      if (!file.is_string() || !IsSafeBundlePath(file.get<std::string>())) {
        return Bad("asset '" + asset.name + "' has an unsafe or missing file path " + json_detail::Describe(file));
      }
      asset.file = file.get<std::string>();
      if (!zip_->Contains(asset.file)) {
        return Bad("asset '" + asset.name + "': file '" + asset.file + "' is missing from the archive");
      }
      if (contents_.index.count(asset.name) != 0) return Bad("asset '" + asset.name + "' is listed twice");
      // The position in assets_ doubles as the position in contents_.entries, because BuildAsset
      // appends exactly one entry per asset in the same order. The third asset gets index 2 and
      // becomes entries[2]; skipping or reordering an asset later would break lookups by name.
      contents_.index.emplace(asset.name, assets_.size());
      assets_.push_back(std::move(asset));
    }
    return true;
  }

  // Reads a file once and keeps it, so assets that share a file share its bytes. The returned
  // pointer stays valid while other files are added, because std::map does not move its elements.
  // Null means the error has already been reported.
  const std::vector<uint8_t>* File(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return &it->second;
    std::string why;
    auto bytes = zip_->Read(path, kBundleMaxEntryBytes, &why);
    if (!bytes) {
      Fail(why);
      return nullptr;
    }
    return &files_.emplace(path, std::move(*bytes)).first->second;
  }

  // The bytes are cached but the parsed JSON is not, so each call parses again and the caller may
  // move from the result.
  std::optional<Json> JsonFile(const ManifestAsset& asset) {
    const std::vector<uint8_t>* bytes = File(asset.file);
    if (bytes == nullptr) return std::nullopt;
    std::string why;
    auto json = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
    if (!json) FailAsset(asset, "'" + asset.file + "' is not valid JSON: " + why);
    return json;
  }

  // Runs over the whole list before anything is built, so that CheckImages sees the full set of
  // images at once.
  bool ReadAtlasDescriptions() {
    for (const ManifestAsset& asset : assets_) {
      if (asset.type == AssetType::SpriteAtlas) {
        auto json = JsonFile(asset);
        if (!json) return false;
        std::string why;
        auto description = AtlasJson::Read(*json, &why);
        if (!description) return FailAsset(asset, why);
        for (const std::string& page : description->pages) {
          // The manifest check covered only the atlas's own file; its pages are named inside that
          // file and are looked up here.
          if (!zip_->Contains(page)) return FailAsset(asset, "page '" + page + "' is missing from the archive");
          WantImage(page);
        }
        atlases_.emplace(asset.name, std::move(*description));
      } else if (asset.type == AssetType::Texture || asset.type == AssetType::Sprite) {
        WantImage(asset.file);
      }
    }
    return true;
  }

  // Gives the position of an image in contents_.images, adding it on first sight. A texture and a
  // sprite that both name the same path get the same index and so share one image. During
  // BuildAsset the paths are already known, so it only looks them up.
  size_t WantImage(const std::string& path) {
    auto it = imageIndex_.find(path);
    if (it != imageIndex_.end()) return it->second;
    // The size before the push is the index the new image is about to get.
    imageIndex_.emplace(path, contents_.images.size());
    contents_.images.push_back(BundleImage{path, {}, {}, nullptr, {}});
    return contents_.images.size() - 1;
  }

  // Decoding waits for the first take; here every image only has its bytes read and its cheap checks
  // (headers, chunk checksums) run, side by side: the archive itself is read first because libzip handles
  // are not to be shared between threads.
  bool CheckImages() {
    std::vector<BundleImage>& images = contents_.images;
    for (BundleImage& image : images) {
      // A stored page is checked where it lies; its own chunk checksums are the one check it gets.
      if (auto inPlace = zip_->StoredInPlace(image.path, kBundleMaxEntryBytes)) {
        image.encoded = *inPlace;
        continue;
      }
      std::string why;
      auto bytes = zip_->ReadSelfChecked(image.path, kBundleMaxEntryBytes, &why);
      if (!bytes) return Bad(why);
      image.inflated = std::move(*bytes);
      // Set after the move, so that it refers to the bytes where they now live, inside the image
      // itself.
      image.encoded = image.inflated;
    }
    std::vector<std::string> errors(images.size());
    // Uses char rather than bool because vector<bool> packs several flags into one byte, and
    // threads writing neighbouring flags would then race.
    std::vector<char> ok(images.size(), 0);
    std::atomic<size_t> next{0};
    // Each worker draws the next unclaimed index from the shared counter, so no image is checked
    // twice and a slow image does not hold up the others. Results go to the slot of that index,
    // which needs no lock.
    auto work = [&] {
      for (size_t i = next++; i < images.size(); i = next++) ok[i] = CheckEncodedImage(images[i].encoded, &errors[i]);
    };
    // With 10 images and 8 usable cores this gives 4: three pool threads plus the calling one.
    // With no images it gives 0, the pool stays empty and work() returns at once.
    const unsigned threads = std::min<unsigned>(
        {kMaxCheckThreads, UsableCores(), static_cast<unsigned>(images.size())});
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use local variables by reference, so they must finish before the results are
    // read or the function returns.
    for (std::thread& t : pool) t.join();
    // Going through the results in image order makes the reported image the first damaged one in
    // the list, whichever thread finished first.
    for (size_t i = 0; i < images.size(); ++i) {
      if (!ok[i]) return Bad("image '" + images[i].path + "' is damaged: " + errors[i]);
    }
    return true;
  }

  // Fills one entry according to its type and appends it only on success. Images are stored as
  // indices and stay encoded, while audio, skeletons and text are turned into their final objects
  // here.
  bool BuildAsset(const ManifestAsset& asset) {
    BundleEntry entry;
    entry.name = asset.name;
    entry.type = asset.type;
    switch (asset.type) {
      case AssetType::Texture:
        entry.images = {WantImage(asset.file)};
        break;
      case AssetType::Sprite: {
        float rect[4] = {0, 0, 0, 0};
        float pivot[2] = {0.5f, 0.5f};
        float border[4] = {0, 0, 0, 0};
        float ppu = 100.0f;
        // A rect may have zero width or height but not a negative one.
        bool ok = ReadNumberArray(asset.json, "rect", rect, 4) && ReadNumberArray(asset.json, "pivot", pivot, 2) &&
                  ReadNumberArray(asset.json, "border", border, 4) && rect[2] >= 0 && rect[3] >= 0;
        // An absent ppu keeps the default of 100; one that is present must be a number above zero.
        if (auto it = asset.json.find("ppu"); ok && it != asset.json.end()) {
          ok = it->is_number() && it->get<double>() > 0;
          if (ok) ppu = static_cast<float>(it->get<double>());
        }
        if (!ok) return FailAsset(asset, "malformed rect, pivot, ppu or border");
        entry.images = {WantImage(asset.file)};
        entry.spriteRect = {rect[0], rect[1], rect[2], rect[3]};
        entry.spritePivot = {pivot[0], pivot[1]};
        entry.spritePixelsPerUnit = ppu;
        entry.spriteBorder = {border[0], border[1], border[2], border[3]};
        break;
      }
      case AssetType::SpriteAtlas: {
        // Moving out is possible because asset names are unique, so each description is taken
        // once. The at() call finds it because ReadAtlasDescriptions stored one for each atlas
        // asset.
        auto description = std::make_shared<AtlasDescription>(std::move(atlases_.at(asset.name)));
        for (const std::string& page : description->pages) entry.images.push_back(WantImage(page));
        // This entry has not been appended yet, so the current size is the index it will receive.
        atlasEntries_.emplace(asset.name, contents_.entries.size());
        atlasNames_.emplace(asset.name, description);
        entry.atlas = std::move(description);
        break;
      }
      case AssetType::Skeleton:
        if (!BuildSkeleton(asset, entry)) return false;
        break;
      case AssetType::Template: {
        auto json = JsonFile(asset);
        if (!json) return false;
        // Templates can only be validated against a registry, so a context without one fails
        // bundles that contain templates but loads others normally.
        if (context_.components == nullptr) return FailAsset(asset, "no component registry to build templates with");
        std::string why;
        if (!TemplateJson::Validate(*json, *context_.components, &why)) return FailAsset(asset, why);
        // Only the validated JSON is kept; no component is created at this point.
        entry.templateJson = std::move(*json);
        break;
      }
      case AssetType::Settings:
        if (!BuildSettings(asset, entry)) return false;
        break;
      case AssetType::AudioClip: {
        const std::vector<uint8_t>* bytes = File(asset.file);
        if (bytes == nullptr) return false;
        AudioClipDecodeResult clip = AudioClip::Decode(asset.name, *bytes);
        if (!clip) return FailAsset(asset, "'" + asset.file + "' cannot be decoded: " + clip.error);
        entry.handle = clip.clip;
        break;
      }
      case AssetType::Text: {
        const std::vector<uint8_t>* bytes = File(asset.file);
        if (bytes == nullptr) return false;
        auto text = std::make_shared<TextAsset>();
        text->name = asset.name;
        text->text.assign(bytes->begin(), bytes->end());
        entry.handle = std::shared_ptr<const TextAsset>(std::move(text));
        break;
      }
    }
    contents_.entries.push_back(std::move(entry));
    return true;
  }

  // Links a skeleton to the atlas its manifest record names, and makes sure each region its slots
  // draw exists there.
  bool BuildSkeleton(const ManifestAsset& asset, BundleEntry& entry) {
    const std::vector<uint8_t>* bytes = File(asset.file);
    if (bytes == nullptr) return false;
    SkeletonDataResult data =
        SkeletonJson::Read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!data) return FailAsset(asset, "'" + asset.file + "': " + data.error);
    const Json atlasName = asset.json.value("atlas", Json());
    if (!atlasName.is_string()) return FailAsset(asset, "names no atlas");
    // atlasNames_ is filled while entries are built, so it holds only atlases listed earlier. An
    // atlas further down the manifest is refused even though its description has already been
    // read.
    auto atlas = atlasNames_.find(atlasName.get<std::string>());
    if (atlas == atlasNames_.end()) {
      return FailAsset(asset, "its atlas '" + atlasName.get<std::string>() + "' is not an atlas listed before it");
    }
    // Checked against the description, so the pages need not be decoded to know the skeleton will draw.
    std::set<std::string> regions;
    for (const AtlasSpriteSpec& spec : atlas->second->sprites) regions.insert(spec.name);
    for (const SlotData& slot : data.data->Slots()) {
      for (const RegionAttachment& region : slot.attachments) {
        if (regions.count(region.region) == 0) {
          return FailAsset(asset, "slot '" + slot.name + "' draws '" + region.region + "', which atlas '" +
                                      atlasName.get<std::string>() + "' does not have");
        }
      }
    }
    entry.skeletonData = data.data;
    // Both atlas maps are filled together, so a name found in atlasNames_ is present here too.
    entry.atlasEntry = atlasEntries_.at(atlasName.get<std::string>());
    return true;
  }

  // Keeps the JSON together with its record type name. A missing 'record' key counts as an empty
  // name, and a name the settings registry does not contain is no error: the entry then carries
  // the JSON without a typed record.
  bool BuildSettings(const ManifestAsset& asset, BundleEntry& entry) {
    auto json = JsonFile(asset);
    if (!json) return false;
    const Json record = asset.json.value("record", Json(""));
    if (!record.is_string()) return FailAsset(asset, "'record' is not a type name");
    entry.recordType = record.get<std::string>();
    // A known record type is read now, so a damaged record fails the load instead of a later take.
    if (!entry.recordType.empty() && context_.settings != nullptr && context_.settings->Contains(entry.recordType)) {
      std::string why;
      entry.record = context_.settings->Read(entry.recordType, *json, &why);
      if (!entry.record.has_value()) return FailAsset(asset, why);
    }
    auto settings = std::make_shared<SettingsAsset>();
    settings->name = asset.name;
    settings->recordType = entry.recordType;
    // The JSON is moved only now because the typed read above still needs it.
    settings->json = std::move(*json);
    entry.handle = std::shared_ptr<const SettingsAsset>(std::move(settings));
    return true;
  }

  const AssetContext& context_;
  // May be null when the caller does not want the text.
  std::string* error_;
  std::unique_ptr<ZipReader> zip_;
  BundleContents contents_;
  // In manifest order, which is also the order of contents_.entries.
  std::vector<ManifestAsset> assets_;
  // Bytes of files other than images, by path; image bytes go to contents_.images instead.
  std::map<std::string, std::vector<uint8_t>> files_;
  // Descriptions by asset name, waiting for BuildAsset to move them into their entries.
  std::map<std::string, AtlasDescription> atlases_;
  // Atlases whose entries are already built, which is what a skeleton may refer to.
  std::map<std::string, std::shared_ptr<const AtlasDescription>> atlasNames_;
  std::map<std::string, size_t> atlasEntries_;
  std::map<std::string, size_t> imageIndex_;
};

}  // namespace

// Needs the archive as a shared pointer because the result may have to keep it alive after the
// reader is gone.
std::optional<BundleContents> ReadBundleContents(std::shared_ptr<const std::vector<uint8_t>> archive,
                                                 const AssetContext& context, std::string* error) {
  // A null archive is treated as an empty one, so Run can be given a valid reference.
  if (!archive) archive = std::make_shared<const std::vector<uint8_t>>();
  auto contents = Reader(context, error).Run(*archive);
  // Images stored uncompressed are used where they lie in the archive, so its bytes must live as
  // long as the contents. Without images the result does not hold on to them.
  if (contents && !contents->images.empty()) contents->archive = std::move(archive);
  return contents;
}

}  // namespace engine
