/*
 * Paints in code the pictures and small motions that go with the dolls, from pets, boys and
 * floating shapes to backgrounds, buttons, particles and icons, and writes a sample doll's data as
 * Json. Moving figures are lists of parts made by Part, moved by Bob and Sway and flattened into a
 * preview by Compose, so the order of a list is also its painting order, back to front. Flat
 * pictures are drawn straight onto an ArtCanvas. Names, ids and indexes choose the shapes and
 * colours through tables, remainders and word searches, without random numbers, so the same
 * arguments give the same art.
 */
#include "tools/contentgen/ExtraArt.h"

#include <algorithm>
#include <cmath>

#include "tools/contentgen/ArtCanvas.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/Templates.h"

namespace contentgen {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// Takes two corners and stores position and size: R(-30, 10, 30, 80) becomes x -30, y 10, width
// 60, height 70.
Rect R(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

// The drawing callback uses the figure's own coordinates, not ones relative to the box, so shapes
// of different parts line up. Whatever falls outside the box is lost, so a larger shape needs a
// larger box.
ArtPart Part(std::string slot, std::string bone, Vec2 pivot, Rect box, Color tint, const std::function<void(ArtCanvas&)>& draw) {
  ArtCanvas canvas(box);
  draw(canvas);
  return {std::move(slot), std::move(bone), pivot, box, tint, canvas.Picture()};
}

/// Draws parts tinted, as the game shows them, into one picture.
std::shared_ptr<engine::Texture> Compose(const std::vector<ArtPart>& parts, Rect box, int size) {
  // The shown area is a square around the middle of the box, as wide as its longer side, so
  // nothing is stretched. The pet box, 170 by 220, becomes a square of 220 with x from -85 to 135,
  // and at 128 pixels the scale is about 0.58.
  float side = std::max(box.width, box.height);
  Vec2 c{box.x + box.width / 2, box.y + box.height / 2};
  ArtCanvas canvas({c.x - side / 2, c.y - side / 2, side, side}, size / side);
  // The loop below writes through this reference, and the return at the end asks the canvas for
  // its picture again; both have to be the same picture.
  auto& out = *canvas.Picture();
  float scale = size / side;
  for (const auto& p : parts) {
    auto& src = *p.art;
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) {
        // Goes from the centre of an output pixel back to figure units and then to a place inside
        // the part. The result is used directly as a pixel index, so part art has to hold one
        // pixel per unit.
        float ux = canvas.Box().x + (x + 0.5f) / scale - p.box.x, uy = canvas.Box().y + (y + 0.5f) / scale - p.box.y;
        if (ux < 0 || uy < 0 || ux >= p.box.width || uy >= p.box.height) continue;
        Color s = src.GetPixel(static_cast<int>(ux), static_cast<int>(uy)) * p.tint;
        if (s.a <= 0) continue;
        Color d = out.GetPixel(x, y);
        // Paints the part over what is already there, with colours not premultiplied by alpha.
        // Half cover over half cover gives 0.5 + 0.5 * 0.5 = 0.75. The division by a cannot meet
        // zero, because pixels with no alpha were skipped above.
        float a = s.a + d.a * (1 - s.a);
        out.SetPixel(x, y, Color((s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
                                 (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a));
      }
  }
  return canvas.Picture();
}

ArtMotion Bob(const std::string& bone, float height, float period) {
  ArtMotion m{ArtMotion::Kind::Translate, bone, {}, {}};
  auto smooth = engine::Curve::Bezier(0.42f, 0, 0.58f, 1);
  // Starts and ends at rest, so the motion repeats without a jump. The last key has no curve
  // because no key follows it.
  m.vectors = {{0, 0, 0, smooth}, {period / 2, 0, height, smooth}, {period, 0, 0}};
  return m;
}

ArtMotion Sway(const std::string& bone, float degrees, float period) {
  ArtMotion m{ArtMotion::Kind::Rotate, bone, {}, {}};
  auto smooth = engine::Curve::Bezier(0.42f, 0, 0.58f, 1);
  // Starts at one extreme instead of the middle, so two eased halves make a full swing: for 4
  // degrees and a period of 1.6 the keys are -4 at 0, 4 at 0.8 and -4 at 1.6.
  m.floats = {{0, -degrees, smooth}, {period / 2, degrees, smooth}, {period, -degrees}};
  return m;
}

}  // namespace

// Builds a pet as parts, motions and a preview in the resting pose. The kind indexes the colour
// tables directly and must be 0 to 3. The hue shift changes the body colour of kinds 0, 1 and 3;
// kind 2 and the second colours stay as they are.
PetArt DrawPet(int kind, float hueShift) {
  const Color bodies[] = {Hsv(0.08f + hueShift, 0.6f, 0.95f), Hsv(0.1f + hueShift, 0.35f, 0.8f),
                          Hsv(0.0f, 0.0f, 0.97f), Hsv(0.07f + hueShift, 0.55f, 0.6f)};
  const Color seconds[] = {Color(1, 0.97f, 0.92f), Hsv(0.08f, 0.5f, 0.55f), Hsv(0.95f, 0.35f, 1.0f), Hsv(0.08f, 0.3f, 0.9f)};
  PetArt pet;
  // Parts ending in _f1 are tinted with the first colour and those ending in _f2 with the second.
  // They are painted white so that the tint alone sets their colour; eyes and nose carry their own
  // colours and a white tint.
  pet.colours = {bodies[kind], seconds[kind]};
  Color white = Color::White(), dark(0.15f, 0.1f, 0.1f);
  // First in the list, so the body covers the root of the tail. The pivot (40, 40) is also where
  // the line starts, which makes the tail swing from its root.
  pet.parts.push_back(Part("tail_f1", "tail", {40, 40}, R(30, 20, 110, 120), pet.colours[0], [kind, white](ArtCanvas& a) {
    if (kind == 2) a.Circle({52, 44}, 18, white);
    else a.Line({40, 40}, {kind == 0 ? 84.0f : 70.0f, kind == 0 ? 104.0f : 70.0f}, kind == 3 ? 14 : 12, white);
  }));
  pet.parts.push_back(Part("body_f1", "", {}, R(-56, 0, 56, 100), pet.colours[0], [white](ArtCanvas& a) {
    a.Ellipse({0, 46}, {46, 44}, white);
    for (int s : {-1, 1}) a.Ellipse({s * 22.0f, 10}, {14, 9}, white);
  }));
  pet.parts.push_back(Part("belly_f2", "", {}, R(-30, 10, 30, 80), pet.colours[1], [white](ArtCanvas& a) { a.Ellipse({0, 42}, {24, 30}, white); }));
  // All parts on the head bone share the pivot (0, 96), so they turn as one. The ears come before
  // the head, which hides their bases. The box is sized for the tallest pair, kind 2, which
  // reaches 182 + 36 = 218 of 220.
  pet.parts.push_back(Part("ear_f1", "head", {0, 96}, R(-60, 120, 60, 220), pet.colours[0], [kind, white](ArtCanvas& a) {
    for (int s : {-1, 1}) {
      if (kind == 0) a.Triangle({s * 14.0f, 150}, {s * 48.0f, 140}, {s * 40.0f, 190}, white);
      if (kind == 1) a.Ellipse({s * 42.0f, 140}, {13, 26}, white);
      if (kind == 2) a.Ellipse({s * 16.0f, 182}, {11, 36}, white);
      if (kind == 3) a.Circle({s * 34.0f, 170}, 14, white);
    }
  }));
  pet.parts.push_back(Part("head_f1", "head", {0, 96}, R(-50, 84, 50, 180), pet.colours[0], [white](ArtCanvas& a) { a.Ellipse({0, 132}, {44, 40}, white); }));
  pet.parts.push_back(Part("muzzle_f2", "head", {0, 96}, R(-26, 100, 26, 136), pet.colours[1], [white](ArtCanvas& a) { a.Ellipse({0, 118}, {22, 15}, white); }));
  pet.parts.push_back(Part("eyes", "head", {0, 96}, R(-30, 120, 30, 150), Color::White(), [dark](ArtCanvas& a) {
    for (int s : {-1, 1}) {
      a.Circle({s * 16.0f, 136}, 6.5f, dark);
      // The highlight is shifted by +2 in both eyes, not mirrored, so the light seems to come from
      // one side.
      a.Circle({s * 16.0f + 2, 138}, 2.2f, Color::White());
    }
  }));
  pet.parts.push_back(Part("nose", "head", {0, 96}, R(-10, 112, 10, 130), Color::White(), [](ArtCanvas& a) {
    a.Ellipse({0, 122}, {6, 4.5f}, Color(0.9f, 0.45f, 0.55f));
  }));
  // The tail's period is half the head's, so it swings twice for each sway of the head and both
  // are back at their start after 1.6.
  pet.motions = {Sway("head", 4, 1.6f), Sway("tail", 12, 0.8f)};
  pet.preview = Compose(pet.parts, R(-60, 0, 110, 220), 128);
  return pet;
}

// Makes four floating shapes: hearts for id 1, stars for id 2 and winged shapes for other ids. The
// id also rotates the colours, so it must not be negative, or the remainder could index before the
// table.
AnimationArt DrawCategoryAnimation(int id) {
  AnimationArt art;
  const Color colours[] = {Color(1, 0.4f, 0.6f), Color(1, 0.85f, 0.3f), Color(0.55f, 0.75f, 1.0f), Color(0.8f, 0.55f, 1.0f)};
  for (int i = 0; i < 4; ++i) {
    // Places the shapes in a zigzag at (-120, 80), (-40, 170), (40, 80) and (120, 170). The boxes
    // reach 30 to each side, so neighbours do not overlap.
    Vec2 at{-120 + i * 80.0f, 80 + (i % 2) * 90.0f};
    std::string bone = "float" + std::to_string(i + 1);
    Color c = colours[(i + id) % 4];
    art.parts.push_back(Part("thing" + std::to_string(i + 1), bone, at, R(at.x - 30, at.y - 30, at.x + 30, at.y + 30), Color::White(),
                             [id, at, c](ArtCanvas& a) {
                               if (id == 1) a.Heart(at, 50, c);
                               else if (id == 2) a.Star(at, 28, 11, c);
                               else {
                                 a.Ellipse({at.x - 13, at.y + 6}, {13, 17}, c);
                                 a.Ellipse({at.x + 13, at.y + 6}, {13, 17}, c);
                                 a.Ellipse({at.x - 10, at.y - 12}, {9, 11}, Shade(c, -0.15f));
                                 a.Ellipse({at.x + 10, at.y - 12}, {9, 11}, Shade(c, -0.15f));
                                 a.Line({at.x, at.y + 16}, {at.x, at.y - 20}, 4, Color(0.3f, 0.25f, 0.3f));
                               }
                             }));
    // The motion names the same bone as the part, which is what ties them together. The periods
    // are equal and the heights grow from 30 to 48, so the shapes move in step but not by the same
    // distance.
    art.motions.push_back(Bob(bone, 30 + i * 6.0f, 2.0f));
  }
  art.preview = Compose(art.parts, R(-160, 40, 160, 210), 128);
  return art;
}

BoyArt DrawBoy(int index) {
  const Color skins[] = {Color(0.95f, 0.8f, 0.68f), Color(0.6f, 0.4f, 0.28f), Color(0.85f, 0.66f, 0.5f)};
  const Color hairs[] = {Color(0.3f, 0.2f, 0.12f), Color(0.1f, 0.08f, 0.08f), Color(0.9f, 0.75f, 0.4f)};
  const Color shirts[] = {Hsv(0.58f, 0.5f, 0.85f), Hsv(0.35f, 0.45f, 0.75f), Hsv(0.0f, 0.5f, 0.85f)};
  // The index wraps, so boy 3 has the colours of boy 0; it must not be negative. Unlike the pet's,
  // these colours are painted into the parts, which all have a white tint.
  Color skin = skins[index % 3], hair = hairs[index % 3], shirt = shirts[index % 3], pants(0.25f, 0.3f, 0.45f);
  BoyArt boy;
  boy.parts.push_back(Part("body", "", {}, R(-80, 0, 80, 450), Color::White(), [=](ArtCanvas& a) {
    for (int s : {-1, 1}) {
      a.Line({s * 22.0f, 270}, {s * 24.0f, 30}, 30, pants);
      a.Ellipse({s * 28.0f, 18}, {20, 10}, Color(0.2f, 0.15f, 0.12f));
      a.Line({s * 52.0f, 410}, {s * 64.0f, 240}, 20, shirt);
      a.Circle({s * 65.0f, 228}, 11, skin);
    }
    // The neck spans 408 to 448. The shirt painted next covers its lower end, and the head, whose
    // chin is at 444, covers its upper end, so no gap opens between the parts.
    a.Box({0, 428}, {26, 40}, 8, skin);
    a.Quad({-52, 420}, {52, 420}, {40, 268}, {-40, 268}, shirt);
  }));
  boy.parts.push_back(Part("head", "head", {0, 430}, R(-60, 430, 60, 580), Color::White(), [=](ArtCanvas& a) {
    a.Ellipse({0, 500}, {48, 56}, skin);
    a.Ellipse({0, 548}, {52, 24}, hair);
    for (int s : {-1, 1}) {
      a.Circle({s * 18.0f, 504}, 6, Color(0.15f, 0.12f, 0.12f));
      a.Line({s * 8.0f, 520}, {s * 28.0f, 522}, 3, hair);
    }
    // The skin-coloured ellipse painted next covers the mouth from 469 up, leaving the curve
    // between 465 and 469 as a smile.
    a.Ellipse({0, 470}, {12, 5}, Color(0.8f, 0.4f, 0.4f));
    a.Ellipse({0, 473}, {13, 4}, skin);
  }));
  boy.motions = {Sway("head", 3, 2.0f)};
  boy.picture = Compose(boy.parts, R(-150, 0, 150, 600), 384);
  return boy;
}

std::shared_ptr<engine::Texture> DrawBackground(const std::string& name) {
  struct Theme {
    const char* word;
    Color bottom, top;
  };
  const Theme themes[] = {{"garden", Color(0.55f, 0.85f, 0.5f), Color(0.75f, 0.9f, 1.0f)},
                          {"beach", Color(0.98f, 0.88f, 0.65f), Color(0.5f, 0.8f, 1.0f)},
                          {"city", Color(0.6f, 0.6f, 0.75f), Color(1.0f, 0.8f, 0.75f)},
                          {"room", Color(0.85f, 0.7f, 0.6f), Color(1.0f, 0.9f, 0.93f)},
                          {"castle", Color(0.75f, 0.65f, 0.9f), Color(1.0f, 0.85f, 0.95f)},
                          {"night", Color(0.12f, 0.12f, 0.3f), Color(0.3f, 0.2f, 0.5f)},
                          {"park", Color(0.5f, 0.8f, 0.45f), Color(0.8f, 0.95f, 1.0f)},
                          {"stage", Color(0.45f, 0.1f, 0.3f), Color(0.95f, 0.4f, 0.6f)},
                          {"studio", Color(0.9f, 0.9f, 0.95f), Color(1.0f, 1.0f, 1.0f)},
                          {"sunset", Color(1.0f, 0.55f, 0.4f), Color(0.55f, 0.4f, 0.8f)},
                          {"cafe", Color(0.7f, 0.5f, 0.35f), Color(1.0f, 0.9f, 0.75f)}};
  // The theme is the word found inside the name, so "photo_park" gives park. A name with none of
  // the words gets the garden, and if several match, the last in the table wins.
  const Theme* theme = &themes[0];
  for (const auto& t : themes)
    if (name.find(t.word) != std::string::npos) theme = &t;
  ArtCanvas a(R(0, 0, 540, 960));
  a.VerticalGradient(theme->bottom, theme->top);
  std::string w = theme->word;
  if (w == "garden" || w == "park") {
    a.Ellipse({270, 0}, {420, 260}, Shade(theme->bottom, -0.1f));
    for (int i = 0; i < 9; ++i) {
      Vec2 c{40 + i * 58.0f, 120 + (i % 3) * 40.0f};
      // The angle 1.2566 is a fifth of a full turn, which spreads the five petals evenly. The
      // yellow centre is painted afterwards, over their inner edges.
      for (int k = 0; k < 5; ++k) a.Circle({c.x + 10 * std::cos(k * 1.2566f), c.y + 10 * std::sin(k * 1.2566f)}, 8, Hsv(i * 0.13f, 0.45f, 1));
      a.Circle(c, 6, Color(1, 0.9f, 0.4f));
    }
    a.Circle({430, 820}, 50, Color(1, 0.95f, 0.6f));
  } else if (w == "beach" || w == "sunset") {
    a.Box({270, 300}, {540, 160}, 0, Color(0.3f, 0.65f, 0.9f, 0.9f));
    // Painted after the water, which ends at 380, so the disc from 330 to 510 lies partly over it.
    a.Circle({270, 420}, 90, Color(1, 0.85f, 0.45f, 0.9f));
    a.Box({270, 100}, {540, 200}, 0, theme->bottom);
  } else if (w == "night") {
    // Remainders scatter the stars without a random generator: x stays within 0 to 539 and y
    // within 400 to 959, the upper part of the picture. Star 4 lands at (8, 684).
    for (int i = 0; i < 40; ++i) a.Star({(i * 137) % 540 + 0.0f, 400 + (i * 211) % 560 + 0.0f}, 5, 2, Color(1, 1, 0.85f));
    a.Circle({420, 830}, 46, Color(1, 1, 0.85f));
    // A second disc in the colour of the upper sky covers most of the moon and leaves a crescent.
    a.Circle({440, 845}, 40, theme->top);
  } else if (w == "city") {
    for (int i = 0; i < 7; ++i) {
      // Heights vary from 220 to 479; building 3 gets 220 + 31 = 251. The box is centred at half
      // the height, so it stands on the lower edge. The top windows end at 200, below even the
      // lowest roof.
      float h = 220 + (i * 97) % 260;
      a.Box({40 + i * 78.0f, h / 2}, {70, h}, 6, Shade(theme->bottom, -0.1f * (i % 3)));
      for (int k = 0; k < 4; ++k) a.Box({40 + i * 78.0f, 40 + k * 50.0f}, {16, 20}, 3, Color(1, 0.95f, 0.6f));
    }
  } else if (w == "castle") {
    for (int i = 0; i < 3; ++i) {
      a.Box({120 + i * 150.0f, 220}, {90, 440}, 0, Color(0.95f, 0.9f, 1));
      // The roof starts at 440, where the tower ends, and is 100 wide over a tower of 90, so it
      // juts out 5 on each side.
      a.Triangle({70 + i * 150.0f, 440}, {170 + i * 150.0f, 440}, {120 + i * 150.0f, 560}, Color(0.8f, 0.5f, 0.8f));
    }
  } else if (w == "stage") {
    // The beams are 130 wide at the bottom but only 90 apart, so neighbours overlap by 40, and the
    // low alpha makes those strips brighter. The floor comes after them and covers their ends.
    for (int i = 0; i < 6; ++i) a.Triangle({90 * i + 45.0f, 960}, {90 * i - 20.0f, 0}, {90 * i + 110.0f, 0}, Color(1, 1, 0.8f, 0.12f));
    a.Box({270, 60}, {540, 120}, 0, Color(0.35f, 0.2f, 0.15f));
  } else {
    // Room, studio and cafe share this scene and differ only in the theme colours.
    a.Box({270, 90}, {540, 180}, 0, Shade(theme->bottom, -0.15f));
    a.Box({400, 600}, {150, 190}, 10, Color(0.75f, 0.9f, 1.0f));
    for (int i = 0; i < 6; ++i) a.Heart({80 + i * 80.0f, 880}, 26, Hsv(0.95f, 0.3f, 1, 0.7f));
  }
  return a.Picture();
}

std::shared_ptr<engine::Texture> DrawCategoryButton(const std::string& category, bool chosen) {
  ArtCanvas a(R(0, 0, 96, 96));
  // A negative category value becomes 0, which keeps the remainder below within the cases of the
  // switch.
  int v = std::max(0, CategoryValue(category));
  Color ring = chosen ? Color(1, 0.45f, 0.65f) : Color(0.85f, 0.8f, 0.95f);
  a.Circle({48, 48}, 46, ring);
  // The smaller disc leaves 6 units of the first one showing as the ring. The chosen state changes
  // only ring and ground; the symbol stays the same.
  a.Circle({48, 48}, 40, chosen ? Color(1, 0.93f, 0.96f) : Color::White());
  // The symbol repeats every six values, but the hue moves on: 2 and 8 both get a circle, with
  // hues 0.142 and 0.568. Above 1 the hue wraps inside Hsv.
  Color sym = Hsv(v * 0.071f, 0.55f, 0.85f);
  switch (v % 6) {
    case 0: a.Heart({48, 50}, 42, sym); break;
    case 1: a.Star({48, 48}, 24, 10, sym); break;
    case 2: a.Circle({48, 48}, 18, sym); break;
    case 3: a.Box({48, 48}, {34, 34}, 8, sym); break;
    case 4: a.Triangle({28, 32}, {68, 32}, {48, 68}, sym); break;
    default: a.Ellipse({48, 48}, {24, 14}, sym); break;
  }
  // A letter-like mark so neighbouring categories with one symbol still differ.
  a.Circle({48 + 14 * std::cos(v * 0.9f), 48 + 14 * std::sin(v * 0.9f)}, 5, Shade(sym, -0.35f));
  return a.Picture();
}

// The word in the name picks the sprite, and names without a known word, such as
// "particle_sparkles", get a star. ConfigureParticles looks for the same words, so a new kind may
// need a change in both.
std::shared_ptr<engine::Texture> DrawParticleSprite(const std::string& name) {
  ArtCanvas a(R(0, 0, 32, 32));
  if (name.find("heart") != std::string::npos) a.Heart({16, 17}, 28, Color(1, 0.5f, 0.7f));
  else if (name.find("snow") != std::string::npos) {
    // Three lines through the centre, 60 degrees apart, make the six arms of a flake.
    for (int i = 0; i < 3; ++i) a.Line({16 + 12 * std::cos(i * kPi / 3), 16 + 12 * std::sin(i * kPi / 3)},
                                       {16 - 12 * std::cos(i * kPi / 3), 16 - 12 * std::sin(i * kPi / 3)}, 3, Color::White());
  } else if (name.find("bubble") != std::string::npos) {
    a.Circle({16, 16}, 13, Color(0.7f, 0.9f, 1.0f, 0.5f));
    a.Circle({11, 21}, 4, Color(1, 1, 1, 0.9f));
  } else a.Star({16, 16}, 14, 5, Color(1, 0.95f, 0.6f));
  return a.Picture();
}

void ConfigureParticles(engine::ParticleSystem& system, const std::string& name) {
  bool falling = name.find("snow") != std::string::npos;
  bool rising = name.find("bubble") != std::string::npos || name.find("heart") != std::string::npos;
  // Sizes are thought out on the 1080 x 1920 screen in pixels and stored in object units.
  constexpr float u = kObjectUnitsPerArtUnit;
  system.duration = 5;
  system.looping = true;
  // At 6 new particles a second living 3 to 5 seconds, about 18 to 30 exist at once, so the limit
  // of 40 does not cut the stream. A higher rate or longer life needs this number checked again.
  system.maxParticles = 40;
  system.emission.rateOverTime = 6;
  system.startLifetime = {3, 5};
  system.startSpeed = {20 * u, 60 * u};
  system.startSize = {12 * u, 28 * u};
  // Negative pulls down and positive lifts: snow falls, bubbles and hearts rise, and other kinds
  // have no pull and keep their starting speed.
  system.gravity = (falling ? -10.0f : (rising ? 8.0f : 0.0f)) * u;
  system.shape.size = engine::Vec2{1080, 1920} * u;
  system.startColor = Color(1, 1, 1, 0.9f);
  // Each particle fades out over its life.
  system.colorOverLifetime.keys = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
}

std::shared_ptr<engine::Texture> DrawToolIcon(const std::string& tool) {
  ArtCanvas a(R(0, 0, 128, 128));
  size_t h = 0;
  // Derives a hue from the name, so a tool keeps its colour between runs: "cream" sums to
  // 94924930, whose last two digits give hue 0.30. The cast keeps characters above 127 from
  // counting as negative where char is signed.
  for (char c : tool) h = h * 31 + static_cast<unsigned char>(c);
  Color c = Hsv((h % 100) / 100.0f, 0.45f, 0.95f);
  a.Box({64, 64}, {120, 120}, 24, Color(1, 0.96f, 0.98f));
  // Cotton, cucumber, tweezers and nailscutters use fixed colours and ignore the hue. A tool name
  // not listed here gets the slanted stick at the end of the chain.
  if (tool == "cotton") for (int i = 0; i < 4; ++i) a.Circle({44 + (i % 2) * 40.0f, 50 + (i / 2) * 30.0f}, 22, Color::White());
  else if (tool == "cream" || tool == "handcream" || tool == "nailsoil") { a.Box({64, 50}, {70, 50}, 12, c); a.Box({64, 84}, {74, 18}, 6, Shade(c, -0.2f)); }
  else if (tool == "cucumber") { a.Circle({64, 64}, 40, Color(0.4f, 0.7f, 0.3f)); a.Circle({64, 64}, 32, Color(0.8f, 0.95f, 0.6f)); }
  else if (tool == "shower") { a.Circle({64, 80}, 30, c); a.Line({64, 60}, {90, 20}, 12, Shade(c, -0.2f)); }
  else if (tool == "tweezers" || tool == "nailscutters") { a.Line({50, 100}, {60, 24}, 8, Color(0.75f, 0.78f, 0.85f)); a.Line({78, 100}, {68, 24}, 8, Color(0.75f, 0.78f, 0.85f)); }
  else if (tool == "polish") { a.Box({64, 46}, {50, 56}, 12, c); a.Box({64, 90}, {22, 40}, 4, Color(0.3f, 0.3f, 0.35f)); }
  else { a.Line({30, 30}, {98, 98}, 14, c); a.Box({92, 92}, {30, 20}, 6, Shade(c, 0.3f)); }
  return a.Picture();
}

std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> DrawCareDollTextures() {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> out;
  ArtCanvas face(R(0, 0, 256, 256));
  face.Ellipse({128, 128}, {110, 124}, Color(0.98f, 0.85f, 0.75f));
  out.emplace_back("face", face.Picture());
  ArtCanvas mask(R(0, 0, 256, 256));
  // Same canvas size and centre as the face, but 6 narrower and 8 lower on each side, so a rim of
  // the face shows when one lies over the other.
  mask.Ellipse({128, 128}, {104, 116}, Color(0.7f, 0.9f, 0.7f, 0.85f));
  out.emplace_back("mask", mask.Picture());
  ArtCanvas nail(R(0, 0, 48, 64));
  nail.Box({24, 32}, {40, 58}, 18, Color(1, 0.85f, 0.85f));
  out.emplace_back("nail", nail.Picture());
  return out;
}

// Makes one of two layers of equal size, so they line up when stacked: the picture itself, or a
// white silhouette widened by up to 4 pixels. The size does not grow, so the outline needs a clear
// margin in the picture to show whole.
std::shared_ptr<engine::Texture> StickerLayer(const engine::Texture& picture, bool whiteOutline) {
  auto out = engine::Texture::Create(picture.Width(), picture.Height());
  const int r = 4;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      Color p = picture.GetPixel(x, y);
      if (!whiteOutline) {
        out->SetPixel(x, y, p);
        continue;
      }
      float cover = p.a;
      // Takes the strongest alpha among points up to 4 pixels away, looking at every second one to
      // save work and stopping at full cover. Near the borders the coordinates run past the
      // picture, so GetPixel has to accept them.
      for (int dy = -r; dy <= r && cover < 1; dy += 2)
        for (int dx = -r; dx <= r && cover < 1; dx += 2) cover = std::max(cover, picture.GetPixel(x + dx, y + dy).a);
      if (cover > 0) out->SetPixel(x, y, Color(1, 1, 1, cover));
    }
  return out;
}

std::shared_ptr<engine::Texture> DrawRoundIcon(const engine::Texture& picture, bool halo) {
  const int size = 128;
  auto out = engine::Texture::Create(size, size);
  float cx = size / 2.0f, radius = size / 2.0f - 2;
  // The face sits near the top of a doll picture: show a square around it.
  int side = picture.Width() / 2, x0 = picture.Width() / 4, y0 = static_cast<int>(picture.Height() * 0.62f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cx);
      if (halo) {
        // The ring is brightest at 0.85 * 62 = 52.7 from the centre and fades to nothing 12.4
        // pixels to either side. This mode does not read the picture's pixels.
        float glow = std::clamp(1 - std::fabs(d - radius * 0.85f) / (radius * 0.2f), 0.0f, 1.0f);
        if (glow > 0) out->SetPixel(x, y, Color(1, 0.85f, 0.4f, glow));
        continue;
      }
      if (d > radius) continue;
      Color bg(1, 0.92f, 0.96f);
      Color p = picture.GetPixel(x0 + x * side / size, y0 + y * side / size);
      Color c = Color::Lerp(bg, Color(p.r, p.g, p.b), p.a);
      // Fades the last pixel of the rim to smooth it: at distance 61.6 of 62 the alpha is 0.4. It
      // replaces the alpha, since the colour was already blended with the background.
      c.a = std::clamp(radius - d, 0.0f, 1.0f);
      out->SetPixel(x, y, c);
    }
  return out;
}

// Describes the doll as first dressed, in Json that writes maps as lists of Key and Value pairs.
// It walks the items rather than the worn map, so a worn id with no matching item is left out.
engine::Json ExampleDollData(const DollBuilder& doll) {
  engine::Json pairs = engine::Json::array();
  for (const auto& item : doll.Items()) {
    auto it = doll.Look().worn.find(item.category);
    if (it == doll.Look().worn.end() || it->second != item.id) continue;
    engine::Json colours = engine::Json::array();
    // Colour keys start at 1, not 0. Eyes and mouths get an empty list, in line with
    // AddDressUpSettings, which gives them no part colours either.
    for (size_t i = 0; i < item.partColours.size() && item.category != "eye" && item.category != "mouth"; ++i) {
      auto c = item.partColours[i];
      colours.push_back({{"Key", i + 1}, {"Value", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}}});
    }
    pairs.push_back({{"Key", CategoryValue(item.category)}, {"Value", {{"id", item.id}, {"colorMap", {{"pairs", colours}}}}}});
  }
  return {{"id", 0},
          {"dollName", doll.Look().name},
          {"previewPath", ""},
          {"previewFilename", ""},
          {"dollState", {{"initialized", true}, {"itemsDictionary", {{"pairs", pairs}}}}},
          {"petData", {{"petId", -1}, {"petState", {{"initialized", false}, {"petSkeletonState", {{"id", 0}, {"colorMap", {{"pairs", engine::Json::array()}}}}}}}}},
          {"catogorySettings", {{"pairs", engine::Json::array()}}}};
}

}  // namespace contentgen
