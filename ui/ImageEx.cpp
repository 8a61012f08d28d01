#include "ui/ImageEx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/SpriteSetterHelper.h"
#include "core/TaskManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Routine.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StencilMaterial.h"

namespace Lumora::GameFramework {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

const engine::Color ImageEx::GrayColor{0.0f, 0.0f, 0.0f, 1.0f};

namespace {

// ---------------------------------------------------------------------------
// Shared scratch lists of the sliced polygon cut; reused by every image,
// never shrunk, so a warm rebuild does not allocate.
struct Scratch {
  Vector2 vert[4];
  Vector2 uv[4];
  Vector2 vertWidth[3];
  Vector2 uvWidth[3];
  std::vector<std::uint16_t> triangles;
  std::vector<Vector2> uvs;
};
Scratch& SharedScratch() {
  static Scratch s;
  return s;
}

// Thresholds of the triangle test: the shortest side (squared) and the smallest area (twice).
constexpr float kMinSideSq = 9.9999994e-11f;
constexpr float kMinCross = 0.001f;

using Anchors = ImageEx::ShapeAnchors;
bool LeftGroup(Anchors a) { return a == Anchors::Left || a == Anchors::TopLeft || a == Anchors::BottomLeft; }
bool RightGroup(Anchors a) { return a == Anchors::Right || a == Anchors::TopRight || a == Anchors::BottomRight; }
bool TopGroup(Anchors a) { return a == Anchors::Top || a == Anchors::TopLeft || a == Anchors::TopRight; }
bool BottomGroup(Anchors a) { return a == Anchors::Bottom || a == Anchors::BottomLeft || a == Anchors::BottomRight; }
bool HCentreGroup(Anchors a) { return a == Anchors::Center || a == Anchors::Top || a == Anchors::Bottom; }
bool VCentreGroup(Anchors a) { return a == Anchors::Center || a == Anchors::Left || a == Anchors::Right; }

float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The fill jump's stepping routine; it ends with its jump (watch) or its image.
engine::Routine JumpSteps(FillJump* jump, engine::Ref<engine::Image> image, engine::LifetimeWatch watch) {
  while (true) {
    co_yield nullptr;
    engine::Image* target = image.Get();
    if (!target || !watch.Alive() || jump->jumpTaskID == 0) co_return;
    float value = jump->m_currVal + jump->m_speed * engine::Time::DeltaTime();
    const bool reached =
        (jump->m_speed > 0.0f && value >= jump->m_newNum) || (jump->m_speed <= 0.0f && value <= jump->m_newNum);
    if (reached) {
      value = jump->m_newNum;
      jump->jumpTaskID = 0;
    }
    jump->m_currVal = value;
    target->SetFillAmount(value);
    if (jump->jumpTaskID == 0) co_return;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Fill jump

void FillJump::Jump(engine::Image* image, float newNum, float time, float scale) {
  if (!image || image->type() != engine::Image::Type::Filled) return;
  Clear();
  const float start = image->fillAmount();
  image->transform()->SetLocalScale(Vector3::One());
  if (scale > 1.0f) {
    jumpTweenID = engine::TweenPackage::Scale(image->gameObject(), Vector3(scale, scale, scale), time * 0.5f)
                      .SetLoopPingPong(2)
                      .id();
  }
  m_currVal = start;
  m_newNum = newNum;
  if (!(time > 0.0f)) {
    // No time to run over: the target at once.
    m_speed = 0.0f;
    m_currVal = newNum;
    image->SetFillAmount(newNum);
    return;
  }
  m_speed = (newNum - start) / time;
  jumpTaskID = -1;  // running; the real id follows
  const int id = TaskManager::Instance().Create(JumpSteps(this, engine::Ref<engine::Image>(image), steps.Watch()));
  if (jumpTaskID == -1) jumpTaskID = id;
}

void FillJump::Clear() {
  if (jumpTweenID != 0) engine::TweenPackage::Cancel(jumpTweenID);
  steps.Renew();
  if (jumpTaskID > 0 && TaskManager::Exists()) {
    TaskManager::Instance().StopTask(jumpTaskID);
    TaskManager::Instance().RemoveTask(jumpTaskID);
  }
  jumpTweenID = 0;
  jumpTaskID = 0;
}

// ---------------------------------------------------------------------------
// Data and lifecycle

void ImageEx::Transfer(engine::Serializer& s) {
  engine::Image::Transfer(s);
  s.Field("m_SpriteName", m_SpriteName);
  s.Field("m_IsUrl", m_IsUrl);
  s.Field("IsGradualMat", IsGradualMat);
  s.Field("m_ShapeType", m_ShapeType);
  s.Field("m_ShapeAnchors", m_ShapeAnchors);
  s.Field("m_ShapeAnchorsOffSet", m_ShapeAnchorsOffSet);
  s.Field("m_ShapeAnchorsCalPadding", m_ShapeAnchorsCalPadding);
  s.Field("m_ShapeScale", m_ShapeScale);
  s.Field("m_CircleShape_Segements", m_CircleShape_Segements);
  s.Field("m_CircleShape_FillPercent", m_CircleShape_FillPercent);
  s.Field("m_RectangleShape_CutMode", m_RectangleShape_CutMode);
  s.Field("m_UsePolyRaycastTarget", m_UsePolyRaycastTarget);
  s.Field("m_UsePolyMesh", m_UsePolyMesh);
  s.Field("m_Mask", m_Mask);
  s.Field("maskable", maskable);
}

void ImageEx::Awake() {
  engine::Image::Awake();
  m_isAwake = true;
  SaveColor();
  if (!SpriteSetterHelper::CheckDownloadInAwake(this) && !m_SpriteName.empty() && !sprite()) {
    SetSpriteName(m_SpriteName);
  }
}

void ImageEx::OnDestroy() {
  SpriteSetterHelper::CancelWaitDownload(this);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName.clear();
  ClearJump();
  engine::StencilMaterial::Remove(m_MaskMaterial.Get());
  m_MaskMaterial = nullptr;
  engine::Image::OnDestroy();
}

void ImageEx::SetSprite(engine::Sprite* sprite) {
  engine::Image::SetSprite(sprite);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName.clear();
}

void ImageEx::SetSprite(engine::Sprite* sp, const std::string& atlasName) {
  if (sprite() != sp) engine::Image::SetSprite(sp);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName = atlasName;
}

void ImageEx::SetSpriteName(const std::string& spriteName) { SpriteSetterHelper::SetSpriteName(this, spriteName); }

void ImageEx::GetName(std::string& selfName, std::string& parentName) const {
  SpriteSetterHelper::GetObjectNames(*this, selfName, parentName);
}

// ---------------------------------------------------------------------------
// Colour, size, cull, material

void ImageEx::SaveColor() {
  if (m_initColor) return;
  m_initColor = true;
  m_color = color();
}

void ImageEx::SetGray(bool isGray) {
  SaveColor();
  SetColor(isGray ? GrayColor : m_color);
}

void ImageEx::SetColor(bool change, const engine::Color& changeColor) {
  SaveColor();
  SetColor(change ? changeColor : m_color);
}

void ImageEx::SetPreferredWidth(float preWidth) {
  engine::Sprite* sp = sprite();
  engine::RectTransform* rt = rectTransform();
  if (!sp || !rt || sp->rect().height == 0.0f) return;
  const float ratio = sp->rect().width / sp->rect().height;
  rt->SetSizeDelta(Vector2(preWidth, preWidth / ratio));
}

void ImageEx::SetPreferredHeight(float preHeight) {
  engine::Sprite* sp = sprite();
  engine::RectTransform* rt = rectTransform();
  if (!sp || !rt || sp->rect().height == 0.0f) return;
  const float ratio = sp->rect().width / sp->rect().height;
  rt->SetSizeDelta(Vector2(ratio * preHeight, preHeight));
}

bool ImageEx::cull() const { return canvasRenderer()->cull(); }

void ImageEx::SetCull(bool value) {
  canvasRenderer()->SetCull(value);
  OnCullingChanged();
}

void ImageEx::SetMaterial(engine::Material* material) {
  engine::Material* current = this->material();
  if (current && material && current->Name() == material->Name()) return;
  StoreMaterial(material);
}

engine::Texture2D* ImageEx::mainTexture() const {
  if (engine::Sprite* sp = activeSprite(); sp && sp->texture()) return sp->texture();
  if (engine::Material* m = assignedMaterial(); m && m->mainTexture()) return m->mainTexture();
  if (engine::Texture2D* fallback = SpriteSetterHelper::GetDefaultTexture(this)) return fallback;
  return engine::Image::mainTexture();
}

engine::Mask* ImageEx::CachedMask() const { return m_Mask.Get(); }

void ImageEx::SetCachedMask(engine::Mask* mask) { m_Mask = mask; }

engine::Material* ImageEx::GetModifiedMaterial(engine::Material* baseMaterial) {
  const int depth =
      maskable ? engine::MaskUtilities::GetStencilDepth(transform(),
                                                        engine::MaskUtilities::FindRootSortOverrideCanvas(transform()))
               : 0;
  if (depth < 1 || m_Mask) return baseMaterial;
  const int bits = (1 << depth) - 1;
  engine::Material* variant = engine::StencilMaterial::Add(baseMaterial, bits, engine::StencilOp::Keep,
                                                           engine::CompareFunction::Equal,
                                                           engine::kColorWriteMaskAll, bits, 0);
  engine::StencilMaterial::Remove(m_MaskMaterial.Get());
  m_MaskMaterial = variant;
  return variant;
}

// ---------------------------------------------------------------------------
// Shape settings

#define COBALT_IMAGEEX_SETTER(Name, member, Type)  \
  void ImageEx::Name(Type v) {                     \
    if (member == v) return;                       \
    member = v;                                    \
    SetVerticesDirty();                            \
  }
COBALT_IMAGEEX_SETTER(SetShapeType, m_ShapeType, ShapeType)
COBALT_IMAGEEX_SETTER(SetShapeAnchorsType, m_ShapeAnchors, ShapeAnchors)
COBALT_IMAGEEX_SETTER(SetShapeAnchorsOffSet, m_ShapeAnchorsOffSet, const Vector2&)
COBALT_IMAGEEX_SETTER(SetShapeAnchorsCalPadding, m_ShapeAnchorsCalPadding, bool)
COBALT_IMAGEEX_SETTER(SetShapeScale, m_ShapeScale, float)
COBALT_IMAGEEX_SETTER(SetCircleShape_Segements, m_CircleShape_Segements, int)
COBALT_IMAGEEX_SETTER(SetCircleShape_FillPercent, m_CircleShape_FillPercent, float)
COBALT_IMAGEEX_SETTER(SetCutMode, m_RectangleShape_CutMode, CutMode)
COBALT_IMAGEEX_SETTER(SetUsePolyMesh, m_UsePolyMesh, bool)
COBALT_IMAGEEX_SETTER(SetUsePolyRaycastTarget, m_UsePolyRaycastTarget, bool)
#undef COBALT_IMAGEEX_SETTER

// ---------------------------------------------------------------------------
// Meshes

Vector4 ImageEx::ShapeUV() const {
  const engine::Sprite* sp = activeSprite();
  Vector4 uv = sp ? sp->outerUV() : Vector4();
  float& uMin = uv.x;
  float& vMin = uv.y;
  float& uMax = uv.z;
  float& vMax = uv.w;
  const Anchors a = m_ShapeAnchors;
  if (sp && m_ShapeType == ShapeType::Rectangle) {
    const engine::RectTransform* rt = rectTransform();
    const float W = rt ? rt->rect().width : 0.0f;
    const float H = rt ? rt->rect().height : 0.0f;
    const float sw = sp->rect().width;
    const float sh = sp->rect().height;
    if (m_RectangleShape_CutMode == CutMode::Horizontal) {
      const float r = W / (sw * (H / sh));
      const float k = r >= 0.0f ? 1.0f - std::min(r, 1.0f) : 1.0f;
      const float cut = (uMax - uMin) * k;
      if (LeftGroup(a)) {
        uMax -= cut;
      } else if (HCentreGroup(a)) {
        uMin += cut / 2;
        uMax -= cut / 2;
      } else if (RightGroup(a)) {
        uMin += cut;
      }
    } else {
      const float r = H / ((W / sw) * sh);
      const float k = r >= 0.0f ? 1.0f - std::min(r, 1.0f) : 1.0f;
      const float cut = (vMax - vMin) * k;
      if (TopGroup(a)) {
        vMin += cut;
      } else if (VCentreGroup(a)) {
        vMin += cut / 2;
        vMax -= cut / 2;
      } else if (BottomGroup(a)) {
        vMax -= cut;
      }
    }
  } else if (sp && sp->texture()) {
    const float aspect = static_cast<float>(sp->texture()->width()) / static_cast<float>(sp->texture()->height());
    const float d = (uMax - uMin) * aspect - (vMax - vMin);
    if (d < 0.0f) {
      if (TopGroup(a)) {
        vMin -= d;
      } else if (VCentreGroup(a)) {
        vMin -= d / 2;
        vMax += d / 2;
      } else if (BottomGroup(a)) {
        vMax += d;
      }
    } else {
      if (HCentreGroup(a)) {
        uMin += d / 2;
        uMax -= d / 2;
      } else if (LeftGroup(a)) {
        uMax -= d;
      } else if (RightGroup(a)) {
        uMin += d;
      }
    }
  }
  // Zoom.
  const float k = 1.0f - m_ShapeScale;
  const float dx = (uMax - uMin) * k;
  const float dy = (vMax - vMin) * k;
  if (HCentreGroup(a)) {
    uMin += dx / 2;
    uMax -= dx / 2;
  }
  if (VCentreGroup(a)) {
    vMin += dy / 2;
    vMax -= dy / 2;
  }
  if (BottomGroup(a)) vMax -= dy;
  if (TopGroup(a)) vMin += dy;
  if (LeftGroup(a)) uMax -= dx;
  if (RightGroup(a)) uMin += dx;
  // Offset, in fractions of the cut's own size.
  const float ou = (uMax - uMin) * m_ShapeAnchorsOffSet.x;
  const float ov = (vMax - vMin) * m_ShapeAnchorsOffSet.y;
  uMin += ou;
  uMax += ou;
  vMin += ov;
  vMax += ov;
  // Padding compensation.
  if (sp && m_ShapeAnchorsCalPadding && sp->rect().width > 0.0f && sp->rect().height > 0.0f) {
    const Vector4 outer = sp->outerUV();
    const float uw = outer.z - outer.x;
    const float uh = outer.w - outer.y;
    const Vector4 p = sp->padding();
    const float w = sp->rect().width;
    const float h = sp->rect().height;
    const float pl = uw * p.x / w, pr = uw * p.z / w, pt = uh * p.w / h, pb = uh * p.y / h;
    float du = 0.0f;
    if (HCentreGroup(a)) du = (pr - pl) / 2;
    if (LeftGroup(a)) du = -pl;
    if (RightGroup(a)) du = pr;
    float dv = 0.0f;
    if (VCentreGroup(a)) dv = (pb - pt) / 2;
    if (BottomGroup(a)) dv = -pt;
    if (TopGroup(a)) dv = pb;
    uMin += du;
    uMax += du;
    vMin += dv;
    vMax += dv;
  }
  return uv;
}

void ImageEx::BuildQuad(engine::VertexHelper& vh, const Vector4& uv) const {
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect r = rt ? rt->rect() : engine::Rect();
  const engine::Color32 c = color();
  const engine::UIVertex quad[4] = {{Vector3(r.x, r.y, 0.0f), c, Vector2(uv.x, uv.y), {}},
                                    {Vector3(r.x, r.y + r.height, 0.0f), c, Vector2(uv.x, uv.w), {}},
                                    {Vector3(r.x + r.width, r.y + r.height, 0.0f), c, Vector2(uv.z, uv.w), {}},
                                    {Vector3(r.x + r.width, r.y, 0.0f), c, Vector2(uv.z, uv.y), {}}};
  vh.AddQuad(quad);
}

void ImageEx::BuildCircle(engine::VertexHelper& vh, const Vector4& uv) const {
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect r = rt ? rt->rect() : engine::Rect();
  const engine::Color32 c = color();
  const float radius = std::min(r.width, r.height) / 2;
  const Vector2 centre = r.Center();
  const Vector2 uvCentre((uv.x + uv.z) / 2, (uv.y + uv.w) / 2);
  const int segments = m_CircleShape_Segements;
  const int n = static_cast<int>(m_CircleShape_FillPercent * static_cast<float>(segments));
  vh.AddVert(Vector3(centre.x, centre.y, 0.0f), c, uvCentre);
  if (segments <= 0 || n < 1) return;
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
  for (int k = 0; k < n; ++k) {
    const float cx = radius * std::cos(step * static_cast<float>(k));
    const float cy = radius * std::sin(step * static_cast<float>(k));
    const Vector2 vUv(uvCentre.x + (r.width != 0.0f ? cx * (uv.z - uv.x) / r.width : 0.0f),
                      uvCentre.y + (r.height != 0.0f ? cy * (uv.w - uv.y) / r.height : 0.0f));
    vh.AddVert(Vector3(centre.x + cx, centre.y + cy, 0.0f), c, vUv);
  }
  for (int v = 1; v < n; ++v) vh.AddTriangle(v, 0, v + 1);
  if (m_CircleShape_FillPercent == 1.0f) vh.AddTriangle(n, 0, 1);
}

void ImageEx::BuildSimplePolygon(engine::VertexHelper& vh, bool preserveAspect) {
  const engine::Sprite* sp = activeSprite();
  const Vector4 d = GetDrawingDimensions(preserveAspect);
  const Vector4 outer = sp->outerUV();
  const Vector2 outerMin(outer.x, outer.y);
  const Vector2 outerSize(outer.z - outer.x, outer.w - outer.y);
  const engine::Color32 c = color();
  const auto& uvs = sp->uv();
  if (m_UsePolyRaycastTarget) m_PolyMeshVertices.assign(uvs.size(), Vector3());
  for (size_t i = 0; i < uvs.size(); ++i) {
    const Vector2 t((outerSize.x != 0.0f ? (uvs[i].x - outerMin.x) / outerSize.x : 0.0f),
                    (outerSize.y != 0.0f ? (uvs[i].y - outerMin.y) / outerSize.y : 0.0f));
    const Vector3 pos(d.x + (d.z - d.x) * t.x, d.y + (d.w - d.y) * t.y, 0.0f);
    vh.AddVert(pos, c, uvs[i]);
    if (m_UsePolyRaycastTarget) m_PolyMeshVertices[i] = pos;
  }
  const auto& tris = sp->triangles();
  for (size_t t = 0; t + 2 < tris.size(); t += 3) vh.AddTriangle(tris[t], tris[t + 1], tris[t + 2]);
}

void ImageEx::BuildSlicedPolygon(engine::VertexHelper& vh) {
  const engine::Sprite* sp = activeSprite();
  const Vector4 border = sp->border();
  if (border.x == 0.0f && border.y == 0.0f && border.z == 0.0f && border.w == 0.0f) {
    BuildSimplePolygon(vh, false);
    return;
  }
  Scratch& s = SharedScratch();
  const Vector4 outer = sp->outerUV();
  const Vector4 inner = sp->innerUV();
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect rect = rt ? rt->rect() : engine::Rect();
  const float ppu = pixelsPerUnit();
  const Vector4 padding = sp->padding() / ppu;
  const Vector4 adjusted = GetAdjustedBorders(border / ppu, rect);
  s.vert[0] = Vector2(padding.x, padding.y);
  s.vert[3] = Vector2(rect.width - padding.z, rect.height - padding.w);
  s.vert[1] = Vector2(adjusted.x, adjusted.y);
  s.vert[2] = Vector2(rect.width - adjusted.z, rect.height - adjusted.w);
  for (Vector2& v : s.vert) v = v + Vector2(rect.x, rect.y);
  s.uv[0] = Vector2(outer.x, outer.y);
  s.uv[1] = Vector2(inner.x, inner.y);
  s.uv[2] = Vector2(inner.z, inner.w);
  s.uv[3] = Vector2(outer.z, outer.w);

  // Room for every cut before cutting: each line at most doubles the triangles.
  const int cuts = (inner.x != 0.0f) + (inner.z != 0.0f) + (inner.y != 0.0f) + (inner.w != 0.0f);
  const size_t indexCount = sp->triangles().size() << cuts;
  s.triangles.assign(sp->triangles().begin(), sp->triangles().end());
  s.uvs.assign(sp->uv().begin(), sp->uv().end());
  if (s.triangles.capacity() < indexCount) s.triangles.reserve(indexCount);
  if (s.uvs.capacity() < sp->uv().size() + 2 * (indexCount / 3)) s.uvs.reserve(sp->uv().size() + 2 * (indexCount / 3));

  const float halfPi = std::numbers::pi_v<float> / 2;
  if (inner.x != 0.0f) NewLineCut(s.uvs, s.triangles, Vector2(inner.x, inner.y), halfPi);
  if (inner.z != 0.0f) NewLineCut(s.uvs, s.triangles, Vector2(inner.z, inner.y), halfPi);
  if (inner.y != 0.0f) NewLineCut(s.uvs, s.triangles, Vector2(inner.x, inner.y), 0.0f);
  if (inner.w != 0.0f) NewLineCut(s.uvs, s.triangles, Vector2(inner.x, inner.w), 0.0f);

  for (int i = 0; i < 3; ++i) {
    s.vertWidth[i] = s.vert[i + 1] - s.vert[i];
    s.uvWidth[i] = s.uv[i + 1] - s.uv[i];
  }
  auto cell = [&s](const Vector2& uv, int axis) {
    for (int i = 0; i < 3; ++i) {
      if (AxisOf(s.uvWidth[i], axis) > 0.0f && AxisOf(s.uv[i + 1], axis) >= AxisOf(uv, axis)) return i;
    }
    return 2;
  };
  const engine::Color32 c = color();
  const int start = vh.currentVertCount();
  if (m_UsePolyRaycastTarget) m_PolyMeshVertices.assign(s.uvs.size(), Vector3());
  for (size_t i = 0; i < s.uvs.size(); ++i) {
    const Vector2& uv = s.uvs[i];
    const int col = cell(uv, 0);
    const int row = cell(uv, 1);
    const float x = (uv.x - s.uv[col].x) / s.uvWidth[col].x * s.vertWidth[col].x + s.vert[col].x;
    const float y = (uv.y - s.uv[row].y) / s.uvWidth[row].y * s.vertWidth[row].y + s.vert[row].y;
    vh.AddVert(Vector3(x, y, 0.0f), c, uv);
    if (m_UsePolyRaycastTarget) m_PolyMeshVertices[i] = Vector3(x, y, 0.0f);
  }
  const bool centre = fillCenter();
  for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
    if (!centre) {
      const Vector2& first = s.uvs[s.triangles[t]];
      if (cell(first, 0) == 1 && cell(first, 1) == 1) continue;
    }
    vh.AddTriangle(start + s.triangles[t], start + s.triangles[t + 1], start + s.triangles[t + 2]);
  }
}

size_t ImageEx::ScratchCapacity() { return SharedScratch().triangles.capacity() + SharedScratch().uvs.capacity(); }

void ImageEx::OnPopulateMesh(engine::VertexHelper& vh) {
  engine::Sprite* sp = activeSprite();
  const bool polygon = sp && engine::Application::IsPlaying() && !m_IsUrl && !m_SpriteName.empty() && m_UsePolyMesh;
  if (!polygon) m_PolyMeshVertices.clear();
  if (!sp) {
    engine::Graphic::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  if (polygon) {
    if (type() == Type::Sliced) {
      BuildSlicedPolygon(vh);
    } else {
      BuildSimplePolygon(vh, preserveAspect());
    }
    return;
  }
  switch (type()) {
    case Type::Simple:
      switch (m_ShapeType) {
        case ShapeType::Square:
        case ShapeType::Rectangle:
          BuildQuad(vh, ShapeUV());
          return;
        case ShapeType::Circle:
          BuildCircle(vh, ShapeUV());
          return;
        case ShapeType::None:
          break;
      }
      engine::Image::OnPopulateMesh(vh);
      return;
    case Type::Sliced:
    case Type::Tiled:
    case Type::Filled:
      engine::Image::OnPopulateMesh(vh);
      return;
  }
}

// ---------------------------------------------------------------------------
// Cuts and hit tests

void ImageEx::NewLineCut(std::vector<Vector2>& uvs, std::vector<std::uint16_t>& triangles, const Vector2& linePoint,
                         float angle) {
  const Vector2 dir(std::cos(angle), std::sin(angle));
  // At most three vertices and two crossings on each side.
  std::uint16_t right[5];
  std::uint16_t left[5];
  const size_t count = triangles.size() - triangles.size() % 3;
  for (size_t t = 0; t < count; t += 3) {
    int nr = 0, nl = 0, crossings = 0;
    for (int k = 0; k < 3; ++k) {
      const std::uint16_t i0 = triangles[t + static_cast<size_t>(k)];
      const std::uint16_t i1 = triangles[t + static_cast<size_t>((k + 1) % 3)];
      const Vector2 p0 = uvs[i0];
      const Vector2 p1 = uvs[i1];
      const float s0 = Cross(dir, p0, linePoint);
      const float s1 = Cross(dir, p1, linePoint);
      if (s0 <= 0.0f) right[nr++] = i0;
      if (s0 >= 0.0f) left[nl++] = i0;
      if ((s0 < 0.0f && s1 > 0.0f) || (s0 > 0.0f && s1 < 0.0f)) {
        const Vector2 p = p0 + (p1 - p0) * (-s0 / Cross(dir, p1 - p0));
        const auto index = static_cast<std::uint16_t>(uvs.size());
        uvs.push_back(p);
        right[nr++] = index;
        left[nl++] = index;
        ++crossings;
      }
    }
    if (crossings == 1 && nr == 3 && nl == 3) {
      std::copy(right, right + 3, triangles.begin() + static_cast<std::ptrdiff_t>(t));
      triangles.insert(triangles.end(), left, left + 3);
    } else if (crossings == 2) {
      const std::uint16_t* three = nr == 3 ? right : left;
      const std::uint16_t* four = nr == 3 ? left : right;
      std::copy(three, three + 3, triangles.begin() + static_cast<std::ptrdiff_t>(t));
      triangles.insert(triangles.end(), {four[0], four[1], four[2], four[0], four[2], four[3]});
    }
  }
}

bool ImageEx::IsPointInTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& p) {
  const Vector2 dB = b - a;
  const Vector2 dC = c - a;
  const Vector2 bc = c - b;
  if (dB.SqrMagnitude() < kMinSideSq || dC.SqrMagnitude() < kMinSideSq || bc.SqrMagnitude() < kMinSideSq) return false;
  if (!(std::fabs(Cross(dB, dC)) > kMinCross)) return false;
  const Vector2 dP = p - a;
  const float dot00 = Vector2::Dot(dC, dC);
  const float dot01 = Vector2::Dot(dC, dB);
  const float dot02 = Vector2::Dot(dC, dP);
  const float dot11 = Vector2::Dot(dB, dB);
  const float dot12 = Vector2::Dot(dB, dP);
  const float inv = 1.0f / (dot00 * dot11 - dot01 * dot01);
  const float u = (dot11 * dot02 - dot01 * dot12) * inv;
  const float v = (dot00 * dot12 - dot01 * dot02) * inv;
  return u >= 0.0f && v >= 0.0f && u + v <= 1.0f;
}

bool ImageEx::IsRaycastLocationValid(const Vector2& screenPoint, const engine::Camera* eventCamera) const {
  if (!(m_UsePolyMesh && m_UsePolyRaycastTarget) || m_PolyMeshVertices.empty()) {
    return engine::Image::IsRaycastLocationValid(screenPoint, eventCamera);
  }
  const engine::Sprite* sp = sprite();
  const engine::RectTransform* rt = rectTransform();
  if (!sp || !rt) return engine::Image::IsRaycastLocationValid(screenPoint, eventCamera);
  Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) {
    return false;
  }
  const auto& tris = sp->triangles();
  const size_t n = m_PolyMeshVertices.size();
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    if (tris[t] >= n || tris[t + 1] >= n || tris[t + 2] >= n) continue;
    const Vector3& a = m_PolyMeshVertices[tris[t]];
    const Vector3& b = m_PolyMeshVertices[tris[t + 1]];
    const Vector3& c = m_PolyMeshVertices[tris[t + 2]];
    if (IsPointInTriangle(Vector2(a.x, a.y), Vector2(b.x, b.y), Vector2(c.x, c.y), local)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Companions

void ImageExJumpValue::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("imageEx", imageEx);
}

void ImageExAnimationController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("img", img);
  s.Field("imgIndex", imgIndex);
  s.Field("imgList", imgList);
  s.Field("curIndex", curIndex);
}

void ImageExAnimationController::Awake() {
  if (!img) img = gameObject()->GetComponent<ImageEx>();
  Show(curIndex);
}

void ImageExAnimationController::Update() {
  if (imgIndex == curIndex) return;
  curIndex = imgIndex;
  Show(imgIndex);
}

void ImageExAnimationController::Show(int index) {
  ImageEx* image = img.Get();
  if (!image || index < 0 || static_cast<size_t>(index) >= imgList.size()) return;
  image->SetSpriteName(imgList[static_cast<size_t>(index)]);
}

void ImagePolygonClick::Transfer(engine::Serializer& s) {
  engine::Image::Transfer(s);
  s.Field("AreaPolygon", AreaPolygon);
  s.Field("WorldCamera", WorldCamera);
}

bool ImagePolygonClick::IsRaycastLocationValid(const Vector2& screenPoint, const engine::Camera*) const {
  const engine::PolygonCollider2D* area = AreaPolygon.Get();
  const engine::Camera* camera = WorldCamera.Get();
  if (!area || !camera) return false;
  const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  return area->OverlapPoint(Vector2(world.x, world.y));
}

}  // namespace Lumora::GameFramework
