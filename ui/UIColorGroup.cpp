#include "ui/UIColorGroup.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

namespace {

// By the objects' own flags: while a template is being built its children
// are not yet active in the hierarchy when the root wakes.
void Collect(engine::GameObject* go, std::vector<engine::Ref<engine::Graphic>>& out) {
  std::vector<engine::Graphic*> found;
  go->GetComponents(found);
  for (engine::Graphic* g : found) out.emplace_back(g);
  for (engine::Transform* child : go->transform()->Children()) {
    if (child && child->gameObject()->activeSelf()) Collect(child->gameObject(), out);
  }
}

}  // namespace

void UIColorGroup::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_Color", m_Color);
}

void UIColorGroup::Awake() {
  engine::Behaviour::Awake();
  Reset();
}

void UIColorGroup::Reset() {
  m_Graphics.clear();
  Collect(gameObject(), m_Graphics);
}

void UIColorGroup::Paint(const engine::Color& color) {
  for (const auto& ref : m_Graphics) {
    if (engine::Graphic* g = ref.Get()) g->SetColor(color);
  }
}

void UIColorGroup::SetColor(const engine::Color& color) {
  m_Color = color;
  if (enabled()) Paint(m_Color);
}

void UIColorGroup::SetColor(float r, float g, float b, float a) { SetColor(engine::Color(r, g, b, a)); }

void UIColorGroup::OnEnable() { Paint(m_Color); }

void UIColorGroup::OnDisable() { Paint(engine::Color::White()); }

}  // namespace Lumora::GameFramework
