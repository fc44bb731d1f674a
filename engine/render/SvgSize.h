#pragma once
// The size an SVG file declares for itself (width/height of the root element, else its viewBox),
// in SVG pixels. Read from the text so that knowing a sprite's natural size costs no rasterising.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The root element's opening tag (without the closing '>'); empty when there is none.
std::optional<std::string_view> SvgRootTag(std::string_view svgText);
// Empty when the text has no <svg> root or no usable size.
std::optional<Vec2> ParseSvgSize(std::string_view svgText);

}  // namespace engine
