// List<E> as the scripts see the language library's lists: a class over
// std::vector<E> with its members; indices count from 0. Shared by the export
// areas that bind lists of their own element types.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

// List<E> with the language library's members; indices count from 0.
template <typename E>
struct ListMembers {
  using List = std::vector<E>;
  static void CheckIndex(const List& l, int index, bool end) {
    const int n = static_cast<int>(l.size());
    if (index < 0 || index > n || (!end && index == n)) {
      throw std::out_of_range("index " + std::to_string(index) + " out of range (count " + std::to_string(n) + ")");
    }
  }
  static int Count(const List& l) { return static_cast<int>(l.size()); }
  static void Add(List& l, E v) { l.push_back(std::move(v)); }
  static void Clear(List& l) { l.clear(); }
  static bool Contains(const List& l, const E& v) { return std::find(l.begin(), l.end(), v) != l.end(); }
  static int IndexOf(const List& l, const E& v) {
    auto it = std::find(l.begin(), l.end(), v);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
  }
  static void Insert(List& l, int index, E v) {
    CheckIndex(l, index, true);
    l.insert(l.begin() + index, std::move(v));
  }
  static bool Remove(List& l, const E& v) {
    auto it = std::find(l.begin(), l.end(), v);
    if (it == l.end()) return false;
    l.erase(it);
    return true;
  }
  static void RemoveAt(List& l, int index) {
    CheckIndex(l, index, false);
    l.erase(l.begin() + index);
  }
  static const E& Get(const List& l, int index) {
    CheckIndex(l, index, false);
    return l[static_cast<size_t>(index)];
  }
  static void Set(List& l, int index, E v) {
    CheckIndex(l, index, false);
    l[static_cast<size_t>(index)] = std::move(v);
  }
  static List ToTable(const List& l) { return l; }
};

template <typename E>
inline void AddList(cobalt::lua::BinderTable& b, std::string fullName) {
  using M = ListMembers<E>;
  b.Class<std::vector<E>>(std::move(fullName), [](auto& c) {
    c.template Constructor<>()
        .template Getter<&M::Count>("Count")
        .template SelfMethod<&M::Add>("Add")
        .template SelfMethod<&M::Clear>("Clear")
        .template SelfMethod<&M::Contains>("Contains")
        .template SelfMethod<&M::IndexOf>("IndexOf")
        .template SelfMethod<&M::Insert>("Insert")
        .template SelfMethod<&M::Remove>("Remove")
        .template SelfMethod<&M::RemoveAt>("RemoveAt")
        .template SelfMethod<&M::ToTable>("ToTable")
        .template Indexer<&M::Get, &M::Set>();
  });
}

}  // namespace Lumora::GameFramework::LuaExport
