// The types of the loaded code that can be found and made by their full
// name ("Namespace.Class"), as a runtime looks types up across its loaded
// assemblies. A type registers itself with the interfaces it implements;
// making it as an interface it does not implement gives none.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

struct TypeInfo {
  std::string fullName;
  std::function<std::shared_ptr<void>()> make;
  // Interface -> the made object seen as that interface.
  std::map<std::type_index, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>> views;

  // A new instance as interface I; null when the type does not implement it.
  template <typename I>
  std::shared_ptr<I> CreateAs() const {
    auto it = views.find(std::type_index(typeid(I)));
    if (it == views.end() || !make) return nullptr;
    return std::static_pointer_cast<I>(it->second(make()));
  }
};

class TypeDomain {
 public:
  // Registers T (default-constructible) under its full name, implementing
  // Interfaces...; a second registration of the name replaces the first.
  template <typename T, typename... Interfaces>
  static void Register(std::string fullName) {
    TypeInfo info;
    info.fullName = fullName;
    info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    (info.views.emplace(std::type_index(typeid(Interfaces)),
                        [](const std::shared_ptr<void>& made) {
                          auto typed = std::static_pointer_cast<T>(made);
                          return std::static_pointer_cast<void>(std::static_pointer_cast<Interfaces>(typed));
                        }),
     ...);
    Add(std::move(info));
  }
  static void Unregister(std::string_view fullName);
  // The type of that full name; null when no loaded code has it.
  static const TypeInfo* Find(std::string_view fullName);

 private:
  static void Add(TypeInfo info);
};

}  // namespace engine
