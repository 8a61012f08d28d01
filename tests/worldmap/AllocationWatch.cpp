#include "worldmap/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_watch{false};
std::atomic<size_t> g_largest{0};

}  // namespace

// Replaced in this file alone, so that no caller inlines the pairing of
// malloc and free.
void* operator new(size_t size) {
  if (g_watch.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// The standard library's temporary buffers (stable_sort) take the nothrow
// forms; they must pair with the frees below too.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace map_testing {

void StartAllocationWatch() {
  g_largest = 0;
  g_watch = true;
}

size_t StopAllocationWatch() {
  g_watch = false;
  return g_largest;
}

}  // namespace map_testing
