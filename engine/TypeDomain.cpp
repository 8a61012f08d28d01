#include "engine/TypeDomain.h"

namespace engine {
namespace {

std::map<std::string, TypeInfo, std::less<>>& Types() {
  static std::map<std::string, TypeInfo, std::less<>> types;
  return types;
}

}  // namespace

void TypeDomain::Add(TypeInfo info) {
  std::string name = info.fullName;
  Types()[std::move(name)] = std::move(info);
}

void TypeDomain::Unregister(std::string_view fullName) {
  if (auto it = Types().find(fullName); it != Types().end()) Types().erase(it);
}

const TypeInfo* TypeDomain::Find(std::string_view fullName) {
  auto it = Types().find(fullName);
  return it == Types().end() ? nullptr : &it->second;
}

}  // namespace engine
