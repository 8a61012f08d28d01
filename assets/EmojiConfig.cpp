#include "assets/EmojiConfig.h"

namespace Lumora::GameFramework {
namespace {

std::string Text(const engine::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const engine::Json& List(const engine::Json& j, const char* key) {
  static const engine::Json kEmpty = engine::Json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : kEmpty;
}

}  // namespace

EmojiConfig EmojiConfig::FromData(const engine::Json& data) {
  EmojiConfig config;
  if (!data.is_object()) return config;
  for (const engine::Json& d : List(data, "m_datas")) {
    if (!d.is_object()) continue;
    EmojiData emoji{Text(d, "m_name"), engine::Vector4()};
    if (auto it = d.find("m_rect"); it != d.end()) engine::JsonCodec<engine::Vector4>::Decode(*it, emoji.m_rect);
    config.m_datas.push_back(std::move(emoji));
  }
  for (const engine::Json& c : List(data, "m_custom")) {
    if (c.is_object()) config.m_custom.push_back({Text(c, "m_key"), Text(c, "m_name")});
  }
  return config;
}

}  // namespace Lumora::GameFramework
