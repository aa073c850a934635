#include "tools/contentgen/ExtraContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/contentgen/ArtCanvas.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/ContentRandom.h"
#include "tools/contentgen/ExtraArt.h"
#include "tools/contentgen/PngText.h"

namespace contentgen {

using engine::Color;
using engine::Json;

namespace {

Json ColourJson(Color c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

Json Template(const std::string& name, Json components) {
  return {{"format", "dollsalon-template"}, {"version", 1},
          {"root", {{"name", name}, {"active", true}, {"components", std::move(components)}, {"children", Json::array()}}}};
}

Json Component(std::string type, Json fields) { return {{"type", std::move(type)}, {"fields", std::move(fields)}}; }

std::string Padded(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

/// Skeleton JSON of loose parts on one bone each, with a looping animation of those bones.
std::string PartsSkeleton(const std::vector<ArtPart>& parts, BundleContent& bundle, const std::string& atlasName,
                          const std::vector<ArtMotion>& motions, float duration) {
  engine::SkeletonBuilder b;
  b.AddBone("root");
  AtlasBuilder atlas;
  for (const auto& p : parts) {
    std::string bone = p.bone.empty() ? "root" : p.bone;
    if (bone != "root" && b.Error().empty()) {
      bool known = false;
      for (const auto& q : parts)
        if (&q == &p) break;
        else known = known || q.bone == bone;
      if (!known) b.AddBone(bone, "root", {p.pivot.x, p.pivot.y});
    }
    b.AddSlot(p.slot, bone, p.tint, p.slot);
    engine::RegionAttachment r;
    r.name = p.slot;
    r.x = p.box.x + p.box.width / 2 - (bone == "root" ? 0 : p.pivot.x);
    r.y = p.box.y + p.box.height / 2 - (bone == "root" ? 0 : p.pivot.y);
    r.width = p.box.width;
    r.height = p.box.height;
    b.AddRegion(p.slot, r);
    atlas.Add(p.slot, p.art);
  }
  auto anim = b.AddAnimation("idle", duration);
  for (const auto& m : motions) {
    if (m.kind == ArtMotion::Kind::Rotate) anim.Rotate(m.bone, m.floats);
    else if (m.kind == ArtMotion::Kind::Translate) anim.Translate(m.bone, m.vectors);
    else anim.Scale(m.bone, m.vectors);
  }
  auto built = b.Build();
  if (!built) throw std::logic_error(atlasName + ": " + built.error);
  atlas.AddTo(bundle, atlasName);
  return engine::SkeletonJson::Write(*built.data);
}

}  // namespace

const std::vector<std::string>& CareToolNames() {
  static const std::vector<std::string> kTools = {"cotton", "cream", "patches", "cucumber", "tweezers", "brush",
                                                  "shower", "toothbrush", "toothpick", "teethfreshener", "teethwhitener",
                                                  "handcream", "nailsoil", "nailsfile", "nailscutters", "polish"};
  return kTools;
}

const std::vector<std::string>& DatingIds() {
  static const std::vector<std::string> kIds = {"leo", "max", "theo"};
  return kIds;
}

std::vector<BundleContent> MakePets(unsigned long long seed) {
  std::vector<BundleContent> pets;
  ContentRandom rnd = ContentRandom(seed).Fork("pets");
  for (int kind = 0; kind < 4; ++kind) {
    std::string name = "pet_" + Padded(kind + 1, 3);
    BundleContent b(name);
    PetArt art = DrawPet(kind, rnd.Range(-0.03f, 0.03f));
    b.AddText(name + "_skeleton", "skeleton", PartsSkeleton(art.parts, b, name + "_art", art.motions, 1.6f));
    Json colours = Json::array();
    for (auto c : art.colours) colours.push_back(ColourJson(c));
    b.AddJson("PetColor", "settings", {{"type", "PetsColors"}, {"colors", colours}});
    b.AddSprite(name + "_preview.png", *art.preview);
    Json skeleton = Component("SkeletonAnimation", {{"skeletonData", name + "_skeleton"}, {"atlas", name + "_art"},
                                                    {"animation", "idle"}, {"loop", true}, {"scale", 1.0}});
    b.AddJson(name, "template", Template(name, {skeleton, Component("Pet", {{"petName", name}})}));
    b.AddJson(name + "_ui", "template", Template(name + "_ui", {skeleton, Component("PetInUI", {{"petName", name}})}));
    pets.push_back(std::move(b));
  }
  return pets;
}

std::vector<BundleContent> MakeCategoryAnimations() {
  std::vector<BundleContent> out;
  for (int id = 1; id <= 3; ++id) {
    std::string nn = Padded(id, 2), name = "catanim_" + nn;
    BundleContent b(name);
    AnimationArt art = DrawCategoryAnimation(id);
    b.AddText(name + "_skeleton", "skeleton", PartsSkeleton(art.parts, b, name + "_art", art.motions, 2.0f));
    b.AddSprite("prev_animation_" + nn + ".png", *art.preview);
    b.AddJson("Animation_" + nn, "template",
              Template("Animation_" + nn, {Component("SkeletonAnimation", {{"skeletonData", name + "_skeleton"}, {"atlas", name + "_art"},
                                                                           {"animation", "idle"}, {"loop", true}, {"scale", 1.0}}),
                                           Component("CategoryAnimationSpine", {{"id", id}})}));
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<BundleContent> MakeTextures(const std::vector<DollLook>& dolls) {
  std::vector<std::string> names;
  auto addName = [&names](const std::string& n) {
    for (const auto& x : names)
      if (x == n) return;
    names.push_back(n);
  };
  for (const auto& d : dolls) {
    addName(d.dressUpBackground);
    for (const auto& p : d.photoBackgrounds) addName(p);
  }
  std::vector<BundleContent> out;
  for (const auto& n : names) {
    BundleContent b(n);
    b.AddSprite(n, *DrawBackground(n));
    out.push_back(std::move(b));
  }
  std::vector<std::string> atlases;
  for (const auto& d : dolls)
    for (const auto& a : d.extraCategoryAtlases)
      if (std::find(atlases.begin(), atlases.end(), a) == atlases.end()) atlases.push_back(a);
  for (const auto& a : atlases) {
    BundleContent b(a);
    AtlasBuilder atlas;
    const std::vector<std::string> fantasy = {"wings", "tail", "mermaid", "elvenears", "glow", "icicle"};
    const std::vector<std::string> party = {"crown", "veil", "bouquet", "toy", "stikers", "tattoo"};
    for (const auto& c : a == "categories_fantasy" ? fantasy : party) {
      atlas.Add(c, DrawCategoryButton(c, false));
      atlas.Add(c + "_chosen", DrawCategoryButton(c, true));
    }
    atlas.AddTo(b, a);
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<BundleContent> MakeParticles(const std::vector<DollLook>& dolls) {
  std::vector<std::string> names;
  for (const auto& d : dolls)
    if (std::find(names.begin(), names.end(), d.dressUpParticle) == names.end()) names.push_back(d.dressUpParticle);
  std::vector<BundleContent> out;
  for (const auto& n : names) {
    BundleContent b(n);
    b.AddSprite(n + "_sprite", *DrawParticleSprite(n));
    b.AddJson(n, "template", Template(n, {Component("ParticleSystem", ParticleSettings(n, n + "_sprite"))}));
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<BundleContent> MakeDollSets(const std::vector<const DollBuilder*>& dolls) {
  std::vector<BundleContent> out;
  for (const auto* doll : dolls) {
    const std::string set = doll->Look().name + "_sticker";
    BundleContent b(set + "_dollset");
    auto portrait = doll->Portrait(0.75f);
    b.AddSprite(set + "_white", *StickerLayer(*portrait, true));
    b.AddSprite(set + "_color", *StickerLayer(*portrait, false));
    b.AddSprite(set + "_button", *DrawRoundIcon(*portrait, false));
    b.AddSprite(set + "_halo", *DrawRoundIcon(*portrait, true));
    b.AddBytes(set + "_example", "bytes", ".png",
               AddPngTextChunk(portrait->EncodeToPNG(), "dolldata", engine::DumpJson(ExampleDollData(*doll))));
    b.AddJson(set + "_stickerset", "settings",
              {{"type", "StickerDollSetAsset"}, {"whiteBackgroundSticker", set + "_white"}, {"colorSticker", set + "_color"},
               {"dollPreviewButton", set + "_button"}, {"dollPreviewButtonHalo", set + "_halo"}, {"dollPngBytes", set + "_example"}});
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<BundleContent> MakeDatingChallenges() {
  std::vector<BundleContent> out;
  int index = 0;
  for (const auto& id : DatingIds()) {
    const std::string asset = id + "_datingdailychallenge";
    BundleContent b(asset);
    BoyArt art = DrawBoy(index++);
    b.AddText(id + "_skeleton", "skeleton", PartsSkeleton(art.parts, b, id + "_art", art.motions, 2.0f));
    b.AddSprite(id + "_boy", *art.picture);
    b.AddSprite(id + "_background", *DrawBackground(index % 2 ? "bg_cafe" : "bg_sunset"));
    b.AddJson(asset, "settings", {{"type", "DatingChallengeInfo"}, {"boySprite", id + "_boy"},
                                  {"boyBackground", id + "_background"}, {"boySpine", id + "_skeleton"}});
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<FolderBundle> MakeBuiltInBundles() {
  std::vector<FolderBundle> out;
  for (const auto& tool : CareToolNames()) {
    BundleContent b(tool + "slot");
    b.AddSprite(tool + "_icon", *DrawToolIcon(tool));
    b.AddJson(tool + "Slot", "template",
              Template(tool + "Slot", {Component("SpriteRenderer", {{"sprite", tool + "_icon"}}),
                                       Component("SlotOnTable", {{"tool", tool}, {"icon", tool + "_icon"}})}));
    out.push_back({"tools", std::move(b)});
  }
  BundleContent category("category");
  AtlasBuilder buttons;
  for (size_t i = 1; i < kCategoryNames.size(); ++i) {
    std::string c(kCategoryNames[i]);
    buttons.Add(c, DrawCategoryButton(c, false));
    buttons.Add(c + "_chosen", DrawCategoryButton(c, true));
  }
  buttons.AddTo(category, "categorySpriteAtlas");
  out.push_back({"textures", std::move(category)});

  BundleContent care("skinningcaredoll");
  AtlasBuilder careAtlas;
  for (const auto& [name, picture] : DrawCareDollTextures()) careAtlas.Add(name, picture);
  careAtlas.AddTo(care, "skinningCareDoll");
  out.push_back({"textures", std::move(care)});

  BundleContent shine("shineskinningcaredoll");
  shine.AddSprite("shine_sprite", *DrawParticleSprite("particle_sparkles"));
  shine.AddJson("shineSkinningCareDoll", "template",
                Template("shineSkinningCareDoll", {Component("ParticleSystem", ParticleSettings("shine", "shine_sprite"))}));
  out.push_back({"particle", std::move(shine)});
  return out;
}

}  // namespace contentgen
