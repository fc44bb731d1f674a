#pragma once
// A value between two bounds shown by a filled image (a progress bar). The value is kept inside the
// bounds, rounded when wholeNumbers is set, and the fill image's fillAmount follows
// (value - min) / (max - min).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {

class Slider : public BehaviourOf<Slider> {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // 0..1 across the bounds; 0 when they are equal.
  float normalizedValue() const;
  Image* fillImage() const { return fill_.get(); }

  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetValue(float value);
  void SetWholeNumbers(bool whole);
  void SetFillImage(Image* fill);

 private:
  void Refresh();  // re-clamps the value and writes the fill

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Ref<Image> fill_;
};

}  // namespace engine
