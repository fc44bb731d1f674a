#pragma once
// Memory of freed scene objects, behaviours, their child and component lists and timed sequences,
// kept by size for the next of the same size: a wave of copies reuses the blocks of the copies the
// last wave spent, so a running level makes and frees objects without going to the heap. Main
// thread only, like the objects themselves. Blocks are never handed back to the system; the pool
// holds what the busiest moment needed.
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
 public:
  // A block of at least `size` bytes, aligned for any ordinary type.
  static void* Take(std::size_t size);
  // Back to the pool; `size` is what was asked of Take.
  static void Give(void* block, std::size_t size) noexcept;
  // Blocks taken from the system so far (a test's measure of reuse).
  static std::size_t SystemAllocations();
};

// A standard allocator over the pool, for the lists inside pooled objects.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// Gives a class pooled allocation (its derived classes too, sized by their own size).
#define ENGINE_POOLED_ALLOCATION                                    \
  static void* operator new(std::size_t size) {                     \
    return ::engine::BlockPool::Take(size);                         \
  }                                                                 \
  static void operator delete(void* p, std::size_t size) noexcept { \
    ::engine::BlockPool::Give(p, size);                             \
  }

}  // namespace engine
