/*
 * Feeds SVG openings to the size parser as plain strings and compares the size it finds, or its
 * finding none, with a table; no file or renderer is involved.
 */
#include <gtest/gtest.h>

#include "engine/render/SvgSize.h"

namespace {

struct SizeCase {
  const char* svg;
  bool found;
  float w, h;
};

class RenderSvgSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RenderSvgSize, ReadsTheRootElementsDeclaredSize) {
  const SizeCase& c = GetParam();
  const auto size = engine::ParseSvgSize(c.svg);
  ASSERT_EQ(size.has_value(), c.found) << c.svg;
  // Cases without a size end here, as the optional is empty and must not be read.
  if (!c.found) return;
  EXPECT_FLOAT_EQ(size->x, c.w) << c.svg;
  EXPECT_FLOAT_EQ(size->y, c.h) << c.svg;
}

// A lone width takes its height from the viewBox's proportions: 80 wide with a 40 x 20 box gives
// 80 * 20 / 40 = 40. Percentages fall back to the viewBox, and centimetres with no viewBox give no
// size.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderSvgSize,
    ::testing::Values(
        SizeCase{R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="140">)", true, 200, 140},
        SizeCase{R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg width='64px' height='32px'>)", true, 64,
                 32},
        SizeCase{R"(<svg viewBox="0 0 300 150">)", true, 300, 150},
        SizeCase{R"(<svg viewBox="-10,-10,40,20" width="80">)", true, 80, 40},
        SizeCase{R"(<svg width="100%" height="100%" viewBox="0 0 50 25">)", true, 50, 25},
        // An attribute that ends in "width" is not the width.
        SizeCase{R"(<svg stroke-width="3" viewBox="0 0 10 20">)", true, 10, 20},
        SizeCase{R"(<svgfoo width="5" height="5"><svg width="7" height="9">)", true, 7, 9},
        SizeCase{R"(<svg width="10cm" height="5cm">)", false, 0, 0},
        SizeCase{R"(<html width="10" height="10">)", false, 0, 0}, SizeCase{"", false, 0, 0}));

}  // namespace
