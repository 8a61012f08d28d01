// Native arrays shared with Lua: an ArrayRef<E> crosses as the array itself
// (not a copy), indexed from 0 like the native side, with Length, ToTable()
// and #. A Lua table read as an ArrayRef becomes a new array. A null ArrayRef
// is an array that was never set: it reads as nil.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Vector.h"

namespace cobalt::lua {

template <typename E>
class Array : public std::vector<E> {
 public:
  using std::vector<E>::vector;
};

template <typename E>
using ArrayRef = std::shared_ptr<Array<E>>;

template <typename E>
ArrayRef<E> MakeArray(std::vector<E> items) {
  auto array = std::make_shared<Array<E>>();
  static_cast<std::vector<E>&>(*array) = std::move(items);
  return array;
}

template <typename T>
struct IsArray : std::false_type {};
template <typename E>
struct IsArray<Array<E>> : std::true_type {};

// The element type as error messages and tostring name it.
template <typename E>
const char* ArrayElementName() {
  if constexpr (std::is_same_v<E, bool>)
    return "bool";
  else if constexpr (std::is_same_v<E, int32_t>)
    return "int";
  else if constexpr (std::is_same_v<E, int64_t>)
    return "long";
  else if constexpr (std::is_same_v<E, float>)
    return "float";
  else if constexpr (std::is_same_v<E, double>)
    return "double";
  else if constexpr (std::is_same_v<E, std::string>)
    return "string";
  else if constexpr (std::is_same_v<E, engine::Vector2>)
    return "Vector2";
  else if constexpr (std::is_same_v<E, engine::Vector3>)
    return "Vector3";
  else if constexpr (std::is_same_v<E, engine::Vector4>)
    return "Vector4";
  else
    return "object";
}

}  // namespace cobalt::lua
