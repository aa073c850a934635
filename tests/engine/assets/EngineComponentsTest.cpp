// The engine's own components in bundle templates: registered by RegisterEngineComponents, written by the
// packer with their asset fields as asset names, and back from a bundle with those assets in place.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/TemplateJson.h"
#include "engine/core/Scene.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "tools/packer/BundleBuilder.h"

namespace engine {
namespace {

// The frame check tells sprite from background by colour: kRed fills the sprite's texture and
// kGrey is what the camera clears to.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGrey{40, 40, 40, 255};

// Builds the smallest skeleton that draws something: one bone, one slot and one region of 40 x 40
// skeleton units. The region asks for a sprite called "white", so an atlas used with it has to
// hold one by that name. A failed build throws, because the fatal ASSERT macros of gtest work only
// in functions returning void.
std::shared_ptr<const SkeletonData> OneSquare() {
  SkeletonBuilder b;
  b.AddBone("root");
  b.AddSlot("only", "root", Color::White(), "only");
  b.AddRegion("only", {.name = "only", .region = "white", .width = 40, .height = 40});
  SkeletonDataResult r = b.Build();
  if (!r) throw std::runtime_error(r.error);
  return r.data;
}

TEST(EngineComponentsTest, EveryEngineComponentIsRegisteredUnderItsClassName) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  Scene scene;
  GameObject& go = scene.CreateGameObject("probe");
  // Each registered name is paired with the type it has to produce. A component registered under
  // another's name would still be created, so the dynamic type is compared as well as the pointer.
  const std::pair<const char*, const std::type_info*> kTypes[] = {
      {"SpriteRenderer", &typeid(SpriteRenderer)},   {"Camera", &typeid(Camera)},
      {"SkeletonAnimation", &typeid(SkeletonAnimation)}, {"ParticleSystem", &typeid(ParticleSystem)},
      {"AudioSourceComponent", &typeid(AudioSourceComponent)}, {"BoxCollider2D", &typeid(BoxCollider2D)},
      {"CircleCollider2D", &typeid(CircleCollider2D)},   {"CapsuleCollider2D", &typeid(CapsuleCollider2D)},
  };
  for (const auto& [name, type] : kTypes) {
    Component* made = registry.Create(name, go);
    // Has to be fatal, since the next lines dereference the pointer.
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(typeid(*made), *type) << name;
    // The reverse lookup matters as much as creation: writing a template goes from component to
    // name, loading goes from name to component, and both have to agree.
    EXPECT_EQ(registry.NameOf(*made), name);
  }
}

// The stage: a red sprite at the root, a skeleton, a particle system and an audio source on children.
class EngineTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents(registry);
    square = Sprite::Create(Texture::Create(20, 20, kRed, "red"), {}, {0.5f, 0.5f}, 10.0f, "square");
    atlas = std::make_shared<SpriteAtlas>("parts");
    // Must be named "white", the name that the region in OneSquare refers to.
    atlas->Add(Sprite::Create(Texture::Create(8, 8, {255, 255, 255, 255}, "white_page"), {}, {0.5f, 0.5f}, 100, "white"));
    skeleton = OneSquare();
    clip = AudioClip::Silence("pop", 0.25f);

    // The template belongs to the authoring scene and root only points into it, so root is usable
    // as long as that fixture member lives.
    root = &authoring.CreateTemplate("stage");
    auto& renderer = root->AddComponent<SpriteRenderer>();
    renderer.sprite = square;
    renderer.sortingOrder = 3;
    GameObject& dollObject = authoring.CreateGameObject("doll", &root->transform());
    // Fifty units to the side puts the doll far outside the 10 x 10 units the test camera sees (-5
    // to 5 on each axis), and the sparkles sit equally far on the other side. Only the root's
    // sprite can colour the pixels that are checked.
    dollObject.transform().SetLocalPosition({50, 0, 0});
    auto& doll = dollObject.AddComponent<SkeletonAnimation>();
    doll.skeletonData = skeleton;
    doll.atlas = atlas;
    doll.skeletonScale = 0.05f;
    GameObject& sparkObject = authoring.CreateGameObject("sparkles", &root->transform());
    sparkObject.transform().SetLocalPosition({-50, 0, 0});
    sparkObject.AddComponent<ParticleSystem>().sprite = square;
    auto& sound = authoring.CreateGameObject("sound", &root->transform()).AddComponent<AudioSourceComponent>();
    sound.clip = clip;
    sound.volume = 0.5f;
  }

  // Packs the assets first and the template last. AddTemplate writes each asset field as the name
  // under which that asset was added to the builder, so an asset added later would have no name
  // yet.
  std::vector<uint8_t> Pack(bool withTemplate = true) {
    BundleBuilder b("stage");
    EXPECT_TRUE(b.AddSprite("square", *square));
    EXPECT_TRUE(b.AddAtlas("parts", *atlas));
    // The entry also names the atlas "parts", which is how the loaded SkeletonAsset comes to offer
    // both the skeleton data and its atlas.
    EXPECT_TRUE(b.AddSkeleton("doll", *skeleton, "parts"));
    EXPECT_TRUE(b.AddAudioClip("pop", *clip));
    if (withTemplate) {
      Status added = b.AddTemplate("stage", *root, registry);
      EXPECT_TRUE(added) << added.Message();
    }
    return b.Build().value();
  }

  // One registry serves both directions: AddTemplate takes component names from it, and the load
  // context uses it to create components from those names.
  ComponentRegistry registry;
  Scene authoring;
  GameObject* root = nullptr;
  std::shared_ptr<Sprite> square;
  std::shared_ptr<SpriteAtlas> atlas;
  std::shared_ptr<const SkeletonData> skeleton;
  std::shared_ptr<const AudioClip> clip;
};

TEST_F(EngineTemplateTest, RoundTripsWithItsAssetsInPlaceAndDraws) {
  const std::vector<uint8_t> bytes = Pack();
  // A scene separate from the authoring one, so the loaded objects come from the bytes alone.
  Scene scene;
  AssetBundle::LoadResult loaded = AssetBundle::LoadFromMemory(bytes, {&scene, &registry, nullptr});
  ASSERT_TRUE(loaded) << loaded.error;
  AssetBundle& bundle = *loaded.bundle;
  Ref<GameObject> stage = bundle.LoadAsset<GameObject>("stage");
  GameObject& live = scene.Instantiate(*stage);

  auto* renderer = live.GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Compares pointers, not contents: the component has to share the very sprite object that the
  // bundle hands out, not hold a second decoded copy.
  EXPECT_EQ(renderer->sprite, bundle.LoadAsset<Sprite>("square"));
  EXPECT_EQ(renderer->sortingOrder, 3);

  auto* doll = live.GetComponentInChildren<SkeletonAnimation>();
  ASSERT_NE(doll, nullptr);
  auto dollAsset = bundle.LoadAsset<SkeletonAsset>("doll");
  EXPECT_EQ(doll->skeletonData, dollAsset->data);
  EXPECT_EQ(doll->atlas, dollAsset->atlas);
  EXPECT_TRUE(doll->IsValid());
  std::optional<Bounds> bounds = doll->GetBounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->size().x, 2.0f, 1e-4f);  // 40 skeleton units at 0.05
  // The root stands at the origin, so the doll's local x of 50 is also its world x.
  EXPECT_NEAR(bounds->center.x, 50.0f, 1e-4f);

  auto* sparkles = live.GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(sparkles, nullptr);
  EXPECT_EQ(sparkles->sprite, bundle.LoadAsset<Sprite>("square"));

  auto* sound = live.GetComponentInChildren<AudioSourceComponent>();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->clip, nullptr);
  EXPECT_EQ(sound->clip, bundle.LoadAsset<AudioClip>("pop"));
  EXPECT_NEAR(sound->clip->Length(), 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(sound->volume, 0.5f);

  // The sprite decoded from the bundle reaches the screen: a camera at the origin sees 10 x 10 units.
  auto device = RenderDevice::CreateHeadless(100, 100);
  ASSERT_TRUE(device);
  Camera& camera = scene.CreateGameObject("camera").AddComponent<Camera>();
  camera.transform().SetLocalPosition({0, 0, -10});
  camera.backgroundColor = kGrey.ToColor();
  RenderSystem system(scene, *device);
  system.RenderFrame();
  auto frame = device->ReadPixels();
  // 100 pixels over 10 units make 10 pixels a unit. Pixel (50, 50) is therefore the origin, where
  // the sprite is centred, while (5, 95) lies 4.5 units off centre on both axes and shows the
  // background.
  EXPECT_EQ(frame->GetPixel32(50, 50), kRed);
  EXPECT_EQ(frame->GetPixel32(5, 95), kGrey);
}

TEST_F(EngineTemplateTest, AssetTheBundleDoesNotHaveIsRefusedWhenPacking) {
  BundleBuilder b("stage");  // the sprite, skeleton and clip are not added
  Status added = b.AddTemplate("stage", *root, registry);
  EXPECT_FALSE(added);
  // The sprite was itself created with the name "square", but that does not count: only a name
  // given by adding the asset to this builder does.
  EXPECT_NE(added.Message().find("field 'sprite' holds an asset that has no name"), std::string::npos)
      << added.Message();
}

TEST_F(EngineTemplateTest, AssetFieldOfTheWrongTypeFailsTheTake) {
  // Hand-written content naming a clip where the skeleton goes, and an atlas where the sprite goes.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json{{"type", "SkeletonAnimation"}, {"fields", {{"skeleton", {{"asset", "pop"}}}}}},
       "asset 'pop' is of type 'audio', not 'skeleton'"},
      {Json{{"type", "SpriteRenderer"}, {"fields", {{"sprite", {{"asset", "parts"}}}}}},
       "asset 'parts' is of type 'atlas', not 'sprite'"},
      {Json{{"type", "AudioSourceComponent"}, {"fields", {{"clip", "pop"}}}}, "expected {\"asset\": name}"},
  };
  for (const auto& [component, expected] : cases) {
    BundleBuilder b("stage");
    ASSERT_TRUE(b.AddAtlas("parts", *atlas));
    ASSERT_TRUE(b.AddAudioClip("pop", *clip));
    const Json tpl{{"format", kTemplateFormatName},
                   {"version", kTemplateFormatVersion},
                   {"root", {{"name", "r"}, {"components", Json::array({component})}}}};
    const std::string text = DumpJson(tpl);
    // AddEntry takes the template as raw bytes, which gets the faulty content into the bundle.
    // AddTemplate would write the asset fields from real components and could not produce these
    // cases.
    ASSERT_TRUE(b.AddEntry(Json{{"name", "t"}, {"type", "template"}, {"file", "t.json"}},
                           std::vector<uint8_t>(text.begin(), text.end())));
    Scene scene;
    AssetBundle::LoadResult loaded = AssetBundle::LoadFromMemory(b.Build().value(), {&scene, &registry, nullptr});
    // Loading succeeds in spite of the bad field, because the template is built only when it is
    // taken.
    ASSERT_TRUE(loaded) << loaded.error;
    std::string error;
    EXPECT_FALSE(loaded.bundle->TryLoadAsset<GameObject>("t", &error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    // A failed take must not leave a partly built object in the scene.
    EXPECT_EQ(scene.objectCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
