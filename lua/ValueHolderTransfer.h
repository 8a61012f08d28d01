// Serialized arrays of the script-facing value holders: an array that the
// data leaves out stays unset (null); curves are stored by value and shared
// once read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Serializer.h"
#include "luabind/Array.h"

namespace Lumora::GameFramework {

template <typename E>
void TransferArray(engine::Serializer& s, std::string_view key, cobalt::lua::ArrayRef<E>& array) {
  if (s.IsWriting()) {
    if (!array) return;
    std::vector<E> items(array->begin(), array->end());
    s.Field(key, items);
    return;
  }
  const std::string name(key);
  if (!s.Node().contains(name)) return;
  const engine::Json& node = s.Node()[name];
  const size_t expected = node.is_array() ? node.size() : 0;
  std::vector<E> items;
  s.Field(key, items);  // a malformed list is logged and stays unset
  if (node.is_array() && items.size() == expected) array = cobalt::lua::MakeArray<E>(std::move(items));
}

inline void TransferCurveArray(engine::Serializer& s, std::string_view key,
                               cobalt::lua::ArrayRef<std::shared_ptr<engine::AnimationCurve>>& array) {
  if (s.IsWriting()) {
    if (!array) return;
    std::vector<engine::AnimationCurve> items;
    for (const auto& c : *array) items.push_back(c ? *c : engine::AnimationCurve());
    s.Field(key, items);
    return;
  }
  const std::string name(key);
  if (!s.Node().contains(name)) return;
  const engine::Json& node = s.Node()[name];
  const size_t expected = node.is_array() ? node.size() : 0;
  std::vector<engine::AnimationCurve> items;
  s.Field(key, items);
  if (!node.is_array() || items.size() != expected) return;
  auto curves = std::make_shared<cobalt::lua::Array<std::shared_ptr<engine::AnimationCurve>>>();
  for (auto& c : items) curves->push_back(std::make_shared<engine::AnimationCurve>(std::move(c)));
  array = std::move(curves);
}

}  // namespace Lumora::GameFramework
