#include "engine/ui/PersistentCall.h"

#include <fmt/format.h>

#include <map>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

bool ReadBool(const Json& argument) { return argument.is_boolean() ? argument.get<bool>() : false; }

std::map<std::string, PersistentCalls::Method, std::less<>>& Methods() {
  static std::map<std::string, PersistentCalls::Method, std::less<>> methods = {
      {"SetActive",
       [](Object* target, const Json& argument) {
         GameObject* go = dynamic_cast<GameObject*>(target);
         if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
         if (!go) return false;
         go->SetActive(ReadBool(argument));
         return true;
       }},
      {"set_enabled",
       [](Object* target, const Json& argument) {
         auto* b = dynamic_cast<Behaviour*>(target);
         if (!b) return false;
         b->SetEnabled(ReadBool(argument));
         return true;
       }},
  };
  return methods;
}

}  // namespace

void PersistentCalls::Register(const std::string& name, Method method) { Methods()[name] = std::move(method); }

const PersistentCalls::Method* PersistentCalls::Find(std::string_view name) {
  auto& methods = Methods();
  auto it = methods.find(name);
  return it == methods.end() ? nullptr : &it->second;
}

void PersistentCalls::Transfer(Serializer& s, std::string_view key, std::vector<PersistentCall>& calls,
                               const std::function<void(std::function<void()>)>& addListener) {
  Json& node = s.Node();
  if (s.IsWriting()) {
    Json list = Json::array();
    for (PersistentCall& call : calls) {
      Json entry = Json::object();
      Serializer e = s.Nested(entry);
      e.Field("target", call.target);
      entry["method"] = call.method;
      if (!call.argument.is_null()) entry["argument"] = call.argument;
      list.push_back(std::move(entry));
    }
    if (!list.empty()) node[std::string(key)] = std::move(list);
    return;
  }
  auto it = node.find(key);
  if (it == node.end()) return;
  if (!it->is_array()) {
    Debug::LogError(fmt::format("authored listeners '{}': not a list", key));
    return;
  }
  for (Json& entry : *it) {
    PersistentCall call;
    if (entry.is_object()) {
      Serializer e = s.Nested(entry);
      e.Field("target", call.target);
      call.method = entry.value("method", std::string());
      if (auto arg = entry.find("argument"); arg != entry.end()) call.argument = *arg;
    }
    const Method* method = Find(call.method);
    if (!call.target || !method) {
      Debug::LogError(fmt::format("authored listener of '{}' left out: {}", key,
                                  !call.target ? "no target" : "unknown method '" + call.method + "'"));
      continue;
    }
    addListener([target = call.target, argument = call.argument, name = call.method] {
      Object* live = target.Get();
      if (!live) return;
      const Method* m = Find(name);
      if (m && !(*m)(live, argument)) {
        Debug::LogError(fmt::format("authored listener '{}': the target does not take it", name));
      }
    });
    calls.push_back(std::move(call));
  }
}

}  // namespace engine
