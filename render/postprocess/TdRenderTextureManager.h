// The tracker of the temporary textures effects borrow from the engine's
// pool: one set for effects, one for UI mode. ReleaseAll returns the
// effects' set only.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/render/RenderTexture.h"

class TdRenderTextureManager {
 public:
  // The one instance, made on first use.
  static TdRenderTextureManager& Instance();
  // Forgets the instance (a fresh process), returning nothing: the engine
  // that owned the textures is gone.
  static void ResetInstance();

  engine::RenderTexture* Get(int width, int height, int depthBuffer, engine::RenderTextureFormat format,
                             engine::RenderTextureReadWrite rw, engine::FilterMode filterMode,
                             engine::TextureWrapMode wrapMode, const std::string& name, bool uiMode = false);
  // Returns a texture this tracker handed out; any other is left alone.
  void Release(engine::RenderTexture* rt);
  void ReleaseAll();
  void Dispose() { ReleaseAll(); }

  size_t TemporaryCount() const { return m_TemporaryRTs.size(); }
  size_t UITemporaryCount() const { return m_UITemporaryRTs.size(); }

 private:
  std::vector<engine::Ref<engine::RenderTexture>> m_TemporaryRTs;
  std::vector<engine::Ref<engine::RenderTexture>> m_UITemporaryRTs;
};
