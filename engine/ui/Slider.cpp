/*
 * Every setter stores its input and then calls Refresh, which brings the value into range and
 * pushes the fill.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  // Crossed bounds still work: min 10, max 0 and value 2 give -8 / -10 = 0.8.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetMinValue(float min) {
  min_ = wholeNumbers_ ? std::round(min) : min;
  Refresh();
}

void Slider::SetMaxValue(float max) {
  max_ = wholeNumbers_ ? std::round(max) : max;
  Refresh();
}

void Slider::SetValue(float value) {
  value_ = value;
  Refresh();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  if (whole) min_ = std::round(min_), max_ = std::round(max_);
  Refresh();
}

void Slider::SetFillImage(Image* fill) {
  fill_ = fill;
  Refresh();
}

void Slider::Refresh() {
  // NaN fails every comparison, so the clamp below would let it through.
  if (std::isnan(value_)) value_ = min_;
  // std::clamp needs low <= high, and setting the bounds one at a time can cross them.
  value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers_) value_ = std::round(value_);
  if (Image* f = fill_.get()) f->SetFillAmount(normalizedValue());
}

}  // namespace engine
