// demo_bundle OUT.dsb: writes the demonstration scene's bundle (a swaying flower skeleton with its
// atlas, a sparkle sprite for particles and a chime), drawn and synthesised here.

#include <cstdio>
#include <string>

#include "engine/audio/ToneSynth.h"
#include "engine/audio/WavWriter.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "tools/packer/BundleBuilder.h"

using namespace engine;

namespace {

// Pixels per unit for the sprites: the 80 by 140 pixel petal measures 0.8 by 1.4 units.
constexpr float kPpu = 100.0f;

Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

/// One atlas page with the flower's parts side by side; returns the atlas.
std::shared_ptr<SpriteAtlas> PaintAtlas() {
  // The page starts fully transparent, so the area around each shape stays see-through. Parts sit
  // 10 pixels apart, which keeps a neighbour's colour from bleeding in when the texture is
  // filtered.
  auto page = Texture::Create(512, 256, {0, 0, 0, 0}, "demoAtlas_page0");
  PixelPainter p(*page);
  // petal: 0..80 x 0..140
  p.Ellipse({40, 70}, {34, 66}, Hex(0xFF7EB6));
  p.Ellipse({40, 84}, {20, 40}, Hex(0xFFB3D4));
  // centre: 90..190 x 0..100
  p.Circle({140, 50}, 46, Hex(0xFFC43D));
  p.Circle({126, 62}, 12, Hex(0xFFE08A));
  // leaf: 200..300 x 0..60
  p.Ellipse({250, 30}, {48, 22}, Hex(0x4CAF6A));
  p.Line({206, 30}, {294, 30}, 3, Hex(0x2E7D4A));
  // stem: 310..330 x 0..256
  p.RoundedRect({310, 0, 20, 256}, 10, Hex(0x3D9A5B));
  // sparkle: 340..404 x 0..64
  p.Circle({372, 32}, 10, Hex(0xFFFFFF));
  p.Line({372, 4}, {372, 60}, 6, Hex(0xFFF6C2));
  p.Line({344, 32}, {400, 32}, 6, Hex(0xFFF6C2));
  page->Apply();
  auto atlas = std::make_shared<SpriteAtlas>("demoAtlas");
  // The rectangles (x, y, width, height) repeat the areas painted above, so moving a part means
  // changing both. The pivot is a fraction of the rectangle: for the petal, pixel 40 across and 14
  // up.
  atlas->Add(Sprite::Create(page, {0, 0, 80, 140}, {0.5f, 0.1f}, kPpu, "petal"));
  atlas->Add(Sprite::Create(page, {90, 0, 100, 100}, {0.5f, 0.5f}, kPpu, "centre"));
  atlas->Add(Sprite::Create(page, {200, 0, 100, 60}, {0.0f, 0.5f}, kPpu, "leaf"));
  atlas->Add(Sprite::Create(page, {310, 0, 20, 256}, {0.5f, 0.0f}, kPpu, "stem"));
  atlas->Add(Sprite::Create(page, {340, 0, 64, 64}, {0.5f, 0.5f}, kPpu, "sparkle"));
  return atlas;
}

// The size is given in skeleton units; BuildFlower passes the same numbers as the pixel sizes in
// PaintAtlas, which keeps the parts' proportions.
RegionAttachment Region(const char* name, float x, float y, float w, float h, float rotation = 0) {
  RegionAttachment r;
  r.name = name;
  r.x = x;
  r.y = y;
  r.width = w;
  r.height = h;
  r.rotation = rotation;
  return r;
}

SkeletonDataResult BuildFlower() {
  SkeletonBuilder b;
  // Bones refer to their parent by name, and each is added after its parent: root, stem, then head
  // and leaves, then the petals.
  b.AddBone("root");
  b.AddBone("stem", "root", {0, 0, 0, 1, 1});
  b.AddBone("head", "stem", {0, 250, 0, 1, 1});
  b.AddBone("leafL", "stem", {0, 90, 150, 1, 1});
  b.AddBone("leafR", "stem", {0, 130, 30, 1, 1});
  b.AddSlot("stem", "stem", Color::White(), "stem");
  // An offset of 128, half the height of 256, puts the foot of the stem on its bone, so it sways
  // about the ground and not about its middle.
  b.AddRegion("stem", Region("stem", 0, 128, 20, 256));
  b.AddSlot("leafL", "leafL", Color::White(), "leaf");
  // The same idea sideways: 50 is half the leaf's width, so the leaf grows out from the stem. Both
  // leaves share one picture and differ in the angle of their bones.
  b.AddRegion("leafL", Region("leaf", 50, 0, 100, 60));
  b.AddSlot("leafR", "leafR", Color::White(), "leaf");
  b.AddRegion("leafR", Region("leaf", 50, 0, 100, 60));
  for (int i = 0; i < 6; ++i) {
    const std::string bone = "petal" + std::to_string(i);
    // Six petals at 60 degree steps close the circle. Each is 140 long and centred at 56, so it
    // reaches from -14 to 126 and its inner end lies under the flower's centre.
    b.AddBone(bone, "head", {0, 0, i * 60.0f, 1, 1});
    b.AddSlot(bone, bone, Color::White(), "petal");
    b.AddRegion(bone, Region("petal", 0, 56, 80, 140));
  }
  // The centre's slot comes after the petals' so that it covers their inner ends.
  b.AddSlot("centre", "head", Color::White(), "centre");
  b.AddRegion("centre", Region("centre", 0, 0, 100, 100));
  b.AddEvent({"sparkle", "chime", 0, 0});
  // Each track ends on the values it began with, so the two-second animation repeats without a
  // jump. The head turns against the stem, and pulses twice per cycle. The event falls at the
  // halfway point, when the stem has swung to its far side.
  b.AddAnimation("idle", 2.0f)
      .Rotate("stem", {{0, -4}, {1, 4}, {2, -4}})
      .Rotate("head", {{0, 6}, {1, -6}, {2, 6}})
      .Rotate("leafL", {{0, 0}, {1, 12}, {2, 0}})
      .Rotate("leafR", {{0, 0}, {1, -12}, {2, 0}})
      .Scale("head", {{0, 1, 1}, {0.5f, 1.08f, 1.08f}, {1, 1, 1}, {1.5f, 1.08f, 1.08f}, {2, 1, 1}})
      .Event(1.0f, "sparkle");
  return b.Build();
}

std::vector<uint8_t> Chime() {
  // Two steady notes, the second higher and longer, 0.34 s in all.
  const Tone notes[] = {{Waveform::Sine, 1318.5f, 1318.5f, 0.12f, 0.35f, 0.003f, 0.1f},
                        {Waveform::Sine, 1760.0f, 1760.0f, 0.22f, 0.3f, 0.003f, 0.18f}};
  const auto samples = ToneSynth::Sequence(notes, 22050);
  return WavWriter::Encode(samples, 22050, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_bundle OUT.dsb\n");
    return 2;
  }
  auto atlas = PaintAtlas();
  auto flower = BuildFlower();
  // Must come before `flower.data` is dereferenced below, since a failed build is reported through
  // `error`.
  if (!flower) {
    std::fprintf(stderr, "demo_bundle: flower skeleton: %s\n", flower.error.c_str());
    return 1;
  }
  BundleBuilder bundle("demo");
  // All four calls run, left to right, while the list is built; the loop then reports the first
  // failure. The names matter: the skeleton refers to "demoAtlas", and its event carries "chime",
  // the name of the audio clip.
  for (const Status& s : {bundle.AddAtlas("demoAtlas", *atlas), bundle.AddSkeleton("flower", *flower.data, "demoAtlas"),
                          bundle.AddSprite("sparkle", *atlas->GetSprite("sparkle")), bundle.AddAudio("chime", Chime())}) {
    if (!s) {
      std::fprintf(stderr, "demo_bundle: %s\n", s.Message().c_str());
      return 1;
    }
  }
  // Reached only when every asset was added, so no output is written for an incomplete bundle.
  if (const Status s = bundle.WriteFile(argv[1]); !s) {
    std::fprintf(stderr, "demo_bundle: %s\n", s.Message().c_str());
    return 1;
  }
  return 0;
}
