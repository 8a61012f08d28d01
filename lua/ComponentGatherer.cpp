#include "lua/ComponentGatherer.h"

#include <vector>

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

// The engine's serializer reads references only as fields of their own, so
// the records travel as two parallel lists.
void ComponentGatherer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  std::vector<std::string> names;
  std::vector<engine::Ref<engine::Component>> refs;
  if (s.IsWriting()) {
    if (!components) return;
    for (const auto& info : *components) {
      names.push_back(info ? info->name : std::string());
      refs.push_back(info ? info->component : engine::Ref<engine::Component>());
    }
    s.Field("componentNames", names);
    s.Field("components", refs);
    return;
  }
  if (!s.Node().contains("components")) return;
  s.Field("componentNames", names);
  s.Field("components", refs);
  auto list = std::make_shared<cobalt::lua::Array<std::shared_ptr<ComponentInfo>>>();
  for (size_t i = 0; i < refs.size(); ++i) {
    auto info = std::make_shared<ComponentInfo>();
    info->name = i < names.size() ? names[i] : std::string();
    info->component = refs[i];
    list->push_back(std::move(info));
  }
  components = std::move(list);
}

}  // namespace Lumora::GameFramework
