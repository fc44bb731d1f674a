#include "Scripts/Models/UI/InGameDialogModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(InGameDialogModelTest, PointsShowAtLeastFourDigits) {
  struct Case {
    int points;
    const char* shown;
  };
  const Case cases[] = {{0, "0000"},         {75, "0075"},     {4575, "4575"},
                        {12345, "12345"},    {-40, "-0040"},   {-12345, "-12345"},
                        {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    char text[24];
    const int length = FormatPoints(c.points, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.shown) << c.points;
  }
}

}  // namespace
