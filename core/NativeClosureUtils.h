// NativeClosureUtils: makes closures and moves captured arguments in and out
// of their blocks. A block holds the captured arguments in the order of the
// action's parameters, packed with no padding (slots may be unaligned; every
// access is a byte copy): a plain value takes its own size, anything else an
// 8-byte strong handle. The typed handlers, invokers and releasers are static
// functions, one set per type or combination, made by the compiler.
//
// An action is a plain function (a captureless lambda converts with +). Its
// first parameter is given at call time; a captured parameter taken as
// `const std::string&` receives the captured object itself on every call.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/NativeClosure.h"

namespace Lumora::GameFramework::NativeClosures {

// The table of strong object handles: a handle keeps its object alive until freed
// and resolves back to it. Here the handle is the address of a copy of the value.
struct StrongHandle {
  template <typename T>
  static uint64_t Alloc(T value) {
    T* object = new T(std::move(value));
    ++s_live;
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
  }
  template <typename T>
  static T& Target(uint64_t handle) {
    return *reinterpret_cast<T*>(static_cast<uintptr_t>(handle));
  }
  template <typename T>
  static void Free(uint64_t handle) noexcept {
    delete reinterpret_cast<T*>(static_cast<uintptr_t>(handle));
    --s_live;
  }
  // Handles taken and not yet freed.
  static int LiveCount() { return s_live; }

 private:
  static inline int s_live = 0;
};
static_assert(sizeof(uintptr_t) <= sizeof(uint64_t), "a handle fits its 8-byte slot");

struct NativeClosureUtils {
  template <typename T>
  struct ArgsHandler {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "slots hold plain object types");
    static constexpr bool kPlain = IsPlainArg<T>;
    using ReadResult = std::conditional_t<kPlain, T, T&>;

    static constexpr int32_t Size() { return kPlain ? static_cast<int32_t>(sizeof(T)) : 8; }
    static ArgsWriteHandler<T> WriteHandler() { return &Write; }
    static ArgsReadHandler<T> ReadHandler() { return &Read; }
    static ArgsDisposeHandler DisposeHandler() { return &Release; }

   private:
    static void Write(std::byte* data, T t) {
      if constexpr (kPlain) {
        std::memcpy(data, &t, sizeof(T));
      } else {
        const uint64_t handle = StrongHandle::Alloc<T>(std::move(t));
        std::memcpy(data, &handle, sizeof(handle));
      }
    }
    static ReadResult Read(std::byte* data) {
      if constexpr (kPlain) {
        std::array<std::byte, sizeof(T)> raw;
        std::memcpy(raw.data(), data, sizeof(T));
        return std::bit_cast<T>(raw);
      } else {
        uint64_t handle;
        std::memcpy(&handle, data, sizeof(handle));
        return StrongHandle::Target<T>(handle);
      }
    }
    static void Release(std::byte* data) {
      if constexpr (!kPlain) {
        uint64_t handle;
        std::memcpy(&handle, data, sizeof(handle));
        StrongHandle::Free<T>(handle);
      }
    }
  };

  // --- Slots at data + offset; each advances offset by the slot's size.
  template <typename T>
  static void SetAndAdvanced(std::byte* data, int32_t& offset, T t) {
    ArgsHandler<T>::WriteHandler()(data + offset, std::move(t));
    offset += ArgsHandler<T>::Size();
  }
  template <typename T>
  static typename ArgsHandler<T>::ReadResult GetAndAdvanced(std::byte* data, int32_t& offset) {
    std::byte* slot = data + offset;
    offset += ArgsHandler<T>::Size();
    return ArgsHandler<T>::ReadHandler()(slot);
  }
  template <typename T>
  static void DisposeAndAdvanced(std::byte* data, int32_t& offset) {
    ArgsHandler<T>::DisposeHandler()(data + offset);
    offset += ArgsHandler<T>::Size();
  }

  // --- Blocks.
  template <typename... Ts>
  static constexpr int32_t BlockSize() {
    return (ArgsHandler<Ts>::Size() + ...);
  }
  template <typename T1>
  static std::byte* AllocArgsData(T1 t1) {
    std::byte* data = AllocArgsBlock(static_cast<size_t>(BlockSize<T1>()));
    int32_t offset = 0;
    try {
      SetAndAdvanced<T1>(data, offset, std::move(t1));
    } catch (...) {
      FreeArgsBlock(data);
      throw;
    }
    return data;
  }
  template <typename T1, typename T2>
  static std::byte* AllocArgsData(T1 t1, T2 t2) {
    std::byte* data = AllocArgsBlock(static_cast<size_t>(BlockSize<T1, T2>()));
    int32_t offset = 0;
    try {
      SetAndAdvanced<T1>(data, offset, std::move(t1));
    } catch (...) {
      FreeArgsBlock(data);
      throw;
    }
    try {
      SetAndAdvanced<T2>(data, offset, std::move(t2));
    } catch (...) {
      DisposeArgsData<T1>(data);
      FreeArgsBlock(data);
      throw;
    }
    return data;
  }
  // Releases the slots in order from offset 0; the block itself stays.
  template <typename T>
  static void DisposeArgsData(std::byte* data) {
    int32_t offset = 0;
    DisposeAndAdvanced<T>(data, offset);
  }
  template <typename T1, typename T2>
  static void DisposeArgsData(std::byte* data) {
    int32_t offset = 0;
    DisposeAndAdvanced<T1>(data, offset);
    DisposeAndAdvanced<T2>(data, offset);
  }

  // --- Calls: the captured arguments are read from offset 0 in order, t1 goes first.
  template <typename T1, typename A2>
  static void InvokeAction(void (*action)(T1, A2), T1 t1, std::byte* data) {
    int32_t offset = 0;
    auto&& a2 = GetAndAdvanced<std::remove_cvref_t<A2>>(data, offset);
    action(std::forward<T1>(t1), a2);
  }
  template <typename T1, typename A2, typename A3>
  static void InvokeAction(void (*action)(T1, A2, A3), T1 t1, std::byte* data) {
    int32_t offset = 0;
    auto&& a2 = GetAndAdvanced<std::remove_cvref_t<A2>>(data, offset);
    auto&& a3 = GetAndAdvanced<std::remove_cvref_t<A3>>(data, offset);
    action(std::forward<T1>(t1), a2, a3);
  }

  // --- The invoker of an action of parameters (T1, captured...) and the releaser of
  // a block of captured types.
  template <typename T1, typename... Captured>
  struct ActionWrapCache {
    static void Wrap(AnyAction action, T1 t1, std::byte* data) {
      InvokeAction(reinterpret_cast<void (*)(T1, Captured...)>(action), std::forward<T1>(t1), data);
    }
    static constexpr ActionWrap<T1> s_WrapP1 = &Wrap;
  };
  template <typename... Ts>
  struct DisposeWrapCache {
    static constexpr DisposeWrap s_Wrap = &DisposeArgsData<Ts...>;
  };

  // --- Closures.
  template <typename T1, typename A2>
  static NativeClosure<T1> CreateClosure(void (*action)(T1, A2), std::type_identity_t<std::remove_cvref_t<A2>> t2) {
    using S2 = std::remove_cvref_t<A2>;
    std::byte* data = AllocArgsData<S2>(std::move(t2));
    return NativeClosure<T1>(data, reinterpret_cast<AnyAction>(action), ActionWrapCache<T1, A2>::s_WrapP1,
                             DisposeWrapCache<S2>::s_Wrap);
  }
  template <typename T1, typename A2, typename A3>
  static NativeClosure<T1> CreateClosure(void (*action)(T1, A2, A3), std::type_identity_t<std::remove_cvref_t<A2>> t2,
                                         std::type_identity_t<std::remove_cvref_t<A3>> t3) {
    using S2 = std::remove_cvref_t<A2>;
    using S3 = std::remove_cvref_t<A3>;
    std::byte* data = AllocArgsData<S2, S3>(std::move(t2), std::move(t3));
    return NativeClosure<T1>(data, reinterpret_cast<AnyAction>(action), ActionWrapCache<T1, A2, A3>::s_WrapP1,
                             DisposeWrapCache<S2, S3>::s_Wrap);
  }

  // Blocks allocated and not yet freed.
  static int LiveBlockCount();
};

}  // namespace Lumora::GameFramework::NativeClosures
