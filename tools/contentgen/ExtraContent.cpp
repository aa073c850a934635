/*
 * Builds the content bundles that accompany the dolls, together with those listed under a built-in
 * folder. Each Make function creates a BundleContent under its name, fills it with sprites,
 * atlases, skeletons, settings or templates, and moves it into the result. The pictures come from
 * the drawing functions and the doll builder; the code here names them and ties them together by
 * those names, so a sprite or skeleton goes into its bundle before the template that uses it. Pets
 * and category animations share AddPartsSkeleton, and both kinds of particle bundle go through
 * ParticleTemplate.
 */
#include "tools/contentgen/ExtraContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetInUI.h"
#include "tools/contentgen/ArtCanvas.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/ContentRandom.h"
#include "tools/contentgen/ExtraArt.h"
#include "tools/contentgen/PngText.h"
#include "tools/contentgen/Templates.h"

namespace contentgen {

using engine::Color;
using engine::Json;

namespace {

Json ColourJson(Color c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// Zeros fill the number up to at least `digits` places: 7 with 3 digits gives "007", while 1234
// keeps all four of its own.
std::string Padded(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

/// Adds the skeleton `<base>_skeleton` of loose parts on one bone each, with a looping animation of those
/// bones, and its atlas `<base>_art`.
void AddPartsSkeleton(const std::vector<ArtPart>& parts, BundleContent& bundle, const std::string& base,
                      const std::vector<ArtMotion>& motions, float duration, const std::string& idleName = "idle",
                      bool withTouch = false) {
  const std::string atlasName = base + "_art";
  engine::SkeletonBuilder b;
  b.AddBone("root");
  AtlasBuilder atlas;
  for (const auto& p : parts) {
    std::string bone = p.bone.empty() ? "root" : p.bone;
    // The first part that names a bone creates it under the root at that part's pivot. The scan
    // stops at the current part, so only earlier parts count, and a bone shared by several parts
    // is added once.
    if (bone != "root" && b.Error().empty()) {
      bool known = false;
      for (const auto& q : parts)
        if (&q == &p) break;
        else known = known || q.bone == bone;
      if (!known) b.AddBone(bone, "root", {p.pivot.x, p.pivot.y});
    }
    // The same string names the slot, its region attachment and the atlas picture; that is how the
    // slot finds its drawing.
    b.AddSlot(p.slot, bone, p.tint, p.slot);
    engine::RegionAttachment r;
    r.name = p.slot;
    // A region is placed relative to its bone, so the pivot is taken off the box centre: a box
    // starting at x 10, 20 wide, on a bone at 15 gets 20 - 15 = 5. Parts sharing a bone must
    // repeat its first pivot, or they shift by the difference.
    r.x = p.box.x + p.box.width / 2 - (bone == "root" ? 0 : p.pivot.x);
    r.y = p.box.y + p.box.height / 2 - (bone == "root" ? 0 : p.pivot.y);
    r.width = p.box.width;
    r.height = p.box.height;
    b.AddRegion(p.slot, r);
    atlas.Add(p.slot, p.art);
  }
  auto anim = b.AddAnimation(idleName, duration);
  for (const auto& m : motions) {
    if (m.kind == ArtMotion::Kind::Rotate) anim.Rotate(m.bone, m.floats);
    else if (m.kind == ArtMotion::Kind::Translate) anim.Translate(m.bone, m.vectors);
    else anim.Scale(m.bone, m.vectors);
  }
  // The keys sit on the root, the parent of the other bones, so the whole figure moves: at 0.2 s
  // it is 30 units up, a tenth wider and a tenth lower, and at 0.5 s it is back at rest.
  if (withTouch) {
    // A happy hop when tapped.
    b.AddAnimation("touch", 0.5f)
        .Translate("root", {{0.0f, 0, 0, {}}, {0.2f, 0, 30, {}}, {0.5f, 0, 0, {}}})
        .Scale("root", {{0.0f, 1, 1, {}}, {0.2f, 1.1f, 0.9f, {}}, {0.5f, 1, 1, {}}});
  }
  auto built = b.Build();
  // Thrown before the bundle is touched, so a failed build adds neither the atlas nor the
  // skeleton.
  if (!built) throw std::logic_error(atlasName + ": " + built.error);
  atlas.AddTo(bundle, atlasName);
  bundle.AddSkeleton(base + "_skeleton", built.data, atlasName);
}

/// A template of one particle system drawing the sprite `sprite`, set up for the effect `effect`.
engine::GameObject& ParticleTemplate(BundleContent& bundle, const std::string& name, const std::string& sprite,
                                     const std::string& effect) {
  // The sprite is looked up by name in the same bundle, so callers add it before calling this.
  engine::GameObject& root = bundle.NewTemplate(name);
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  ConfigureParticles(particles, effect);
  particles.sprite = bundle.SpriteNamed(sprite);
  return root;
}

}  // namespace

// Tools are matched by position, so inserting or reordering names moves the later ones to other
// enumeration values.
const std::vector<std::string>& CareToolNames() {
  static const std::vector<std::string> kTools = {"cotton", "cream", "patches", "cucumber", "tweezers", "brush",
                                                  "shower", "toothbrush", "toothpick", "teethfreshener", "teethwhitener",
                                                  "handcream", "nailsoil", "nailsfile", "nailscutters", "polish"};
  return kTools;
}

std::vector<BundleContent> TakeFirst(std::vector<BundleContent>& bundles, size_t count) {
  // Asking for more than there are takes them all. With four bundles and a count of 2, the first
  // two are returned and the last two stay in their order.
  count = std::min(count, bundles.size());
  std::vector<BundleContent> first;
  for (size_t i = 0; i < count; ++i) first.push_back(std::move(bundles[i]));
  bundles.erase(bundles.begin(), bundles.begin() + static_cast<std::ptrdiff_t>(count));
  return first;
}

// MakeBuiltInBundles leaves these categories out of its atlas; MakeTextures draws their buttons
// when a look lists the name in extraCategoryAtlases.
const std::vector<std::string>& ExtraButtonCategories() {
  static const std::vector<std::string> kExtras = {"glow", "icicle"};
  return kExtras;
}

std::vector<BundleContent> MakePets(unsigned long long seed) {
  std::vector<BundleContent> pets;
  // Each pet takes one draw from this forked stream, in order of kind, so an extra draw inside the
  // loop would change the hue of the pets after it.
  ContentRandom rnd = ContentRandom(seed).Fork("pets");
  for (int kind = 0; kind < PetCount(); ++kind) {
    std::string name = "pet_" + Padded(kind + 1, 3);
    BundleContent b(name);
    PetArt art = DrawPet(kind, rnd.Range(-0.03f, 0.03f));
    // The final argument adds the "touch" animation, which both templates below announce through
    // isHaveTouchAnimation; change them together.
    AddPartsSkeleton(art.parts, b, name, art.motions, 1.6f, game::Pet::IdleAnim, true);
    Json colours = Json::array();
    for (auto c : art.colours) colours.push_back(ColourJson(c));
    b.AddSettings("PetColor", {{"type", "PetsColors"}, {"colors", colours}}, "PetsColors");
    b.AddSprite(name + "_preview.png", art.preview);
    engine::GameObject& pet = SkeletonTemplate(b, name, name + "_skeleton", game::Pet::IdleAnim);
    pet.AddComponent<game::Pet>().isHaveTouchAnimation = true;
    AddBoxCollider(pet, {140, 160}, {0, 80});
    FinishTemplate(b, pet, Json::array());
    // The interface picture shares the pet's skeleton, which holds a single idle animation named
    // by Pet::IdleAnim, so PetInUI::IdleAnim must be that same name.
    engine::GameObject& picture = SkeletonTemplate(b, name + "_ui", name + "_skeleton", game::PetInUI::IdleAnim);
    auto& inUi = picture.AddComponent<game::PetInUI>();
    inUi.colors = art.colours;
    inUi.isHaveTouchAnimation = true;
    FinishTemplate(b, picture, Json::array());
    pets.push_back(std::move(b));
  }
  return pets;
}

std::vector<BundleContent> MakeCategoryAnimations() {
  std::vector<BundleContent> out;
  for (int id = 1; id <= CategoryAnimationCount(); ++id) {
    // Id 1 gives "01", and so the bundle "catanim_01", the preview "prev_animation_01.png" and the
    // template "Animation_01".
    std::string nn = Padded(id, 2), name = "catanim_" + nn;
    BundleContent b(name);
    AnimationArt art = DrawCategoryAnimation(id);
    // The idle name is left at its default, "idle", which the template below asks for by that
    // text.
    AddPartsSkeleton(art.parts, b, name, art.motions, 2.0f);
    b.AddSprite("prev_animation_" + nn + ".png", art.preview);
    engine::GameObject& animation = SkeletonTemplate(b, "Animation_" + nn, name + "_skeleton", "idle");
    animation.AddComponent<game::CategoryAnimationSpine>();
    FinishTemplate(b, animation, Json::array());
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<BundleContent> MakeTextures(const std::vector<DollLook>& dolls) {
  std::vector<std::string> names;
  // Dolls may share a background, so a name is kept only the first time it is seen; a repeat would
  // produce a second bundle of the same name.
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
    b.AddSprite(n, DrawBackground(n));
    out.push_back(std::move(b));
  }
  // Atlas names are gathered separately from the backgrounds, also without repeats and in the
  // order the dolls list them.
  std::vector<std::string> atlases;
  for (const auto& d : dolls)
    for (const auto& a : d.extraCategoryAtlases)
      if (std::find(atlases.begin(), atlases.end(), a) == atlases.end()) atlases.push_back(a);
  // An extra category atlas is named after its category and holds that category's two buttons.
  for (const auto& a : atlases) {
    BundleContent b(a);
    AtlasBuilder atlas;
    atlas.Add("btn", DrawCategoryButton(a, false));
    atlas.Add("btn_active", DrawCategoryButton(a, true));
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
    // One name selects both the drawing and the particle setup; the suffix keeps the sprite's name
    // apart from the template's.
    b.AddSprite(n + "_sprite", DrawParticleSprite(n));
    FinishTemplate(b, ParticleTemplate(b, n, n + "_sprite", n), Json::array());
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<BundleContent> MakeDollSets(const std::vector<const DollBuilder*>& dolls) {
  std::vector<BundleContent> out;
  // The pointers are followed without a check, so none may be null.
  for (const auto* doll : dolls) {
    const std::string set = doll->Look().name + "_sticker";
    BundleContent b(set + "_dollset");
    auto portrait = doll->Portrait(0.75f);
    b.AddSprite(set + "_white", StickerLayer(*portrait, true));
    b.AddSprite(set + "_color", StickerLayer(*portrait, false));
    b.AddSprite(set + "_button", DrawRoundIcon(*portrait, false));
    b.AddSprite(set + "_halo", DrawRoundIcon(*portrait, true));
    // The example doll is read back byte for byte (her record rides in a PNG text chunk), so it is a
    // text asset and not a decoded picture.
    std::vector<std::uint8_t> example =
        AddPngTextChunk(portrait->EncodeToPNG(), "dolldata", engine::DumpJson(ExampleDollData(*doll)));
    // Building the string from a range keeps the zero bytes of the PNG, where a C string would end
    // at the first one.
    b.AddText(set + "_example", std::string(example.begin(), example.end()));
    // These fields refer to the assets above by name, so a changed suffix has to change in both
    // places.
    b.AddSettings(set + "_stickerset",
                  {{"type", "StickerDollSetAsset"}, {"whiteBackgroundSticker", set + "_white"}, {"colorSticker", set + "_color"},
                   {"dollPreviewButton", set + "_button"}, {"dollPreviewButtonHalo", set + "_halo"}, {"dollPngBytes", set + "_example"}},
                  "StickerDollSetAsset");
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<FolderBundle> MakeBuiltInBundles() {
  std::vector<FolderBundle> out;
  BundleContent category("category");
  AtlasBuilder buttons;
  const auto& extras = ExtraButtonCategories();
  // Counting starts at 1, so the first entry of kCategoryNames gets no buttons.
  for (size_t i = 1; i < kCategoryNames.size(); ++i) {
    std::string c(kCategoryNames[i]);
    if (std::find(extras.begin(), extras.end(), c) != extras.end()) continue;
    buttons.Add(c + "_btn", DrawCategoryButton(c, false));
    buttons.Add(c + "_btn_active", DrawCategoryButton(c, true));
  }
  buttons.AddTo(category, "categorySpriteAtlas");
  out.push_back({"textures", std::move(category)});

  BundleContent care("skinningcaredoll");
  AtlasBuilder careAtlas;
  for (const auto& [name, picture] : DrawCareDollTextures()) careAtlas.Add(name, picture);
  careAtlas.AddTo(care, "skinningCareDoll");
  out.push_back({"textures", std::move(care)});

  BundleContent shine("shineskinningcaredoll");
  // The sprite is drawn as "particle_sparkles" but the system is set up as "shine": drawing and
  // effect are chosen independently here.
  shine.AddSprite("shine_sprite", DrawParticleSprite("particle_sparkles"));
  FinishTemplate(shine, ParticleTemplate(shine, "shineSkinningCareDoll", "shine_sprite", "shine"), Json::array());
  out.push_back({"particle", std::move(shine)});
  return out;
}

}  // namespace contentgen
