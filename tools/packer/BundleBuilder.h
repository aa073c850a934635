#pragma once
// Builds a content bundle from assets in memory: the content generator calls this directly, and the
// command-line packer feeds it from a folder. Each Add checks what it can (unique names, safe paths,
// encodable content) and answers with a Status; Build writes the manifest and the archive.
//
// The builder remembers which object it was given under which name (texture, sprite, atlas, skeleton
// data, audio clip, template root), so a template added later writes its components' asset fields as
// those names. Those objects must stay alive until the templates that use them are added.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Json.h"
#include "engine/platform/Status.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/packer/ZipWriter.h"

namespace engine {

class BundleBuilder {
 public:
  explicit BundleBuilder(std::string bundleName) : name_(std::move(bundleName)) {}

  /// A texture, stored as PNG.
  Status AddTexture(const std::string& name, const Texture& texture);
  /// A texture from PNG or JPEG bytes, stored as given.
  Status AddImage(const std::string& name, std::vector<uint8_t> encoded);
  /// A single sprite with its rect, pivot, pixels per unit and border; its texture is stored once as PNG
  /// however many sprites share it.
  Status AddSprite(const std::string& name, const Sprite& sprite);
  /// An atlas description plus its distinct textures as PNG pages.
  Status AddAtlas(const std::string& name, const SpriteAtlas& atlas);
  /// Skeleton data and the name of the atlas asset (added before it) whose sprites its regions draw.
  Status AddSkeleton(const std::string& name, const SkeletonData& data, const std::string& atlasName);
  /// The tree under `root` as a template; its components must be registered.
  Status AddTemplate(const std::string& name, const GameObject& root, const ComponentRegistry& registry);
  /// A settings record as JSON, optionally naming its registered record type.
  Status AddSettings(const std::string& name, Json json, const std::string& recordType = {});
  template <class T>
  Status AddRecord(const std::string& name, const T& record, const std::string& recordType) {
    return AddSettings(name, ToJsonValue(record), recordType);
  }
  /// A WAV or Ogg Vorbis clip as given.
  Status AddAudio(const std::string& name, std::vector<uint8_t> encoded);
  /// A decoded clip, stored as 16-bit WAV.
  Status AddAudioClip(const std::string& name, const AudioClip& clip);
  /// The name an object was added under (see above), or nullopt.
  std::optional<std::string> NameOf(const void* asset) const;
  Status AddText(const std::string& name, const std::string& text);

  /// The lower level the folder packer uses: a manifest record (name, type, file, extra keys) whose file
  /// is `bytes`, and extra files (atlas pages) under archive paths.
  Status AddEntry(Json record, std::vector<uint8_t> bytes);
  Status AddFile(const std::string& path, std::vector<uint8_t> bytes);

  /// The bundle's bytes, or nullopt with the reason.
  std::optional<std::vector<uint8_t>> Build(std::string* error = nullptr) const;
  /// Builds and writes the bundle whole (temporary file and rename).
  Status WriteFile(const std::string& path) const;

 private:
  Status CheckName(const std::string& name) const;
  /// A fresh archive path "<folder>/<name><ext>" (the name made file-safe and unique).
  std::string NewPath(const std::string& folder, const std::string& name, const std::string& ext);
  /// The archive path of a texture's PNG, written on first use.
  std::string TexturePath(const Texture& texture, const std::string& nameHint);
  void AddRecordAndFile(Json record, const std::string& path, std::vector<uint8_t> bytes, ZipWriter::Method method);

  std::string name_;
  Json assets_ = Json::array();
  std::map<std::string, bool> names_;
  std::map<std::string, bool> paths_;
  std::map<uint64_t, std::string> texturePaths_;
  std::map<const void*, std::string> assetNames_;
  ZipWriter zip_;
};

}  // namespace engine
