#pragma once
// Base of the game's managers: one static slot per class T, filled by T itself when its scene
// object is created (the object created last wins) and emptied by the quit hook.
//
// The slot holds an engine::Ref<T>, not a raw pointer: once the registered object is destroyed (the
// level scene's managers after an unload) the slot reads as empty until the next object registers,
// so a stale manager can never be reached through Instance().
#include <typeinfo>

#include "Scripts/Utils/NullReferenceException.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace scene_singleton_detail {
// Writes the error line and throws NullReferenceException; kept out of the template.
[[noreturn]] void ReportMissingInstance(const std::type_info& type);
}  // namespace scene_singleton_detail

template <class T>
class SceneSingleton : public engine::BehaviourOf<T> {
 public:
  // The registered instance. Reading it while nothing is registered writes an error line and
  // throws NullReferenceException; the caller's operation ends there.
  static T& Instance() {
    if (T* instance = slot_.get()) return *instance;
    scene_singleton_detail::ReportMissingInstance(typeid(T));
  }
  static bool IsInitialized() { return slot_.get() != nullptr; }

 protected:
  // Called by T when its scene object is created; replaces whatever the slot held.
  static void SetInstance(T* instance) { slot_ = engine::Ref<T>(instance); }

  // The quit hook. No manager overrides it.
  void OnApplicationQuit() override { slot_ = nullptr; }

 private:
  static inline engine::Ref<T> slot_;
};
