/*
 * Collects font texture rebuilds and passes them on to the affected texts once per frame. The
 * listener added in Awake records each rebuilt font and raises isDirty; LateUpdate takes the list,
 * gathers texts from the scenes' root objects and notifies the enabled ones that use a listed
 * font.
 */
#include "ui/UIFontDirty.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

void UIFontDirty::Awake() {
  engine::Ref<UIFontDirty> self(this);
  _listener = engine::Font::textureRebuilt.AddListener([self](engine::Font* font) {
    if (UIFontDirty* me = self.Get()) me->OnFontTextureRebuilt(font);
  });
}

void UIFontDirty::OnDestroy() {
  // Zero means no listener; the exchange clears the id as it is used, so a repeated call removes
  // nothing.
  if (_listener != 0) engine::Font::textureRebuilt.RemoveListener(std::exchange(_listener, 0));
  engine::Behaviour::OnDestroy();
}

void UIFontDirty::OnFontTextureRebuilt(engine::Font* font) {
  if (!font) return;
  dirtyFont = font;
  isDirty = true;
  // Several rebuilds of one font before LateUpdate leave a single entry.
  const bool known = std::any_of(_dirtyFonts.begin(), _dirtyFonts.end(),
                                 [font](const engine::Ref<engine::Font>& f) { return f.Get() == font; });
  if (!known) _dirtyFonts.emplace_back(font);
}

void UIFontDirty::LateUpdate() {
  if (!isDirty) return;
  isDirty = false;
  // Taken before telling the texts: a rebuild they cause waits for the next frame.
  const std::vector<engine::Ref<engine::Font>> fonts = std::move(_dirtyFonts);
  _dirtyFonts.clear();
  std::vector<engine::Text*> texts;
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
    engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
    if (!scene) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) root->GetComponentsInChildren(texts, false);
  }
  for (engine::Text* text : texts) {
    engine::Font* font = text->font();
    if (!font || !text->isActiveAndEnabled()) continue;
    // A font destroyed since its rebuild reads as null here and matches no text, because texts
    // without a font were skipped above.
    const bool dirty = std::any_of(fonts.begin(), fonts.end(),
                                   [font](const engine::Ref<engine::Font>& f) { return f.Get() == font; });
    if (dirty) text->FontTextureChanged();
  }
  dirtyFont.Reset();
}

}  // namespace Lumora::GameFramework
