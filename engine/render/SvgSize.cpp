/*
 * Finds the size an SVG declares by scanning its text, with no XML parser. ParseSvgSize cuts out
 * the root tag, looks up width and height in it, and turns to viewBox only when one of them is
 * absent or not a length in pixels. The tag and the attribute values are views into the caller's
 * text, so that text must outlive what SvgRootTag returns.
 */
#include "engine/render/SvgSize.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The value of attribute `name` inside the root tag, without its quotes.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !IsSpace(tag[at - 1])) continue;  // "stroke-width" is not "width"
    size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i];
    const size_t end = tag.find(quote, i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// A length in px (a bare number or "px"); percentages and other units do not count.
std::optional<float> PixelLength(std::string_view text) {
  // strtof needs a terminated string, which a view into the file is not.
  const std::string s(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // Written as !(v > 0) so that NaN is refused along with zero and negative numbers.
  if (end == s.c_str() || !(v > 0)) return std::nullopt;
  std::string_view unit(end);
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  // "120px" and "120" both give 120; "100%" and "10mm" leave a unit behind and give nothing, which
  // sends ParseSvgSize to the viewBox.
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

// Reads four numbers separated by spaces or commas and keeps the last two, the width and height:
// "0,0,200,100" gives {200, 100}. Fewer than four numbers give nothing.
std::optional<Vec2> ViewBoxSize(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c == ',') c = ' ';
  }
  const char* p = s.c_str();
  float v[4];
  for (float& f : v) {
    char* end = nullptr;
    f = std::strtof(p, &end);
    if (end == p) return std::nullopt;
    p = end;
  }
  if (!(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
  return Vec2{v[2], v[3]};
}

}  // namespace

std::optional<std::string_view> SvgRootTag(std::string_view svg) {
  // The first <svg> tag outside comments.
  size_t start = svg.find('<');
  while (start != std::string_view::npos) {
    if (svg.substr(start, 4) == "<!--") {
      const size_t close = svg.find("-->", start + 4);
      if (close == std::string_view::npos) return std::nullopt;
      start = svg.find('<', close + 3);
      continue;
    }
    // The character after the name must end it, or a longer element name that starts with svg
    // would match.
    if (svg.substr(start, 4) == "<svg" && start + 4 < svg.size() &&
        (IsSpace(svg[start + 4]) || svg[start + 4] == '>')) {
      break;
    }
    start = svg.find('<', start + 1);
  }
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  return svg.substr(start, end - start);
}

std::optional<Vec2> ParseSvgSize(std::string_view svg) {
  const std::optional<std::string_view> root = SvgRootTag(svg);
  if (!root) return std::nullopt;
  const std::string_view tag = *root;

  const auto width = Attribute(tag, "width");
  const auto height = Attribute(tag, "height");
  // Plain floats with flags: g++ 12 misreads optional<float> here once optimising.
  float w = 0, h = 0;
  bool hasW = false, hasH = false;
  if (width) {
    if (const auto v = PixelLength(*width)) hasW = true, w = *v;
  }
  if (height) {
    if (const auto v = PixelLength(*height)) hasH = true, h = *v;
  }
  if (hasW && hasH) return Vec2{w, h};

  const auto viewBox = Attribute(tag, "viewBox");
  const std::optional<Vec2> box = viewBox ? ViewBoxSize(*viewBox) : std::nullopt;
  if (!box) return std::nullopt;
  // One declared side and the viewBox's aspect give the other.
  if (hasW) return Vec2{w, w * box->y / box->x};
  // With a viewBox of 200 x 100, a lone height of 50 gives {100, 50}.
  if (hasH) return Vec2{h * box->x / box->y, h};
  return box;
}

}  // namespace engine
