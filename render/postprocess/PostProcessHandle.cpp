/*
 * Runs a camera's chain of post-process effects over textures it owns. DoEnable creates the
 * colour, second colour and depth textures and starts the chain; LateUpdate then applies changes
 * of each effect's Enable flag, and the camera callbacks hooked in OnEnable run the effects before
 * culling and after rendering. Run gates all of that per-frame work. A size change rebuilds the
 * textures through ReSetBufferSize, and DoDisable detaches the camera and frees them.
 */
#include "render/postprocess/PostProcessHandle.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "assets/LoadModule.h"
#include "core/DataAssetView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "render/postprocess/PostProcessParams.h"

using Lumora::GameFramework::DataAssetView;

using engine::RenderTexture;
using engine::RenderTextureFormat;
using engine::RenderTextureReadWrite;

engine::Shader* PostProcessHandle::LoadShader(const std::string& shaderName) {
  // The module is asked when the entry component exists and a module instance is there; in other
  // cases the engine's own lookup is used.
  if (entryComponentExists && entryComponentExists()) {
    if (auto* module = Lumora::GameFramework::LoadModule::Instance()) return module->GetShader(shaderName);
  }
  return engine::Shader::Find(shaderName);
}

// Returns true just on the call that creates the material, so a caller can do one-time setup then.
// False covers two cases: the shader cannot be used, which also clears enable, or there is nothing
// to create because the effect is off or already has its material.
bool PostProcessHandle::EnsureEffectMaterial(const std::string& shaderName, engine::Ref<engine::Shader>& shader,
                                             engine::Ref<engine::Material>& material, bool& enable) {
  if (!shader) shader = LoadShader(shaderName);
  engine::Shader* loaded = shader.Get();
  if (!engine::SystemInfo::Current().supportsImageEffects || !loaded || !loaded->isSupported()) {
    enable = false;
    return false;
  }
  if (!enable || material) return false;
  engine::Material* made = engine::Material::Create(loaded);
  made->SetHideFlags(engine::HideFlags::HideAndDontSave);
  material = made;
  return true;
}

void PostProcessHandle::ResetStatics() {
  s_instance.Reset();
  ResolutionScale = 1.0f;
}

void PostProcessHandle::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("isPluginPass", isPluginPass);
  s.Field("isNotInstance", isNotInstance);
  s.Field("isAlphaFormat", isAlphaFormat);
  s.Field("isAutoFilling", isAutoFilling);
  int view = static_cast<int>(RenderViewType);
  s.Field("RenderViewType", view);
  // Any stored number other than 1 becomes RunTimeView, so an unknown value cannot reach the enum.
  RenderViewType = view == 1 ? RenderView::CheckView : RenderView::RunTimeView;
  // The preset and the effects are data assets; every handle reading one
  // loaded asset shares the object made from it.
  engine::Ref<engine::DataAsset> params;
  if (s.IsWriting()) params = DataAssetView<PostProcessParams>::SourceOf(m_params.Get());
  s.Field("m_params", params);
  // Without the key the current preset stays; a key holding null goes through Of like any other
  // value. EffectList below follows the same rule.
  if (s.IsReading() && s.Node().contains("m_params")) m_params = DataAssetView<PostProcessParams>::Of(params.Get());
  std::vector<engine::Ref<engine::DataAsset>> effects;
  if (s.IsWriting()) {
    for (const auto& e : EffectList) effects.emplace_back(DataAssetView<IPostProcess>::SourceOf(e.Get()));
  }
  s.Field("EffectList", effects);
  if (s.IsReading() && s.Node().contains("EffectList")) {
    EffectList.clear();
    for (const auto& asset : effects) EffectList.emplace_back(DataAssetView<IPostProcess>::Of(asset.Get()));
  }
}

int PostProcessHandle::AddAfterMainRender(std::function<void()> listener) {
  // Ids keep counting up and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  const int id = m_nextListenerId++;
  m_afterMainRender.emplace_back(id, std::move(listener));
  return id;
}

void PostProcessHandle::RemoveAfterMainRender(int id) {
  std::erase_if(m_afterMainRender, [id](const auto& e) { return e.first == id; });
}

void PostProcessHandle::AddScreenChange(std::shared_ptr<ScreenChange> listener) {
  if (listener) m_onScreenChange.push_back(std::move(listener));
}

void PostProcessHandle::RemoveScreenChange(const std::shared_ptr<ScreenChange>& listener) {
  // Listeners are compared by shared pointer, so the caller must pass the same pointer it added.
  // One call removes one entry, even if it was added twice.
  auto it = std::find(m_onScreenChange.begin(), m_onScreenChange.end(), listener);
  if (it != m_onScreenChange.end()) m_onScreenChange.erase(it);
}

void PostProcessHandle::RaiseScreenChange(bool ready, int width, int height) {
  // Walking a copy lets a listener add or remove listeners during the call, and the copied shared
  // pointers keep each one alive. An exception is logged and the next listener still runs.
  const auto listeners = m_onScreenChange;
  for (const auto& l : listeners) {
    try {
      (*l)(ready, width, height);
    } catch (const std::exception& e) {
      engine::Logger::Write(engine::LogType::Exception, fmt::format("PostProcessHandle.OnScreenChange: {}", e.what()));
    }
  }
}

engine::Camera* PostProcessHandle::MainCamera() {
  if (!mainCamera) mainCamera = gameObject()->GetComponent<engine::Camera>();
  return mainCamera.Get();
}

engine::Resolution PostProcessHandle::PostResolution() const {
  engine::Resolution r;
  // The scaled size is truncated: 1920 x 1080 at a scale of 0.5 gives 960 x 540.
  r.width = static_cast<int>(static_cast<float>(m_postResolution.width) * ResolutionScale);
  r.height = static_cast<int>(static_cast<float>(m_postResolution.height) * ResolutionScale);
  return r;
}

void PostProcessHandle::SetPostResolution(const engine::Resolution& resolution) {
  // An unchanged size returns early because a rebuild replaces all three textures. While the
  // handle is not running the size is just stored, and DoEnable uses it later.
  if (resolution.width == m_postResolution.width && resolution.height == m_postResolution.height) return;
  m_postResolution = resolution;
  if (Run) ReSetBufferSize();
}

IPostProcess* PostProcessHandle::GetEffectListPost(const std::type_index& type) const {
  for (const auto& e : EffectList) {
    // The exact dynamic type must match; an effect of a derived class is not found by its base
    // type.
    if (IPostProcess* p = e.Get(); p && std::type_index(typeid(*p)) == type) return p;
  }
  return nullptr;
}

void PostProcessHandle::ForEachEffect(const IPostProcessAction& action) {
  // The copy keeps the walk valid if the action changes EffectList.
  const auto list = EffectList;
  for (const auto& e : list) {
    if (IPostProcess* p = e.Get()) action(p);
  }
}

void PostProcessHandle::Init() {
  // A width of 0 means no size was set, and the screen's is taken. The check after it can
  // therefore differ only for a size set beforehand.
  if (m_postResolution.width == 0) {
    m_postResolution.width = engine::Screen::Width();
    m_postResolution.height = engine::Screen::Height();
  }
  if (engine::Screen::Width() != m_postResolution.width) {
    RaiseScreenChange(true, engine::Screen::Width(), engine::Screen::Height());
  }
  if (!isNotInstance) s_instance = this;
  // Going from the back, an erase does not shift the entries still to be visited.
  for (size_t i = EffectList.size(); i-- > 0;) {
    IPostProcess* p = EffectList[i].Get();
    if (!p || p->Title.empty()) EffectList.erase(EffectList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void PostProcessHandle::DestroyTextures() {
  // The three textures are made together, so ColorTex stands for the whole set.
  if (!ColorTex) return;
  engine::Object::DestroyImmediate(ColorTex);
  if (DesTex) engine::Object::DestroyImmediate(DesTex);
  if (DepthTex) engine::Object::DestroyImmediate(DepthTex);
  ColorTex = nullptr;
  DesTex = nullptr;
  DepthTex = nullptr;
}

void PostProcessHandle::ReSetBufferSize() {
  DestroyTextures();
  if (RenderTexture::SupportsRenderTextureFormat(RenderTextureFormat::RGB111110Float)) {
    HDRFormat = RenderTextureFormat::RGB111110Float;
  }
  // The packed float format has no alpha channel, so a handle that needs alpha falls back to
  // ARGB32, as does one whose format the device lacks.
  if (isAlphaFormat || !RenderTexture::SupportsRenderTextureFormat(HDRFormat)) HDRFormat = RenderTextureFormat::ARGB32;
  const engine::Resolution size = PostResolution();
  ColorTex = RenderTexture::New(size.width, size.height, 0, HDRFormat, RenderTextureReadWrite::Linear);
  ColorTex->SetName(colorTexIDStr);
  DesTex = RenderTexture::New(size.width, size.height, 0, HDRFormat, RenderTextureReadWrite::Linear);
  DesTex->SetName(desTexIDStr);
  DepthTex = RenderTexture::New(size.width, size.height, 24, RenderTextureFormat::Depth, RenderTextureReadWrite::Linear);
  DepthTex->SetName(depthTexIDStr);
  if (engine::Camera* camera = MainCamera()) {
    camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    // The camera renders straight into these textures, so it must be pointed at the new ones after
    // each rebuild.
    camera->SetTargetBuffers(ColorTex, DepthTex);
  }
  engine::Shader::SetGlobalTexture(depthTexIDStr, DepthTex);
  for (const auto& e : std::vector(EffectList)) {
    if (IPostProcess* p = e.Get(); p && p->Enable) p->ReSize(m_postResolution);
  }
}

void PostProcessHandle::DoEnable() {
  ReSetBufferSize();
  for (const auto& e : EffectList) {
    // Setting LastEnable to the opposite makes each effect look changed, so the next LateUpdate
    // calls DoEnable or DoDisable on every one of them.
    if (IPostProcess* p = e.Get()) p->LastEnable = !p->Enable;
  }
  Run = true;
}

void PostProcessHandle::DoDisable() {
  for (const auto& e : std::vector(EffectList)) {
    IPostProcess* p = e.Get();
    if (!p) continue;
    p->LastEnable = !p->Enable;
    if (p->Enable) p->DoDisable();
  }
  if (engine::Camera* camera = MainCamera()) {
    // The camera lets go of the textures before DestroyTextures frees them below.
    camera->SetTargetTexture(nullptr);
    camera->RemoveAllCommandBuffers();
  }
  Run = false;
  DestroyTextures();
}

void PostProcessHandle::LateUpdate() {
  if (!Run) return;
  for (const auto& e : std::vector(EffectList)) {
    tmp = e.Get();
    if (!tmp) continue;
    if (tmp->Enable != tmp->LastEnable) {
      if (tmp->Enable) {
        tmp->DoEnable(this);
        // DoEnable may switch the effect off again, for example when EnsureEffectMaterial finds
        // its shader unsupported, so the flag is tested anew.
        if (tmp->Enable) tmp->ReSize(m_postResolution);
      } else {
        tmp->DoDisable();
      }
      // Storing the flag as it ended up means an effect that refused to start is not tried again
      // until someone sets Enable once more.
      tmp->LastEnable = tmp->Enable;
    }
    if (tmp->Enable) tmp->Update();
  }
  tmp = nullptr;
  if (isAutoFilling) {
    int w = engine::Screen::Width();
    int h = engine::Screen::Height();
    // In full screen the display's current resolution counts, otherwise the window size. A
    // difference in either side rebuilds the buffers.
    if (engine::Screen::FullScreen()) {
      const engine::Resolution current = engine::Screen::CurrentResolution();
      w = current.width;
      h = current.height;
    }
    if (w != m_postResolution.width || h != m_postResolution.height) {
      m_postResolution.width = w;
      m_postResolution.height = h;
      ReSetBufferSize();
    }
  }
}

void PostProcessHandle::OnPreCull() {
  if (!Run || isPluginPass) return;
  for (const auto& e : std::vector(EffectList)) {
    if (IPostProcess* p = e.Get(); p && p->Enable) p->OnPreCull();
  }
}

void PostProcessHandle::OnPostRender() {
  if (!Run || isPluginPass) return;
  RenderEffects();
  // Listeners run after the effects, in the order they were added, on a copy that they may outdate
  // by adding or removing entries.
  const auto listeners = m_afterMainRender;
  for (const auto& [id, listener] : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      engine::Logger::Write(engine::LogType::Exception, fmt::format("PostProcessHandle.onAfterMainRender: {}", e.what()));
    }
  }
}

void PostProcessHandle::RenderEffects() {
  imageCount = 0;
  if (!ColorTex) return;
  // The check view replaces the effect chain: it draws ColorTex into DesTex with its own material,
  // created on first use.
  if (RenderViewType == RenderView::CheckView) {
    if (!CheckMaterial) {
      if (engine::Shader* shader = LoadShader("Hidden/PostProcess/TdPostCheck")) {
        CheckMaterial = engine::Material::Create(shader);
      }
    }
    engine::Blits::Blit(ColorTex, DesTex, CheckMaterial);
    return;
  }
  for (const auto& e : std::vector(EffectList)) {
    IPostProcess* p = e.Get();
    if (!p || !p->Enable) continue;
    // The parity of imageCount tells which texture holds the latest image. Three effects that each
    // add one go ColorTex to DesTex, back to ColorTex, then to DesTex again, ending at 3. An
    // effect that leaves the count alone makes the next one read the same source.
    if (imageCount % 2 == 0) {
      p->OnRenderHandle(ColorTex, DesTex, DepthTex, imageCount);
    } else {
      p->OnRenderHandle(DesTex, ColorTex, DepthTex, imageCount);
    }
  }
}

void PostProcessHandle::OnEnable() {
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  // The hooked camera is remembered on its own, so OnDisable removes the callbacks from the camera
  // that has them even if mainCamera has changed since.
  m_hookedCamera = camera;
  const engine::Ref<PostProcessHandle> self(this);
  m_preCullId = camera->AddStageCallback(
      engine::CameraEvent::BeforeCulling,
      [self](engine::Camera&, RenderTexture*, RenderTexture*) {
        if (PostProcessHandle* h = self.Get()) h->OnPreCull();
      },
      TypeName() + ".OnPreCull");
  m_postRenderId = camera->AddStageCallback(
      engine::CameraEvent::AfterRendering,
      [self](engine::Camera&, RenderTexture*, RenderTexture*) {
        if (PostProcessHandle* h = self.Get()) h->OnPostRender();
      },
      TypeName() + ".OnPostRender");
}

void PostProcessHandle::OnDisable() {
  if (engine::Camera* camera = m_hookedCamera.Get()) {
    camera->RemoveStageCallback(m_preCullId);
    camera->RemoveStageCallback(m_postRenderId);
  }
  m_hookedCamera.Reset();
}

void PostProcessHandle::OnDestroy() {
  DestroyTextures();
  if (CheckMaterial) engine::Object::DestroyImmediate(CheckMaterial);
  CheckMaterial = nullptr;
  // Being in EffectList is not enough to be destroyed here, since Transfer fills that list with
  // objects other handles may share; m_created names the ones to destroy.
  for (const auto& e : m_created) {
    if (IPostProcess* p = e.Get()) engine::Object::DestroyImmediate(p);
  }
  m_created.clear();
}
