/*
 * Parses named shader offsets from JSON and answers lookups by mask name. FromJson reads into a
 * temporary list and moves it into a new asset; FindOffset then works from an index of that list,
 * so changes to `data` after the first lookup stay unseen until OnValidate.
 */
#include "garden/TextureCoordConfig.h"

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

void TextureCoordConfig::Data::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("offset", offset);
}

TextureCoordConfig* TextureCoordConfig::Create(std::string name) {
  return engine::Asset::Create<TextureCoordConfig>(std::move(name));
}

namespace {
struct DataList {
  std::vector<TextureCoordConfig::Data> data;
  void Transfer(engine::Serializer& s) { s.Field("data", data); }
};
}  // namespace

TextureCoordConfig* TextureCoordConfig::FromJson(std::string name, const engine::Json& json) {
  DataList list;
  ReadRecord(json, list);
  TextureCoordConfig* config = Create(std::move(name));
  config->data = std::move(list.data);
  return config;
}

bool TextureCoordConfig::FindOffset(const std::string& texName, Data& value) {
  if (!m_dict) {
    m_dict.emplace();
    for (const Data& d : data) (*m_dict)[d.name] = d;
  }
  auto it = m_dict->find(texName);
  // A miss leaves `value` as the caller passed it.
  if (it == m_dict->end()) return false;
  value = it->second;
  return true;
}

}  // namespace Lumora::GameFramework
