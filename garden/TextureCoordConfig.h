// TextureCoordConfig: the water mask atlas's regions by mask name, read from
// a JSON data asset {"data": [{"name": ..., "offset": [x, y, z, w]}]}. The
// name index is built at the first lookup from `data` in order, so a later
// entry of a name wins; OnValidate (the asset was edited) drops it.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class TextureCoordConfig final : public engine::Asset {
 public:
  struct Data {
    std::string name;
    engine::Vector4 offset;  // handed to the shader unchanged
    void Transfer(engine::Serializer& s);
  };

  static TextureCoordConfig* Create(std::string name = {});
  // The entries of a data asset's "data" list (the loadable data type).
  static TextureCoordConfig* FromJson(std::string name, const engine::Json& json);

  std::vector<Data> data;

  bool FindOffset(const std::string& texName, Data& value);
  void OnValidate() { m_dict.reset(); }

 private:
  friend class engine::Asset;
  explicit TextureCoordConfig(std::string name) : Asset(std::move(name)) {}
  std::optional<std::unordered_map<std::string, Data>> m_dict;
};

}  // namespace Lumora::GameFramework
