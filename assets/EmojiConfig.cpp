#include "assets/EmojiConfig.h"

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

void EmojiConfig::EmojiData::Transfer(engine::Serializer& s) {
  s.Field("m_name", m_name);
  s.Field("m_rect", m_rect);
}

void EmojiConfig::CustomEmoji::Transfer(engine::Serializer& s) {
  s.Field("m_key", m_key);
  s.Field("m_name", m_name);
}

void EmojiConfig::Transfer(engine::Serializer& s) {
  s.Field("m_datas", m_datas);
  s.Field("m_custom", m_custom);
}

EmojiConfig EmojiConfig::FromData(const engine::Json& data) {
  EmojiConfig config;
  ReadRecord(data, config);
  return config;
}

}  // namespace Lumora::GameFramework
