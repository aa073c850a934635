/*
 * Checks how the ring of dolls keeps its order, positions and LocalIds while the front doll
 * changes, and how the title follows that doll. Drags shift the dolls, the nearest to the centre
 * becomes the front, and a front too close to one end makes a doll from the other end jump across.
 * Doll(i) counts in order of adding, whereas the linked list and the LocalIds follow the ring, so
 * the two can differ after a jump. The later tests swap placeholders for loaded dolls and read the
 * title label.
 */
#include <gmock/gmock.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "foundation/localization/TMPExtensions.h"
#include "foundation/localization/TMPProText.h"
#include "menu/MainMenuDollName.h"
#include "tests/menu/MenuFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// Follows the ring, not the order of adding, so a doll that jumped to the other end shows up here.
std::vector<std::string> Names(const DollsRing& ring) {
  std::vector<std::string> out;
  for (IDollInMainMenu* d : ring) out.push_back(d->uniqueName());
  return out;
}

// Gives "A", "B" and so on; n has to stay within 26 to remain among the capital letters.
std::vector<std::string> Letters(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(std::string(1, static_cast<char>('A' + i)));
  return out;
}

TEST_F(MenuTest, StartDollsStandOneSpacingApartFromMinusDWithTheFirstInFront) {
  Build({"A", "B", "C"});
  EXPECT_FLOAT_EQ(X(Doll(0)), -4);
  EXPECT_FLOAT_EQ(X(Doll(1)), 0);
  EXPECT_FLOAT_EQ(X(Doll(2)), 4);
  EXPECT_EQ(ring().MainDoll(), Doll(0));
  EXPECT_THAT(Names(dolls().dollsList().DollsLinkedList()), ElementsAre("A", "B", "C"));

  // The dolls move to −7, −3 and 1, so C wins with a distance of 1 and takes the front depth −1.
  dolls().PositionSwapper().OnDragged({-3, 0, 0});  // C comes nearest, from the right
  EXPECT_EQ(ring().MainDoll(), Doll(2));
  EXPECT_FLOAT_EQ(TransformOf(*Doll(2)).localPosition().z, -1);
  EXPECT_FLOAT_EQ(TransformOf(*Doll(0)).localPosition().z, 0);
  dolls().PositionSwapper().OnDragged({3, 0, 0});  // back to B: C leaves the front depth
  EXPECT_EQ(ring().MainDoll(), Doll(1));
  EXPECT_FLOAT_EQ(TransformOf(*Doll(2)).localPosition().z, 0);
  EXPECT_FLOAT_EQ(TransformOf(*Doll(1)).localPosition().z, -1);
}

TEST_F(MenuTest, ASmallDragRightTravelsLeftAndBringsTheTailRoundToTheHead) {
  Build(Letters(5));
  // The dolls now stand at −3.5, 0.5, 4.5, 8.5 and 12.5. B is nearest and has only one doll to its
  // left, so E is brought round from the far end and B's LocalId grows from 1 to 2.
  dolls().PositionSwapper().OnDragged({0.5f, 0, 0});
  EXPECT_EQ(ring().MainDoll()->uniqueName(), "B");
  EXPECT_THAT(Names(dolls().dollsList().DollsLinkedList()), ElementsAre("E", "A", "B", "C", "D"));
  EXPECT_FLOAT_EQ(X(Doll(4)), -3.5f - 4);  // one spacing left of A, which it now precedes
  EXPECT_EQ(ring().MainDoll()->LocalId(), 2);
}

TEST_F(MenuTest, ReachingLocalIdThreeFromTheRightMovesTheHeadBeyondTheTail) {
  Build(Letters(6));
  // D starts at 8 and comes to 0.5. With LocalId 3 it has more dolls on its left than needed, so A
  // leaves the head for the tail and the others each drop by one.
  dolls().PositionSwapper().OnDragged({-7.5f, 0, 0});  // D at 0.5 is nearest
  EXPECT_EQ(ring().MainDoll()->uniqueName(), "D");
  EXPECT_THAT(Names(dolls().dollsList().DollsLinkedList()), ElementsAre("B", "C", "D", "E", "F", "A"));
  EXPECT_EQ(ring().MainDoll()->LocalId(), 2);
  EXPECT_FLOAT_EQ(X(Doll(0)), 8.5f + 4);  // the old tail F stood at 8.5
  // The list keeps the order of adding; LocalIds follow the ring.
  EXPECT_EQ(Doll(0)->LocalId(), 5);
}

TEST_F(MenuTest, NoRotationNextToTheEndsTheFrontCameFrom) {
  Build(Letters(6));
  struct Case {
    int listIndex;
    SidesEnum side;
  };
  // LocalId 1 and 2 from the right, n − 2 from the left, and no side at all keep the ring as it is.
  const Case cases[] = {{1, SidesEnum::RightSide}, {2, SidesEnum::RightSide}, {4, SidesEnum::LeftSide}, {5, SidesEnum::None}};
  for (const Case& c : cases) {
    // Called directly, so the side is stated rather than worked out from a drag and no doll moves.
    // As the ring never turns, the list index and the LocalId stay equal through the loop.
    ring().OnMainDollIndexChanged(Doll(c.listIndex), c.side);
    EXPECT_EQ(ring().MainDoll(), Doll(c.listIndex));
    EXPECT_THAT(Names(dolls().dollsList().DollsLinkedList()), ElementsAre("A", "B", "C", "D", "E", "F"))
        << "front " << c.listIndex;
  }
}

TEST_F(MenuTest, OfTwoDollsEquallyNearTheCentreTheEarlierAddedWins) {
  Build({"A", "B", "C"});
  // These values are exact in a float, so the tie is real. A is out of it at −6.
  dolls().PositionSwapper().OnDragged({-2, 0, 0});  // B at −2 and C at 2
  EXPECT_EQ(ring().MainDoll(), Doll(1));
}

TEST_F(MenuTest, FindNewMainDollWalksTheRingBothWaysAndWraps) {
  Build(Letters(4));
  ASSERT_EQ(ring().MainDoll(), Doll(0));  // the front is the ring's head
  EXPECT_EQ(ring().FindNewMainDoll(0), Doll(0));
  EXPECT_EQ(ring().FindNewMainDoll(1), Doll(1));
  EXPECT_EQ(ring().FindNewMainDoll(-1), Doll(3));
  EXPECT_EQ(ring().FindNewMainDoll(4), Doll(0));
  // Steps wrap by the ring's size of 4: 6 leaves 2, and −5 comes out at 3.
  EXPECT_EQ(ring().FindNewMainDoll(6), Doll(2));
  EXPECT_EQ(ring().FindNewMainDoll(-5), Doll(3));
  EXPECT_EQ(ring().GetDollByName("C"), Doll(2));
  EXPECT_EQ(ring().GetDollByName("Z"), nullptr);
}

TEST_F(MenuTest, AnEmptyCarouselIgnoresDragsAndFindsNoDoll) {
  Build({});
  dolls().PositionSwapper().OnDragged({-3, 0, 0});
  EXPECT_EQ(ring().FindNewMainDoll(2), nullptr);
  EXPECT_EQ(ring().MainDoll(), nullptr);
}

// Adds nothing to its base; it gives AddComponent a concrete component type.
class TitleLabel final : public engine::ComponentT<TitleLabel, TMPProWithFont> {};

class TitleTest : public MenuTest {
 protected:
  // Call it after Build and before using label, which is null until then. The font is read from
  // the system, so DejaVu Sans has to be installed at this path.
  void AddTitle() {
    engine::GameObject& go = engine.scene().CreateGameObject("Title");
    go.AddComponent<engine::Text>();  // the label drives the text beside it
    label = &go.AddComponent<TitleLabel>();
    label->SetFont(engine::UiFont::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    auto& title = go.AddComponent<MainMenuDollName>();
    title.nameText = label;
  }
  TMPProWithFont* label = nullptr;
};

TEST_F(TitleTest, ReplacingTheFrontPlaceholderPutsTheDollInItsPlaceAndNamesHer) {
  Build({});
  AddTitle();
  menu->AddLoadingPlaceholderDoll("P");
  IDollInMainMenu* placeholder = Doll(0);
  ASSERT_TRUE(IsLoadingPlaceholder(placeholder));
  EXPECT_EQ(ring().MainDoll(), placeholder);
  // A y of 1 and a z of 0.5 are not what the ring gives a front doll, so finding them on the new
  // doll proves that they were copied from the placeholder.
  TransformOf(*placeholder).SetLocalPosition({-4, 1, 0.5f});
  // The raw pointer would dangle after the swap, while this reference turns false once its object
  // is destroyed.
  engine::Ref<IDollInMainMenu> old(placeholder);

  engine::Task<void> replacing = menu->ReplaceLoadingPlaceholderToDoll("P");
  ASSERT_TRUE(engine.RunUntil([&] { return replacing.IsCompleted(); }, 30));
  replacing.GetResult();
  Frames(1);

  IDollInMainMenu* fresh = Doll(0);
  EXPECT_FALSE(IsLoadingPlaceholder(fresh));
  EXPECT_FALSE(old) << "the placeholder is destroyed";
  EXPECT_EQ(ring().MainDoll(), fresh);
  EXPECT_EQ(label->Text->text, "Name of P");
  EXPECT_EQ(TransformOf(*fresh).gameObject().name(), "PMainMenu-replaced");
  EXPECT_EQ(TransformOf(*fresh).localPosition(), (engine::Vec3{-4, 1, 0.5f}));
  EXPECT_EQ(fresh->LocalId(), 0);
}

TEST_F(TitleTest, ReplacingAnotherDollLeavesTheFrontAndTheTitleAlone) {
  Build({"A", "B"});
  AddTitle();
  // No doll has this name, so a title written again during the swap would be noticed.
  label->SetText("A title");
  menu->AddLoadingPlaceholderDoll("P");
  // The placeholder joins one spacing beyond B, which stands at 0.
  EXPECT_FLOAT_EQ(X(Doll(2)), 4);
  engine::Task<void> replacing = menu->ReplaceLoadingPlaceholderToDoll("P");
  ASSERT_TRUE(engine.RunUntil([&] { return replacing.IsCompleted(); }, 30));
  EXPECT_EQ(ring().MainDoll(), Doll(0));
  EXPECT_EQ(label->Text->text, "A title");
  EXPECT_THAT(Names(dolls().dollsList().DollsLinkedList()), ElementsAre("A", "B", "P"));
  EXPECT_FALSE(IsLoadingPlaceholder(Doll(2)));
  EXPECT_EQ(Doll(2)->LocalId(), 2);

  // Forgets the request made for P, so the empty list below speaks for the unknown name alone: it
  // finishes at once and loads nothing.
  loader.requests.clear();
  engine::Task<void> unknown = menu->ReplaceCreatedDoll("Nobody");
  EXPECT_TRUE(unknown.IsCompleted());
  EXPECT_TRUE(loader.requests.empty());
}

TEST_F(TitleTest, ALanguageChangeRetitlesWithTheFrontDollOrClearsWithoutOne) {
  Build({"A", "B"});
  AddTitle();  // registration re-reads at once, when a localization service is there
  auto* title = engine.scene().FindFirstObjectOfType<MainMenuDollName>();
  // Called by hand, as the test subscribes no localization service that could announce a change.
  title->OnChangeLanguage();
  EXPECT_EQ(label->Text->text, "Name of A");
  // B moves from 0 − 4 to −4 and A to −8 before the ring settles on the nearest doll, and the
  // title follows without another language call.
  dolls().PositionSwapper().OnDragged({-4, 0, 0});
  EXPECT_EQ(label->Text->text, "Name of B");

  // The title's glow is applied with the language's text, at the end of the frame.
  title->glowColor = {1, 0.5f, 0, 1};
  title->OnChangeLanguage();
  Frames(1);
  auto* glow = label->gameObject().GetComponent<TextMaterialValues>();
  ASSERT_NE(glow, nullptr);
  // The two effects share the colour but not the alpha: the glow is drawn at 0.6, the underlay at
  // the full 1.
  EXPECT_EQ(glow->glowColor, (engine::Color{1, 0.5f, 0, 0.6f}));
  EXPECT_EQ(glow->underlayColor, (engine::Color{1, 0.5f, 0, 1}));
}

}  // namespace
}  // namespace game::testing
