#include "devtools/AssetInstanceIds.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(AssetInstanceIdsTest, AnObjectKeepsItsNumberAndEveryOtherObjectGetsANewOne) {
  AssetInstanceIds ids;
  EXPECT_EQ(ids.IdOf(nullptr), 0);
  auto first = std::make_shared<std::string>("first");
  auto second = std::make_shared<std::string>("second");
  EXPECT_EQ(ids.IdOf(first), 1);
  EXPECT_EQ(ids.IdOf(second), 2);
  EXPECT_EQ(ids.IdOf(first), 1) << "asked again";
  std::shared_ptr<const void> alias = first;
  EXPECT_EQ(ids.IdOf(alias), 1) << "through another handle";
  EXPECT_EQ(ids.LiveCount(), 2u);

  // Freed objects drop out, and an object made afterwards is new even if it reuses the address.
  const void* address = first.get();
  alias.reset();
  first.reset();
  EXPECT_EQ(ids.LiveCount(), 1u);
  std::shared_ptr<std::string> later;
  for (int i = 0; i < 64 && (!later || later.get() != address); ++i) later = std::make_shared<std::string>("later");
  EXPECT_EQ(ids.IdOf(later), 3);
  EXPECT_EQ(ids.IdOf(second), 2);
}

}  // namespace
}  // namespace game
