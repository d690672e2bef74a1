#include "engine/physics/LayerTable.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brevo::test {
namespace {

using engine::LayerTable;

TEST(LayerTable, DefaultIsZeroAndNewNamesTakeTheNextFreeLayer) {
  LayerTable t;
  EXPECT_EQ(t.NameToIndex("Default"), 0);
  EXPECT_EQ(t.Find("Ball"), -1);
  EXPECT_EQ(t.NameToIndex("Ball"), 1);
  EXPECT_EQ(t.NameToIndex("Player"), 2);
  EXPECT_EQ(t.NameToIndex("Ball"), 1);
  EXPECT_EQ(t.IndexToName(2), "Player");
  EXPECT_EQ(t.IndexToName(9), "");
  EXPECT_EQ(t.IndexToName(32), "");
}

TEST(LayerTable, AFullTableOrAnEmptyNameGivesMinusOne) {
  LayerTable t;
  for (int i = 1; i < LayerTable::LAYER_COUNT; ++i) EXPECT_EQ(t.NameToIndex("L" + std::to_string(i)), i);
  engine::Log::StartCapture();
  EXPECT_EQ(t.NameToIndex("OneTooMany"), -1);
  EXPECT_EQ(t.NameToIndex(""), -1);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("no free layer for \"OneTooMany\""), std::string::npos);
  EXPECT_EQ(t.NameToIndex("L31"), 31);
}

TEST(LayerTable, IgnoringIsSymmetricAndCountsAsAChange) {
  LayerTable t;
  const auto before = t.revision();
  t.Ignore(3, 5, true);
  EXPECT_TRUE(t.Ignores(5, 3));
  EXPECT_FALSE(t.Ignores(3, 3));
  EXPECT_NE(t.revision(), before);
  const auto after = t.revision();
  t.Ignore(5, 3, true);  // no change
  EXPECT_EQ(t.revision(), after);
  t.Ignore(5, 3, false);
  EXPECT_FALSE(t.Ignores(3, 5));
  t.Ignore(-1, 40, true);  // refused, logged
  EXPECT_FALSE(t.Ignores(-1, 40));
}

}  // namespace
}  // namespace brevo::test
