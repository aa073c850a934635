// Clothes, hair and faces of the sample wardrobe. Coordinates are doll units: feet at y = 0, the
// head's centre at (0, 500), shoulders at (+-46, 415), waist at y = 322, hips at y = 268.
#include <cmath>

#include "tools/contentgen/ItemCatalog.h"

namespace contentgen::catalog_detail {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// These three helpers repeat those in ItemsAccessories.cpp. The unnamed namespace gives each file
// its own copy, so a change here does not reach the accessories.
Rect R(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
Color Dark(Color c) { return Shade(c, -0.2f); }
Color Light(Color c) { return Shade(c, 0.35f); }

// Draws the upper body as a trapezoid. Only the top edge can be varied; the lower one is fixed at
// y = 318 and 62 wide, a little below the waist, so that skirts starting near 330 overlap it.
void Bodice(ArtCanvas& a, Color c, float top = 418, float halfTop = 45) {
  a.Quad({-halfTop, top}, {halfTop, top}, {31, 318}, {-31, 318}, c);
}

void AddDresses(const DollLook& look, std::vector<ItemSpec>& items) {
  auto& d1 = NewItem(items, "dress", 1);
  ColourPart(look, d1, "main", Layer::Dress, R(-76, 160, 76, 422), [](ArtCanvas& a, Color c) {
    Bodice(a, c);
    // Starts at 330, above the bodice's lower edge at 318. The 12 units of overlap close the
    // waist, and the ellipse that follows rounds the straight hem.
    a.Quad({-31, 330}, {31, 330}, {74, 172}, {-74, 172}, c);
    a.Ellipse({0, 172}, {74, 12}, c);
    a.Line({-20, 300}, {-38, 180}, 3, Dark(c));
    a.Line({20, 300}, {38, 180}, 3, Dark(c));
  });
  // A part of its own, so the belt can have another colour than the dress. It covers y 319 to 333,
  // over the join of bodice and skirt.
  ColourPart(look, d1, "belt", Layer::Dress, R(-36, 314, 36, 338), [](ArtCanvas& a, Color c) {
    a.Box({0, 326}, {66, 14}, 6, c);
    a.Circle({0, 326}, 8, Dark(c));
  });

  auto& d2 = NewItem(items, "dress", 2);
  ColourPart(look, d2, "gown", Layer::Dress, R(-92, 140, 92, 422), [](ArtCanvas& a, Color c) {
    Bodice(a, c);
    a.Quad({-31, 328}, {31, 328}, {88, 160}, {-88, 160}, c);
    a.Ellipse({0, 160}, {88, 18}, c);
    // The folds fan out because the lower step is larger than the upper: the outermost runs from x
    // = 18 at the waist to 60 near the hem, mirrored on the left.
    for (int i = -2; i <= 2; ++i) a.Line({i * 9.0f, 320}, {i * 30.0f, 165}, 3, Light(c));
  });
  ColourPart(look, d2, "bow", Layer::Dress, R(-34, 306, 34, 346), [](ArtCanvas& a, Color c) {
    a.Triangle({0, 326}, {-30, 342}, {-30, 310}, c);
    a.Triangle({0, 326}, {30, 342}, {30, 310}, c);
    a.Circle({0, 326}, 8, Dark(c));
  });

  auto& d3 = NewItem(items, "dress", 3);
  ColourPart(look, d3, "slim", Layer::Dress, R(-50, 196, 50, 430), [](ArtCanvas& a, Color c) {
    a.Quad({-40, 404}, {40, 404}, {46, 202}, {-46, 202}, c);
    a.Line({-30, 404}, {-36, 426}, 5, c);
    a.Line({30, 404}, {36, 426}, 5, c);
    a.Line({-40, 404}, {40, 404}, 4, Dark(c));
  });
  ColourPart(look, d3, "lace", Layer::Dress, R(-54, 190, 54, 218), [](ArtCanvas& a, Color c) {
    // Circles of radius 8 spaced 12 apart overlap by 4, which gives a closed scalloped edge from x
    // = -50 to 50.
    for (int i = 0; i < 8; ++i) a.Circle({-42 + i * 12.0f, 204}, 8, c);
  });
}

void AddTops(const DollLook& look, std::vector<ItemSpec>& items) {
  auto& t1 = NewItem(items, "top", 1);
  ColourPart(look, t1, "shirt", Layer::Top, R(-72, 300, 72, 424), [](ArtCanvas& a, Color c) {
    a.Quad({-46, 420}, {46, 420}, {34, 302}, {-34, 302}, c);
    a.Quad({-46, 420}, {-30, 416}, {-52, 352}, {-70, 362}, c);
    a.Quad({46, 420}, {30, 416}, {52, 352}, {70, 362}, c);
  });
  ColourPart(look, t1, "collar", Layer::Top, R(-22, 400, 22, 424), [](ArtCanvas& a, Color c) {
    a.Ellipse({0, 416}, {18, 8}, c);
  });

  auto& t2 = NewItem(items, "top", 2);
  ColourPart(look, t2, "blouse", Layer::Top, R(-78, 220, 78, 424), [](ArtCanvas& a, Color c) {
    a.Quad({-46, 420}, {46, 420}, {36, 300}, {-36, 300}, c);
    for (int s : {-1, 1}) {
      // Each sleeve is two thick lines sharing the elbow point (60, 310), mirrored by s. The lower
      // one ends at y = 236, where the separate wrist part puts its cuff.
      a.Line({s * 48.0f, 410}, {s * 60.0f, 310}, 22, c);
      a.Line({s * 60.0f, 310}, {s * 64.0f, 236}, 19, c);
    }
    for (int i = 0; i < 4; ++i) a.Circle({0, 400 - i * 26.0f}, 4, Dark(c));
  });
  ColourPart(look, t2, "wrist", Layer::Top, R(-76, 226, 76, 246), [](ArtCanvas& a, Color c) {
    a.Box({-64, 236}, {22, 12}, 4, c);
    a.Box({64, 236}, {22, 12}, 4, c);
  });

  auto& t3 = NewItem(items, "top", 3);
  ColourPart(look, t3, "tank", Layer::Top, R(-46, 300, 46, 432), [](ArtCanvas& a, Color c) {
    a.Quad({-38, 398}, {38, 398}, {34, 302}, {-34, 302}, c);
    a.Line({-28, 398}, {-32, 428}, 6, c);
    a.Line({28, 398}, {32, 428}, 6, c);
  });
  PlainPart(t3, "star", Layer::Top, R(-16, 340, 16, 372),
            [](ArtCanvas& a, Color) { a.Star({0, 356}, 15, 6, Color(1, 0.85f, 0.3f)); });
}

void AddLowerClothes(const DollLook& look, std::vector<ItemSpec>& items) {
  // Heights of the hem above the ground, indexed by id - 1, so a larger number is a shorter skirt:
  // 235 is the shortest and 190 the longest.
  float lengths[] = {215, 190, 235};
  for (int id = 1; id <= 3; ++id) {
    auto& s = NewItem(items, "skirt", id);
    float hem = lengths[id - 1], flare = id == 3 ? 84 : 64;
    // The rectangle follows hem and flare, so it has to grow with the drawing. For id 1 it spans y
    // 203 to 334, leaving 2 units below the hem ellipse, which ends at 205.
    ColourPart(look, s, "main", Layer::Skirt, R(-flare - 4, hem - 12, flare + 4, 334), [hem, flare, id](ArtCanvas& a, Color c) {
      a.Quad({-32, 330}, {32, 330}, {flare, hem}, {-flare, hem}, c);
      a.Ellipse({0, hem}, {flare, 10}, c);
      if (id == 2)
        for (int i = -3; i <= 3; ++i) a.Line({i * 8.0f, 322}, {i * 18.0f, hem}, 2, Dark(c));
      if (id == 3) a.Ellipse({0, hem + 22}, {flare - 12, 14}, Light(c));
    });
    ColourPart(look, s, "band", Layer::Skirt, R(-36, 320, 36, 340), [](ArtCanvas& a, Color c) { a.Box({0, 330}, {68, 12}, 5, c); });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& s = NewItem(items, "shorts", id);
    // Height of the leg openings: 200 gives the longest shorts, 246 the shortest.
    float leg = id == 1 ? 226 : (id == 2 ? 246 : 200);
    ColourPart(look, s, "main", Layer::Shorts, R(-48, leg - 4, 48, 334), [leg](ArtCanvas& a, Color c) {
      // The hip piece ends at 268 and the legs begin at 272, so they overlap by 4 units and no
      // line shows between them.
      a.Quad({-32, 330}, {32, 330}, {42, 268}, {-42, 268}, c);
      a.Quad({-42, 272}, {-2, 272}, {-6, leg}, {-40, leg}, c);
      a.Quad({2, 272}, {42, 272}, {40, leg}, {6, leg}, c);
      a.Line({0, 330}, {0, 274}, 2, Dark(c));
    });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& p = NewItem(items, "pants", id);
    ColourPart(look, p, "main", Layer::Pants, R(-52, 22, 52, 334), [id](ArtCanvas& a, Color c) {
      a.Quad({-32, 330}, {32, 330}, {42, 268}, {-42, 268}, c);
      // flare is half the width of a trouser leg at the bottom, measured around x = 22. Id 1 runs
      // from 5 to 39 and the narrow id 3 from 10 to 34.
      float bottom = id == 2 ? 24 : 30, flare = id == 2 ? 26 : (id == 3 ? 12 : 17);
      for (int s : {-1, 1}) a.Quad({s * 2.0f, 274}, {s * 42.0f, 274}, {s * (22 + flare), bottom}, {s * (22 - flare), bottom}, c);
      if (id == 3)
        for (int s : {-1, 1}) a.Line({s * 40.0f, 270}, {s * 32.0f, 32}, 3, Light(c));
    });
  }
  for (int id = 1; id <= 2; ++id) {
    auto& j = NewItem(items, "jumpsuit", id);
    ColourPart(look, j, "main", Layer::Jumpsuit, R(-72, 22, 72, 424), [id](ArtCanvas& a, Color c) {
      a.Quad({-32, 330}, {32, 330}, {42, 268}, {-42, 268}, c);
      for (int s : {-1, 1}) a.Quad({s * 2.0f, 274}, {s * 42.0f, 274}, {s * 38.0f, 30}, {s * 6.0f, 30}, c);
      // Id 1 is a bib with two straps over the shared trousers. Id 2 reuses Bodice and adds the
      // same short sleeve shapes as the first top.
      if (id == 1) {
        a.Box({0, 360}, {58, 70}, 8, c);
        a.Line({-24, 392}, {-34, 420}, 6, c);
        a.Line({24, 392}, {34, 420}, 6, c);
      } else {
        Bodice(a, c);
        a.Quad({-46, 420}, {-30, 416}, {-52, 352}, {-70, 362}, c);
        a.Quad({46, 420}, {30, 416}, {52, 352}, {70, 362}, c);
      }
    });
    ColourPart(look, j, "belt", Layer::Jumpsuit, R(-38, 316, 38, 338), [](ArtCanvas& a, Color c) { a.Box({0, 327}, {72, 12}, 4, c); });
  }
  auto& n = NewItem(items, "negligee", 1);
  ColourPart(look, n, "gown", Layer::Negligee, R(-70, 120, 70, 424), [](ArtCanvas& a, Color c) {
    Color soft = c.WithAlpha(0.92f);
    a.Quad({-36, 410}, {36, 410}, {64, 126}, {-64, 126}, soft);
    a.Line({-26, 410}, {-30, 424}, 4, soft);
    a.Line({26, 410}, {30, 424}, 4, soft);
    // Nine overlapping circles from x = -56 to 56 form a lighter frill over the hem at y = 126.
    for (int i = 0; i < 9; ++i) a.Circle({-56 + i * 14.0f, 128}, 8, Light(c));
  });
  for (int id = 1; id <= 3; ++id) {
    auto& m = NewItem(items, "mermaid", id);
    ColourPart(look, m, "tail", Layer::Mermaid, R(-44, 34, 44, 334), [id](ArtCanvas& a, Color c) {
      a.Quad({-40, 330}, {40, 330}, {22, 50}, {-22, 50}, c);
      // Odd rows shift by 7, half the column spacing of 14, so the scales interlock; the -3.5
      // keeps the two kinds of row balanced around the centre. The last row, at y = 76, reaches
      // 17.5 + 6 = 23.5, just inside the tail's half width there of about 23.7.
      for (int row = 0; row < 8; ++row)
        for (int col = -1; col <= 1; ++col)
          a.Ellipse({col * 14.0f + (row % 2) * 7.0f - 3.5f, 300 - row * 32.0f}, {6, 4}, Shade(c, id == 2 ? 0.3f : -0.15f));
    });
    ColourPart(look, m, "tip", Layer::Mermaid, R(-72, -8, 72, 62), [](ArtCanvas& a, Color c) {
      // Both fins start at y = 56, above the tail's end at 50, so the two parts stay joined.
      a.Triangle({0, 56}, {-68, -4}, {-8, 14}, c);
      a.Triangle({0, 56}, {68, -4}, {8, 14}, c);
    });
  }
}

void AddLegsAndHands(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 3; ++id) {
    auto& s = NewItem(items, "socks", id);
    // Upper edge of the sock: ankle height, mid leg, or 262, just under the hips.
    float top = id == 1 ? 70 : (id == 2 ? 150 : 262);
    for (const char* side : {"l", "r"}) {
      float x = side[0] == 'l' ? -21 : 21;
      auto& p = ColourPart(look, s, "main", Layer::Socks, R(x - 26, 6, x + 26, top + 6), [x, top, id](ArtCanvas& a, Color c) {
        a.Line({x, top}, {x, 30}, id == 3 ? 26 : 22, c);
        // The factor 1.15 moves the foot outwards from 21 to about 24, where the shoes are
        // centred.
        a.Ellipse({x * 1.15f, 20}, {16, 10}, c);
        // Three stripes counted down from the upper edge; with top = 150 they lie at 138, 124 and
        // 110.
        if (id == 2)
          for (int i = 0; i < 3; ++i) a.Line({x - 10, top - 12 - i * 14.0f}, {x + 10, top - 12 - i * 14.0f}, 5, Dark(c));
      }, s.partColours.empty() ? 0 : 1);
      p.side = side;
    }
  }
  for (int id = 1; id <= 3; ++id) {
    auto& s = NewItem(items, "shoes", id);
    for (const char* side : {"l", "r"}) {
      float dir = side[0] == 'l' ? -1.0f : 1.0f, x = 24 * dir;
      auto& p = ColourPart(look, s, "main", Layer::Shoes, R(x - 24, -2, x + 24, id == 2 ? 92 : 44), [x, id](ArtCanvas& a, Color c) {
        if (id == 2) a.Box({x * 0.9f, 52}, {28, 70}, 8, c);
        a.Ellipse({x, 18}, {19, 12}, c);
        if (id == 1) a.Line({x - 12, 26}, {x + 12, 26}, 4, Dark(c));
        if (id == 3) a.Circle({x, 24}, 5, Light(c));
      }, s.partColours.empty() ? 0 : 1);
      // Set the side before the sole is added, since adding to the item's parts may move the
      // element p refers to.
      p.side = side;
      // Four parts share two colours. On the left pass the list holds one entry, so the sole
      // passes 0; on the right pass it holds two, so the sole passes 2. This depends on the upper
      // being added before the sole.
      auto& sole = ColourPart(look, s, "sole", Layer::Shoes, R(x - 22, 0, x + 22, 14), [x](ArtCanvas& a, Color c) {
        a.Box({x, 7}, {40, 8}, 4, c);
      }, s.partColours.size() < 2 ? 0 : 2);
      sole.side = side;
    }
  }
  for (int id = 1; id <= 3; ++id) {
    auto& g = NewItem(items, "gloves", id);
    for (const char* side : {"l", "r"}) {
      float dir = side[0] == 'l' ? -1.0f : 1.0f;
      float top = id == 2 ? 340 : 244;
      auto& p = ColourPart(look, g, "main", Layer::Gloves, R(dir * 64 - 20, 204, dir * 64 + 20, top + 10), [dir, top, id](ArtCanvas& a, Color c) {
        // Long gloves start further in, at 58 instead of 63, because the arm leans towards the
        // body higher up, as the blouse sleeves do.
        a.Line({dir * (top > 300 ? 58.0f : 63.0f), top}, {dir * 64, 228}, 18, c);
        a.Circle({dir * 64, 220}, id == 3 ? 14 : 11, c);
        a.Box({dir * 63, top}, {22, 8}, 3, Dark(c));
      }, g.partColours.empty() ? 0 : 1);
      p.side = side;
    }
  }
}

void AddUpperBits(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 2; ++id) {
    auto& b = NewItem(items, "bust", id);
    ColourPart(look, b, "corset", Layer::Bust, R(-40, 314, 40, 402), [id](ArtCanvas& a, Color c) {
      a.Quad({-37, 398}, {37, 398}, {31, 318}, {-31, 318}, c);
      // Four slanted laces, 18 units apart: the first falls from 385 to 375, the last from 331 to
      // 321, still above the corset's lower edge at 318.
      for (int i = 0; i < 4; ++i) a.Line({-8, 385 - i * 18.0f}, {8, 375 - i * 18.0f}, 2, Dark(c));
      if (id == 2) a.Ellipse({0, 398}, {38, 6}, Light(c));
    });
  }
  for (int id = 1; id <= 3; ++id) {
    auto& b = NewItem(items, "bib", id);
    ColourPart(look, b, "collar", Layer::Bib, R(-44, 384, 44, 432), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        a.Ellipse({-16, 414}, {20, 12}, c);
        a.Ellipse({16, 414}, {20, 12}, c);
      } else if (id == 2) {
        // Two mirrored triangles meet on the centre line and form one kerchief pointing down to y
        // = 386.
        a.Triangle({-42, 428}, {0, 386}, {0, 428}, c);
        a.Triangle({42, 428}, {0, 386}, {0, 428}, c);
        a.Line({-30, 420}, {0, 394}, 2, Dark(c));
      } else {
        for (int i = 0; i < 7; ++i) a.Circle({-30 + i * 10.0f, 418 - std::abs(i - 3) * 3.0f}, 8, c);
      }
    });
  }
  // One fixed ink per id, looked up with id - 1, so the array must be as long as the loop below.
  const Color inks[] = {Color(0.85f, 0.25f, 0.45f), Color(0.25f, 0.45f, 0.8f), Color(0.35f, 0.6f, 0.35f)};
  for (int id = 1; id <= 3; ++id) {
    auto& t = NewItem(items, "tattoo", id);
    Color ink = inks[id - 1];
    // For id 3, 1.2566 is about 2 pi / 5, which spaces the five petals evenly around the centre.
    PlainPart(t, "", Layer::Tattoo, R(-70, 346, -40, 376), [id, ink](ArtCanvas& a, Color) {
      if (id == 1) a.Heart({-55, 362}, 20, ink);
      else if (id == 2) a.Star({-55, 361}, 13, 5, ink);
      else
        for (int i = 0; i < 5; ++i) a.Circle({-55 + 6 * std::cos(i * 1.2566f), 361 + 6 * std::sin(i * 1.2566f)}, 5, ink);
    });
  }
}

void AddHair(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 4; ++id) {
    auto& h = NewItem(items, "hair", id);
    // The doll's hair colour is put in first and both parts pass 1, so back and top share this
    // single entry and change colour together.
    h.partColours = {look.hair};
    // Lowest y of the back hair. The rectangle and most of the shapes below are worked out from
    // it.
    float bottom = id == 1 ? 330 : (id == 2 ? 440 : (id == 3 ? 400 : 360));
    auto& back = ColourPart(look, h, "back", Layer::HairBack, R(-86, bottom - 6, 86, 572), [id, bottom](ArtCanvas& a, Color c) {
      a.Ellipse({0, 508}, {64, 62}, c);
      // The centre and height are chosen so that the box runs exactly from bottom to 500: for 330
      // that is centre 415 and height 170.
      if (id == 1) a.Box({0, (bottom + 500) / 2}, {124, 500 - bottom}, 40, c);
      if (id == 2) a.Box({0, 470}, {136, 60}, 26, c);
      if (id == 3)
        for (int i = 0; i < 12; ++i) a.Circle({(i % 4 - 1.5f) * 30, 420 + (i / 4) * 34.0f}, 24, c);
      // A ponytail: the line stops at bottom + 30 = 390, and the circle closes it down to 362,
      // just above bottom.
      if (id == 4) {
        a.Line({0, 560}, {0, bottom + 30}, 34, c);
        a.Circle({0, bottom + 22}, 20, c);
      }
      a.Line({-30, 530}, {-40, bottom + 20}, 3, Dark(c));
    }, 1);
    back.onHead = true;
    // The hair is split over two layers so that its back and front can be stacked at different
    // depths.
    auto& top = ColourPart(look, h, "top", Layer::HairTop, R(-66, 470, 66, 574), [id](ArtCanvas& a, Color c) {
      if (id == 2) {
        a.Ellipse({-14, 540}, {50, 28}, c);
        a.Triangle({-60, 530}, {20, 556}, {-56, 478}, c);
      } else if (id == 3) {
        for (int i = 0; i < 6; ++i) a.Circle({-45 + i * 18.0f, 538 + (i % 2) * 8.0f}, 16, c);
      } else {
        a.Ellipse({0, 544}, {58, 26}, c);
        a.Triangle({-58, 540}, {-40, 540}, {-56, 480}, c);
        a.Triangle({58, 540}, {40, 540}, {56, 480}, c);
      }
      a.Ellipse({-18, 556}, {16, 5}, Light(c));
    }, 1);
    top.onHead = true;
  }
  for (int id = 1; id <= 3; ++id) {
    auto& h = NewItem(items, "hair2", id);
    h.partColours = {look.hair};
    ColourPart(look, h, "extra", Layer::Hair2, R(-100, 330, 100, 612), [id](ArtCanvas& a, Color c) {
      if (id == 1) {
        a.Circle({-50, 575}, 26, c);
        a.Circle({50, 575}, 26, c);
      } else if (id == 2) {
        a.Circle({62, 540}, 16, c);
        a.Line({66, 530}, {84, 410}, 26, c);
        a.Circle({84, 400}, 14, c);
      } else {
        // The circles have radius 11 and step down by 22, so neighbours just touch and read as a
        // braid on each side.
        for (int s : {-1, 1})
          for (int i = 0; i < 6; ++i) a.Circle({s * (58.0f + i * 2), 470 - i * 22.0f}, 11, c);
      }
    }, 1).onHead = true;
  }
}

void AddFace(const DollLook& look, std::vector<ItemSpec>& items) {
  for (int id = 1; id <= 3; ++id) {
    auto& e = NewItem(items, "eye", id);
    // Eyes and brows come from the doll's look, with the brow a darker shade of the hair. They are
    // copied into the lambda, which ignores the colour it is handed.
    Color iris = look.eyes, lash = Color(0.15f, 0.1f, 0.1f), brow = Shade(look.hair, -0.35f);
    PlainPart(e, "", Layer::Eye, R(-40, 486, 40, 532), [id, iris, lash, brow](ArtCanvas& a, Color) {
      for (int s : {-1, 1}) {
        float x = s * 19.0f;
        Vec2 radii = id == 2 ? Vec2{13, 8} : Vec2{11, 12};
        // White, iris, pupil and highlight are painted from back to front; another order would
        // hide the smaller ones.
        a.Ellipse({x, 504}, radii, Color(1, 1, 1));
        a.Circle({x, 503}, id == 3 ? 9 : 7.5f, iris);
        a.Circle({x, 503}, 3.5f, Color(0.1f, 0.08f, 0.1f));
        // Not multiplied by s, so the highlight falls on the same side in both eyes, as from one
        // light.
        a.Circle({x + 3, 507}, 2.5f, Color(1, 1, 1));
        if (id == 3) a.Circle({x - 3, 499}, 1.5f, Color(1, 1, 1));
        a.Line({x - radii.x, 505 + radii.y * 0.55f}, {x + radii.x, 505 + radii.y * 0.55f}, 2.5f, lash);
        // Here s does mirror the shape: the lash leaves the outer corner and runs 5 units out and
        // 6 up.
        a.Line({x + s * radii.x, 505 + radii.y * 0.55f}, {x + s * (radii.x + 5), 511 + radii.y * 0.55f}, 2, lash);
        a.Line({x - s * 9, 521}, {x + s * 10, id == 2 ? 526.0f : 524.0f}, 3, brow);
      }
    }).onHead = true;
  }
  for (int id = 1; id <= 3; ++id) {
    auto& m = NewItem(items, "mouth", id);
    Color lips = look.lips, skin = look.skin;
    PlainPart(m, "", Layer::Mouth, R(-18, 456, 18, 480), [id, lips, skin](ArtCanvas& a, Color) {
      // The smile is made by covering. The lips span y 461 to 473, and the skin ellipse on top
      // hides everything above 466 in the middle, leaving a crescent. This works only while skin
      // matches the face around it.
      if (id == 1) {
        a.Ellipse({0, 467}, {12, 6}, lips);
        a.Ellipse({0, 471}, {13, 5}, skin);
      } else if (id == 2) {
        // The open mouth is cut the same way, and the tongue goes on after the skin, inside the
        // part left visible.
        a.Ellipse({0, 466}, {11, 8}, Shade(lips, -0.35f));
        a.Ellipse({0, 470}, {12, 4}, skin);
        a.Ellipse({0, 462}, {6, 2.5f}, Color(0.95f, 0.5f, 0.55f));
      } else {
        a.Ellipse({-4, 468}, {6, 4}, lips);
        a.Ellipse({4, 468}, {6, 4}, lips);
        a.Ellipse({0, 465}, {7, 3.5f}, Shade(lips, -0.1f));
      }
    }).onHead = true;
  }
}

}  // namespace

// Hair and face are appended before the clothes. Each helper uses only look and the list.
void AddClothes(const DollLook& look, std::vector<ItemSpec>& items) {
  AddHair(look, items);
  AddFace(look, items);
  AddDresses(look, items);
  AddTops(look, items);
  AddLowerClothes(look, items);
  AddLegsAndHands(look, items);
  AddUpperBits(look, items);
}

}  // namespace contentgen::catalog_detail
