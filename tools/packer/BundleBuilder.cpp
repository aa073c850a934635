/*
 * Turns assets in memory into archive entries plus a JSON list of manifest records, and joins the
 * two into one bundle. A call that makes a record checks the name first, picks an archive path,
 * then registers name, record and bytes, so a refused name leaves the builder as it was. Names and
 * paths are tracked apart: a repeated name is an error, while a clashing generated path gets a
 * number. Some objects are also remembered by address, so what a template refers to goes in before
 * the template.
 */
#include "tools/packer/BundleBuilder.h"

#include "engine/assets/AtlasJson.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/TemplateJson.h"
#include "engine/audio/WavWriter.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Works byte by byte and keeps only ASCII letters, digits, '_' and '-', so a name cannot bring a
// slash or a dot into the path: "Big Boss!" becomes "Big_Boss_", and a two-byte UTF-8 letter
// becomes "__". Different names can end up equal here; NewPath tells them apart.
std::string SafePart(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    out += ok ? c : '_';
  }
  // An empty part would give a path such as "textures/.png". The cut at 100 bytes below cannot
  // split a character, since only ASCII is left by then.
  if (out.empty()) out = "asset";
  return out.substr(0, 100);
}

const char* ImageExtension(std::span<const uint8_t> bytes) { return ImageCodec::IsJpeg(bytes) ? ".jpg" : ".png"; }
}  // namespace

// Only looks. The name is taken later, once the content has been accepted, so a failed add can be
// tried again under the same name. Names are shared by all types: a sprite and a sound cannot both
// be "hero".
Status BundleBuilder::CheckName(const std::string& name) const {
  if (name.empty()) return Status::Error("an asset needs a name");
  if (names_.count(name) != 0) return Status::Error("asset '" + name + "' is added twice");
  return Status::Ok();
}

std::string BundleBuilder::NewPath(const std::string& folder, const std::string& name, const std::string& ext) {
  const std::string base = folder + "/" + SafePart(name);
  std::string path = base + ext;
  // Counting starts at 2 because the plain path is the first: three textures that reduce to "hero"
  // get textures/hero.png, textures/hero_2.png and textures/hero_3.png. The extension is part of
  // the key, so hero.png and hero.jpg do not clash.
  for (int i = 2; paths_.count(path) != 0; ++i) path = base + "_" + std::to_string(i) + ext;
  paths_[path] = true;
  return path;
}

// Callers must have passed CheckName and given the record a string "name"; neither is checked
// again. Setting "file" here keeps the manifest record and the archive entry on the same path.
void BundleBuilder::AddRecordAndFile(Json record, const std::string& path, std::vector<uint8_t> bytes,
                                     ZipWriter::Method method) {
  names_[record["name"].get<std::string>()] = true;
  record["file"] = path;
  assets_.push_back(std::move(record));
  zip_.Add(path, std::move(bytes), method);
}

// Keyed by the texture's Id, so two sprites cut from one sheet encode it once and share its path.
// The hint matters only for a texture without a name of its own. No manifest record is made: the
// PNG is reached through the sprite or atlas that uses it.
std::string BundleBuilder::TexturePath(const Texture& texture, const std::string& nameHint) {
  auto it = texturePaths_.find(texture.Id());
  if (it != texturePaths_.end()) return it->second;
  const std::string path = NewPath("textures", texture.Name().empty() ? nameHint : texture.Name(), ".png");
  zip_.Add(path, texture.EncodeToPNG(), ZipWriter::Method::Store);
  texturePaths_.emplace(texture.Id(), path);
  return path;
}

Status BundleBuilder::AddTexture(const std::string& name, const Texture& texture) {
  if (Status s = CheckName(name); !s) return s;
  if (texture.IsDestroyed()) return Status::Error("texture '" + name + "' is destroyed");
  const std::string path = NewPath("textures", name, ".png");
  AddRecordAndFile(Json{{"name", name}, {"type", "texture"}}, path, texture.EncodeToPNG(), ZipWriter::Method::Store);
  // emplace keeps the first entry, so an object added under two names is known to templates by the
  // earlier one.
  assetNames_.emplace(&texture, name);
  return Status::Ok();
}

Status BundleBuilder::AddImage(const std::string& name, std::vector<uint8_t> encoded) {
  if (Status s = CheckName(name); !s) return s;
  std::string why;
  // The decoded pixels are dropped; decoding only proves that the bytes are an image before they
  // are stored unchanged.
  if (!ImageCodec::Decode(encoded, &why)) return Status::Error("image '" + name + "' is not a valid image: " + why);
  // The extension follows the content and has to be chosen here, before the next step moves the
  // bytes away.
  const std::string path = NewPath("textures", name, ImageExtension(encoded));
  AddRecordAndFile(Json{{"name", name}, {"type", "texture"}}, path, std::move(encoded), ZipWriter::Method::Store);
  return Status::Ok();
}

Status BundleBuilder::AddSprite(const std::string& name, const Sprite& sprite) {
  if (Status s = CheckName(name); !s) return s;
  if (sprite.IsDestroyed()) return Status::Error("sprite '" + name + "' is destroyed");
  using json_detail::FloatToStored;
  const Rect r = sprite.GetRect();
  const Vec4 b = sprite.Border();
  Json record{{"name", name},
              {"type", "sprite"},
              {"rect", {FloatToStored(r.x), FloatToStored(r.y), FloatToStored(r.width), FloatToStored(r.height)}},
              {"pivot", {FloatToStored(sprite.Pivot().x), FloatToStored(sprite.Pivot().y)}},
              {"ppu", FloatToStored(sprite.PixelsPerUnit())},
              {"border", {FloatToStored(b.x), FloatToStored(b.y), FloatToStored(b.z), FloatToStored(b.w)}}};
  // AddRecordAndFile does not fit here, because another sprite may already have put the PNG in the
  // archive. TexturePath adds it only when needed, and the record just points to it.
  names_[name] = true;
  record["file"] = TexturePath(*sprite.GetTexture(), name);
  assets_.push_back(std::move(record));
  assetNames_.emplace(&sprite, name);
  return Status::Ok();
}

Status BundleBuilder::AddAtlas(const std::string& name, const SpriteAtlas& atlas) {
  if (Status s = CheckName(name); !s) return s;
  std::vector<std::string> pages;
  for (const auto& texture : atlas.Textures()) {
    if (texture->IsDestroyed()) return Status::Error("atlas '" + name + "' has a destroyed page");
    // The number is the count of pages so far, so unnamed textures of atlas "hero" get the hints
    // hero_page0, hero_page1 and so on.
    pages.push_back(TexturePath(*texture, name + "_page" + std::to_string(pages.size())));
  }
  if (pages.empty()) return Status::Error("atlas '" + name + "' has no sprites");
  const std::string path = NewPath("atlases", name, ".atlas.json");
  AddRecordAndFile(Json{{"name", name}, {"type", "atlas"}}, path,
                   Bytes(DumpJson(AtlasJson::Write(AtlasJson::Describe(atlas, pages)))), ZipWriter::Method::Deflate);
  assetNames_.emplace(&atlas, name);
  return Status::Ok();
}

Status BundleBuilder::AddSkeleton(const std::string& name, const SkeletonData& data, const std::string& atlasName) {
  if (Status s = CheckName(name); !s) return s;
  if (names_.count(atlasName) == 0) return Status::Error("skeleton '" + name + "': atlas '" + atlasName + "' not added");
  const std::string path = NewPath("skeletons", name, ".skeleton.json");
  AddRecordAndFile(Json{{"name", name}, {"type", "skeleton"}, {"atlas", atlasName}}, path,
                   Bytes(SkeletonJson::Write(data)), ZipWriter::Method::Deflate);
  assetNames_.emplace(&data, name);
  return Status::Ok();
}

Status BundleBuilder::AddTemplate(const std::string& name, const GameObject& root, const ComponentRegistry& registry) {
  if (Status s = CheckName(name); !s) return s;
  std::string why;
  // Turns an asset field into a name by looking its object up among those added so far. NameOf
  // gives nullopt for an object not yet added, which is why the order of adds matters.
  TemplateJson::AssetNamer namer = [this](const AssetSlot& slot) { return NameOf(slot.Identity()); };
  auto json = TemplateJson::Write(root, registry, &why, namer);
  if (!json) return Status::Error("template '" + name + "': " + why);
  const std::string path = NewPath("templates", name, ".template.json");
  AddRecordAndFile(Json{{"name", name}, {"type", "template"}}, path, Bytes(DumpJson(*json)),
                   ZipWriter::Method::Deflate);
  assetNames_.emplace(&root, name);
  return Status::Ok();
}

Status BundleBuilder::AddSettings(const std::string& name, Json json, const std::string& recordType) {
  if (Status s = CheckName(name); !s) return s;
  Json record{{"name", name}, {"type", "settings"}};
  // Without a type the key is left out rather than written as an empty string.
  if (!recordType.empty()) record["record"] = recordType;
  const std::string path = NewPath("settings", name, ".json");
  AddRecordAndFile(std::move(record), path, Bytes(DumpJson(json)), ZipWriter::Method::Deflate);
  return Status::Ok();
}

Status BundleBuilder::AddAudio(const std::string& name, std::vector<uint8_t> encoded) {
  if (Status s = CheckName(name); !s) return s;
  // Ogg data starts with the letters OggS; the length test comes first so that shorter input is
  // not read past its end. Ogg is already compressed and is stored, while anything else is named
  // .wav and deflated.
  const bool ogg = encoded.size() >= 4 && encoded[0] == 'O' && encoded[1] == 'g' && encoded[2] == 'g' && encoded[3] == 'S';
  const std::string path = NewPath("audio", name, ogg ? ".ogg" : ".wav");
  AddRecordAndFile(Json{{"name", name}, {"type", "audio"}}, path, std::move(encoded),
                   ogg ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
  return Status::Ok();
}

Status BundleBuilder::AddAudioClip(const std::string& name, const AudioClip& clip) {
  if (Status s = CheckName(name); !s) return s;
  std::vector<uint8_t> wav;
  // An std::invalid_argument from the encoder becomes a Status here, before a path or the name is
  // taken.
  try {
    wav = WavWriter::Encode(clip);
  } catch (const std::invalid_argument& e) {
    return Status::Error("clip '" + name + "' cannot be stored: " + e.what());
  }
  const std::string path = NewPath("audio", name, ".wav");
  AddRecordAndFile(Json{{"name", name}, {"type", "audio"}}, path, std::move(wav), ZipWriter::Method::Deflate);
  assetNames_.emplace(&clip, name);
  return Status::Ok();
}

// Compares addresses only. If an added object were freed, a new one placed at the same address
// would be found under the old name.
std::optional<std::string> BundleBuilder::NameOf(const void* asset) const {
  auto it = assetNames_.find(asset);
  if (it == assetNames_.end()) return std::nullopt;
  return it->second;
}

Status BundleBuilder::AddText(const std::string& name, const std::string& text) {
  if (Status s = CheckName(name); !s) return s;
  const std::string path = NewPath("text", name, ".txt");
  AddRecordAndFile(Json{{"name", name}, {"type", "text"}}, path, Bytes(text), ZipWriter::Method::Deflate);
  return Status::Ok();
}

Status BundleBuilder::AddEntry(Json record, std::vector<uint8_t> bytes) {
  // The shape is tested before the value is read, since get<std::string>() throws on any other
  // JSON type.
  if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) {
    return Status::Error("a manifest record needs a name");
  }
  const std::string name = record["name"].get<std::string>();
  if (Status s = CheckName(name); !s) return s;
  if (!record.contains("type") || !record["type"].is_string() || !ParseAssetType(record["type"].get<std::string>())) {
    return Status::Error("asset '" + name + "' has no known type");
  }
  if (!record.contains("file") || !record["file"].is_string() || !IsSafeBundlePath(record["file"].get<std::string>())) {
    return Status::Error("asset '" + name + "' has no safe file path");
  }
  const std::string path = record["file"].get<std::string>();
  // Decided by the content, not the extension, and before the bytes are moved.
  const bool stored = ImageCodec::IsPng(bytes) || ImageCodec::IsJpeg(bytes);
  // The record already names its file, so the path is kept as given instead of coming from
  // NewPath. Marking it makes later generated paths step around it.
  paths_[path] = true;
  AddRecordAndFile(std::move(record), path, std::move(bytes), stored ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
  return Status::Ok();
}

Status BundleBuilder::AddFile(const std::string& path, std::vector<uint8_t> bytes) {
  // The manifest's path is refused because Build writes that entry itself, and ZipWriter keeps one
  // entry per path.
  if (!IsSafeBundlePath(path) || path == kBundleManifestEntry) return Status::Error("'" + path + "' is not a safe archive path");
  const bool stored = ImageCodec::IsPng(bytes) || ImageCodec::IsJpeg(bytes);
  paths_[path] = true;
  zip_.Add(path, std::move(bytes), stored ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
  return Status::Ok();
}

std::optional<std::vector<uint8_t>> BundleBuilder::Build(std::string* error) const {
  if (name_.empty()) {
    if (error != nullptr) *error = "a bundle needs a name";
    return std::nullopt;
  }
  // The manifest goes into a copy, so zip_ stays without it and Build can run again after more
  // adds with an up-to-date asset list. The price is a second copy of the entry bytes.
  ZipWriter zip = zip_;
  const Json manifest{{"format", kBundleFormatName}, {"version", kBundleFormatVersion}, {"name", name_}, {"assets", assets_}};
  zip.Add(std::string(kBundleManifestEntry), DumpJson(manifest, true));
  return zip.Finish(error);
}

Status BundleBuilder::WriteFile(const std::string& path) const {
  std::string why;
  auto bytes = Build(&why);
  if (!bytes) return Status::Error(why);
  return Files::WriteAllBytes(path, *bytes);
}

}  // namespace engine
