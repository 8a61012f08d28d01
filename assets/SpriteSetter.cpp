#include "assets/SpriteSetter.h"

#include "assets/SpriteSetterHelper.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

namespace Lumora::GameFramework {

const std::array<SpriteSetter::ComponentFinder, 2> SpriteSetter::ComponentTypes = {
    [](const engine::GameObject& go) -> engine::Component* { return go.GetComponent<engine::SpriteRenderer>(); },
    [](const engine::GameObject& go) -> engine::Component* { return go.GetComponent<engine::Image>(); },
};

void SpriteSetter::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("Target", Target);
}

void SpriteSetter::Awake() {
  m_isAwake = true;
  SpriteSetterHelper::CheckDownloadInAwake(this);
}

void SpriteSetter::OnDestroy() {
  SpriteSetterHelper::CancelWaitDownload(this);
  SetAtlasName(std::string());
}

void SpriteSetter::GetName(std::string& selfName, std::string& parentName) const {
  SpriteSetterHelper::GetObjectNames(*this, selfName, parentName);
}

bool SpriteSetter::FindTarget() {
  if (Target) return true;
  if (!gameObject()) return false;
  for (ComponentFinder find : ComponentTypes) {
    if (engine::Component* found = find(*gameObject())) {
      Target = found;
      break;
    }
  }
  return static_cast<bool>(Target);
}

void SpriteSetter::SetSpriteName(const std::string& spriteName) {
  if (FindTarget()) SpriteSetterHelper::SetSpriteName(this, spriteName);
}

void SpriteSetter::SetSprite(engine::Sprite* sp, const std::string& atlasName) {
  engine::Component* target = Target.Get();
  if (target && typeid(*target) == typeid(engine::SpriteRenderer)) {
    static_cast<engine::SpriteRenderer*>(target)->SetSprite(sp);
  } else if (auto* image = dynamic_cast<engine::Image*>(target)) {
    image->SetSprite(sp);
  }
  SetAtlasName(atlasName);
}

void SpriteSetter::SetAtlasName(const std::string& atlasName) {
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName = atlasName;
}

}  // namespace Lumora::GameFramework
