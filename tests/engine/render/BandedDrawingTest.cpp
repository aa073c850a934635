// The headless device keeps a frame's draws and paints them in horizontal bands side by side. These
// check that the bands change nothing: every mix of draws gives the picture one pass gives, byte for
// byte, and a texture changed between two of its draws shows each version where it was drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <sched.h>

#include "engine/render/RenderDevice.h"
#include "engine/render/ScaledCopyCache.h"

namespace engine {
namespace {

// 333 leaves a remainder with 2, 4, 5 and 8 bands; 3 bands split it into 111 rows each.
constexpr int kWidth = 200, kHeight = 333;  // bands that do not divide the height evenly

// Makes a picture whose colour changes from texel to texel, so sampling that is off by a row or
// column shows. Its alpha runs from 40 up to at most 254, so a Ramp is never opaque, even without
// holes, and never hides what lies under it.
std::shared_ptr<Texture> Ramp(int w, int h, FilterMode filter, bool holes) {
  auto texture = Texture::Create(w, h);
  texture->SetFilter(filter);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With holes, each texel whose x + y divides by 7 is fully clear, which gives diagonal lines
      // of gaps.
      const uint8_t a = holes && (x + y) % 7 == 0 ? 0 : static_cast<uint8_t>(40 + (x * 215) / w);
      texture->SetPixel32(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                                 static_cast<uint8_t>((x * y) & 255), a});
    }
  }
  return texture;
}

// Builds a square with sides of 2 * half, turned about its centre. At 0 degrees s is 0 and the
// corners run lower left, lower right, upper right, upper left, with y growing downwards. A null
// texture gives a plain fill in the tint.
Quad Turned(Texture* texture, Vec2 centre, float half, float degrees, Color tint) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r) * half, s = std::sin(r) * half;
  Quad quad;
  quad.texture = texture;
  quad.corners = {Vec2{centre.x - c + s, centre.y + s + c}, Vec2{centre.x + c + s, centre.y - s + c},
                  Vec2{centre.x + c - s, centre.y - s - c}, Vec2{centre.x - c - s, centre.y + s - c}};
  quad.SetTint(tint);
  return quad;
}

// A frame of what the game draws: a clear, enlarged and shrunk bilinear copies, nearest copies with
// flips, turned quads, fills, additive and faded draws, a clip rectangle, and a render target read
// back between them.
std::vector<uint8_t> DrawFrame(unsigned bands) {
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  EXPECT_TRUE(device);
  // One band is the plain single pass that the other counts are compared with.
  device->SetDrawingBands(bands);
  auto smooth = Ramp(40, 30, FilterMode::Bilinear, true);
  auto sharp = Ramp(16, 16, FilterMode::Point, false);
  device->Clear({0.2f, 0.3f, 0.4f, 1.0f});
  device->DrawQuad(Quad::Rectangle({-10, 5, 230, 170}, smooth.get()));                       // enlarged
  device->DrawQuad(Quad::Rectangle({30, 180, 25, 17}, smooth.get(), {1, 0.5f, 0.5f, 0.7f}));  // shrunk, tinted
  Quad flipped = Quad::Rectangle({100, 150, 64, 96}, sharp.get());
  // Swapping the two u ends mirrors the picture left to right while its box stays the same.
  std::swap(flipped.uvMin.x, flipped.uvMax.x);
  device->DrawQuad(flipped);
  device->DrawQuad(Turned(sharp.get(), {120, 220}, 60, 33, Color::White()));
  device->DrawQuad(Turned(nullptr, {50, 280}, 40, -12, {0.9f, 0.1f, 0.6f, 0.5f}));
  device->FillRect({10, 100, 150, 90}, {0.1f, 0.9f, 0.2f, 0.35f});
  Quad glow = Quad::Rectangle({60, 60, 120, 120}, smooth.get(), {1, 1, 1, 0.8f});
  glow.blend = BlendMode::Additive;
  device->DrawQuad(glow);
  // Holds for each draw until ClearClip, so the full-size fill below may only touch columns 20 to
  // 159 and rows 210 to 269. Painting happens later, so each kept draw needs the clip that was set
  // when it was made.
  device->SetClipRect({20, 210, 140, 60});
  device->DrawQuad(Quad::Rectangle({0, 200, 200, 80}, sharp.get()));
  device->FillRect({0, 0, 200, 333}, {1, 1, 0, 0.25f});
  device->ClearClip();
  auto target = device->CreateRenderTarget(50, 40);
  {
    // Draws go to the small target until this scope ends, then to the frame again.
    ScopedRenderTarget scope(*device, *target);
    device->DrawQuad(Quad::Rectangle({5, 5, 40, 30}, sharp.get()));
    // The result is not used. Reading here makes the target's draw get painted in the middle of
    // the frame, and the frame's own draws must come through that unchanged.
    device->ReadPixels();
  }
  device->DrawQuad(Turned(smooth.get(), {150, 300}, 30, 70, Color::White()));
  auto frame = device->ReadPixels();
  EXPECT_TRUE(frame);
  // Four bytes for each pixel, so the comparison covers alpha too.
  std::vector<uint8_t> bytes(frame->Data().size() * 4);
  std::memcpy(bytes.data(), frame->Data().data(), bytes.size());
  return bytes;
}

TEST(BandedDrawing, EveryBandCountGivesTheOnePassPicture) {
  const std::vector<uint8_t> single = DrawFrame(1);
  for (unsigned bands : {2u, 3u, 5u, 8u}) {
    EXPECT_TRUE(DrawFrame(bands) == single) << bands << " bands";
  }
}

TEST(BandedDrawing, ATextureChangedBetweenTwoDrawsShowsEachVersionWhereItWasDrawn) {
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(device);
  device->SetDrawingBands(4);
  auto texture = Texture::Create(4, 4, {255, 0, 0, 255});
  texture->SetFilter(FilterMode::Point);
  device->Clear(Color::Black());
  // These are still waiting when the texels turn blue below, so they must be painted from the red
  // version.
  for (int i = 0; i < 3; ++i) device->DrawQuad(Quad::Rectangle({0, 0, 100, 100}, texture.get()));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel32(x, y, {0, 0, 255, 255});
  }
  // Ends the change of pixels; the draw after it is the first to use the blue version.
  texture->Apply();
  device->DrawQuad(Quad::Rectangle({100, 200, 100, 100}, texture.get()));
  texture.reset();  // gone before the frame is painted: its snapshots still are
  auto frame = device->ReadPixels();
  ASSERT_TRUE(frame);
  // ReadPixels gives bottom-up rows: target row y is texture row height - 1 - y.
  EXPECT_EQ(frame->GetPixel32(50, kHeight - 1 - 50), (Color32{255, 0, 0, 255}));
  // Column 150, row 250 lies in the second box, which spans 100 to 200 across and 200 to 300 down.
  // Row 50 of the same column lies in neither box and keeps the clear colour.
  EXPECT_EQ(frame->GetPixel32(150, kHeight - 1 - 250), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(frame->GetPixel32(150, kHeight - 1 - 50), (Color32{0, 0, 0, 255}));
}

TEST(BandedDrawing, AClearDropsWhatItPaintsOver) {
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(device);
  auto texture = Ramp(8, 8, FilterMode::Point, false);
  for (int i = 0; i < 10; ++i) device->DrawQuad(Quad::Rectangle({0, 0, 200, 333}, texture.get()));
  device->Clear({0, 1, 0, 1});
  auto frame = device->ReadPixels();
  ASSERT_TRUE(frame);
  // The ten pictures were see-through and of many colours, so a trace of one of them would spoil
  // the even green.
  for (Color32 pixel : frame->Data()) ASSERT_EQ(pixel, (Color32{0, 255, 0, 255}));
}

// An even picture with one odd texel, whose alpha alone decides whether the card is opaque: one of
// its 96 texels below 255 is enough to let the ground through.
std::shared_ptr<Texture> Card(FilterMode filter, uint8_t holeAlpha) {
  auto texture = Texture::Create(8, 12, {250, 200, 220, 255});
  texture->SetFilter(filter);
  texture->SetPixel32(3, 5, {10, 20, 30, holeAlpha});
  return texture;
}

TEST(BandedDrawing, AnOpaquePictureOverTheWholeTargetDropsWhatItPaintsOver) {
  for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point}) {
    auto covered = RenderDevice::CreateHeadless(kWidth, kHeight);
    // Gets the same card and top picture but nothing beneath, so it shows what the other device
    // must give after dropping the covered draws.
    auto alone = RenderDevice::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(covered && alone);
    auto under = Ramp(8, 8, FilterMode::Point, false);
    auto card = Card(filter, 255);
    covered->Clear(Color::Black());
    for (int i = 0; i < 10; ++i) covered->DrawQuad(Quad::Rectangle({0, 0, 200, 333}, under.get()));
    // Larger than the target on every side, like a backdrop made for any screen shape.
    covered->DrawQuad(Quad::Rectangle({-30, -20, 260, 380}, card.get(), {0.9f, 1, 0.8f, 1}));
    // Drawn after the card, so it must not be dropped with the pictures under it.
    covered->DrawQuad(Quad::Rectangle({20, 20, 50, 50}, under.get()));
    alone->Clear(Color::Black());
    alone->DrawQuad(Quad::Rectangle({-30, -20, 260, 380}, card.get(), {0.9f, 1, 0.8f, 1}));
    alone->DrawQuad(Quad::Rectangle({20, 20, 50, 50}, under.get()));
    auto a = covered->ReadPixels();
    auto b = alone->ReadPixels();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::ranges::equal(a->Data(), b->Data()));
    EXPECT_EQ(covered->CoveredDraws(), 11u) << "the clear and the ten pictures under the card";
  }
}

// What lets an earlier draw show through: each of these keeps what came before.
TEST(BandedDrawing, APictureThatLetsAnythingThroughKeepsWhatCameBefore) {
  // One way of failing to cover: holeAlpha goes into the card's odd texel, the next three shape
  // the draw, and clip limits it to the upper 300 rows.
  struct Case {
    const char* name;
    uint8_t holeAlpha;
    Rect box;
    Color tint;
    BlendMode blend;
    bool clip;
  };
  // Each case breaks one condition for dropping what lies below: opaque texels, a tint alpha of 1,
  // alpha blending, a box that reaches every edge, and no clip. A tint alpha of 0.99 already lets
  // 1% of the ground through.
  const Case cases[] = {
      {"one transparent texel", 0, {-30, -20, 260, 380}, Color::White(), BlendMode::Alpha, false},
      {"one half-transparent texel", 128, {-30, -20, 260, 380}, Color::White(), BlendMode::Alpha, false},
      {"faded", 255, {-30, -20, 260, 380}, {1, 1, 1, 0.99f}, BlendMode::Alpha, false},
      {"additive", 255, {-30, -20, 260, 380}, Color::White(), BlendMode::Additive, false},
      {"a pixel short at the right", 255, {0, 0, 199, 333}, Color::White(), BlendMode::Alpha, false},
      {"a pixel short at the bottom", 255, {0, 0, 200, 332}, Color::White(), BlendMode::Alpha, false},
      {"under a clip", 255, {0, 0, 200, 333}, Color::White(), BlendMode::Alpha, true},
  };
  for (const Case& c : cases) {
    // The same draw over two different grounds: where anything comes through, the pictures differ.
    auto drawOver = [&](Color ground, size_t* covered) {
      auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
      EXPECT_TRUE(device);
      auto card = Card(FilterMode::Point, c.holeAlpha);
      device->FillRect({0, 0, 200, 333}, ground);
      // Leaves the last 33 rows showing the ground, although the box itself fills the target.
      if (c.clip) device->SetClipRect({0, 0, 200, 300});
      Quad quad = Quad::Rectangle(c.box, card.get(), c.tint);
      quad.blend = c.blend;
      device->DrawQuad(quad);
      device->ClearClip();
      *covered = device->CoveredDraws();
      auto frame = device->ReadPixels();
      return std::vector<Color32>(frame->Data().begin(), frame->Data().end());
    };
    size_t coveredBlue = 0, coveredRed = 0;
    const auto overBlue = drawOver({0, 0, 1, 1}, &coveredBlue);
    const auto overRed = drawOver({1, 0, 0, 1}, &coveredRed);
    // The counts are unsigned, so their sum is 0 only if neither run dropped a draw.
    EXPECT_EQ(coveredBlue + coveredRed, 0u) << c.name;
    // Equal pictures would mean that the ground does not show, and the case would prove nothing.
    EXPECT_FALSE(overBlue == overRed) << c.name;
  }
}

// The frames of a screen at rest: the same sprites at the same sizes, moved a little each frame.
std::vector<std::vector<uint8_t>> DrawSteadyFrames(bool keep, size_t* kept) {
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  EXPECT_TRUE(device);
  device->SetKeepScaledCopies(keep);
  auto smooth = Ramp(40, 30, FilterMode::Bilinear, true);
  auto backdrop = Ramp(9, 16, FilterMode::Bilinear, false);
  std::vector<std::vector<uint8_t>> frames;
  for (int frame = 0; frame < 6; ++frame) {
    // Moves by whole pixels, 3 in each frame, and leaves the sizes alone, so the same copy fits at
    // each new place.
    const float shift = static_cast<float>(frame * 3);
    device->Clear(Color::Black());
    device->DrawQuad(Quad::Rectangle({0, 0, 200, 333}, backdrop.get()));  // a stretched backdrop
    device->DrawQuad(Quad::Rectangle({-20 + shift, 40, 130, 97}, smooth.get()));  // enlarged, partly off screen
    Quad flipped = Quad::Rectangle({90, 150 + shift, 91, 61}, smooth.get(), {0.8f, 1, 0.6f, 0.75f});
    std::swap(flipped.uvMin.y, flipped.uvMax.y);
    device->DrawQuad(flipped);
    Quad glow = Quad::Rectangle({30 + shift, 250, 22, 17}, smooth.get());  // shrunk, additive
    glow.blend = BlendMode::Additive;
    device->DrawQuad(glow);
    // Ends the frame for the cache, which counts in frames to decide when a size is steady and
    // when a copy is old.
    device->FinishDrawing();
    auto picture = device->ReadPixels();
    EXPECT_TRUE(picture);
    std::vector<uint8_t> bytes(picture->Data().size() * 4);
    std::memcpy(bytes.data(), picture->Data().data(), bytes.size());
    frames.push_back(std::move(bytes));
  }
  // With keeping switched off there may be no cache at all, which counts as 0 copies.
  if (kept) *kept = device->ScaledCopies() ? device->ScaledCopies()->Count() : 0;
  return frames;
}

TEST(ScaledCopies, SpritesAtASteadySizeAreScaledOnceAndDrawTheSamePicture) {
  size_t kept = 0;
  const auto direct = DrawSteadyFrames(false, nullptr);
  const auto fromCopies = DrawSteadyFrames(true, &kept);
  ASSERT_EQ(direct.size(), fromCopies.size());
  for (size_t i = 0; i < direct.size(); ++i) EXPECT_TRUE(direct[i] == fromCopies[i]) << "frame " << i;
  // One for each draw of a frame: the backdrop at 200 by 333, and smooth at 130 by 97, at 91 by 61
  // flipped and at 22 by 17.
  EXPECT_EQ(kept, 4u);
}

TEST(ScaledCopies, ACopyUnusedForLongIsDroppedAndAChangedPictureIsScaledAnew) {
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(device);
  auto texture = Texture::Create(4, 4, {255, 0, 0, 255});
  texture->SetFilter(FilterMode::Bilinear);
  // Runs one whole frame and returns the texel colour at column 50, row 50, the middle of the box.
  auto draw = [&] {
    device->Clear(Color::Black());
    device->DrawQuad(Quad::Rectangle({0, 0, 100, 100}, texture.get()));
    device->FinishDrawing();
    return device->ReadPixels()->GetPixel32(50, kHeight - 1 - 50);
  };
  // Lets frames pass without the texture, so its copy grows older.
  auto idle = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      device->Clear(Color::Black());
      device->FinishDrawing();
    }
  };
  // Starts at 1 and so draws one frame fewer than needed; the draw after the check completes the
  // count and makes the copy.
  for (int frame = 1; frame < ScaledCopyCache::kSteadyFrames; ++frame) draw();
  EXPECT_EQ(device->ScaledCopies()->Bytes(), 0u) << "not yet steady";
  EXPECT_EQ(draw(), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(device->ScaledCopies()->Count(), 1u);
  EXPECT_EQ(device->ScaledCopies()->Bytes(), 100u * 100u * 4u);
  // A while away and back: the kept copy serves at once.
  idle(ScaledCopyCache::kKeepFrames - 1);
  // Counts the copies made so far, so an unchanged number shows that the kept one was used again.
  const uint64_t made = device->ScaledCopies()->Made();
  EXPECT_EQ(draw(), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(device->ScaledCopies()->Made(), made);
  // One frame longer than the pause before, which is just enough for the copy to be dropped.
  idle(ScaledCopyCache::kKeepFrames);
  EXPECT_EQ(device->ScaledCopies()->Count(), 0u) << "unused for long";
  EXPECT_EQ(device->ScaledCopies()->Bytes(), 0u);

  // The copy is gone, so the picture has to prove steady again from the start.
  for (int frame = 0; frame < ScaledCopyCache::kSteadyFrames; ++frame) draw();
  ASSERT_EQ(device->ScaledCopies()->Count(), 1u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel32(x, y, {0, 255, 0, 255});
  }
  texture->Apply();
  EXPECT_EQ(draw(), (Color32{0, 255, 0, 255})) << "a kept copy of the old pixels is not used";
  EXPECT_EQ(device->ScaledCopies()->Bytes(), 0u) << "the old pixels' copy went with the frame";
  // One frame without the draw clears the cache, since the new pixels were drawn only once and had
  // no copy yet.
  idle(1);
  EXPECT_EQ(device->ScaledCopies()->Count(), 0u);
}

// A doll's part as it breathes: its box grows and shrinks by a pixel, a few frames at each size.
TEST(ScaledCopies, APartBreathingBetweenSizesReusesTheCopyOfEachSize) {
  // Draws one frame on the device it is given, so the caching and the direct device get the same
  // input and can be compared whole.
  auto draw = [](RenderDevice& device, const Texture& texture, float width) {
    device.Clear(Color::Black());
    device.DrawQuad(Quad::Rectangle({13, 21, width, 150}, const_cast<Texture*>(&texture)));
    device.FinishDrawing();
    auto picture = device.ReadPixels();
    return std::vector<Color32>(picture->Data().begin(), picture->Data().end());
  };
  auto smooth = Ramp(40, 30, FilterMode::Bilinear, true);
  auto kept = RenderDevice::CreateHeadless(kWidth, kHeight);
  auto direct = RenderDevice::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(kept && direct);
  direct->SetKeepScaledCopies(false);
  // One breath has four steps but three sizes, as 111 comes up on the way out and on the way back.
  constexpr float kSizes[] = {110, 111, 112, 111};
  uint64_t madeAfterFirstBreath = 0;
  for (int breath = 0; breath < 4; ++breath) {
    for (float width : kSizes) {
      // The two extra frames draw from the copy after the frame that made it.
      for (int frame = 0; frame < ScaledCopyCache::kSteadyFrames + 2; ++frame) {
        ASSERT_TRUE(draw(*kept, *smooth, width) == draw(*direct, *smooth, width)) << "breath " << breath;
      }
    }
    if (breath == 0) madeAfterFirstBreath = kept->ScaledCopies()->Made();
  }
  EXPECT_EQ(madeAfterFirstBreath, 3u) << "one copy per size";
  // This needs copies that outlive a pause: 110 is away while 111, 112 and 111 are shown, three
  // steps of kSteadyFrames + 2 frames each, which must stay below kKeepFrames.
  EXPECT_EQ(kept->ScaledCopies()->Made(), madeAfterFirstBreath) << "later breaths make none";
  EXPECT_EQ(kept->ScaledCopies()->Count(), 3u);
}

TEST(ScaledCopies, ADrawPaintedOverBeforeTheFrameIsDrawnMakesNoCopy) {
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(device);
  auto smooth = Ramp(40, 30, FilterMode::Bilinear, true);
  auto card = Texture::Create(8, 8, {250, 200, 220, 255});
  card->SetFilter(FilterMode::Bilinear);
  // Three times the frames a copy needs, so the hidden draw would have earned one if it were
  // counted.
  for (int frame = 0; frame < 3 * ScaledCopyCache::kSteadyFrames; ++frame) {
    device->Clear(Color::Black());
    device->DrawQuad(Quad::Rectangle({10, 10, 120, 90}, smooth.get()));
    device->DrawQuad(Quad::Rectangle({0, 0, kWidth, kHeight}, card.get()));  // a full-screen card over it
    device->FinishDrawing();
  }
  // Only the card, drawn each frame, has its copy.
  EXPECT_EQ(device->ScaledCopies()->Made(), 1u);
  // The size of the card's copy alone: 200 * 333 * 4 = 266,400 bytes.
  EXPECT_EQ(device->ScaledCopies()->Bytes(), size_t{kWidth} * kHeight * 4);
  EXPECT_EQ(device->ReadPixels()->GetPixel32(20, kHeight - 1 - 20), (Color32{250, 200, 220, 255}));
}

TEST(ScaledCopies, UnderTheCapTheLongestUnusedCopyMakesRoom) {
  // Room for three copies of 10 by 10 pixels at 4 bytes each, 1200 bytes in all; a fourth has to
  // push one out.
  ScaledCopyCache cache(3 * 10 * 10 * 4);
  // Makes an opaque 4 by 4 image in one flat colour. The seed goes into the low byte, so the
  // images differ, and the top byte ff is full alpha.
  auto picture = [](int seed) {
    auto image = std::make_shared<SoftwareImage>();
    image->width = image->height = 4;
    image->pixels.assign(16, 0xff000000u | static_cast<uint32_t>(seed));
    // Each row is marked as filled from column 0 up to 4 and solid, in keeping with the opaque
    // flag.
    image->rowBegin.assign(4, 0);
    image->rowEnd.assign(4, 4);
    image->rowSolid.assign(4, 1);
    image->opaque = true;
    image->bilinear = true;
    image->version = 1;
    return std::shared_ptr<const SoftwareImage>(image);
  };
  CopyJob job;
  job.srcW = job.srcH = 4;
  job.dstW = job.dstH = 10;
  job.bilinear = true;
  std::vector<std::shared_ptr<const SoftwareImage>> images;
  for (int i = 0; i < 4; ++i) images.push_back(picture(i));
  // Steady draws of image i in frames [from, to), each copy handed back as the device does.
  auto frames = [&](int i, int count) {
    for (int f = 0; f < count; ++f) {
      ScaledCopyCache::Found found = cache.Find(images[static_cast<size_t>(i)], job);
      if (found.due)
        cache.Keep(images[static_cast<size_t>(i)], job,
                   ScaledCopyCache::Make(*images[static_cast<size_t>(i)], job));
      cache.EndFrame();
    }
  };
  frames(0, ScaledCopyCache::kSteadyFrames);
  frames(1, ScaledCopyCache::kSteadyFrames);
  frames(2, ScaledCopyCache::kSteadyFrames);
  EXPECT_EQ(cache.Bytes(), 3u * 400u);
  frames(1, 1);  // image 0 is now the longest unused
  frames(3, ScaledCopyCache::kSteadyFrames);
  // Four were made and three still fit, so exactly one was dropped.
  EXPECT_EQ(cache.Made(), 4u);
  EXPECT_EQ(cache.Bytes(), 3u * 400u) << "under the cap";
  const uint64_t made = cache.Made();
  frames(1, 1);
  frames(2, 1);
  EXPECT_EQ(cache.Made(), made) << "the copies of 1 and 2 stayed";
  // Image 0 has to be steady for the full count again, like a picture not seen before.
  frames(0, ScaledCopyCache::kSteadyFrames);
  EXPECT_EQ(cache.Made(), made + 1) << "the copy of 0 went";
  // The copy itself is the picture scaled, each row solid from edge to edge.
  ScaledCopyCache::Found found = cache.Find(images[0], job);
  ASSERT_TRUE(found.copy);
  EXPECT_TRUE(found.copy->opaque);
  // Index 55 is row 5, column 5 of the copy. Image 0 has a single colour, so scaling has to return
  // it unchanged.
  EXPECT_EQ(found.copy->pixels[55], 0xff000000u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Under a CPU mask (a container's limit, `taskset`) the picture gets as many bands as the process has
// cores to run them on, not as many as the machine has.
TEST(BandedDrawing, APictureGetsABandForEachCoreTheProcessMayRunOn) {
  // Kept so that the process gets its own mask back at the end; later tests run under it too.
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
  // Cores are taken from the current mask, because asking for one outside it may be refused.
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 2; ++cpu) {
    if (CPU_ISSET(cpu, &before)) cores.push_back(cpu);
  }
  if (cores.size() < 2) GTEST_SKIP() << "one core only";
  for (size_t allowed : {size_t{1}, size_t{2}}) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (size_t i = 0; i < allowed; ++i) CPU_SET(cores[i], &mask);
    ASSERT_EQ(sched_setaffinity(0, sizeof(mask), &mask), 0);
    // The mask changes between rounds, so the number has to be worked out on each call and not
    // remembered from the first.
    EXPECT_EQ(BandWorkers::DefaultBands(), allowed);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
  // The number of bands stops at 8: a process with 4 cores gets 4, one with 16 gets 8.
  EXPECT_EQ(BandWorkers::DefaultBands(), std::min(8u, static_cast<unsigned>(CPU_COUNT(&before))));
}

}  // namespace
}  // namespace engine
