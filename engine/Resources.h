// Built-in resources: files under "<packaged folder>/Resources", loaded by
// name without extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // The text of the resource, trying "<name>.json", "<name>.txt",
  // "<name>.bytes" and then "<name>" itself. Empty when none exists or can be
  // read, when no engine (and so no packaged folder) is running, and for names
  // that are absolute or climb out of the folder with "..".
  static std::optional<std::string> LoadText(std::string_view name);

  // The folder the resources are read from; empty without an engine.
  static std::string Root();
};

}  // namespace engine
