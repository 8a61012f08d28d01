// Camera: a view into the world from its object's position and rotation,
// orthographic or perspective, onto a normalised viewport rectangle of the
// screen. Nothing is rendered here; the camera answers where things are on
// screen and what lies under a screen point.
//
// Coordinates: screen points are pixels from the screen's lower-left corner
// (z the distance in world units in front of the camera); viewport points
// are 0..1 across the camera's rectangle (z the same distance). The camera
// looks along its transform's forward axis; its scale is ignored. In view
// space the camera looks down -z, and the projection gives OpenGL-style clip
// space (Matrix4x4::Perspective, Ortho). A world point in the camera's own
// plane has no perspective projection: it maps to (0, 0, 0).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

class CommandBuffer;
class RenderTexture;
class Shader;
class Texture2D;

enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };

// The stages a camera raises each frame it renders, in this order
// (CameraRendering). Command buffers attach at any of them.
enum class CameraEvent {
  BeforeCulling = 0,
  BeforeRendering,
  AfterForwardOpaque,
  AfterSkybox,
  BeforeForwardAlpha,
  AfterForwardAlpha,
  BeforeImageEffects,
  ImageStep,
  AfterRendering,
};
inline constexpr int kCameraEventCount = 9;

// What a camera clears before it draws.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  Camera() = default;
  std::string TypeName() const override { return "Camera"; }
  void Transfer(Serializer& s) override;

  // The first enabled camera tagged "MainCamera"; null when there is none.
  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  bool orthographic() const { return m_orthographic; }
  void SetOrthographic(bool value) { m_orthographic = value; }
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  // The vertical field of view in degrees (perspective).
  float fieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  float nearClipPlane() const { return m_near; }
  void SetNearClipPlane(float value) { m_near = value; }
  float farClipPlane() const { return m_far; }
  void SetFarClipPlane(float value) { m_far = value; }
  // Draw order among cameras: a higher depth draws later, on top.
  float depth() const { return m_depth; }
  void SetDepth(float value) { m_depth = value; }
  // Bit n shows layer n.
  int cullingMask() const { return m_cullingMask; }
  void SetCullingMask(int mask) { m_cullingMask = mask; }

  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
  // The colour a SolidColor clear fills with.
  const Color& backgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
  // The texture the camera draws into instead of the screen; null: the screen.
  Texture2D* targetTexture() const;
  void SetTargetTexture(Texture2D* texture);

  // Render textures as targets: one texture, or split colour and depth
  // buffers. Setting a target texture (either kind, null included) clears the
  // split buffers.
  RenderTexture* targetRenderTexture() const;
  void SetTargetRenderTexture(RenderTexture* texture);
  void SetTargetBuffers(RenderTexture* color, RenderTexture* depth);
  RenderTexture* targetColorBuffer() const;
  RenderTexture* targetDepthBuffer() const;
  DepthTextureMode depthTextureMode() const { return m_depthTextureMode; }
  void SetDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }

  // Command buffers run at their stage, in the order added; the camera
  // shares them with whoever made them.
  void AddCommandBuffer(CameraEvent stage, std::shared_ptr<CommandBuffer> buffer);
  void RemoveCommandBuffer(CameraEvent stage, const std::shared_ptr<CommandBuffer>& buffer);
  void RemoveCommandBuffers(CameraEvent stage);
  void RemoveAllCommandBuffers();
  const std::vector<std::shared_ptr<CommandBuffer>>& GetCommandBuffers(CameraEvent stage) const;
  int commandBufferCount() const;

  // Stage callbacks (the camera's components: before culling, after
  // rendering, the image step with its source and destination). A callback
  // that throws is logged with its owner and ends only itself. Returns an id.
  using StageCallback = std::function<void(Camera& camera, RenderTexture* source, RenderTexture* destination)>;
  int AddStageCallback(CameraEvent stage, StageCallback callback, std::string owner = {});
  void RemoveStageCallback(int id);

  // Renders once now, outside the frame (with one replacement shader for
  // every object when given).
  void Render();
  void RenderWithShader(Shader* shader, std::string replacementTag);
  // The replacement shader of the render under way; null otherwise.
  Shader* replacementShader() const { return m_replacement; }
  // A replacement shader kept for every later render until reset (a
  // diagnostic view); a render with its own shader takes that one instead.
  void SetReplacementShader(Shader* shader, std::string replacementTag);
  void ResetReplacementShader();
  Shader* keptReplacementShader() const;
  const std::string& keptReplacementTag() const { return m_keptReplacementTag; }
  // The shader a render now would draw everything with: the render's own,
  // else the kept one; null for the objects' own shaders.
  Shader* activeReplacementShader() const;

  // Takes every setting of the other camera (projection, viewport, clearing,
  // targets, depth, culling) and its world position and rotation; command
  // buffers, callbacks and the kept replacement stay this camera's own.
  void CopyFrom(const Camera& other);
  int renderCount() const { return m_renderCount; }

  // The viewport rectangle, normalised over the screen.
  const Rect& rect() const { return m_rect; }
  void SetRect(const Rect& r) { m_rect = r; }
  // The same in pixels of the current screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height: the pixel rectangle's unless set.
  float aspect() const;
  void SetAspect(float value) { m_aspect = value; }
  void ResetAspect() { m_aspect = 0.0f; }

  // The view matrix (world to view space) and its inverse.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // The six frustum planes (left, right, bottom, top, near, far), normals
  // pointing into the frustum.
  std::array<Plane, 6> frustumPlanes() const;
  void CalculateFrustumPlanes(Plane* planes) const;
  // The planes of any world-to-clip matrix (projection * view).
  static void CalculateFrustumPlanes(const Matrix4x4& worldToClip, Plane* planes);
  // True when the box is inside every plane or crosses one (crossing counts
  // as inside); false when it lies wholly behind some plane.
  static bool TestPlanesAABB(const Plane* planes, int count, const Bounds& bounds);

  Vector3 WorldToScreenPoint(const Vector3& position) const;
  Vector3 WorldToViewportPoint(const Vector3& position) const;
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  // Rays from the near plane through the point: away from the camera's
  // position (perspective) or along its forward axis (orthographic).
  Ray ScreenPointToRay(const Vector3& position) const;
  Ray ViewportPointToRay(const Vector3& position) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the view's width and height at one unit of distance (perspective)
  // or in world units (orthographic).
  Vector2 HalfExtents() const;
  // The view-space point of a viewport point (x, y 0..1, z the distance).
  Vector3 ViewportToView(const Vector3& viewport) const;

  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  float m_fieldOfView = 60.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  float m_depth = 0.0f;
  int m_cullingMask = -1;
  Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
  float m_aspect = 0.0f;  // 0: from the pixel rectangle
  CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
  Color m_backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  Ref<Texture2D> m_targetTexture;
  Ref<RenderTexture> m_targetRenderTexture;
  Ref<RenderTexture> m_colorBuffer;
  Ref<RenderTexture> m_depthBuffer;
  DepthTextureMode m_depthTextureMode = DepthTextureMode::None;
  std::vector<std::shared_ptr<CommandBuffer>> m_commandBuffers[kCameraEventCount];
  struct StageEntry {
    int id = 0;
    CameraEvent stage = CameraEvent::BeforeCulling;
    std::string owner;
    std::shared_ptr<StageCallback> run;
  };
  std::vector<StageEntry> m_stageCallbacks;
  int m_nextStageId = 1;
  Shader* m_replacement = nullptr;
  Ref<Shader> m_keptReplacement;
  std::string m_keptReplacementTag;
  int m_renderCount = 0;

  friend class CameraRendering;
};

}  // namespace engine
