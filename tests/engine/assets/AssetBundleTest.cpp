/*
 * Packs one bundle with the real packer, loads it back from memory and checks that values, pixels
 * and object identity survive the trip. Sources makes the originals, BuildFullBundle feeds them to
 * a BundleBuilder, and the fixture keeps both the originals and the bytes so that a test can
 * compare a fresh load with what went in. Content is authored in one scene and loaded into
 * another, so a reference that still pointed at the authored objects would show. The remaining
 * tests cover wrong takes, both ways of unloading, and loading from a file.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/audio/WavWriter.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tools/packer/BundleBuilder.h"

namespace engine::assettest {
namespace {

// Members initialise in declaration order, and icon is cut from iconPage, so iconPage has to stay
// above it.
struct Sources {
  std::shared_ptr<Texture> plain = PatternTexture(4, 3, 7, "plain");
  std::shared_ptr<Texture> iconPage = PatternTexture(8, 8, 9, "iconPage");
  std::shared_ptr<Sprite> icon = Sprite::Create(iconPage, {2, 1, 4, 5}, {0.25f, 0.75f}, 50, "icon");
  // The two pages differ only in their seed, which PatternTexture writes into each pixel: (4, 4)
  // is (4, 4, 1, 255) on page0 and (4, 4, 2, 255) on page1. A sprite that comes back on the wrong
  // page therefore fails the pixel comparison.
  std::shared_ptr<Texture> page0 = PatternTexture(16, 16, 1, "page0");
  std::shared_ptr<Texture> page1 = PatternTexture(16, 16, 2, "page1");
  SpriteAtlas faces{"faces"};
  std::shared_ptr<const SkeletonData> skeleton;
  std::vector<int16_t> samples;

  Sources() {
    icon->SetBorder({1, 2, 1, 0});
    // Eye and brow are cut from page0 and mouth from page1, so three sprites need two pages. The
    // round trip test uses this to check that a shared page stays shared.
    faces.Add(Sprite::Create(page0, {0, 0, 8, 8}, {0.5f, 0.5f}, 100, "eye"));
    auto mouth = Sprite::Create(page1, {4, 4, 8, 4}, {0, 1}, 32, "mouth");
    mouth->SetBorder({2, 0, 2, 0});
    faces.Add(mouth);
    faces.Add(Sprite::Create(page0, {8, 8, 8, 8}, {0.5f, 0.5f}, 100, "brow"));
    SkeletonBuilder b;
    b.AddBone("root").AddBone("head", "root", {.x = 0, .y = 40});
    // The region on this slot is called "eye" like the sprite in faces. The names must agree,
    // because the skeleton is packed against that atlas and a region its atlas lacks makes the
    // loader refuse the bundle.
    b.AddSlot("eye", "head", Color::White(), "eye");
    RegionAttachment region;
    region.name = "eye";
    region.width = 8;
    region.height = 8;
    b.AddRegion("eye", region);
    b.AddAnimation("blink").Attachment("eye", {{0, "eye"}, {0.5f, ""}});
    SkeletonDataResult built = b.Build();
    // EXPECT rather than ASSERT, because a fatal assertion expands to a return statement that a
    // constructor does not accept.
    EXPECT_TRUE(built) << built.error;
    skeleton = built.data;
    // A ramp from -15000 to 99 * 300 - 15000 = 14700, which stays inside int16_t. No two samples
    // are equal, so a dropped or shifted one shows.
    for (int i = 0; i < 100; ++i) samples.push_back(static_cast<int16_t>(i * 300 - 15000));
  }
};

/// The template "holder": Root (Holder, Marker) with children Arm (inactive; Holder) and Arm/Hand.
GameObject& MakeHolderTemplate(Scene& scene) {
  // The object is called Root here, but the loaded template is expected to carry its asset name,
  // "holder".
  GameObject& root = scene.CreateTemplate("Root");
  root.transform().SetLocalPosition({1, 2, 3});
  // Deliberately more than a full turn: the test reads the raw angles back and expects 370, so
  // storing the angle reduced to 10 would fail.
  root.transform().SetLocalEulerAngles({0, 0, 370});
  root.transform().SetLocalScale({2, 2, 1});
  Holder& h = root.AddComponent<Holder>();
  h.clockwise = true;
  h.turns = -7;
  // 2 to the power of 40 does not fit in 32 bits, so narrowing anywhere on the way would change
  // it.
  h.big = 1ll << 40;
  // Neither 0.1 nor the third below has an exact binary form, yet both are compared with plain
  // equality. The stored form must keep enough digits to give back the same float and the same
  // double.
  h.speed = 0.1f;
  h.precise = 1.0 / 3.0;
  // The accented letter takes more than one byte in UTF-8, so this also covers text outside ASCII.
  h.label = "rosé";
  h.offset = {1.5f, -2};
  h.axis = {0, 0, 1};
  h.tint = {0.25f, 0.5f, 0.75f, 0.5f};
  h.area = {1, 2, 30, 40};
  h.steps = {3, 1, 2};
  h.weights = {0.5f, 0.25f};
  h.tags = {"a", "b"};
  h.icon = AssetRef<Sprite>("icon");
  h.atlas = AssetRef<SpriteAtlas>("faces");
  h.skeleton = AssetRef<SkeletonAsset>("doll");
  h.clip = AssetRef<AudioClip>("chime");
  h.spawn = AssetRef<GameObject>("spark");
  h.tuning = AssetRef<Tuning>("tuning");
  Marker& m = root.AddComponent<Marker>();
  m.note = "root marker";
  m.SetEnabled(false);
  GameObject& arm = scene.CreateGameObject("Arm", &root.transform());
  arm.transform().SetLocalPosition({0, 5, 0});
  Holder& armHolder = arm.AddComponent<Holder>();
  // The two Holders refer to each other, and Arm also points up at the root while the root points
  // down at Hand. The loader thus has to resolve references to objects on either side of the
  // referring one, including a cycle.
  armHolder.partner = &h;
  armHolder.target = &root;
  arm.SetActive(false);
  GameObject& hand = scene.CreateGameObject("Hand", &arm.transform());
  h.target = &hand;
  h.partner = &armHolder;
  return root;
}

// Adds assets in the order that GetAllAssetNames is later expected to report, so moving a call
// here means changing that list too. Failures are reported but do not stop the build. If Build
// itself gives nothing, the result is an empty vector, and the load in the test then fails as
// well.
std::vector<uint8_t> BuildFullBundle(Scene& scene, const Registries& registries, const Sources& s) {
  BundleBuilder b("everything");
  EXPECT_TRUE(b.AddTexture("plain", *s.plain));
  // JPEG is lossy, so the round trip test checks only the size of this asset and not its pixels.
  EXPECT_TRUE(b.AddImage("photo", s.plain->EncodeToJPG(90)));
  EXPECT_TRUE(b.AddSprite("icon", *s.icon));
  EXPECT_TRUE(b.AddAtlas("faces", s.faces));
  Status skeleton = b.AddSkeleton("doll", *s.skeleton, "faces");
  EXPECT_TRUE(skeleton) << skeleton.Message();
  EXPECT_TRUE(b.AddRecord("tuning", Tuning{3, {"x", "y"}}, "Tuning"));
  // Added without a record type, unlike "tuning" above: it can be taken as a SettingsAsset, but
  // taking it as a Tuning is an error.
  EXPECT_TRUE(b.AddSettings("raw", Json{{"k", 1}}));
  EXPECT_TRUE(b.AddAudio("chime", WavWriter::Encode(s.samples, 8000, 1)));
  EXPECT_TRUE(b.AddText("version", "1.2.3\n"));
  GameObject& spark = scene.CreateTemplate("Spark");
  spark.AddComponent<Marker>().note = "spark";
  EXPECT_TRUE(b.AddTemplate("spark", spark, registries.components));
  Status holder = b.AddTemplate("holder", MakeHolderTemplate(scene), registries.components);
  EXPECT_TRUE(holder) << holder.Message();
  std::string error;
  auto bytes = b.Build(&error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<uint8_t>{});
}

class AssetBundleTest : public ::testing::Test {
 protected:
  // A function that returns a value cannot use ASSERT, so a failed load is only recorded here.
  // Callers must check the pointer before using it.
  std::shared_ptr<AssetBundle> Load() {
    AssetBundle::LoadResult result = AssetBundle::LoadFromMemory(bytes_, registries_.Context(scene_));
    EXPECT_TRUE(result) << result.error;
    return result.bundle;
  }

  Scene scene_;
  // Refers to scene_, so it has to be declared after it; it is then also destroyed before it.
  Scene::ScopedCurrent current_{scene_};
  Registries registries_;
  Sources sources_;
  Scene authoring_;  // where the content was made; the loaded templates live in scene_
  // Must stay last: its initialiser uses authoring_, registries_ and sources_, which have to be
  // constructed by then.
  std::vector<uint8_t> bytes_ = BuildFullBundle(authoring_, registries_, sources_);
};

// Sizes are compared first so that the loop never reads outside the actual texture. A failed
// ASSERT leaves only this helper, so the first wrong pixel ends the comparison while the calling
// test goes on.
void ExpectSamePixels(const Texture& actual, const Texture& expected) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      ASSERT_EQ(actual.GetPixel32(x, y), expected.GetPixel32(x, y)) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(AssetBundleTest, EveryAssetTypeRoundTripsThroughThePacker) {
  auto bundle = Load();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "everything");
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"plain", "photo", "icon", "faces", "doll", "tuning",
                                                                   "raw", "chime", "version", "spark", "holder"}));

  ExpectSamePixels(*bundle->LoadAsset<Texture>("plain"), *sources_.plain);
  auto photo = bundle->LoadAsset<Texture>("photo");
  EXPECT_EQ(photo->Width(), 4);
  EXPECT_EQ(photo->Height(), 3);

  auto icon = bundle->LoadAsset<Sprite>("icon");
  EXPECT_EQ(icon->GetRect(), (Rect{2, 1, 4, 5}));
  EXPECT_EQ(icon->Pivot(), (Vec2{0.25f, 0.75f}));
  EXPECT_EQ(icon->PixelsPerUnit(), 50);
  EXPECT_EQ(icon->Border(), (Vec4{1, 2, 1, 0}));
  ExpectSamePixels(*icon->GetTexture(), *sources_.iconPage);

  auto faces = bundle->LoadAsset<SpriteAtlas>("faces");
  ASSERT_EQ(faces->Count(), 3u);
  EXPECT_EQ(faces->Textures().size(), 2u);
  auto mouth = faces->GetSprite("mouth");
  ASSERT_TRUE(mouth);
  EXPECT_EQ(mouth->GetRect(), (Rect{4, 4, 8, 4}));
  EXPECT_EQ(mouth->Pivot(), (Vec2{0, 1}));
  EXPECT_EQ(mouth->PixelsPerUnit(), 32);
  EXPECT_EQ(mouth->Border(), (Vec4{2, 0, 2, 0}));
  ExpectSamePixels(*mouth->GetTexture(), *sources_.page1);
  // Compares pointers, not pixels: both sprites must share one loaded texture instead of each
  // getting a copy of page0.
  EXPECT_EQ(faces->GetSprite("eye")->GetTexture(), faces->GetSprite("brow")->GetTexture());

  auto doll = bundle->LoadAsset<SkeletonAsset>("doll");
  EXPECT_EQ(*doll->data, *sources_.skeleton);
  // Again a pointer comparison. The skeleton has to use the atlas object that the bundle hands out
  // under "faces".
  EXPECT_EQ(doll->atlas, faces);

  auto tuning = bundle->LoadAsset<Tuning>("tuning");
  EXPECT_EQ(tuning->speed, 3);
  EXPECT_EQ(tuning->names, (std::vector<std::string>{"x", "y"}));
  // The same asset can be taken as its registered record type or as the plain SettingsAsset, which
  // still tells the record type's name.
  EXPECT_EQ(bundle->LoadAsset<SettingsAsset>("tuning")->recordType, "Tuning");
  EXPECT_EQ(bundle->LoadAsset<SettingsAsset>("raw")->json, (Json{{"k", 1}}));

  auto chime = bundle->LoadAsset<AudioClip>("chime");
  EXPECT_EQ(chime->Name(), "chime");
  EXPECT_EQ(chime->Frequency(), 8000);
  EXPECT_EQ(chime->Pcm(), sources_.samples);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("version")->text, "1.2.3\n");

  // A second take hands out the same objects.
  EXPECT_EQ(bundle->LoadAsset<SpriteAtlas>("faces"), faces);
  EXPECT_EQ(bundle->LoadAsset<GameObject>("spark").Get(), bundle->LoadAsset<GameObject>("spark").Get());
}

TEST_F(AssetBundleTest, TemplateInstantiatesWithItsFieldsAndRemappedReferences) {
  auto bundle = Load();
  ASSERT_TRUE(bundle);
  Ref<GameObject> loaded = bundle->LoadAsset<GameObject>("holder");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->isTemplate());
  EXPECT_EQ(loaded->name(), "holder");
  // Loading must not wake components of a template. The count is not among the reflected fields,
  // so the 1 expected on the copy below can only come from Instantiate.
  EXPECT_EQ(loaded->GetComponent<Holder>()->awakeCount, 0);

  GameObject& copy = scene_.Instantiate(*loaded);
  Holder* h = copy.GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->awakeCount, 1);
  EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy.transform().rawLocalEulerAngles(), (Vec3{0, 0, 370}));
  EXPECT_EQ(copy.transform().localScale(), (Vec3{2, 2, 1}));
  EXPECT_TRUE(h->clockwise);
  EXPECT_EQ(h->turns, -7);
  EXPECT_EQ(h->big, 1ll << 40);
  EXPECT_EQ(h->speed, 0.1f);
  EXPECT_EQ(h->precise, 1.0 / 3.0);
  EXPECT_EQ(h->label, "rosé");
  EXPECT_EQ(h->offset, (Vec2{1.5f, -2}));
  EXPECT_EQ(h->axis, (Vec3{0, 0, 1}));
  EXPECT_EQ(h->tint, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
  EXPECT_EQ(h->area, (Rect{1, 2, 30, 40}));
  EXPECT_EQ(h->steps, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(h->weights, (std::vector<float>{0.5f, 0.25f}));
  EXPECT_EQ(h->tags, (std::vector<std::string>{"a", "b"}));

  Marker* marker = copy.GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->note, "root marker");
  EXPECT_FALSE(marker->enabled());

  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& arm = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(arm.name(), "Arm");
  EXPECT_FALSE(arm.activeSelf());
  EXPECT_EQ(arm.transform().localPosition(), (Vec3{0, 5, 0}));
  GameObject& hand = arm.transform().GetChild(0)->gameObject();
  Holder* armHolder = arm.GetComponent<Holder>();
  // References point into this copy, not into the template nor the authoring scene.
  EXPECT_EQ(h->target.Get(), &hand);
  EXPECT_EQ(h->partner.Get(), armHolder);
  EXPECT_EQ(armHolder->partner.Get(), h);
  EXPECT_EQ(armHolder->target.Get(), &copy);
  // Arm's Holder was never given an icon; an unset asset field has to come back unset.
  EXPECT_FALSE(armHolder->icon);

  // Asset fields hold the bundle's own assets.
  EXPECT_EQ(h->icon.Get(), bundle->LoadAsset<Sprite>("icon"));
  EXPECT_EQ(h->atlas.Get(), bundle->LoadAsset<SpriteAtlas>("faces"));
  EXPECT_EQ(h->skeleton.Get(), bundle->LoadAsset<SkeletonAsset>("doll"));
  EXPECT_EQ(h->clip.Get(), bundle->LoadAsset<AudioClip>("chime"));
  EXPECT_EQ(h->tuning.Get()->speed, 3);
  // The first Get resolves the asset field to a Ref, and the second takes the object pointer out
  // of that Ref.
  EXPECT_EQ(h->spawn.Get().Get(), bundle->LoadAsset<GameObject>("spark").Get());
  EXPECT_EQ(h->spawn.Get()->GetComponent<Marker>()->note, "spark");
  EXPECT_EQ(h->icon.Name(), "icon");
  // LoadComponent gives the component on the template itself, not one on a new instance, hence the
  // equal addresses.
  EXPECT_EQ(&bundle->LoadComponent<Holder>("holder"), loaded->GetComponent<Holder>());
}

TEST_F(AssetBundleTest, MissingOrMistypedAssetIsAnErrorNamingIt) {
  auto bundle = Load();
  ASSERT_TRUE(bundle);
  struct Case {
    // Wrapped in a function so that the faulty call runs inside the try block below and not while
    // the table is being built.
    std::function<void()> take;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {[&] { (void)bundle->LoadAsset<Texture>("nothing"); }, "bundle 'everything': asset 'nothing' does not exist"},
      {[&] { (void)bundle->LoadAsset<Sprite>("plain"); }, "asset 'plain' is of type 'texture', not 'sprite'"},
      {[&] { (void)bundle->LoadAsset<GameObject>("faces"); }, "asset 'faces' is of type 'atlas', not 'template'"},
      {[&] { (void)bundle->LoadAsset<Other>("tuning"); }, "asset 'tuning' is a 'Tuning' record, not the record type"},
      {[&] { (void)bundle->LoadAsset<Tuning>("raw"); }, "asset 'raw' has the record type '', which is not registered"},
      {[&] { (void)bundle->LoadComponent<Holder>("spark"); }, "template 'spark' has no such component"},
  };
  for (const Case& c : cases) {
    try {
      c.take();
      // Reached only when the take did not throw.
      ADD_FAILURE() << "no error for: " << c.expected;
    } catch (const BundleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // TryLoadAsset reports the same kind of mistake through its result and the string instead of
  // throwing.
  std::string error;
  EXPECT_FALSE(bundle->TryLoadAsset<AudioClip>("version", &error));
  EXPECT_NE(error.find("'version' is of type 'text', not 'audio'"), std::string::npos) << error;
  EXPECT_TRUE(bundle->Contains("version"));
  // Asset names are case-sensitive.
  EXPECT_FALSE(bundle->Contains("Version"));
}

TEST_F(AssetBundleTest, UnloadWithAllObjectsDestroysWhatWasTaken) {
  auto bundle = Load();
  ASSERT_TRUE(bundle);
  // These pointers keep the C++ objects alive past the unload, which is what allows asking them
  // afterwards whether they were destroyed.
  auto plain = bundle->LoadAsset<Texture>("plain");
  auto faces = bundle->LoadAsset<SpriteAtlas>("faces");
  auto icon = bundle->LoadAsset<Sprite>("icon");
  Ref<GameObject> holder = bundle->LoadAsset<GameObject>("holder");
  GameObject& live = scene_.Instantiate(*holder);

  bundle->Unload(true);
  EXPECT_TRUE(bundle->IsUnloaded());
  EXPECT_TRUE(plain->IsDestroyed());
  EXPECT_TRUE(icon->IsDestroyed());
  for (const auto& sprite : faces->GetSprites()) EXPECT_TRUE(sprite->IsDestroyed());
  EXPECT_FALSE(holder) << "the template itself goes with the bundle";
  EXPECT_TRUE(live.IsAlive()) << "instances belong to the game, not to the bundle";
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_THROW((void)bundle->LoadAsset<Texture>("plain"), BundleError);
  bundle->Unload(true);  // a second unload is harmless
}

TEST_F(AssetBundleTest, UnloadKeepingObjectsLeavesTakenAssetsUsable) {
  auto bundle = Load();
  ASSERT_TRUE(bundle);
  auto plain = bundle->LoadAsset<Texture>("plain");
  auto doll = bundle->LoadAsset<SkeletonAsset>("doll");
  Ref<GameObject> holder = bundle->LoadAsset<GameObject>("holder");

  bundle->Unload(false);
  // Drops the test's own hold on the bundle too, so what follows cannot lean on the bundle object
  // through this pointer.
  bundle.reset();
  EXPECT_FALSE(plain->IsDestroyed());
  ExpectSamePixels(*plain, *sources_.plain);
  EXPECT_FALSE(doll->atlas->GetSprite("eye")->IsDestroyed());
  ASSERT_TRUE(holder);
  GameObject& copy = scene_.Instantiate(*holder);
  // The icon was never taken by name in this test. The template's field alone has to keep it
  // reachable after the unload.
  EXPECT_EQ(copy.GetComponent<Holder>()->icon.Get()->GetRect(), (Rect{2, 1, 4, 5}));
}

TEST_F(AssetBundleTest, LoadsFromAFileAsATask) {
  ScratchFolder folder;
  const std::string path = folder / ("everything" + std::string(kBundleExtension));
  ASSERT_TRUE(Files::WriteAllBytes(path, bytes_));
  Task<std::shared_ptr<AssetBundle>> task = AssetBundle::LoadFromFileAsync(path, registries_.Context(scene_));
  // Checked straight after the call with no waiting, so the test relies on the task being finished
  // when it is returned.
  ASSERT_TRUE(task.IsSucceeded());
  EXPECT_EQ(task.GetResult()->LoadAsset<TextAsset>("version")->text, "1.2.3\n");

  // A missing file must not throw from the call itself. The failure is held in the task, and
  // GetResult raises it as a BundleError that names the file.
  Task<std::shared_ptr<AssetBundle>> missing = AssetBundle::LoadFromFileAsync(folder / "gone.dsb", {});
  ASSERT_TRUE(missing.IsFaulted());
  try {
    (void)missing.GetResult();
  } catch (const BundleError& e) {
    EXPECT_NE(std::string(e.what()).find("gone.dsb"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::assettest
