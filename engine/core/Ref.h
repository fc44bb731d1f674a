#pragma once
// A reference to a scene object, transform or component that reads as empty once its object has been
// destroyed. Copying a subtree repoints references that point inside it to the copies.
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/CloneContext.h"
#include "engine/core/ObjectId.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), id_(target ? IdOf(target) : ObjectId{}) {}
  Ref(const Ref& other) : ptr_(other.ptr_), id_(other.id_) { DeferIfCloning(); }
  Ref& operator=(const Ref& other) {
    ptr_ = other.ptr_;
    id_ = other.id_;
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // Null when unset or when the object is gone.
  T* get() const { return ptr_ && IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* Checked() const {
    T* target = get();
    if (target == nullptr) [[unlikely]] {
      ENGINE_ASSERT(target != nullptr,
                    ptr_ ? "dereferenced a reference whose object was destroyed; test it first"
                         : "dereferenced a reference that was never set");
      if constexpr (!kMisuseChecked) DeadReferenceReached(ptr_ != nullptr);
    }
    return target;
  }
  void DeferIfCloning() {
    if (ptr_) {
      if (CloneContext* c = CloneContext::Active()) c->Defer(this, &Fixup);
    }
  }
  static void Fixup(void* reference, const CloneContext& context) {
    auto* self = static_cast<Ref*>(reference);
    void* copy;
    if constexpr (std::is_base_of_v<Component, T>) {
      copy = context.Find(static_cast<const Component*>(self->ptr_));
      if (copy) {
        self->ptr_ = dynamic_cast<T*>(static_cast<Component*>(copy));
      }
    } else {
      copy = context.Find(self->ptr_);
      if (copy) self->ptr_ = static_cast<T*>(copy);
    }
    if (copy) self->id_ = IdOf(self->ptr_);
  }

  T* ptr_ = nullptr;
  ObjectId id_{};
};

}  // namespace engine
