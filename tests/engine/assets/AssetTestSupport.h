#pragma once
// Shared pieces of the bundle tests: a component with every kind of stored field, registries that know
// it, small textures with recognisable pixels, and a scratch folder per test.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AtlasJson.h"
#include "engine/assets/TemplateJson.h"
#include "engine/platform/Files.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SettingsRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"

namespace engine::assettest {

struct Tuning {
  ENGINE_JSON_FIELDS(speed, names)
  int speed = 0;
  std::vector<std::string> names;
};

/// Another record type: a bundle record must not be taken as the wrong one.
struct Other {
  ENGINE_JSON_FIELDS(flag)
  bool flag = false;
};

class Holder : public ComponentT<Holder> {
 public:
  bool clockwise = false;
  int32_t turns = 0;
  int64_t big = 0;
  float speed = 1.0f;
  double precise = 0;
  std::string label;
  Vec2 offset;
  Vec3 axis;
  Color tint = Color::White();
  Rect area;
  std::vector<int32_t> steps;
  std::vector<float> weights;
  std::vector<std::string> tags;
  Ref<GameObject> target;
  Ref<Holder> partner;
  AssetRef<Sprite> icon;
  AssetRef<SpriteAtlas> atlas;
  AssetRef<SkeletonAsset> skeleton;
  AssetRef<AudioClip> clip;
  AssetRef<GameObject> spawn;
  AssetRef<Tuning> tuning;
  int awakeCount = 0;

  void Reflect(FieldVisitor& v) override {
    v.Field("clockwise", clockwise);
    v.Field("turns", turns);
    v.Field("big", big);
    v.Field("speed", speed);
    v.Field("precise", precise);
    v.Field("label", label);
    v.Field("offset", offset);
    v.Field("axis", axis);
    v.Field("tint", tint);
    v.Field("area", area);
    v.Field("steps", steps);
    v.Field("weights", weights);
    v.Field("tags", tags);
    v.Reference("target", target);
    v.Reference("partner", partner);
    VisitAsset(v, "icon", icon);
    VisitAsset(v, "atlas", atlas);
    VisitAsset(v, "skeleton", skeleton);
    VisitAsset(v, "clip", clip);
    VisitAsset(v, "spawn", spawn);
    VisitAsset(v, "tuning", tuning);
  }

 protected:
  void Awake() override { ++awakeCount; }
};

/// A second registered type, so component order and type lookups are exercised.
class Marker : public ComponentT<Marker> {
 public:
  std::string note;
  void Reflect(FieldVisitor& v) override { v.Field("note", note); }
};

/// Registered nowhere.
class Stranger : public ComponentT<Stranger> {};

struct Registries {
  ComponentRegistry components;
  SettingsRegistry settings;
  Registries() {
    components.Register<Holder>("Holder");
    components.Register<Marker>("Marker");
    settings.Register<Tuning>("Tuning");
    settings.Register<Other>("Other");
  }
  AssetContext Context(Scene& scene) const { return AssetContext{&scene, &components, &settings}; }
};

/// A w x h texture whose pixel (x, y) is (x, y, seed, 255): every pixel tells where it came from.
inline std::shared_ptr<Texture> PatternTexture(int w, int h, uint8_t seed, std::string name = {}) {
  auto texture = Texture::Create(w, h, {0, 0, 0, 0}, std::move(name));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) texture->SetPixel32(x, y, {uint8_t(x), uint8_t(y), seed, 255});
  }
  return texture;
}

/// PNG bytes made chunk by chunk with correct checksums: `w` x `h` RGBA8 whose IDAT holds `data` as
/// given, so a test can hand the decoder a well-formed file with damaged pixel data.
inline std::vector<uint8_t> PngWithImageData(uint32_t w, uint32_t h, std::vector<uint8_t> data) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
  };
  auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
    put32(uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(uint32_t(crc32(0L, out.data() + start, uInt(out.size() - start))));
  };
  std::vector<uint8_t> header;
  for (uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(v >> shift));
  }
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", data);
  chunk("IEND", {});
  return out;
}

/// A fresh folder under the system temp folder, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "dollsalon_assets_" + std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace engine::assettest
