/*
 * Turns a map camera's target into a blurred dent mask and a normal map, and keeps the ground
 * meshes near the point the camera rig aims at. Enabling makes the materials and two temporary
 * textures, publishes them and hooks the blur to a camera; InitData fills the map target and sorts
 * the ground objects under the snow or ice mesh. LateUpdate moves the meshes, and OnPreRender
 * builds its matrices from the snow mesh's position. The property ids and the base mesh scale come
 * from Awake.
 */
#include "render/scene/InteractiveSnow.h"

#include <cmath>

#include "assets/LoadModule.h"
#include "core/ColorExtension.h"
#include "core/RegisteredModule.h"
#include "engine/Matrix4x4.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"

using engine::Vector3;

namespace {

engine::Ref<InteractiveSnow>& Held() {
  static engine::Ref<InteractiveSnow> instance;
  return instance;
}

// A registered load module has the last word, even when it returns null.
engine::Shader* FindShader(const std::string& name) {
  using Lumora::GameFramework::LoadModule;
  if (auto* loads = Lumora::GameFramework::FindRegisteredModule<LoadModule>()) return loads->GetShader(name);
  return engine::Shader::Find(name);
}

// Linear, so the stored values are treated as data and not converted as sRGB colours.
engine::RenderTexture* Temporary(int w, int h) {
  return engine::RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::ARGB32,
                                             engine::RenderTextureReadWrite::Linear);
}

void SetActive(engine::Transform* t, bool active) {
  if (t) t->gameObject()->SetActive(active);
}

bool ActiveSelf(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }

}  // namespace

InteractiveSnow* InteractiveSnow::Instance() { return Held().Get(); }

void InteractiveSnow::ResetStatics() { Held().Reset(); }

void InteractiveSnow::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_cameraRoot", m_cameraRoot);
  s.Field("m_camera", m_camera);
  s.Field("m_mapCamera", m_mapCamera);
  s.Field("m_meshTr", m_meshTr);
  s.Field("m_cell", m_cell);
  s.Field("m_offset", m_offset);
  s.Field("m_meshWidth", m_meshWidth);
  s.Field("m_meshAspect", m_meshAspect);
  s.Field("m_rtWidth", m_rtWidth);
  s.Field("m_blueSize", m_blueSize);
  s.Field("m_iceMeshTr", m_iceMeshTr);
  s.Field("m_iceCell", m_iceCell);
  s.Field("m_iceOffset", m_iceOffset);
  s.Field("m_dataSize", m_dataSize);
  s.Field("m_grounds", m_grounds);
}

std::vector<engine::Color32> InteractiveSnow::CodeTexels(std::span<const uint8_t> bytes, int width, int height) {
  std::vector<engine::Color32> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
  Lumora::GameFramework::ColorExtension::ResetValue(texels);
  Lumora::GameFramework::ColorExtension::FillChannelByType(texels, bytes);
  return texels;
}

// Camera (4, 20, -10) and root (4, 10, 0) give d = (0, 10, -10) and the point (4, 0, 10). The two
// must differ in height, since d.y divides.
Vector3 InteractiveSnow::GroundPoint(const Vector3& p, const Vector3& root) {
  const Vector3 d = p - root;
  return {p.x - d.x * p.y / d.y, 0.0f, p.z - d.z * p.y / d.y};
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
float InteractiveSnow::Nearest(float v) { return std::nearbyint(v); }

engine::Camera* InteractiveSnow::OwnCamera() const {
  if (auto* own = gameObject()->GetComponent<engine::Camera>()) return own;
  return m_camera.Get();
}

void InteractiveSnow::Awake() {
  m_mapPropertyId = engine::Shader::PropertyToID("_InteractiveSnowMap");
  m_maskPropertyId = engine::Shader::PropertyToID("_InteractiveSnowMask");
  m_norPropertyId = engine::Shader::PropertyToID("_InteractiveSnowNormal");
  m_matrixPropertyId = engine::Shader::PropertyToID("_MeshToMapMatrix");
  m_bluePropertyId = engine::Shader::PropertyToID("_BlurSize");
  m_worldToMeshPropertyId = engine::Shader::PropertyToID("_WorldToSnowMeshMatrix");
  // SetMeshScale multiplies this stored scale, not the current one, so repeated calls do not
  // compound.
  if (engine::Transform* mesh = m_meshTr.Get()) m_defaultScale = mesh->LocalScale();
}

void InteractiveSnow::OnEnable() {
  // Materials outlive a disable and are reused; a shader that was not found is looked up again at
  // the next enable.
  if (!m_blurMat) {
    if (engine::Shader* shader = FindShader(kBlurShader)) {
      engine::Material* made = engine::Material::Create(shader);
      made->SetFloat(engine::Shader::IDToProperty(m_bluePropertyId), m_blueSize);
      m_blurMat = made;
    }
  }
  if (!m_norMat) {
    if (engine::Shader* shader = FindShader(kNormalShader)) m_norMat = engine::Material::Create(shader);
  }
  // Width 400 and aspect 3 give a mask of 400 x 1200 and a normal map of 100 x 300.
  const int maskW = m_rtWidth;
  const int maskH = static_cast<int>(m_meshAspect * static_cast<float>(m_rtWidth));
  const int norW = static_cast<int>(static_cast<float>(m_rtWidth) * 0.25f);
  const int norH = static_cast<int>(m_meshAspect * static_cast<float>(m_rtWidth) * 0.25f);
  // A size that truncates to nothing leaves the texture out.
  if (!m_tempRt && maskW > 0 && maskH > 0) m_tempRt = Temporary(maskW, maskH);
  if (!m_tempRt2 && norW > 0 && norH > 0) m_tempRt2 = Temporary(norW, norH);
  engine::Camera* map = m_mapCamera.Get();
  engine::Shader::SetGlobalTexture(engine::Shader::IDToProperty(m_mapPropertyId),
                                   map ? map->targetRenderTexture() : nullptr);
  engine::Shader::SetGlobalTexture(engine::Shader::IDToProperty(m_maskPropertyId), m_tempRt.Get());
  engine::Shader::SetGlobalTexture(engine::Shader::IDToProperty(m_norPropertyId), m_tempRt2.Get());
  // One unit away from the camera's real place, so the next LateUpdate sees a move and positions
  // the meshes even if the camera stands still.
  if (engine::Camera* camera = m_camera.Get()) m_lastCameraPos = camera->transform()->Position() - Vector3::Forward();
  Held() = this;
  if (engine::Camera* own = OwnCamera(); own && !m_preRenderId) {
    const engine::Ref<InteractiveSnow> self(this);
    // Remembered so that OnDisable unhooks this same camera, whatever OwnCamera would return by
    // then.
    m_preRenderCamera = own;
    m_preRenderId = own->AddStageCallback(
        engine::CameraEvent::BeforeRendering,
        [self](engine::Camera&, engine::RenderTexture*, engine::RenderTexture*) {
          if (InteractiveSnow* snow = self.Get()) snow->OnPreRender();
        },
        "InteractiveSnow.OnPreRender");
  }
}

void InteractiveSnow::OnDisable() {
  if (engine::Camera* camera = m_preRenderCamera.Get(); camera && m_preRenderId) camera->RemoveStageCallback(m_preRenderId);
  m_preRenderId = 0;
  m_preRenderCamera.Reset();
  // An instance enabled later has replaced this one and keeps its registration.
  if (Instance() == this) Held().Reset();
  if (engine::RenderTexture* rt = m_tempRt.Get()) engine::RenderTexture::ReleaseTemporary(rt);
  if (engine::RenderTexture* rt = m_tempRt2.Get()) engine::RenderTexture::ReleaseTemporary(rt);
  // Emptied so that the next enable takes new textures instead of using released ones.
  m_tempRt.Reset();
  m_tempRt2.Reset();
}

void InteractiveSnow::OnDestroy() {
  // Materials created in code do not go away with the component, so they are destroyed here.
  if (engine::Material* m = m_blurMat.Get()) engine::Object::DestroyImmediate(m);
  if (engine::Material* m = m_norMat.Get()) engine::Object::DestroyImmediate(m);
  m_blurMat.Reset();
  m_norMat.Reset();
}

void InteractiveSnow::SetMeshScale(float scale) {
  m_meshScale = scale;
  engine::Transform* mesh = m_meshTr.Get();
  if (!mesh) return;
  mesh->SetLocalScale(m_defaultScale * scale);
  // The grid step depends on the scale, so a shown mesh must be placed again; the shifted position
  // makes LateUpdate do so.
  if (mesh->gameObject()->activeSelf()) {
    if (engine::Camera* camera = m_camera.Get()) m_lastCameraPos = camera->transform()->Position() - Vector3::Forward();
  }
}

void InteractiveSnow::LateUpdate() {
  engine::Camera* camera = m_camera.Get();
  engine::Transform* root = m_cameraRoot.Get();
  if (!camera || !root) return;
  const Vector3 p = camera->transform()->Position();
  // A squared distance of 1e-10 is a move of 0.00001 units; anything smaller counts as standing
  // still.
  if ((p - m_lastCameraPos).SqrMagnitude() < 1e-10f) return;
  m_lastCameraPos = p;
  const Vector3 g = GroundPoint(p, root->Position());
  if (engine::Transform* mesh = m_meshTr.Get()) {
    // Whole steps keep the mesh from sliding along with the camera. With a step of 2 and an offset
    // of 0.5, ground x 7.2 rounds from 3.6 to 4 and puts the mesh at 8.5.
    const float c = m_cell * m_meshScale;
    const Vector3 at = mesh->Position();
    mesh->SetPosition({Nearest(g.x / c) * c + m_offset.x, at.y, Nearest(g.z / c) * c + m_offset.y});
  }
  engine::Transform* ice = m_iceMeshTr.Get();
  if (ActiveSelf(ice)) {
    // Here the offset comes off before rounding and the index is at least 1. With a cell of 30 and
    // no offset, ground x 100 gives index 3 and position 90, while -50 is held at index 1 and
    // position 30.
    const float i = std::max(Nearest((g.x - m_iceOffset.x) / m_iceCell), 1.0f);
    const float k = std::max(Nearest((g.z - m_iceOffset.y) / m_iceCell), 1.0f);
    const Vector3 at = ice->Position();
    ice->SetPosition({i * m_iceCell + m_iceOffset.x, at.y, k * m_iceCell + m_iceOffset.y});
  }
}

void InteractiveSnow::OnPreRender() {
  engine::Material* blur = m_blurMat.Get();
  engine::Material* nor = m_norMat.Get();
  engine::Transform* mesh = m_meshTr.Get();
  engine::Camera* map = m_mapCamera.Get();
  engine::RenderTexture* mask = m_tempRt.Get();
  // The normal texture is not required here: without it the mask is still blurred.
  if (!blur || !nor || !mesh || !map || !mask) return;
  const float w = m_meshWidth * m_meshScale;
  // Mesh space to world. The size comes from m_meshWidth and the aspect, not from the transform's
  // scale: 100 x 300 at the defaults.
  const engine::Matrix4x4 m = engine::Matrix4x4::TRS(mesh->Position(), mesh->Rotation(), {w, 1.0f, w * m_meshAspect});
  const engine::Matrix4x4 c = engine::Matrix4x4::TRS(map->transform()->Position(), map->transform()->Rotation(),
                                                     map->transform()->LossyScale() * map->orthographicSize());
  engine::Shader::SetGlobalMatrix(engine::Shader::IDToProperty(m_worldToMeshPropertyId), m.Inverse());
  // Takes a mesh point to the world, then into the map camera's frame in units of its orthographic
  // size; with an object scale of 1, the view's top and bottom edges lie at 1 and -1.
  blur->SetMatrix(engine::Shader::IDToProperty(m_matrixPropertyId), c.Inverse() * m);
  // A larger mesh stretches the mask over more ground, so the blur shrinks in turn: size 2 at
  // scale 2 gives 1.
  blur->SetFloat(engine::Shader::IDToProperty(m_bluePropertyId), m_blueSize / m_meshScale);
  // A 400 x 1200 mask is reached through 200 x 600, 100 x 300 and 200 x 600 again. The half
  // texture is used twice, which works because quarter has read it before it is overwritten.
  engine::RenderTexture* half = Temporary(mask->width() / 2, mask->height() / 2);
  engine::RenderTexture* quarter = Temporary(mask->width() / 4, mask->height() / 4);
  engine::Blits::Blit(map->targetRenderTexture(), half, blur, 0);
  engine::Blits::Blit(half, quarter, blur, 1);
  engine::Blits::Blit(quarter, half, blur, 2);
  engine::Blits::Blit(half, mask, blur, 2);
  engine::RenderTexture::ReleaseTemporary(half);
  engine::RenderTexture::ReleaseTemporary(quarter);
  // While the snow mesh is inactive the normal map keeps its last content.
  if (mesh->gameObject()->activeSelf() && m_tempRt2) engine::Blits::Blit(mask, m_tempRt2.Get(), nor, -1);
}

bool InteractiveSnow::PlaceGround(engine::GameObject* obj, const engine::Vector4& dentMask, const char* edgeColor) {
  auto* renderer = obj->GetComponentInChildren<engine::Renderer>(true);
  engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
  engine::Shader* shader = material ? material->shader() : nullptr;
  // The shader name decides the kind; an object without a renderer, material or shader counts as
  // ice.
  const bool snow = shader && shader->Name().find("InteractiveSnow") != std::string::npos;
  if (engine::Transform* parent = snow ? m_meshTr.Get() : m_iceMeshTr.Get()) {
    engine::Transform* t = obj->transform();
    // The parent's frame applies at once, and the resets below then line the object up with it
    // exactly.
    t->SetParent(parent, false);
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(Vector3::One());
  }
  if (material) {
    // Shared materials are written here and below, so other renderers using them change too.
    material->SetVector("_DentMask", dentMask);
    const engine::Color ground = material->GetColor("_GroundColor");
    for (const auto& ref : m_grounds) {
      if (engine::Renderer* g = ref.Get()) {
        if (engine::Material* gm = g->sharedMaterial()) gm->SetColor(edgeColor, ground);
      }
    }
  }
  return snow;
}

void InteractiveSnow::InitData(std::span<const uint8_t> byteBuf, engine::GameObject* obj1, engine::GameObject* obj2) {
  SetMeshScale(1.0f);
  const int width = static_cast<int>(m_dataSize.x);
  const int height = static_cast<int>(m_dataSize.y);
  engine::Camera* map = m_mapCamera.Get();
  engine::Shader* initShader = FindShader(kInitShader);
  // A table size that truncates to nothing has no texture to seed.
  if (map && width > 0 && height > 0) {
    engine::Material* init = engine::Material::Create(initShader);
    const float s = map->orthographicSize();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Centres the camera's view on the table: size 50 with a 200 x 200 table gives a tiling of 0.5
    // and an offset of 0.25, its middle half.
    init->SetVector("_TillingOffset", {2.0f * s / w, 2.0f * s / h, (w / 2.0f - s) / w, (h / 2.0f - s) / h});
    engine::Texture2D* table = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, "InteractiveSnowData");
    table->SetHideFlags(engine::HideFlags::DontSave);
    table->SetPixels32(CodeTexels(byteBuf, width, height));
    // Uploads the pixels to the GPU, where the blit reads them.
    table->Apply(false);
    init->SetMainTexture(table);
    engine::Blits::Blit(static_cast<engine::RenderTexture*>(nullptr), map->targetRenderTexture(), init, 0);
    // Both served only this one blit, and nothing else holds them.
    engine::Object::DestroyImmediate(table);
    engine::Object::DestroyImmediate(init);
  }
  bool s1 = false;
  bool s2 = false;
  if (obj1) s1 = PlaceGround(obj1, {1.0f, 0.0f, 0.0f, 0.0f}, "_EdgeColor");
  if (obj2) s2 = PlaceGround(obj2, {0.0f, 1.0f, 0.0f, 0.0f}, "_EdgeColor2");
  // Each mesh is shown if at least one given object went under it; with neither object, both are
  // hidden.
  SetActive(m_meshTr.Get(), s1 || s2);
  SetActive(m_iceMeshTr.Get(), (obj1 && !s1) || (obj2 && !s2));
}
