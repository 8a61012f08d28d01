#include "core/TextFps.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

void TextFps::Start() { m_text = gameObject()->GetComponent<engine::Text>(); }

void TextFps::Update() {
  ++m_frames;
  const float now = engine::Time::RealtimeSinceStartup();
  if (now <= m_lastRefresh + UpdateInterval) return;
  m_fps = static_cast<int32_t>(static_cast<float>(m_frames) / (now - m_lastRefresh));
  m_frames = 0;
  m_lastRefresh = now;
  if (engine::Text* text = m_text.Get()) text->SetText(std::to_string(m_fps));
}

}  // namespace Lumora::GameFramework
