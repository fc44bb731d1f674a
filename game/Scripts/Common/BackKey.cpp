/*
 * Grants a back-key press to one caller by remembering the frame it was taken in; -1 stands for
 * none, as frames count from 0.
 */
#include "Scripts/Common/BackKey.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace back_key {
namespace {

long long takenInFrame = -1;

}  // namespace

bool Pending() {
  return engine::Input::GetKeyDown(engine::Key::Escape) && takenInFrame != engine::Time::frameCount();
}

bool Take() {
  if (!Pending()) return false;
  takenInFrame = engine::Time::frameCount();
  return true;
}

void Forget() {
  takenInFrame = -1;
}

}  // namespace back_key
