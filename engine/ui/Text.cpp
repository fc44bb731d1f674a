/*
 * Each setter compares with the stored value first and calls Touch when something differs, so the
 * revision moves on real changes and a painter's cached copy survives repeated identical calls.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text.data(), text.size());  // reuses the buffer when it is big enough
  Touch();
}

TextStyle Text::style() const {
  TextStyle s = style_;
  // The key is this component's address, so two labels with equal styles stay distinct; it is
  // filled in on the copy and style_ keeps its own.
  s.key = this;
  return s;
}

Text& Text::SetFontSize(float size) {
  // The comma operator keeps both the assignment and Touch under the if.
  if (size != style_.fontSize) style_.fontSize = size, Touch();
  return *this;
}

Text& Text::SetColor(Color color) {
  if (!(color == style_.color)) style_.color = color, Touch();
  return *this;
}

Text& Text::SetAlignment(HAlign h, VAlign v) {
  if (h != style_.hAlign || v != style_.vAlign) style_.hAlign = h, style_.vAlign = v, Touch();
  return *this;
}

Text& Text::SetBold(bool bold) {
  if (bold != style_.bold) style_.bold = bold, Touch();
  return *this;
}

Text& Text::SetWrap(bool wrap) {
  if (wrap != style_.wrap) style_.wrap = wrap, Touch();
  return *this;
}

Text& Text::SetAutoShrink(bool shrink, float minSize) {
  if (shrink != style_.autoShrink || minSize != style_.minFontSize) {
    style_.autoShrink = shrink, style_.minFontSize = minSize, Touch();
  }
  return *this;
}

}  // namespace engine
