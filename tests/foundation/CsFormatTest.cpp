/*
 * Checks a text formatter that fills numbered placeholders, each with an optional pattern after a
 * colon for padding, decimals, grouping or hexadecimal. Doubled braces stand for literal ones.
 */
#include "foundation/helpers/CsFormat.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CsFormat, FormatsPlaceholdersAndNumberPatterns) {
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {Format("{0}_{1}", "tooth", 3), "tooth_3"},
      {Format("pet_{0:000}", 7), "pet_007"},
      {Format("{0:D2}:{1:D2}", 5, 9), "05:09"},
      {Format("{0:F2}", 3.14159), "3.14"},
      {Format("{0:0.##}", 2.5), "2.5"},
      {Format("{0:0.00}", 2.5), "2.50"},
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:X2}", 255), "FF"},
      {Format("{0}", 0.1f), "0.1"},
      {Format("{0}", true), "True"},
      {Format("{{literal}} {0}", -4), "{literal} -4"},
      {Format("{1}{0}", "a", "b"), "ba"},
      {Format("{0:F1}", -0.04), "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CsFormat, AMissingArgumentIsAnError) {
  // The three failures are an index past the single argument, a name in place of an index, and a
  // brace that is not closed.
  EXPECT_THROW(Format("{2}", 1), std::invalid_argument);
  EXPECT_THROW(Format("{x}", 1), std::invalid_argument);
  EXPECT_THROW(Format("{0", 1), std::invalid_argument);
}

}  // namespace
}  // namespace game
