#pragma once
// A label drawn into the object's rect. Changing the text or the style bumps a revision that lets the
// painter keep its rendered copy until then; setting the same text again costs a compare.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Text : public BehaviourOf<Text> {
 public:
  Text() = default;
  explicit Text(std::string_view text, float fontSize = 36) : text_(text) { style_.fontSize = fontSize; }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

  // With key and revision filled in for the painter.
  TextStyle style() const;
  std::uint32_t revision() const { return style_.revision; }

  float fontSize() const { return style_.fontSize; }
  Color color() const { return style_.color; }
  HAlign hAlign() const { return style_.hAlign; }
  VAlign vAlign() const { return style_.vAlign; }
  bool bold() const { return style_.bold; }
  bool wrap() const { return style_.wrap; }
  bool autoShrink() const { return style_.autoShrink; }

  Text& SetFontSize(float size);
  Text& SetColor(Color color);
  Text& SetAlignment(HAlign h, VAlign v = VAlign::Middle);
  Text& SetBold(bool bold);
  Text& SetWrap(bool wrap);
  // Lets the painter shrink the text, down to `minSize`, until it fits the rect.
  Text& SetAutoShrink(bool shrink, float minSize = 12);

 private:
  void Touch() { ++style_.revision; }

  std::string text_;
  TextStyle style_;
};

}  // namespace engine
