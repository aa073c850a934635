/*
 * Builds one bundle per sample date, along with the ids and messages that go with it, all from the
 * kDates table. MakeDatingChallenges draws a boy and his background, has AddBoySkeleton turn the
 * boy's parts into an animated skeleton, and ties the pieces together in a settings record. That
 * record finds its sprites and skeleton by name, and every such name starts with the date's id.
 */
#include "tools/contentgen/DatingContent.h"

#include <stdexcept>

#include "engine/skeleton/SkeletonBuilder.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ExtraArt.h"
#include "tools/contentgen/ExtraContent.h"

namespace contentgen {
namespace {

struct Date {
  const char* id;
  const char* background;
  const char* english;
  const char* spanish;
};

// Row order matters: the row's position is the number passed to DrawBoy, so moving a row gives
// that boy different art. Both translations must keep the {0} and {1} markers around the place.
const Date kDates[] = {
    {"leo", "bg_cafe", "Leo is waiting for you {0}at the corner café{1}. Get ready for your date!",
     "Leo te espera {0}en la cafetería de la esquina{1}. ¡Prepárate para tu cita!"},
    {"max", "bg_sunset", "Max asked you out {0}to the beach at sunset{1}. What will you wear?",
     "Max te invita {0}a la playa al atardecer{1}. ¿Qué te vas a poner?"},
    {"theo", "bg_park", "Theo has a picnic ready {0}in the park{1}. Dress up and meet him!",
     "Theo ha preparado un pícnic {0}en el parque{1}. ¡Vístete y ve a verle!"},
};

// Slow at both ends and fastest in the middle; it shapes the stretch from its key to the next, so
// the last key of a track needs none.
auto Smooth() {
  return engine::Curve::Bezier(0.42f, 0, 0.58f, 1);
}

// The boy's skeleton: his body on the root bone, his head on its own; each animation moves those two.
void AddBoySkeleton(const BoyArt& art, BundleContent& bundle, const std::string& id) {
  engine::SkeletonBuilder b;
  b.AddBone("root");
  AtlasBuilder atlas;
  for (const ArtPart& p : art.parts) {
    const std::string bone = p.bone.empty() ? "root" : p.bone;
    // The bone has to exist before the slot that hangs on it. The animations below move "root" and
    // "head", so the art must supply a part on a bone named "head".
    if (bone != "root") b.AddBone(bone, "root", {p.pivot.x, p.pivot.y});
    b.AddSlot(p.slot, bone, p.tint, p.slot);
    engine::RegionAttachment r;
    r.name = p.slot;
    // Part boxes are in the boy's own coordinates, but a region is placed by its centre relative
    // to its bone. A head box starting at x = -50 and 100 wide, with its pivot at x = 0, gives -50
    // + 50 - 0 = 0.
    r.x = p.box.x + p.box.width / 2 - (bone == "root" ? 0 : p.pivot.x);
    r.y = p.box.y + p.box.height / 2 - (bone == "root" ? 0 : p.pivot.y);
    r.width = p.box.width;
    r.height = p.box.height;
    b.AddRegion(p.slot, r);
    atlas.Add(p.slot, p.art);
  }
  const auto s = Smooth();
  // Starts and ends at -3 degrees, so it can repeat without a jump.
  b.AddAnimation("idle", 2.0f).Rotate("head", {{0, -3, s}, {1.0f, 3, s}, {2.0f, -3}});
  // Happy: two little hops with the head thrown back.
  b.AddAnimation("happy", 0.8f)
      .Translate("root", {{0, 0, 0, s}, {0.2f, 0, 28, s}, {0.4f, 0, 0, s}, {0.6f, 0, 20, s}, {0.8f, 0, 0}})
      .Rotate("head", {{0, 0, s}, {0.2f, 8, s}, {0.4f, 0, s}, {0.6f, 6, s}, {0.8f, 0}});
  // Love: he leans in and his heart beats in his chest's swell.
  b.AddAnimation("love", 1.2f)
      .Rotate("root", {{0, 0, s}, {0.4f, -5, s}, {0.8f, -5, s}, {1.2f, 0}})
      .Scale("root",
             {{0, 1, 1, s}, {0.3f, 1.04f, 1.04f, s}, {0.6f, 1, 1, s}, {0.9f, 1.04f, 1.04f, s}, {1.2f, 1, 1}});
  // Photo: a tilted head and a held pose.
  b.AddAnimation("photo", 1.0f)
      .Rotate("head", {{0, 0, s}, {0.25f, -10, s}, {0.8f, -10, s}, {1.0f, 0}})
      .Scale("root", {{0, 1, 1, s}, {0.25f, 1.02f, 0.98f, s}, {0.8f, 1.02f, 0.98f, s}, {1.0f, 1, 1}});
  // Touch: a surprised squash and bounce.
  b.AddAnimation("touch", 0.5f)
      .Translate("root", {{0, 0, 0}, {0.2f, 0, 30}, {0.5f, 0, 0}})
      .Scale("root", {{0, 1, 1}, {0.2f, 1.1f, 0.9f}, {0.5f, 1, 1}});
  auto built = b.Build();
  if (!built) throw std::logic_error(id + "_skeleton: " + built.error);
  atlas.AddTo(bundle, id + "_art");
  // The last argument names the atlas added just above; the two strings must stay equal.
  bundle.AddSkeleton(id + "_skeleton", built.data, id + "_art");
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. The ids keep the order of kDates.
const std::vector<std::string>& DatingIds() {
  static const std::vector<std::string> kIds = [] {
    std::vector<std::string> ids;
    for (const Date& d : kDates) ids.emplace_back(d.id);
    return ids;
  }();
  return kIds;
}

// Derives each key from the date's id, so "leo" gives "key.leo_date_message". The list is built
// once, like the ids.
const std::vector<DatingText>& DatingTexts() {
  static const std::vector<DatingText> kTexts = [] {
    std::vector<DatingText> texts;
    for (const Date& d : kDates)
      texts.push_back({std::string("key.") + d.id + "_date_message", d.english, d.spanish});
    return texts;
  }();
  return kTexts;
}

std::vector<BundleContent> MakeDatingChallenges() {
  std::vector<BundleContent> out;
  int index = 0;
  for (const Date& date : kDates) {
    const std::string id = date.id;
    // Serves as both the bundle's name and the name of its settings record, for example
    // "leo_datingdailychallenge".
    const std::string asset = id + "_datingdailychallenge";
    BundleContent b(asset);
    BoyArt art = DrawBoy(index++);
    AddBoySkeleton(art, b, id);
    b.AddSprite(id + "_boy", art.picture);
    b.AddSprite(id + "_background", DrawBackground(date.background));
    // The values are names of assets added to this same bundle, so they must be spelled as in the
    // calls above.
    b.AddSettings(asset,
                  {{"type", "DatingChallengeInfo"},
                   {"boySprite", id + "_boy"},
                   {"boyBackground", id + "_background"},
                   {"boySpine", id + "_skeleton"}},
                  "DatingChallengeInfo");
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace contentgen
