// The thread that runs the frame: the one that created the engine, or the
// first to ask while no engine has claimed it. State that only the main
// thread may touch (the object table, sending HTTP requests, releasing Lua
// references, setting up the worker bridge) checks it in debug and sanitizer
// builds: a call from another thread logs what it touched and aborts.
// Release builds check nothing.
#pragma once

namespace engine {

class MainThread {
 public:
#if !defined(NDEBUG) || defined(COBALT_THREAD_CHECKS)
  static constexpr bool kChecked = true;
#else
  static constexpr bool kChecked = false;
#endif

  // True on the main thread. Any thread may ask.
  static bool IsCurrent();
  // The calling thread becomes the main thread (the engine, as it starts).
  static void Claim();

  // what: the operation, for the log line ("ObjectTable::Register").
  static void Check(const char* what) {
    if constexpr (kChecked) {
      if (!IsCurrent()) Fail(what);
    }
  }

 private:
  [[noreturn]] static void Fail(const char* what);
};

}  // namespace engine
