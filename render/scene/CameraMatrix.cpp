/*
 * Keeps a depth texture requested on the object's camera and hands shaders the matrix that leads
 * from clip space back to world space.
 */
#include "render/scene/CameraMatrix.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"

void CameraMatrix::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_camera", m_camera);
}

void CameraMatrix::OnEnable() {
  // A transferred m_camera is overwritten with the camera on this object; without one it becomes
  // empty and LateUpdate does nothing.
  m_camera = gameObject()->GetComponent<engine::Camera>();
  engine::Camera* camera = m_camera.Get();
  if (!camera) return;
  // The depth bit joins whatever the camera already asks for.
  const int mode = static_cast<int>(camera->depthTextureMode()) | static_cast<int>(engine::DepthTextureMode::Depth);
  camera->SetDepthTextureMode(static_cast<engine::DepthTextureMode>(mode));
}

void CameraMatrix::LateUpdate() {
  engine::Camera* camera = m_camera.Get();
  if (!camera) return;
  const engine::Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  engine::Shader::SetGlobalMatrix(kMatrixName, viewProjection.Inverse());
}
