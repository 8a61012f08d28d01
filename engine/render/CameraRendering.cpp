/*
 * Renders the active cameras in depth order and counts what happened in a frame record. For each
 * camera, RenderCamera runs the pre-render and will-render callbacks, finds the visible meshes,
 * clears the target, walks the stages with their callbacks and command buffers, and ends with the
 * post-render callbacks. Callbacks and counters live in one shared state. Callbacks may change the
 * lists or destroy the camera, so the lists are copied before they are walked and the camera is
 * watched through a Ref. The Camera methods at the end choose the replacement shader and copy
 * settings.
 */
#include "engine/render/CameraRendering.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/render/CanvasRasterizer.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ReplacementDraws.h"
#include "engine/Shader.h"
#include "engine/Transform.h"

namespace engine {
namespace {

struct GlobalCallback {
  int id = 0;
  bool after = false;
  // Shared so that copying the list for a render copies pointers, and a callback that removes
  // itself stays alive until it returns.
  std::shared_ptr<std::function<void(Camera&)>> run;
};

struct WillRenderEntry {
  int id = 0;
  // Reads null once the component is destroyed; the entry is then skipped but stays listed until
  // it is removed by id.
  Ref<Component> owner;
  std::shared_ptr<std::function<void(Camera&)>> run;
};

struct RenderState {
  std::vector<GlobalCallback> globals;
  std::vector<WillRenderEntry> willRender;
  // One counter serves both lists, so an id is never in both.
  int nextId = 1;
  FrameRecord last;
  // Counts build up here and reach last only when RenderFrame ends. A camera rendered between
  // frames adds to it too, but the next RenderFrame starts it from zero.
  FrameRecord current;
};

RenderState& State() {
  static RenderState state;
  return state;
}

// Logs whatever fn throws and returns normally, so one failing callback does not stop the rest of
// the render.
template <typename Fn>
void Guarded(const std::string& owner, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Logger::Write(LogType::Exception, fmt::format("{}: {}", owner, e.what()));
  } catch (...) {
    Logger::Write(LogType::Exception, fmt::format("{}: unknown exception", owner));
  }
}

}  // namespace

std::string FrameRecord::Summary() const {
  return fmt::format(
      "frame={} cameras={} imageSteps={} stageCallbacks={} commandBuffers={} blits={} draws={} "
      "temporariesBorrowed={} temporariesReturned={} screenWrites={} meshDraws={}",
      frame, cameras, imageSteps, stageCallbacks, commandBuffers, blits, draws, temporariesBorrowed,
      temporariesReturned, screenWrites, meshDraws);
}

void CameraRendering::RenderCamera(Camera& camera) {
  RenderState& s = State();
  const Ref<Camera> alive(&camera);
  ++s.current.cameras;
  ++camera.m_renderCount;
  for (const auto& g : std::vector<GlobalCallback>(s.globals)) {
    if (!g.after) Guarded("Camera.onPreRender", [&] { (*g.run)(camera); });
  }
  for (const auto& w : std::vector<WillRenderEntry>(s.willRender)) {
    Component* owner = w.owner.Get();
    // An earlier callback in this loop may have destroyed either the owner or the camera.
    if (!owner || !alive) continue;
    GameObject* go = owner->gameObject();
    auto* renderer = go ? go->GetComponent<Renderer>() : nullptr;
    if (!go || !go->activeInHierarchy() || !renderer || !renderer->enabled()) continue;
    // The layer number picks one bit of the mask: layer 5 tests 1 << 5 = 32, so a mask of 33
    // passes layers 0 and 5.
    if ((camera.cullingMask() & (1 << go->layer())) == 0) continue;
    Guarded(owner->TypeName() + ".OnWillRenderObject", [&] { (*w.run)(camera); });
  }
  if (!alive) return;
  // The mesh renderers this camera would draw; their boxes when a
  // replacement shader with a CPU function draws them.
  const Shader* replacement = camera.activeReplacementShader();
  // Without a CPU function registered under the shader's name, the render goes on as if no
  // replacement were set.
  const bool replaced = replacement && ReplacementDraws::Has(replacement->Name());
  std::vector<Bounds> drawn;
  const auto planes = camera.frustumPlanes();
  for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
    GameObject* go = r->gameObject();
    if (!go || !go->activeInHierarchy() || (camera.cullingMask() & (1 << go->layer())) == 0) continue;
    const auto* filter = go->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) continue;
    if (Camera::TestPlanesAABB(planes.data(), 6, r->bounds())) {
      // Every visible mesh is counted, but its box is kept only when the replacement pass will
      // need it.
      ++s.current.meshDraws;
      if (replaced) drawn.push_back(r->bounds());
    }
  }
  // The target starts from the background colour; CPU passes registered at
  // the stages paint over it.
  RenderTexture* target = camera.targetColorBuffer() ? camera.targetColorBuffer() : camera.targetRenderTexture();
  const Color32 background(camera.backgroundColor());
  // Skybox is filled with the plain background colour as well; other clear flags keep what the
  // target already holds.
  const bool clears =
      camera.clearFlags() == CameraClearFlags::SolidColor || camera.clearFlags() == CameraClearFlags::Skybox;
  // Null means there is nothing to clear, which includes having no target, so the Fill below needs
  // no target check of its own.
  const Color32* clearTo = clears && target ? &background : nullptr;
  if (replaced && target) {
    std::vector<PixelRect> rects;
    rects.reserve(drawn.size());
    for (const Bounds& box : drawn) {
      const PixelRect pixels = ReplacementDraws::ScreenRect(camera, box, target->width(), target->height());
      if (!pixels.Empty()) rects.push_back(pixels);
    }
    // The shader's draws clear the target in the same pass.
    if (ReplacementDraws::RunAll(replacement->Name(), *target, rects, clearTo)) clearTo = nullptr;
  }
  // Still set only if the replacement pass did not clear the target; filling after it had would
  // wipe its draws.
  if (clearTo) target->Fill(*clearTo);
  for (int stage = 0; stage < kCameraEventCount && alive; ++stage) {
    const auto event = static_cast<CameraEvent>(stage);
    // Looked up again at each stage because a callback may have switched the camera's target.
    RenderTexture* source = camera.targetColorBuffer() ? camera.targetColorBuffer() : camera.targetRenderTexture();
    // The UI draws with the transparent queue, before the stage after it.
    if (event == CameraEvent::AfterForwardAlpha && source) CanvasRasterizer::DrawCanvases(camera, *source);
    // Callbacks added during a stage wait for the next render.
    const auto entries = camera.m_stageCallbacks;
    bool ranImage = false;
    for (const auto& entry : entries) {
      if (entry.stage != event || !alive) continue;
      // Checked against the live list, so a callback removed by an earlier one in this stage does
      // not run.
      const bool stillThere = std::any_of(camera.m_stageCallbacks.begin(), camera.m_stageCallbacks.end(),
                                          [&](const auto& e) { return e.id == entry.id; });
      if (!stillThere) continue;
      ++s.current.stageCallbacks;
      if (event == CameraEvent::ImageStep) ranImage = true;
      Guarded(entry.owner.empty() ? "Camera stage callback" : entry.owner,
              [&] { (*entry.run)(camera, source, nullptr); });
    }
    // Adds at most one per camera render, however many image callbacks ran.
    if (ranImage) ++s.current.imageSteps;
    if (!alive) break;
    // Fetched after the stage's callbacks, so buffers they attach to this event run in the same
    // stage.
    const auto buffers = camera.GetCommandBuffers(event);
    for (const auto& buffer : buffers) {
      ++s.current.commandBuffers;
      Guarded("CommandBuffer " + buffer->name(), [&] { buffer->Execute(source); });
    }
  }
  if (!alive) return;
  // A fresh copy, so a post-render callback added during this render already runs at its end.
  for (const auto& g : std::vector<GlobalCallback>(s.globals)) {
    if (g.after) Guarded("Camera.onPostRender", [&] { (*g.run)(camera); });
  }
}

void CameraRendering::RenderFrame() {
  RenderState& s = State();
  s.current = FrameRecord{};
  s.current.frame = Time::FrameCount();
  // These totals keep running across frames, so the frame's share is the difference: 10 before and
  // 13 after gives 3.
  const long long borrowed = RenderTexture::TemporaryBorrowTotal();
  const long long returned = RenderTexture::TemporaryReturnTotal();
  const long long screen = Blits::ScreenWriteTotal();
  // Held as Refs because one camera's callbacks may destroy another that is still waiting; it then
  // reads null and is skipped.
  std::vector<Ref<Camera>> cameras(Camera::allCameras().begin(), Camera::allCameras().end());
  // Lower depth renders first and equal depths keep their listed order: depths 1, 0, 1 render as
  // second, first, third.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth() < b->depth(); });
  for (const Ref<Camera>& camera : cameras) {
    if (Camera* c = camera.Get(); c && c->isActiveAndEnabled()) RenderCamera(*c);
  }
  // Renderers with visibility listeners hear what the cameras saw.
  Renderer::CullAll();
  // Blits and draws take the full length of their record lists, unlike the differences used for
  // the totals.
  s.current.blits = static_cast<int>(Blits::Records().size());
  s.current.draws = static_cast<int>(CommandBuffer::DrawRecords().size() + Graphics::InstancedDraws().size());
  s.current.temporariesBorrowed = RenderTexture::TemporaryBorrowTotal() - borrowed;
  s.current.temporariesReturned = RenderTexture::TemporaryReturnTotal() - returned;
  s.current.screenWrites = static_cast<int>(Blits::ScreenWriteTotal() - screen);
  s.last = s.current;
}

int CameraRendering::AddGlobalCallback(bool afterRender, std::function<void(Camera&)> callback) {
  RenderState& s = State();
  const int id = s.nextId++;
  s.globals.push_back({id, afterRender, std::make_shared<std::function<void(Camera&)>>(std::move(callback))});
  return id;
}

void CameraRendering::RemoveGlobalCallback(int id) {
  std::erase_if(State().globals, [id](const GlobalCallback& g) { return g.id == id; });
}

int CameraRendering::AddWillRenderObject(Component* owner, std::function<void(Camera&)> callback) {
  RenderState& s = State();
  const int id = s.nextId++;
  s.willRender.push_back({id, Ref<Component>(owner), std::make_shared<std::function<void(Camera&)>>(std::move(callback))});
  return id;
}

void CameraRendering::RemoveWillRenderObject(int id) {
  std::erase_if(State().willRender, [id](const WillRenderEntry& w) { return w.id == id; });
}

const FrameRecord& CameraRendering::LastFrame() { return State().last; }

// Ids start from 1 again, so an id handed out before the reset must not be used afterwards.
void CameraRendering::ResetState() { State() = RenderState{}; }


// Renders at once without checking that the camera is active and enabled; RenderFrame makes that
// check itself.
void Camera::Render() { CameraRendering::RenderCamera(*this); }

void Camera::SetReplacementShader(Shader* shader, std::string replacementTag) {
  m_keptReplacement = Ref<Shader>(shader);
  m_keptReplacementTag = std::move(replacementTag);
}

void Camera::ResetReplacementShader() {
  m_keptReplacement = Ref<Shader>();
  m_keptReplacementTag.clear();
}

Shader* Camera::keptReplacementShader() const { return m_keptReplacement.Get(); }

// The shader of a RenderWithShader call in progress wins over the kept one.
Shader* Camera::activeReplacementShader() const { return m_replacement ? m_replacement : m_keptReplacement.Get(); }

// Copies the view, clear and target settings plus position and rotation. Stage callbacks, the kept
// replacement shader and the render count remain this camera's own.
void Camera::CopyFrom(const Camera& other) {
  if (&other == this) return;
  m_orthographic = other.m_orthographic;
  m_orthographicSize = other.m_orthographicSize;
  m_fieldOfView = other.m_fieldOfView;
  m_near = other.m_near;
  m_far = other.m_far;
  m_depth = other.m_depth;
  m_cullingMask = other.m_cullingMask;
  m_rect = other.m_rect;
  m_aspect = other.m_aspect;
  m_clearFlags = other.m_clearFlags;
  m_backgroundColor = other.m_backgroundColor;
  m_targetTexture = other.m_targetTexture;
  m_targetRenderTexture = other.m_targetRenderTexture;
  m_colorBuffer = other.m_colorBuffer;
  m_depthBuffer = other.m_depthBuffer;
  m_depthTextureMode = other.m_depthTextureMode;
  const Transform* from = other.transform();
  if (Transform* to = transform(); to && from) to->SetPositionAndRotation(from->Position(), from->Rotation());
}

void Camera::RenderWithShader(Shader* shader, std::string /*replacementTag*/) {
  m_replacement = shader;
  try {
    CameraRendering::RenderCamera(*this);
  } catch (...) {
    // Drawing steps outside Guarded can still throw; without this reset the one-time shader would
    // stay in force for later renders.
    m_replacement = nullptr;
    throw;
  }
  m_replacement = nullptr;
}

}  // namespace engine
