// The checker the content tests rely on must itself read names the way the game does.
#include <gtest/gtest.h>

#include "SlotGrammar.h"

namespace contentgen_test {
namespace {

struct SlotCase {
  const char* name;
  bool item;
  int category, id, colourPart;
};

TEST(SlotGrammar, ReadsDollSlotsLikeTheGame) {
  const SlotCase cases[] = {
      {"dress_12", true, 4, 12, 0},          {"body/shoesr_3", true, 6, 3, 0},
      {"top_5_sleeve_f2", true, 7, 5, 2},    {"hairr_3_back_f1", true, 1, 3, 1},
      {"hair2_1_extra_f1", true, 2, 1, 1},   {"glovesl_2", true, 26, 2, 0},
      {"None_4", true, 42, 4, 0},            {"wig_4", true, 42, 4, 0},
      {"shoes_12_heel", true, 6, 12, 0},     {"shoes_12_heel_f2_x", true, 6, 12, 0},
      {"dress_1_ruffle_f1", true, 4, 1, 0},  // an "f" inside the free text splits it: the colour part is lost
      {"skin_1", false, 0, 0, 0},            {"sleep_2", false, 0, 0, 0},
      {"underpants", false, 0, 0, 0},        {"_f_f", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = ParseDollSlot(c.name);
    ASSERT_EQ(m.has_value(), c.item);
    if (!c.item) continue;
    EXPECT_EQ(m->category, c.category);
    EXPECT_EQ(m->id, c.id);
    EXPECT_EQ(m->colourPart, c.colourPart);
  }
  EXPECT_THROW(ParseDollSlot("dress_x"), std::invalid_argument);
}

TEST(SlotGrammar, ReadsPreviewAndPetNames) {
  EXPECT_EQ(ParsePreviewSprite("prev_hair_7(Clone)").id, 7);
  EXPECT_EQ(ParsePreviewSprite("prev_hair_2").category, 1);
  EXPECT_EQ(ParsePreviewSprite("prev_hairr_7").category, 42);
  EXPECT_THROW(ParsePreviewSprite("icon_hair_7"), std::invalid_argument);
  EXPECT_EQ(PetColourPart("ear_f2"), 2);
  EXPECT_EQ(PetColourPart("tail_12"), 0);
  EXPECT_EQ(PetColourPart("tail_f12"), 0);
}

}  // namespace
}  // namespace contentgen_test
