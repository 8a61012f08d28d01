#include "engine/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

std::atomic<std::thread::id> g_main{};

}  // namespace

bool MainThread::IsCurrent() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id main = g_main.load(std::memory_order_acquire);
  if (main == std::thread::id{} && g_main.compare_exchange_strong(main, self, std::memory_order_acq_rel)) return true;
  return main == self;
}

void MainThread::Claim() { g_main.store(std::this_thread::get_id(), std::memory_order_release); }

void MainThread::Fail(const char* what) {
  // Straight to standard error: the log's listeners are main-thread code
  // (one might even create an object and land here again).
  std::fprintf(stderr, "engine: %s called off the main thread\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
