#include "assets/AssetVersion.h"

#include <nlohmann/json.hpp>

#include "core/Debuger.h"
#include "engine/Resources.h"

namespace Lumora::GameFramework {

using nlohmann::json;

namespace {

std::vector<uint8_t> Bytes(const json& array) {
  std::vector<uint8_t> out;
  for (const auto& v : array) out.push_back(v.get<uint8_t>());
  return out;
}

}  // namespace

std::optional<AssetVersion> AssetVersion::FromJson(std::string_view text, std::string* error) {
  try {
    const json doc = json::parse(text);
    AssetVersion version;
    for (const auto& g : doc.value("datas", json::array())) {
      DataGroup group;
      group.name = g.at("name").get<std::string>();
      for (const auto& it : g.value("items", json::array())) {
        DataItem item;
        item.name = it.at("name").get<std::string>();
        item.ext = it.value("ext", std::string());
        item.code = it.value("code", std::string());
        item.size = it.value("size", uint32_t{0});
        item.status = static_cast<AssetStatus>(it.value("status", uint8_t{0}));
        item.mark = static_cast<AssetMark>(it.value("mark", uint8_t{0}));
        if (auto f = it.find("flags"); f != it.end() && f->is_array()) item.flags = Bytes(*f);
        group.items.push_back(std::move(item));
      }
      version.datas.push_back(std::move(group));
    }
    for (const auto& d : doc.value("flagDepends", json::array())) {
      version.flagDepends.push_back({d.at("flag").get<uint8_t>(), Bytes(d.value("depends", json::array()))});
    }
    return version;
  } catch (const json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::unique_ptr<AssetVersion> AssetVersion::Load() {
  const auto text = engine::Resources::LoadText(kResourceName);
  if (!text) return nullptr;
  std::string error;
  auto version = FromJson(*text, &error);
  if (!version) {
    Debuger::LogError("AssetVersion: built-in resource \"version\" is malformed: " + error);
    return nullptr;
  }
  return std::make_unique<AssetVersion>(std::move(*version));
}

AssetVersion* AssetVersion::Instance() {
  if (!ms_instance) ms_instance = Load();
  return ms_instance.get();
}

void AssetVersion::Dispose() { ms_instance.reset(); }

void AssetVersion::Init(const std::function<void(const AssetVersion*)>& onLoaded) {
  const std::unique_ptr<AssetVersion> version = Load();
  if (onLoaded) onLoaded(version.get());
}

void AssetVersion::FillMapping(AssetDataTable& mapping) const {
  for (const auto& group : datas) {
    for (const auto& item : group.items) {
      if (mapping.count(item.name) != 0) continue;
      auto record = std::make_shared<AssetDataInfo>();
      record->subPath = group.name;
      record->filename = item.name;
      record->ext = item.ext;
      record->code = item.code;
      record->size = item.size;
      record->status = item.status;
      record->flags = item.flags;
      record->mark = item.mark;
      mapping.emplace(item.name, std::move(record));
    }
  }
}

bool AssetVersion::FindGroup(std::string_view name, DataGroup& group) const {
  for (const auto& g : datas) {
    if (g.name == name) {
      group = g;
      return true;
    }
  }
  group = DataGroup{};
  return false;
}

}  // namespace Lumora::GameFramework
