#include "luabind/StringPool.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace cobalt::lua {

namespace {

std::unordered_map<size_t, std::vector<std::string>>& Pools() {
  static std::unordered_map<size_t, std::vector<std::string>> pools;
  return pools;
}

}  // namespace

std::string StringPool::Get(size_t length) {
  auto& pools = Pools();
  if (auto it = pools.find(length); it != pools.end() && !it->second.empty()) {
    std::string value = std::move(it->second.back());
    it->second.pop_back();
    return value;
  }
  return std::string(length, '\0');
}

void StringPool::Release(std::string value) {
  if (value.empty()) return;
  const size_t length = value.size();
  Pools()[length].push_back(std::move(value));
}

size_t StringPool::FreeCount(size_t length) {
  const auto& pools = Pools();
  auto it = pools.find(length);
  return it == pools.end() ? 0 : it->second.size();
}

void StringPool::Clear() { Pools().clear(); }

}  // namespace cobalt::lua
