/*
 * Turns a camera's settings and its transform's pose into matrices, frustum planes, rays and
 * conversions between world, viewport and screen points. The projection maths rests on one chain:
 * the pixel rectangle gives the aspect, and the aspect gives the half extents that both directions
 * of conversion share. Nothing is cached, so a change of screen size, pose or setting shows in the
 * next call. Enabling and disabling maintain one shared list, which the camera lookups read.
 * Targets, command buffers and stage callbacks are only stored here.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Built on first use, so it does not depend on static initialisation order. The pointers are not
// owned; OnDisable has to take each one out again.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("orthographic", m_orthographic);
  s.Field("orthographicSize", m_orthographicSize);
  s.Field("fieldOfView", m_fieldOfView);
  s.Field("nearClipPlane", m_near);
  s.Field("farClipPlane", m_far);
  s.Field("depth", m_depth);
  s.Field("cullingMask", m_cullingMask);
  s.Field("rect", m_rect);
  // The enum travels as an int. A value outside 1..4, such as 0 or 7, leaves the current flags as
  // they were.
  int flags = static_cast<int>(m_clearFlags);
  s.Field("clearFlags", flags);
  if (flags >= 1 && flags <= 4) m_clearFlags = static_cast<CameraClearFlags>(flags);
  s.Field("backgroundColor", m_backgroundColor);
}

Texture2D* Camera::targetTexture() const { return m_targetTexture.Get(); }

void Camera::SetTargetTexture(Texture2D* texture) {
  m_targetTexture = texture;
  m_colorBuffer.Reset();
  m_depthBuffer.Reset();
  // Null also drops the render texture, so this one call sends the camera back to the screen.
  if (!texture) m_targetRenderTexture.Reset();
}

RenderTexture* Camera::targetRenderTexture() const { return m_targetRenderTexture.Get(); }

void Camera::SetTargetRenderTexture(RenderTexture* texture) {
  m_targetRenderTexture = texture;
  m_colorBuffer.Reset();
  m_depthBuffer.Reset();
}

void Camera::SetTargetBuffers(RenderTexture* color, RenderTexture* depth) {
  m_targetRenderTexture.Reset();
  m_colorBuffer = color;
  m_depthBuffer = depth;
}

RenderTexture* Camera::targetColorBuffer() const { return m_colorBuffer.Get(); }
RenderTexture* Camera::targetDepthBuffer() const { return m_depthBuffer.Get(); }

void Camera::AddCommandBuffer(CameraEvent stage, std::shared_ptr<CommandBuffer> buffer) {
  if (buffer) m_commandBuffers[static_cast<int>(stage)].push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent stage, const std::shared_ptr<CommandBuffer>& buffer) {
  // Removes every occurrence, so a buffer added twice to this stage goes entirely; other stages
  // keep theirs.
  std::erase(m_commandBuffers[static_cast<int>(stage)], buffer);
}

void Camera::RemoveCommandBuffers(CameraEvent stage) { m_commandBuffers[static_cast<int>(stage)].clear(); }

void Camera::RemoveAllCommandBuffers() {
  for (auto& list : m_commandBuffers) list.clear();
}

const std::vector<std::shared_ptr<CommandBuffer>>& Camera::GetCommandBuffers(CameraEvent stage) const {
  return m_commandBuffers[static_cast<int>(stage)];
}

int Camera::commandBufferCount() const {
  size_t n = 0;
  for (const auto& list : m_commandBuffers) n += list.size();
  return static_cast<int>(n);
}

int Camera::AddStageCallback(CameraEvent stage, StageCallback callback, std::string owner) {
  const int id = m_nextStageId++;
  // Ids count up from 1 and are not reused after removal. The function sits behind a shared_ptr,
  // so a copied entry keeps it alive even if the original is removed.
  m_stageCallbacks.push_back({id, stage, std::move(owner), std::make_shared<StageCallback>(std::move(callback))});
  return id;
}

void Camera::RemoveStageCallback(int id) {
  std::erase_if(m_stageCallbacks, [id](const StageEntry& e) { return e.id == id; });
}

Camera* Camera::main() {
  for (Camera* c : Enabled()) {
    // A camera being destroyed may still be in the list, so it is passed over here.
    if (c->gameObject()->CompareTag("MainCamera") && !c->IsDestroying()) return c;
  }
  return nullptr;
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), this); }

// On a 1920x1080 screen, a rect of (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080).
Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  return Rect(m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }

int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // Zero or a negative value means not set. A rectangle without height falls back to 1 rather than
  // dividing by zero.
  if (m_aspect > 0.0f) return m_aspect;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
  const float a = aspect();
  if (m_orthographic) return Vector2(m_orthographicSize * a, m_orthographicSize);
  // With 60 degrees and an aspect of 2, t is tan(30) = 0.577, so the half extents are (1.155,
  // 0.577).
  const float t = std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
  return Vector2(t * a, t);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The inverse pose applies first, then the z flip: a point 10 units ahead of the camera ends at
  // view z -10.
  return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
         Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  if (!m_orthographic) return Matrix4x4::Perspective(m_fieldOfView, aspect(), m_near, m_far);
  const Vector2 half = HalfExtents();
  return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  const Transform* t = transform();
  // In the camera's own frame: x right, y up, z forward (the distance).
  const Vector3 local = t->Rotation().Inverse() * (position - t->Position());
  const Vector2 half = HalfExtents();
  float nx = 0.0f;
  float ny = 0.0f;
  if (m_orthographic) {
    nx = half.x != 0.0f ? local.x / half.x : 0.0f;
    ny = half.y != 0.0f ? local.y / half.y : 0.0f;
  } else {
    // Guards the divisions below. A point behind the camera still gets through with a negative z,
    // which mirrors its x and y, so callers must check the sign of z.
    if (local.z == 0.0f || half.x == 0.0f || half.y == 0.0f) return Vector3::Zero();
    nx = local.x / (local.z * half.x);
    ny = local.y / (local.z * half.y);
  }
  return Vector3((nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z);
}

// Undoes WorldToViewportPoint in the same z-forward frame, not the -z one of the view matrix. With
// perspective half extents of (1, 1), viewport x 0.75 at distance 4 gives nx 0.5 and x 2.
Vector3 Camera::ViewportToView(const Vector3& viewport) const {
  const Vector2 half = HalfExtents();
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  if (m_orthographic) return Vector3(nx * half.x, ny * half.y, viewport.z);
  return Vector3(nx * half.x * viewport.z, ny * half.y * viewport.z, viewport.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
  const Transform* t = transform();
  return t->Position() + t->Rotation() * ViewportToView(position);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  const float x = r.width != 0.0f ? (position.x - r.x) / r.width : 0.0f;
  const float y = r.height != 0.0f ? (position.y - r.y) / r.height : 0.0f;
  return Vector3(x, y, position.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  return Vector3(r.x + position.x * r.width, r.y + position.y * r.height, position.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  const Vector3 v = WorldToViewportPoint(position);
  // Returns early because the conversion below would add the rectangle's corner to the zero point.
  if (!m_orthographic && v.z == 0.0f) return Vector3::Zero();  // in the camera's plane
  return ViewportToScreenPoint(v);
}

// The z passed in matters: in perspective, z 0 gives the camera's own position for every pixel.
Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
  const Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, m_near));
  if (m_orthographic) return Ray(origin, transform()->Forward());
  // The direction from a point one unit out, so that a near plane at 0 still has one.
  const Vector3 ahead = ViewportToWorldPoint(Vector3(position.x, position.y, 1.0f));
  return Ray(origin, ahead - transform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

std::array<Plane, 6> Camera::frustumPlanes() const {
  std::array<Plane, 6> planes;
  CalculateFrustumPlanes(planes.data());
  return planes;
}

// The caller's array must hold six planes. They come out in world space because the matrix starts
// from world points.
void Camera::CalculateFrustumPlanes(Plane* planes) const {
  CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix(), planes);
}

void Camera::CalculateFrustumPlanes(const Matrix4x4& m, Plane* planes) {
  // A clip-space point is inside when -w <= x, y, z <= w: each plane is the
  // last row plus or minus one of the others.
  const Vector4 r0 = m.GetRow(0);
  const Vector4 r1 = m.GetRow(1);
  const Vector4 r2 = m.GetRow(2);
  const Vector4 r3 = m.GetRow(3);
  // For example, -w <= x means w + x >= 0, which is row 3 plus row 0 applied to the point.
  const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const Vector3 n(rows[i].x, rows[i].y, rows[i].z);
    const float length = n.Magnitude();
    if (length <= 0.0f) {
      planes[i] = Plane();
      continue;
    }
    Plane p;
    p.normal = n / length;
    // The offset is divided by the same length as the normal, so plane distances come out in world
    // units.
    p.distance = rows[i].w / length;
    planes[i] = p;
  }
}

// Conservative: a box outside near a frustum corner can pass, since no single plane rejects it.
bool Camera::TestPlanesAABB(const Plane* planes, int count, const Bounds& bounds) {
  for (int i = 0; i < count; ++i) {
    const Plane& p = planes[i];
    // The box's reach along the normal. With normal (1, 0, 0) and extent 1, a centre at distance
    // -0.5 gives 0.5 and stays; at -1.5 it gives -0.5 and is rejected.
    const float radius = std::abs(p.normal.x) * bounds.extents.x + std::abs(p.normal.y) * bounds.extents.y +
                         std::abs(p.normal.z) * bounds.extents.z;
    if (p.GetDistanceToPoint(bounds.center) + radius < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
