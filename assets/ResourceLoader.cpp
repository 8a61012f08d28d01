/*
 * Loads one built-in resource, either at once or through an engine request held in m_request, and
 * reports through OnLoadCompleted. Whether m_request is set tells Load that a request is already
 * in flight.
 */
#include "assets/ResourceLoader.h"

#include "engine/AsyncOperation.h"
#include "engine/ResourceAssets.h"

namespace Lumora::GameFramework {
namespace {

// A null object becomes an empty any. Readers must cast to engine::Object* exactly, as any_cast
// does not convert to derived types.
std::any AsResult(engine::Object* object) { return object ? std::any(object) : std::any(); }

}  // namespace

ResourceLoader::~ResourceLoader() = default;

void ResourceLoader::Load(bool async) {
  const bool inFlight = static_cast<bool>(m_request);
  Loader::Load(async);
  if (inFlight) {
    // The running request will report for this call too.
    if (async) return;
    // Release empties m_request before the report, so a Load made from there starts afresh.
    OnLoadCompleted(AsResult(m_request.Release()->asset()));  // forces the engine to finish
    return;
  }
  if (!async) {
    OnLoadCompleted(AsResult(engine::ResourceAssets::Load(Path())));
    return;
  }
  m_request = engine::ResourceRequest::LoadAsync(Path());
  m_request->completed = [this](engine::AsyncOperation&) { OnLoadCompleted(AsResult(m_request.Release()->asset())); };
}

void ResourceLoader::CancelLoad() { m_request.Reset(); }

void ResourceLoader::Reset() {
  m_request.Reset();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
