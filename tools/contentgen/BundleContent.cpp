#include "tools/contentgen/BundleContent.h"

#include <stdexcept>

#include "engine/platform/Crypto.h"
#include "engine/render/Texture.h"

namespace contentgen {

bool BundleContent::Has(const std::string& assetName) const {
  for (const auto& a : assets_)
    if (a.name == assetName) return true;
  return false;
}

std::string BundleContent::FileNameFor(const std::string& assetName, const std::string& extension) const {
  // Asset names may carry their own extension ("pet_001_preview.png"); the file keeps one extension only.
  std::string base = assetName;
  if (base.size() > extension.size() && base.compare(base.size() - extension.size(), extension.size(), extension) == 0)
    base.resize(base.size() - extension.size());
  std::string file;
  for (char c : base) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    file += plain ? c : '_';
  }
  return file + extension;
}

void BundleContent::AddBytes(const std::string& name, const std::string& type, const std::string& extension,
                             std::vector<std::uint8_t> bytes) {
  if (Has(name)) throw std::logic_error("bundle " + name_ + " already has an asset named " + name);
  std::string file = FileNameFor(name, extension);
  for (const auto& a : assets_)
    if (a.file == file) file = FileNameFor(name + "_" + std::to_string(assets_.size()), extension);
  assets_.push_back({name, type, file, std::move(bytes)});
}

void BundleContent::AddSprite(const std::string& name, const engine::Texture& picture) {
  AddBytes(name, "sprite", ".png", picture.EncodeToPNG());
}

void BundleContent::AddTexture(const std::string& name, const engine::Texture& picture) {
  AddBytes(name, "texture", ".png", picture.EncodeToPNG());
}

void BundleContent::AddJson(const std::string& name, const std::string& type, const engine::Json& value) {
  AddText(name, type, engine::DumpJson(value, true));
}

void BundleContent::AddText(const std::string& name, const std::string& type, const std::string& text) {
  AddBytes(name, type, "." + type + ".json", std::vector<std::uint8_t>(text.begin(), text.end()));
}

engine::Json BundleContent::Manifest() const {
  engine::Json assets = engine::Json::array();
  for (const auto& a : assets_) assets.push_back({{"name", a.name}, {"type", a.type}, {"file", a.file}});
  return {{"format", "dollsalon-bundle"}, {"version", 1}, {"name", name_}, {"assets", assets}};
}

std::string BundleContent::Hash128() const {
  std::string all = engine::DumpJson(Manifest());
  for (const auto& a : assets_) all.append(a.bytes.begin(), a.bytes.end());
  return engine::Crypto::Md5Hex(all);
}

}  // namespace contentgen
