#pragma once
// On a dialog that can appear during play (a revive offer, a pause screen): while its object is
// active the arrows, the d-pad and Return answer it, with `first` focused when it opens.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {

class FocusOnShow : public BehaviourOf<FocusOnShow> {
 public:
  Ref<Button> first;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  bool open_ = false;
};

}  // namespace engine
