// NativeClosure<T>: a shared static action bound to one or two captured
// arguments that live in one block of unmanaged memory, called later with one
// argument of type T. Move-only: exactly one owner disposes it, once, which
// releases the captured arguments and frees the block; the destructor does so
// for an owner that did not. Made by NativeClosureUtils::CreateClosure.
// Main thread only.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Lumora::GameFramework::NativeClosures {

// The action with its type erased; the invoker made for its type casts it back.
using AnyAction = void (*)();

// Values of these types are stored by value in their slot; all others as an
// 8-byte strong handle to a copy of their own.
template <typename T>
inline constexpr bool IsPlainArg = std::is_trivially_copyable_v<T>;

template <typename T>
using ArgsWriteHandler = void (*)(std::byte* data, T t);
// A plain value reads back as a copy, anything else as the captured object itself.
template <typename T>
using ArgsReadHandler = std::conditional_t<IsPlainArg<T>, T, T&> (*)(std::byte* data);
using ArgsDisposeHandler = void (*)(std::byte* data);
template <typename T>
using ActionWrap = void (*)(AnyAction action, T t, std::byte* data);
using DisposeWrap = void (*)(std::byte* data);

// The engine's persistent allocator, as the argument blocks use it (8-byte alignment).
std::byte* AllocArgsBlock(size_t size);
void FreeArgsBlock(std::byte* block) noexcept;

template <typename T>
class NativeClosure {
 public:
  NativeClosure() = default;
  NativeClosure(std::byte* data, AnyAction action, ActionWrap<T> actionWrap, DisposeWrap disposeWrap) noexcept
      : m_Data(data), m_Action(action), m_ActionWrap(actionWrap), m_DisposeWrap(disposeWrap) {}
  NativeClosure(const NativeClosure&) = delete;
  NativeClosure& operator=(const NativeClosure&) = delete;
  NativeClosure(NativeClosure&& other) noexcept
      : m_Data(std::exchange(other.m_Data, nullptr)),
        m_Action(std::exchange(other.m_Action, nullptr)),
        m_ActionWrap(std::exchange(other.m_ActionWrap, nullptr)),
        m_DisposeWrap(std::exchange(other.m_DisposeWrap, nullptr)) {}
  NativeClosure& operator=(NativeClosure&& other) noexcept {
    if (this != &other) {
      Dispose();
      m_Data = std::exchange(other.m_Data, nullptr);
      m_Action = std::exchange(other.m_Action, nullptr);
      m_ActionWrap = std::exchange(other.m_ActionWrap, nullptr);
      m_DisposeWrap = std::exchange(other.m_DisposeWrap, nullptr);
    }
    return *this;
  }
  ~NativeClosure() { Dispose(); }

  // Calls the action with t and the captured arguments; the block is unchanged, so
  // a closure may be invoked any number of times. A disposed (or never created)
  // closure throws std::logic_error.
  void Invoke(T t) const {
    if (!m_ActionWrap) throw std::logic_error("NativeClosure invoked after Dispose or before creation");
    m_ActionWrap(m_Action, std::forward<T>(t), m_Data);
  }

  // Releases the captured arguments, frees the block and zeroes the closure; a
  // zeroed closure has nothing to release.
  void Dispose() noexcept {
    if (m_DisposeWrap) m_DisposeWrap(m_Data);
    if (m_Data) FreeArgsBlock(m_Data);
    m_Data = nullptr;
    m_Action = nullptr;
    m_ActionWrap = nullptr;
    m_DisposeWrap = nullptr;
  }

  // The argument block; null once disposed.
  std::byte* Data() const { return m_Data; }
  explicit operator bool() const { return m_ActionWrap != nullptr; }

 private:
  std::byte* m_Data = nullptr;
  AnyAction m_Action = nullptr;
  ActionWrap<T> m_ActionWrap = nullptr;
  DisposeWrap m_DisposeWrap = nullptr;
};

}  // namespace Lumora::GameFramework::NativeClosures
