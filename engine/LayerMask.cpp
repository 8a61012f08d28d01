#include "engine/LayerMask.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

struct Table {
  bool loaded = false;
  std::string root;  // the packaged folder it was read from
  std::array<std::string, LayerMask::kLayerCount> names;
};

Table& TheTable() {
  static Table table;
  return table;
}

const Table& Current() {
  Table& t = TheTable();
  const std::string root = Resources::Root();
  if (t.loaded && t.root == root) return t;
  t = Table{};
  t.loaded = true;
  t.root = root;
  t.names[0] = "Default";
  t.names[1] = "TransparentFX";
  t.names[2] = "Ignore Raycast";
  t.names[4] = "Water";
  t.names[5] = "UI";
  const std::optional<std::string> text = Resources::LoadText("LayerNames");
  if (!text) return t;
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_array()) {
    Debug::LogError("LayerNames: not a JSON array of names; the built-in layers stand");
    return t;
  }
  for (size_t i = 0; i < t.names.size(); ++i) {
    t.names[i] = i < doc.size() && doc[i].is_string() ? doc[i].get<std::string>() : std::string();
  }
  return t;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const Table& t = Current();
  for (int i = 0; i < kLayerCount; ++i) {
    if (t.names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Current().names[static_cast<size_t>(layer)];
}

void LayerMask::Reload() { TheTable() = Table{}; }

}  // namespace engine
