/*
 * Builds one textured quad per emoji record, using a name-to-rectangle table shared by all
 * instances. Init starts a set and AddEmoji fills it; the next Update marks the vertices dirty,
 * which leads to OnPopulateMesh.
 */
#include "ui/EmojiImage.h"

#include <algorithm>

#include "assets/EmojiConfig.h"
#include "assets/LoadModule.h"
#include "core/Debuger.h"
#include "engine/Material.h"

namespace Lumora::GameFramework {

void EmojiImage::InitEmjDic(const EmojiConfig& config) {
  EmjRectDic.clear();
  for (const EmojiConfig::EmojiData& data : config.m_datas) {
    if (!EmjRectDic.emplace(data.m_name, data.m_rect).second) {
      Debuger::LogError("表情配置重复:{0}", {data.m_name});
    }
  }
}

void EmojiImage::Awake() {
  Image::Awake();
  if (LoadModule* loads = LoadModule::Instance()) {
    if (engine::Material* mat = loads->LoadAsset<engine::Material>(MAT_PATH)) SetMaterial(mat);
  }
}

void EmojiImage::Init(int fontSize, int count) {
  m_datas.clear();
  // Negative counts become 0. This only reserves space, so more records than count may be added.
  m_datas.reserve(static_cast<size_t>(std::max(0, count)));
  m_fontSize = fontSize;
  m_isSet = true;
}

void EmojiImage::Update() {
  if (!m_isSet) return;
  m_isSet = false;
  SetVerticesDirty();
}

void EmojiImage::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  const float s = static_cast<float>(m_fontSize);
  int k = 0;
  for (const EmojiData& data : m_datas) {
    engine::Vector4 uv;
    if (auto it = EmjRectDic.find(data.emj); it != EmjRectDic.end()) uv = it->second;
    // A rectangle of zero height counts as square, which avoids dividing by zero. With s = 32,
    // aspect 2 gives 32 by 16 and aspect 0.5 gives 16 by 32.
    const float aspect = uv.w == uv.y ? 1.0f : (uv.z - uv.x) / (uv.w - uv.y);
    const float width = s * std::min(aspect, 1.0f);
    const float height = s * (aspect > 1.0f ? 1.0f / aspect : 1.0f);
    const float left = data.pos.x;
    const float right = left + width;
    const float centreY = data.pos.y + s / 4.0f;
    const float bottom = centreY - height / 2.0f;
    const float top = centreY + height / 2.0f;
    const engine::Color32 white(255, 255, 255, 255);
    vh.AddVert(engine::Vector3(left, bottom, 0.0f), white, engine::Vector2(uv.x, uv.y));
    vh.AddVert(engine::Vector3(left, top, 0.0f), white, engine::Vector2(uv.x, uv.w));
    vh.AddVert(engine::Vector3(right, top, 0.0f), white, engine::Vector2(uv.z, uv.w));
    vh.AddVert(engine::Vector3(right, bottom, 0.0f), white, engine::Vector2(uv.z, uv.y));
    // Each record adds exactly four vertices, even for an unknown name, so record k starts at 4k:
    // record 1 uses 4, 5, 6 and 6, 7, 4.
    vh.AddTriangle(4 * k, 4 * k + 1, 4 * k + 2);
    vh.AddTriangle(4 * k + 2, 4 * k + 3, 4 * k);
    ++k;
  }
}

}  // namespace Lumora::GameFramework
