#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A pooled block reads as freed: a use after its object is gone is still reported.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 4096;  // larger blocks go straight to the system
constexpr std::size_t kClasses = kLargest / kGrain;

// The free blocks are listed outside themselves, so that they can read as freed whole (and the
// leak checker still sees them held).
struct Pools {
  std::vector<void*> free[kClasses];
  std::size_t systemAllocations = 0;
};

// Never destroyed: objects freed during exit still find it.
Pools& ThePools() {
  static Pools* const pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* BlockPool::Take(std::size_t size) {
  if (size == 0) size = 1;
  Pools& pools = ThePools();
  if (size > kLargest) {
    ++pools.systemAllocations;
    return ::operator new(size);
  }
  const std::size_t c = ClassOf(size);
  if (std::vector<void*>& blocks = pools.free[c]; !blocks.empty()) {
    void* block = blocks.back();
    blocks.pop_back();
    POOL_UNPOISON(block, (c + 1) * kGrain);
    return block;
  }
  ++pools.systemAllocations;
  return ::operator new((c + 1) * kGrain);
}

void BlockPool::Give(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  Pools& pools = ThePools();
  const std::size_t c = ClassOf(size);
  pools.free[c].push_back(p);  // grows only past the busiest moment so far
  POOL_POISON(p, (c + 1) * kGrain);
}

std::size_t BlockPool::SystemAllocations() {
  return ThePools().systemAllocations;
}

}  // namespace engine
