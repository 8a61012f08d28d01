#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

void LogFailure(const std::string& where, const char* what) {
  Logger::Write(LogType::Exception, fmt::format("canvas update: {}: {}", where, what));
}

// The graphic may have gone in its own rebuild.
std::string Describe(const Ref<Graphic>& ref) {
  const Graphic* g = ref.Get();
  return g ? fmt::format("{} on '{}'", g->TypeName(), g->gameObject()->Name()) : std::string("a destroyed graphic");
}

}  // namespace

std::vector<Ref<Graphic>>& CanvasUpdateRegistry::Queued() {
  static std::vector<Ref<Graphic>> queued;
  return queued;
}

int CanvasUpdateRegistry::QueuedCount() { return static_cast<int>(Queued().size()); }

void CanvasUpdateRegistry::Queue(Graphic* graphic) {
  if (graphic->m_queued) return;
  graphic->m_queued = true;
  Queued().emplace_back(graphic);
}

void CanvasUpdateRegistry::Remove(Graphic* graphic) {
  if (!graphic->m_queued) return;
  graphic->m_queued = false;
  std::erase_if(Queued(), [graphic](const Ref<Graphic>& r) { return r.Get() == graphic; });
}

void CanvasUpdateRegistry::PerformUpdate() {
  try {
    Canvas::willRenderCanvases().Invoke();
  } catch (const std::exception& e) {
    LogFailure("willRenderCanvases", e.what());
  } catch (...) {
    LogFailure("willRenderCanvases", "unknown exception");
  }
  std::vector<Ref<Graphic>> batch;
  batch.swap(Queued());
  if (batch.empty()) return;
  // Marks made from here on belong to the next pass.
  for (const Ref<Graphic>& ref : batch) {
    if (Graphic* g = ref.Get()) g->m_queued = false;
  }
  s_rebuilding = true;
  for (const Ref<Graphic>& ref : batch) {
    Graphic* g = ref.Get();
    if (!g || g->IsDestroying() || !g->isActiveAndEnabled()) continue;
    try {
      g->Rebuild();
    } catch (const std::exception& e) {
      LogFailure(Describe(ref), e.what());
    } catch (...) {
      LogFailure(Describe(ref), "unknown exception");
    }
  }
  s_rebuilding = false;
}

}  // namespace engine
