/*
 * Wraps the engine's temporary texture pool in two lists, so that a texture coming back can be
 * told from one borrowed elsewhere. Get borrows a texture and files it; Release hands back to the
 * pool only what it finds listed.
 */
#include "render/postprocess/TdRenderTextureManager.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TdRenderTextureManager>& Held() {
  static std::unique_ptr<TdRenderTextureManager> instance;
  return instance;
}

// Removes one entry and reports whether there was one, which is how Release tells a tracked
// texture from a stranger.
bool Take(std::vector<engine::Ref<engine::RenderTexture>>& set, engine::RenderTexture* rt) {
  auto it = std::find(set.begin(), set.end(), engine::Ref<engine::RenderTexture>(rt));
  if (it == set.end()) return false;
  set.erase(it);
  return true;
}

}  // namespace

TdRenderTextureManager& TdRenderTextureManager::Instance() {
  if (!Held()) Held() = std::make_unique<TdRenderTextureManager>();
  return *Held();
}

void TdRenderTextureManager::ResetInstance() { Held().reset(); }

engine::RenderTexture* TdRenderTextureManager::Get(int width, int height, int depthBuffer,
                                                   engine::RenderTextureFormat format,
                                                   engine::RenderTextureReadWrite rw, engine::FilterMode filterMode,
                                                   engine::TextureWrapMode wrapMode, const std::string& name,
                                                   bool uiMode) {
  engine::RenderTexture* rt = engine::RenderTexture::GetTemporary(width, height, depthBuffer, format, rw);
  // Set at each borrow, so settings left by an earlier borrower cannot show through.
  rt->SetFilterMode(filterMode);
  rt->SetWrapMode(wrapMode);
  rt->SetName(name);
  (uiMode ? m_UITemporaryRTs : m_TemporaryRTs).push_back(rt);
  return rt;
}

void TdRenderTextureManager::Release(engine::RenderTexture* rt) {
  if (!rt) return;
  // The UI list is searched only when the effects' list has no match. A second release finds no
  // entry and does nothing.
  if (Take(m_TemporaryRTs, rt) || Take(m_UITemporaryRTs, rt)) engine::RenderTexture::ReleaseTemporary(rt);
}

void TdRenderTextureManager::ReleaseAll() {
  for (const auto& rt : m_TemporaryRTs) engine::RenderTexture::ReleaseTemporary(rt.Get());
  m_TemporaryRTs.clear();
}
