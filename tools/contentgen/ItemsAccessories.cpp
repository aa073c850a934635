// Accessories of the sample wardrobe: head wear, jewellery, things held in the hands, wings, tails
// and effects. Same doll units as the clothes.
#include <cmath>

#include "tools/contentgen/ItemCatalog.h"

namespace contentgen::catalog_detail {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// Turns two opposite corners into Rect's origin and size: R(-46, 486, 46, 524) becomes x -46, y
// 486, width 92, height 38. Give the low corner first, or the size comes out negative.
Rect R(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
Color Dark(Color c) { return Shade(c, -0.2f); }
Color Light(Color c) { return Shade(c, 0.35f); }
const Color kGold(0.98f, 0.8f, 0.3f);
const Color kSilver(0.85f, 0.88f, 0.94f);

/// An arc of a circle drawn as short thick segments (frames, hair bands, necklaces).
void Arc(ArtCanvas& a, Vec2 c, Vec2 r, float from, float to, float width, Color colour) {
  // An arc gets 18 segments whatever its size, so a full turn advances 20 degrees per segment.
  // Angles are radians from the +x side, and since y grows upwards, 0 to pi is the upper half and
  // pi to 2 pi the lower.
  const int steps = 18;
  for (int i = 0; i < steps; ++i) {
    // Both ends are worked out from i and not from a running sum, so a segment starts at the angle
    // where the previous one stopped.
    float t0 = from + (to - from) * i / steps, t1 = from + (to - from) * (i + 1) / steps;
    a.Line({c.x + r.x * std::cos(t0), c.y + r.y * std::sin(t0)}, {c.x + r.x * std::cos(t1), c.y + r.y * std::sin(t1)}, width, colour);
  }
}

// Five petals sit 72 degrees apart on a circle of radius r, and the heart goes on last to cover
// their inner edges. Each petal has radius 0.75 r, so the flower reaches 1.75 r from c, which is
// 24.5 units for r = 14.
void Flower(ArtCanvas& a, Vec2 c, float r, Color petal, Color heart) {
  for (int i = 0; i < 5; ++i) a.Circle({c.x + r * std::cos(i * 2 * kPi / 5), c.y + r * std::sin(i * 2 * kPi / 5)}, r * 0.75f, petal);
  a.Circle(c, r * 0.6f, heart);
}

// Every part added here is marked onHead. A reference from NewItem is used only inside its own
// loop pass, because the next item goes into the same vector and growth may move the elements.
void AddHeadWear(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 3; ++id) {
    auto& g = NewItem(items, "glasses", id);
    ColourPart(look, g, "rim", Layer::Glasses, R(-46, 486, 46, 524), [id](ArtCanvas& a, Color c) {
      for (int s : {-1, 1}) {
        // These are also the eye centres AddFace uses in ItemsClothes.cpp, so the lenses have to
        // move whenever the eyes do.
        Vec2 centre{s * 19.0f, 504};
        if (id == 2) a.Ellipse(centre, {16, 12}, Color(0.2f, 0.2f, 0.25f, 0.55f));
        else a.Ellipse(centre, {15, 14}, Color(0.8f, 0.9f, 1.0f, 0.25f));
        if (id == 3) a.Heart(centre, 30, Color(1, 0.6f, 0.8f, 0.35f));
        Arc(a, centre, {16, 14}, 0, 2 * kPi, 3, c);
      }
      // At this height the rims come in to about x = -3.7 and 3.7, so a bridge from -4 to 4 meets
      // both.
      a.Line({-4, 508}, {4, 508}, 3, c);
    }).onHead = true;
  }
  for (int id = 1; id <= 3; ++id) {
    auto& h = NewItem(items, "hairband", id);
    ColourPart(look, h, "band", Layer::Hairband, R(-64, 520, 64, 580), [](ArtCanvas& a, Color c) {
      // Dropping 0.45 radians at each end leaves the upper part of the ellipse: the band peaks at
      // y = 566 and stops near x = -52 and 52, y = 529.
      Arc(a, {0, 500}, {58, 66}, 0.45f, kPi - 0.45f, 8, c);
    }).onHead = true;
    if (id == 2)
      ColourPart(look, h, "bow", Layer::Hairband, R(12, 548, 76, 598), [](ArtCanvas& a, Color c) {
        a.Triangle({44, 572}, {16, 592}, {16, 552}, c);
        a.Triangle({44, 572}, {72, 592}, {72, 552}, c);
        a.Circle({44, 572}, 7, Dark(c));
      }).onHead = true;
    if (id == 3)
      PlainPart(h, "blossom", Layer::Hairband, R(14, 540, 74, 600), [](ArtCanvas& a, Color) {
        Flower(a, {44, 570}, 14, Color(1, 0.75f, 0.85f), Color(1, 0.85f, 0.3f));
      }).onHead = true;
  }
  for (int id = 1; id <= 3; ++id) {
    auto& e = NewItem(items, "animalears", id);
    ColourPart(look, e, "outer", Layer::AnimalEars, R(-74, 520, 74, 640), [id](ArtCanvas& a, Color c) {
      for (int s : {-1, 1}) {
        if (id == 1) a.Triangle({s * 22.0f, 556}, {s * 60.0f, 546}, {s * 50.0f, 612}, c);
        if (id == 2) a.Ellipse({s * 24.0f, 592}, {14, 44}, c);
        if (id == 3) a.Circle({s * 44.0f, 566}, 20, c);
      }
    }).onHead = true;
    // The inner ears follow the outer shapes at a smaller size. For id 2 the radii 14 by 44 shrink
    // to 7 by 32 around the same centre. Move both parts together, or the border of outer colour
    // becomes uneven.
    ColourPart(look, e, "inner", Layer::AnimalEars, R(-64, 530, 64, 630), [id](ArtCanvas& a, Color c) {
      for (int s : {-1, 1}) {
        if (id == 1) a.Triangle({s * 28.0f, 558}, {s * 53.0f, 552}, {s * 47.0f, 598}, c);
        if (id == 2) a.Ellipse({s * 24.0f, 592}, {7, 32}, c);
        if (id == 3) a.Circle({s * 44.0f, 566}, 10, c);
      }
    }).onHead = true;
  }
  for (int id = 1; id <= 2; ++id) {
    auto& e = NewItem(items, "elvenears", id);
    // The ears match the doll's skin, so the colour is copied into the lambda and the drawing
    // ignores the one it is handed.
    Color skin = look.skin;
    PlainPart(e, "", Layer::ElvenEars, R(-92, 478, 92, 548), [id, skin](ArtCanvas& a, Color) {
      // Only the tip differs between the two ids. The root stays at x = 44, and the fold line ends
      // 8 units short of the tip.
      float tip = id == 1 ? 72 : 88;
      for (int s : {-1, 1}) {
        a.Triangle({s * 44.0f, 488}, {s * 44.0f, 516}, {s * tip, 540}, skin);
        a.Line({s * 48.0f, 500}, {s * (tip - 8), 532}, 2, Shade(skin, -0.15f));
      }
    }).onHead = true;
  }
  for (int id = 1; id <= 3; ++id) {
    auto& h = NewItem(items, "hat", id);
    ColourPart(look, h, "main", Layer::Hat, R(-96, 530, 96, 676), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        a.Ellipse({0, 552}, {94, 18}, c);
        // Box takes a centre and a full size, so this spans y 552 to 608 and its lower edge lies
        // on the middle line of the brim.
        a.Box({0, 580}, {84, 56}, 28, c);
      } else if (id == 2) {
        a.Triangle({-52, 550}, {52, 550}, {8, 672}, c);
        a.Ellipse({0, 552}, {56, 12}, c);
      } else {
        a.Ellipse({8, 568}, {70, 30}, c);
        a.Circle({8, 600}, 7, Dark(c));
      }
    }).onHead = true;
    ColourPart(look, h, "band", Layer::Hat, R(-48, 548, 58, 600), [id](ArtCanvas& a, Color c) {
      if (id == 1) a.Box({0, 562}, {84, 12}, 4, c);
      else if (id == 2) a.Star({8, 580}, 14, 6, c);
      else a.Ellipse({8, 552}, {64, 8}, c);
    }).onHead = true;
  }
  for (int id = 1; id <= 2; ++id) {
    auto& h = NewItem(items, "helmet", id);
    ColourPart(look, h, "shell", Layer::Helmet, R(-74, 430, 74, 630), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        a.Ellipse({0, 540}, {64, 70}, c);
        a.Box({0, 552}, {130, 14}, 6, Dark(c));
        a.Line({0, 608}, {0, 560}, 6, Light(c));
      } else {
        // The glass is a fixed pale tint at 35 percent opacity, which keeps the face visible. Only
        // the ring at the neck takes the part colour.
        a.Circle({0, 505}, 72, Color(0.85f, 0.95f, 1.0f, 0.35f));
        a.Box({0, 440}, {96, 18}, 8, c);
        a.Ellipse({-30, 545}, {12, 22}, Color(1, 1, 1, 0.6f));
      }
    }).onHead = true;
  }
  for (int id = 1; id <= 3; ++id) {
    auto& c = NewItem(items, "crown", id);
    ColourPart(look, c, "gold", Layer::Crown, R(-42, 546, 42, 620), [id](ArtCanvas& a, Color col) {
      // Id 3 is a wreath: this part draws just the darkened stem, and its flowers come from the
      // gems part below.
      if (id == 3) {
        Arc(a, {0, 500}, {56, 62}, 0.5f, kPi - 0.5f, 6, Shade(col, -0.3f));
        return;
      }
      // w is half the crown's width, and the five points stand at -w, -w/2, 0, w/2 and w. Id 1
      // makes them all 608 high, while id 2 steps through 578, 584, 590, 584, 578.
      float w = id == 1 ? 36 : 26;
      a.Box({0, 558}, {w * 2, 14}, 3, col);
      for (int i = 0; i < 5; ++i) {
        float x = -w + i * w / 2;
        a.Triangle({x - 8, 562}, {x + 8, 562}, {x, id == 1 ? 608.0f : 590.0f - std::abs(i - 2) * 6}, col);
      }
    }).onHead = true;
    // Gold replaces the first colour in the item's list and in the part itself, so that the two
    // agree. This must happen before the gems are added, because parts.back() would then be the
    // gems.
    c.partColours[0] = kGold;
    c.parts.back().colour = kGold;
    PlainPart(c, "gems", Layer::Crown, R(-40, 540, 40, 600), [id](ArtCanvas& a, Color) {
      if (id == 3) {
        for (int i = 0; i < 5; ++i) Flower(a, {-32 + i * 16.0f, 556 + (i % 2) * 6.0f}, 6, Color(1, 0.7f, 0.8f), Color(1, 1, 0.6f));
        return;
      }
      a.Circle({0, 560}, 5, Color(0.9f, 0.2f, 0.4f));
      a.Circle({-18, 560}, 3.5f, Color(0.3f, 0.6f, 0.95f));
      a.Circle({18, 560}, 3.5f, Color(0.3f, 0.6f, 0.95f));
    }).onHead = true;
  }
  for (int id = 1; id <= 2; ++id) {
    auto& v = NewItem(items, "veil", id);
    ColourPart(look, v, "tulle", Layer::Veil, R(-96, 250, 96, 590), [id](ArtCanvas& a, Color c) {
      Color t = c.WithAlpha(0.42f);
      // A lower y means a longer veil: id 1 falls to 260, id 2 stops at 380.
      float bottom = id == 1 ? 260 : 380;
      a.Quad({-40, 570}, {40, 570}, {92, bottom}, {-92, bottom}, t);
      a.Ellipse({0, 570}, {44, 14}, Light(c).WithAlpha(0.8f));
    }).onHead = true;
    v.partColours[0] = Color(1, 1, 1);
    v.parts.back().colour = v.partColours[0];
  }
}

void AddJewellery(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 3; ++id) {
    auto& j = NewItem(items, "jewelry", id);
    ColourPart(look, j, "gem", Layer::Jewelry, R(-18, 360, 18, 396), [id](ArtCanvas& a, Color c) {
      if (id == 1) a.Heart({0, 380}, 28, c);
      else if (id == 2) a.Star({0, 378}, 16, 7, c);
      else {
        // The disc of radius 9 drawn over this one leaves a darker setting 3 units wide around the
        // stone.
        a.Circle({0, 378}, 12, Dark(c));
        a.Circle({0, 378}, 9, c);
      }
      a.Circle({-4, 383}, 3, Color(1, 1, 1, 0.8f));
    });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& n = NewItem(items, "neckl", id);
    ColourPart(look, n, "chain", Layer::Neckl, R(-34, 370, 34, 426), [id](ArtCanvas& a, Color c) {
      // Id 2 hangs nine pearls along half a sine wave, from y = 400 at the ends to 388 in the
      // middle. The others use the lower half of an ellipse whose lowest point is 420 - 28 = 392,
      // just above the pendant's centre.
      if (id == 2)
        for (int i = 0; i <= 8; ++i) a.Circle({-24 + i * 6.0f, 400 - 12 * std::sin(i * kPi / 8)}, 4, c);
      else Arc(a, {0, 420}, {24, 28}, kPi + 0.2f, 2 * kPi - 0.2f, 3, c);
      if (id != 2) (id == 1 ? a.Heart({0, 386}, 18, Dark(c)) : a.Circle({0, 386}, 7, Dark(c)));
    });
    n.partColours[0] = id == 2 ? Color(0.98f, 0.96f, 0.92f) : kGold;
    n.parts.back().colour = n.partColours[0];
  }
  for (int id = 1; id <= 3; ++id) {
    auto& b = NewItem(items, "bracelet", id);
    for (const char* side : {"l", "r"}) {
      float x = side[0] == 'l' ? -64.0f : 64.0f;
      // The last argument ties both bands to one colour. It is 0 while partColours is empty and 1
      // once the left band has put an entry there, so the right band shares that entry.
      auto& p = ColourPart(look, b, "band", Layer::Bracelet, R(x - 14, 228, x + 14, 252), [x, id](ArtCanvas& a, Color c) {
        a.Box({x, 240}, {22, id == 2 ? 12.0f : 8.0f}, 4, c);
        if (id == 3) a.Circle({x, 240}, 5, Light(c));
      }, b.partColours.empty() ? 0 : 1);
      p.side = side;
    }
  }
  for (int id = 1; id <= 3; ++id) {
    auto& e = NewItem(items, "earrings", id);
    for (const char* side : {"l", "r"}) {
      float x = side[0] == 'l' ? -50.0f : 50.0f;
      auto& p = ColourPart(look, e, "drop", Layer::Earrings, R(x - 14, 444, x + 14, 492), [x, id](ArtCanvas& a, Color c) {
        if (id == 1) a.Circle({x, 478}, 6, c);
        if (id == 2) Arc(a, {x, 470}, {10, 12}, 0, 2 * kPi, 3, c);
        if (id == 3) {
          a.Line({x, 486}, {x, 468}, 2, c);
          a.Star({x, 460}, 10, 4, c);
        }
      }, e.partColours.empty() ? 0 : 1);
      p.side = side;
      p.onHead = true;
    }
  }
}

void AddHeld(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 2; ++id) {
    auto& b = NewItem(items, "bouquet", id);
    PlainPart(b, "stems", Layer::Bouquet, R(-100, 170, -30, 226), [](ArtCanvas& a, Color) {
      // The three stems start together at the left hand and fan out downwards to x = -74, -66 and
      // -58.
      for (int i = -1; i <= 1; ++i) a.Line({-66, 224}, {-66 + i * 8.0f, 176}, 4, Color(0.3f, 0.6f, 0.3f));
    });
    ColourPart(look, b, "petals", Layer::Bouquet, R(-112, 210, -20, 290), [id](ArtCanvas& a, Color c) {
      Vec2 spots[] = {{-66, 248}, {-86, 236}, {-46, 236}, {-76, 268}, {-54, 266}};
      for (auto s : spots) (id == 1 ? Flower(a, s, 9, c, Color(1, 0.9f, 0.4f)) : a.Circle(s, 13, c));
    });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& b = NewItem(items, "bag", id);
    ColourPart(look, b, "main", Layer::Bag, R(-124, 150, -40, 270), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        // The handle's ends come down to 214 + 36 * sin(0.2), about y = 221, which is also the top
        // edge of the box (196 + 25).
        Arc(a, {-84, 214}, {22, 36}, 0.2f, kPi - 0.2f, 4, Dark(c));
        a.Box({-84, 196}, {70, 50}, 10, c);
      } else if (id == 2) {
        a.Line({-66, 250}, {-84, 212}, 3, Dark(c));
        a.Circle({-84, 192}, 30, c);
      } else {
        a.Line({-66, 232}, {-96, 228}, 4, Dark(c));
        a.Heart({-96, 196}, 64, c);
      }
    });
    PlainPart(b, "clasp", Layer::Bag, R(-96, 180, -72, 216), [](ArtCanvas& a, Color) { a.Circle({-84, 198}, 6, kGold); });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& t = NewItem(items, "toy", id);
    ColourPart(look, t, "plush", Layer::Toy, R(40, 150, 136, 370), [id](ArtCanvas& a, Color c) {
      // Id 3 is a balloon and returns before the animal is drawn. Its string runs up to y = 320,
      // inside the balloon that starts at 304, so the end is covered.
      if (id == 3) {
        a.Line({66, 222}, {96, 320}, 2, Color(0.5f, 0.5f, 0.5f));
        a.Ellipse({100, 336}, {26, 32}, c);
        a.Ellipse({92, 346}, {6, 9}, Color(1, 1, 1, 0.6f));
        return;
      }
      float ear = id == 1 ? 10 : 0;
      // The body's top (210) and the head's bottom (208) overlap by 2 units, so no gap shows at
      // the neck.
      a.Circle({88, 184}, 26, c);
      a.Circle({88, 228}, 20, c);
      if (id == 1) {
        a.Circle({72, 244}, ear, c);
        a.Circle({104, 244}, ear, c);
      } else {
        a.Ellipse({80, 262}, {6, 20}, c);
        a.Ellipse({96, 262}, {6, 20}, c);
      }
      a.Circle({81, 231}, 3, Color(0.15f, 0.1f, 0.1f));
      a.Circle({95, 231}, 3, Color(0.15f, 0.1f, 0.1f));
      a.Ellipse({88, 222}, {6, 4}, Light(c));
    });
  }
}

void AddBackAndEffects(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 3; ++id) {
    auto& w = NewItem(items, "wings", id);
    ColourPart(look, w, "main", Layer::Wings, R(-156, 240, 156, 500), [id](ArtCanvas& a, Color c) {
      for (int s : {-1, 1}) {
        if (id == 1) {
          a.Ellipse({s * 82.0f, 420}, {64, 62}, c);
          a.Ellipse({s * 70.0f, 310}, {44, 52}, Shade(c, -0.1f));
        } else if (id == 2) {
          // Five feathers step outwards and down, from (50, 430) to (130, 318). Each is 4 units
          // shorter in its vertical radius than the one before, 44 down to 28, and slightly
          // darker.
          for (int i = 0; i < 5; ++i) a.Ellipse({s * (50.0f + i * 20), 430 - i * 28.0f}, {28, 44 - i * 4.0f}, Shade(c, -0.04f * i));
        } else {
          a.Ellipse({s * 90.0f, 400}, {60, 88}, c.WithAlpha(0.55f));
        }
      }
    });
    if (id == 1)
      PlainPart(w, "dots", Layer::Wings, R(-140, 280, 140, 460), [](ArtCanvas& a, Color) {
        for (int s : {-1, 1}) {
          a.Circle({s * 96.0f, 430}, 14, Color(1, 1, 1, 0.8f));
          a.Circle({s * 78.0f, 306}, 10, Color(1, 1, 1, 0.8f));
        }
      });
  }
  for (int id = 1; id <= 2; ++id) {
    auto& t = NewItem(items, "tail", id);
    ColourPart(look, t, "main", Layer::Tail, R(20, 200, 140, 340), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        Vec2 pts[] = {{30, 282}, {70, 262}, {104, 276}, {120, 310}, {112, 330}};
        // Five points make four segments. The bound stays one below the point count because pts[i
        // + 1] is read.
        for (int i = 0; i < 4; ++i) a.Line(pts[i], pts[i + 1], 16, c);
      } else {
        a.Circle({50, 270}, 24, c);
        a.Circle({44, 278}, 10, Light(c));
      }
    });
  }
  for (int id = 1; id <= 2; ++id) {
    auto& t = NewItem(items, "tailband", id);
    ColourPart(look, t, "ribbon", Layer::Tailband, R(84, 250, 132, 296), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        a.Triangle({108, 274}, {88, 290}, {88, 256}, c);
        a.Triangle({108, 274}, {128, 290}, {128, 256}, c);
      } else a.Heart({108, 274}, 34, c);
      a.Circle({108, 274}, 5, Dark(c));
    });
  }
  // Indexed by id - 1, so a third glow would need a third colour here before the loop bound is
  // raised.
  const Color auras[] = {Color(1, 0.7f, 0.9f, 0.22f), Color(1, 0.9f, 0.45f, 0.22f)};
  for (int id = 1; id <= 2; ++id) {
    auto& g = NewItem(items, "glow", id);
    Color aura = auras[id - 1];
    PlainPart(g, "", Layer::Glow, R(-150, -10, 150, 650), [aura](ArtCanvas& a, Color) {
      // The three ellipses are translucent and nested, so the tint is one layer deep at the edge
      // and three in the middle, which gives a soft falloff.
      a.Ellipse({0, 320}, {146, 318}, aura);
      a.Ellipse({0, 320}, {110, 280}, aura);
      a.Ellipse({0, 320}, {74, 240}, aura);
    });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& s = NewItem(items, "stikers", id);
    PlainPart(s, "", Layer::Stikers, R(22, 466, 50, 494), [id](ArtCanvas& a, Color) {
      if (id == 1) a.Star({36, 480}, 12, 5, Color(1, 0.8f, 0.2f));
      else if (id == 2) a.Heart({36, 481}, 22, Color(1, 0.35f, 0.5f));
      else
        for (int i = 0; i < 3; ++i) a.Circle({28 + i * 8.0f, 476 + (i % 2) * 8.0f}, 3.5f, Color(0.5f, 0.7f, 1));
    }).onHead = true;
  }
  for (int id = 1; id <= 2; ++id) {
    auto& i = NewItem(items, "icicle", id);
    PlainPart(i, "", Layer::Icicle, R(-62, 370, 62, 424), [id](ArtCanvas& a, Color) {
      Color ice(0.78f, 0.92f, 1.0f, 0.85f);
      for (int k = 0; k < 7; ++k) {
        // Even k gives a long icicle (44) and odd k a short one (26), making four long and three
        // short. Id 2 scales them to 30.8 and 18.2.
        float x = -48 + k * 16.0f, len = (k % 2 ? 26.0f : 44.0f) * (id == 2 ? 0.7f : 1.0f);
        a.Triangle({x - 6, 420}, {x + 6, 420}, {x, 420 - len}, ice);
      }
      // Drawn last so that the bar, y 414 to 422, hides the flat tops of the icicles at 420.
      a.Box({0, 418}, {110, 8}, 4, Color(0.9f, 0.97f, 1.0f));
    });
  }
}

}  // namespace

// Items are appended in this order. The four helpers share nothing but look and the list.
void AddAccessories(const DollLook& look, std::vector<ItemSpec>& items) {
  AddHeadWear(look, items);
  AddJewellery(look, items);
  AddHeld(look, items);
  AddBackAndEffects(look, items);
}

}  // namespace contentgen::catalog_detail
