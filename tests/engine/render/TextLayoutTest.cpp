/*
 * Checks how text is wrapped to a pixel width, with a fixed measure so that the expected lines can
 * be worked out by hand. Each table row holds a text, a width and the lines wanted; the one
 * parameterised test wraps the text, compares the lines in order and then checks their widths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace {

// Ten pixels per character (UTF-8 continuation bytes take no width).
int TenPerChar(std::string_view s) {
  int n = 0;
  // A continuation byte has 10 as its top two bits, so the mask leaves 0x80. The bytes C3 A9 thus
  // count as one character, 10 pixels.
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n * 10;
}

struct WrapCase {
  std::string text;
  int width;
  std::vector<std::string> lines;
};

class RenderTextLayout : public ::testing::TestWithParam<WrapCase> {};

TEST_P(RenderTextLayout, BreaksAtNewlinesThenWordsThenCharacters) {
  const WrapCase& c = GetParam();
  const auto lines = engine::WrapText(c.text, c.width, TenPerChar);
  std::vector<std::string> got(lines.begin(), lines.end());
  EXPECT_EQ(got, c.lines) << '"' << c.text << "\" at " << c.width;
  for (const auto& line : lines) {
    // Only a single character may be wider than the line.
    if (c.width > 0 && TenPerChar(line) > 10) {
      EXPECT_LE(TenPerChar(line), c.width) << line;
    }
  }
}

// At 75, "one two" takes 70 pixels and the next word would make it 130. Width 0 turns width breaks
// off, leaving only the newlines.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderTextLayout,
    ::testing::Values(WrapCase{"hello world", 0, {"hello world"}},
                      WrapCase{"hello world", 200, {"hello world"}},
                      WrapCase{"hello world", 60, {"hello", "world"}},
                      WrapCase{"one two three", 75, {"one two", "three"}}, WrapCase{"a  b", 10, {"a", "b"}},
                      WrapCase{"a\nb", 0, {"a", "b"}}, WrapCase{"line\r\n\nend", 0, {"line", "", "end"}},
                      WrapCase{"\n", 0, {"", ""}}, WrapCase{"abcdefghij", 40, {"abcd", "efgh", "ij"}},
                      WrapCase{"go abcdefghij", 40, {"go", "abcd", "efgh", "ij"}},
                      // Cuts fall between characters, never inside one.
                      WrapCase{"\xC3\xA9\xC3\xA9\xC3\xA9", 15, {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
                      WrapCase{"   ", 5, {""}}));

}  // namespace
