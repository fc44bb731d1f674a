#pragma once
// The loading overlay: each time its object is activated it stays up for 2 seconds of game time,
// then hides itself ("CloseObject"). Meanwhile its images fade out, so what lies below comes in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LoadingFadeOut : public engine::BehaviourOf<LoadingFadeOut> {
 public:
  static constexpr double kShownSeconds = 2;

  // Faded from their own alpha to none over the 2 seconds.
  std::vector<engine::Ref<engine::Image>> fadedImages;
  std::vector<engine::Ref<engine::Text>> fadedLabels;
  // Opaque art over the whole screen: while it is at full opacity nothing of the world shows, so
  // the window need not make the world's art before it shows a frame.
  engine::Ref<engine::Image> cover;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  engine::MethodTable Methods() const override;

  void CloseObject();

 private:
  void Fade();

  double shownFor_ = 0;
  std::vector<float> imageAlpha_;
  std::vector<float> labelAlpha_;
};
